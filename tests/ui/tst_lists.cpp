// Keys typed into a list pick the item they spell, typed at a typist's pace (the event loop
// running between two keys), in a list made pick-only at the first key as in one that always is.
#include "Probe.h"
#include "platform/ui/Controls.h"

#include "tests/common/Typing.h"

#include <QComboBox>
#include <QLineEdit>
#include <QVBoxLayout>
#include <QtTest>

using namespace Qt::StringLiterals;
using test::Probe;

class TstLists : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void typedPicks_data();
    void typedPicks();
    void keysSpellingNothing_data();
    void keysSpellingNothing();
};

void TstLists::initTestCase()
{
    ui::installBoxRules();
}

namespace {

QStringList categories()
{
    QStringList items;
    for (int c = 1; c <= 17; ++c)
        items << QString::number(c);
    return items;
}

} // namespace

void TstLists::typedPicks_data()
{
    QTest::addColumn<bool>("editable"); // a list the user may write into until his first key
    QTest::addColumn<QStringList>("items");
    QTest::addColumn<int>("shown");     // the item shown before
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("withShift"); // the digits of an AZERTY keyboard
    QTest::addColumn<QStringList>("picks"); // what the window's change step sees, in order

    const QStringList months{u"جانفي"_s, u"فيفري"_s, u"مارس"_s, u"جوان"_s, u"جويلية"_s};
    for (const bool editable : {false, true}) {
        const QByteArray kind = editable ? "written into until a key, " : "pick-only, ";
        QTest::newRow(kind + "14 over nothing") << editable << categories() << -1 << u"14"_s << false
                                                << QStringList{u"1"_s, u"14"_s};
        QTest::newRow(kind + "12 with Shift held") << editable << categories() << 4 << u"12"_s << true
                                                   << QStringList{u"1"_s, u"12"_s};
        QTest::newRow(kind + "11, the same digit twice") << editable << categories() << 0 << u"11"_s << false
                                                          << QStringList{u"11"_s};
        QTest::newRow(kind + "17 over 14") << editable << categories() << 13 << u"17"_s << false
                                           << QStringList{u"1"_s, u"17"_s};
        QTest::newRow(kind + "one digit") << editable << categories() << 13 << u"7"_s << false
                                          << QStringList{u"7"_s};
        // Nothing begins with 19: the 9 begins a new search.
        QTest::newRow(kind + "19, spelling nothing") << editable << categories() << -1 << u"19"_s << false
                                                     << QStringList{u"1"_s, u"9"_s};
        QTest::newRow(kind + "a name by its first letters") << editable << months << 0 << u"جوي"_s << false
                                                            << QStringList{u"جوان"_s, u"جويلية"_s};
        // The same letter again: the next item that begins with it.
        QTest::newRow(kind + "the same letter twice") << editable << months << -1 << u"جج"_s << false
                                                      << QStringList{u"جانفي"_s, u"جوان"_s};
    }
}

// Tab into the list, keys typed there one by one, Tab out to the next box: the list shows the
// item the keys spell, the focus stayed in it all along, and what is typed next goes into the
// next box.
void TstLists::typedPicks()
{
    QFETCH(bool, editable);
    QFETCH(QStringList, items);
    QFETCH(int, shown);
    QFETCH(QString, typed);
    QFETCH(bool, withShift);
    QFETCH(QStringList, picks);

    Probe form;
    auto* layout = new QVBoxLayout(&form);
    auto* before = new QLineEdit(&form);
    auto* list = new QComboBox(&form);
    auto* after = new QLineEdit(&form);
    for (QWidget* w : {static_cast<QWidget*>(before), static_cast<QWidget*>(list), static_cast<QWidget*>(after)})
        layout->addWidget(w);
    list->addItems(items);
    if (editable) {
        list->setEditable(true);
        list->setInsertPolicy(QComboBox::NoInsert);
        ui::pickOnlyWhileTyping(list, &form);
    }
    list->setCurrentIndex(shown);
    QStringList seen;
    ui::onComboChange(list, &form, [&] { seen << list->currentText(); });
    form.show();
    QVERIFY(QTest::qWaitForWindowActive(&form));
    before->setFocus();

    testui::Keyboard keys;
    keys.press(Qt::Key_Tab);
    QVERIFY(list->hasFocus());
    for (const QChar c : typed) {
        keys.typeAtPace(QString(c), withShift);
        QVERIFY2(list->hasFocus(), qPrintable(u"the focus left the list after "_s + c));
    }
    QCOMPARE(list->currentText(), picks.last());
    QCOMPARE(seen, picks);
    QCOMPARE(before->text(), QString());

    keys.press(Qt::Key_Tab);
    QVERIFY(after->hasFocus());
    keys.typeAtPace(u"3"_s);
    QCOMPARE(after->text(), u"3"_s);
    QCOMPARE(list->currentText(), picks.last());
    QCOMPARE(seen, picks);
}

void TstLists::keysSpellingNothing_data()
{
    QTest::addColumn<bool>("editable");
    QTest::addColumn<int>("index");     // the item the list stands on, which its text may not be
    QTest::addColumn<QString>("shown"); // what it shows
    const QStringList modes{u"حساب خزينة"_s, u"نـــــقــــــــدا"_s, u"عملية داخلية"_s};
    QTest::newRow("pick-only, on an item") << false << 0 << modes[0];
    QTest::newRow("written into until a key, its text an item") << true << 0 << modes[0];
    QTest::newRow("written into until a key, its text an item it does not stand on") << true << 2 << modes[0];
    QTest::newRow("written into until a key, its text an item, standing on none") << true << -1 << modes[0];
    QTest::newRow("written into until a key, a text no item has") << true << -1 << u"شيك بريدي"_s;
}

// Keys that begin no item ("15" in the payment modes) change nothing: the list shows what it
// showed while the focus is in it and once it is left, and the window's change step never runs.
void TstLists::keysSpellingNothing()
{
    QFETCH(bool, editable);
    QFETCH(int, index);
    QFETCH(QString, shown);
    Probe form;
    auto* layout = new QVBoxLayout(&form);
    auto* before = new QLineEdit(&form);
    auto* list = new QComboBox(&form);
    auto* after = new QLineEdit(&form);
    for (QWidget* w : {static_cast<QWidget*>(before), static_cast<QWidget*>(list), static_cast<QWidget*>(after)})
        layout->addWidget(w);
    list->addItems({u"حساب خزينة"_s, u"نـــــقــــــــدا"_s, u"عملية داخلية"_s});
    if (editable) {
        list->setEditable(true);
        list->setInsertPolicy(QComboBox::NoInsert);
        ui::pickOnlyWhileTyping(list, &form);
        ui::setComboIndex(list, index);
        ui::setComboText(list, shown); // as a window shows a stored row
    } else {
        ui::setComboIndex(list, index);
    }
    QCOMPARE(list->currentText(), shown);
    int changes = 0;
    ui::onComboChange(list, &form, [&] { ++changes; });
    form.show();
    QVERIFY(QTest::qWaitForWindowActive(&form));
    before->setFocus();
    testui::Keyboard keys;
    keys.press(Qt::Key_Tab);
    QVERIFY(list->hasFocus());
    for (const QChar c : u"15"_s) {
        keys.typeAtPace(QString(c), false);
        QVERIFY(list->hasFocus());
        // What the list shows: its text, or, pick-only on no item, the text it keeps in view.
        const QString inView = list->isEditable() || list->currentIndex() >= 0 ? list->currentText()
                                                                               : list->placeholderText();
        QCOMPARE(inView, shown);
    }
    keys.press(Qt::Key_Tab);
    QVERIFY(after->hasFocus());
    QCOMPARE(list->currentText(), shown);
    QCOMPARE(changes, 0);
}

int runListTests(int argc, char** argv)
{
    TstLists tests;
    return QTest::qExec(&tests, argc, argv);
}

#include "tst_lists.moc"
