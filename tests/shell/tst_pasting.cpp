// Every box of the program with a key rule (digits only, a count's largest number), in its window
// as the program makes it, refuses a pasted or dropped text as typing it would: whole, with the
// message the refused key shows, and takes what typing takes. Windows and boxes are found in the
// creation order: a rule added anywhere is checked with no change here.
#include "Fixture.h"

#include "platform/media/Sounds.h"
#include "platform/ui/Boxes.h"

#include "tests/common/GivenTexts.h"
#include "tests/common/ModalWindows.h"
#include "tests/common/Reachable.h"
#include "tests/common/Pasting.h"
#include "tests/common/Typing.h"

#include <QAbstractSpinBox>
#include <QLineEdit>
#include <QPointer>
#include <QtTest>
#include <algorithm>
#include <memory>

using namespace Qt::StringLiterals;

namespace {

// The window's boxes with a key rule (the rule is the box's validator; a date picker's field
// has one of its own).
QList<QLineEdit*> ruledBoxesOf(QWidget* window)
{
    QList<QLineEdit*> out;
    for (QLineEdit* b : window->findChildren<QLineEdit*>())
        if (b->window() == window && b->validator() && !qobject_cast<QAbstractSpinBox*>(b->parentWidget()))
            out << b;
    return out;
}

// The message of a key rule: digits only, or a count's largest number.
bool keyRuleMessage(const QString& text)
{
    const QString tooLarge = giventexts::given(u"countTooLarge"_s, u"%1"_s);
    return text == giventexts::given(u"digitsOnly"_s) || text.startsWith(tooLarge.left(tooLarge.indexOf(u"%1"_s)));
}

struct Outcome
{
    QString text;
    QStringList said;
};

} // namespace

class TstPasting : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void cleanupTestCase();
    void pastedAsTyped_data();
    void pastedAsTyped();

private:
    std::unique_ptr<fixture::AllWindows> windows;
};

void TstPasting::initTestCase()
{
    windows = std::make_unique<fixture::AllWindows>();
}

void TstPasting::cleanupTestCase()
{
    windows.reset();
}

void TstPasting::pastedAsTyped_data()
{
    QTest::addColumn<QString>("window");
    QStringList found;
    for (const QString& name : fixture::programWindowNames()) {
        const QList<QLineEdit*> boxes = ruledBoxesOf(fixture::programWindow(name));
        if (boxes.isEmpty())
            continue;
        QTest::newRow(qPrintable(name)) << name;
        for (const QLineEdit* b : boxes)
            found << name + u'.' + b->objectName();
    }
    // The walk reaches the boxes the issue was found in: the voucher line's quantity, the
    // employee file's counts.
    for (const QString& box : {u"Form13.Edit3"_s, u"Form14.Edit3"_s, u"Form2.Edit10"_s, u"Form2.Edit5"_s})
        QVERIFY2(found.contains(box), qPrintable(box + u" in "_s + found.join(u", "_s)));
}

void TstPasting::pastedAsTyped()
{
    QFETCH(QString, window);
    QWidget* w = fixture::programWindow(window);
    QVERIFY(w);
    ui::BoxHook boxes;
    testui::ModalWindowsReturnAtOnce modalWindows;
    media::SoundHook sounds(false);
    w->show();
    QVERIFY(QTest::qWaitForWindowActive(w));
    // A sign, a letter, a blank, a decimal comma, and more digits than any count holds.
    const QStringList probes = {u"-3"_s, u"7x"_s, u"1 2"_s, u"3,5"_s, u"850315123456"_s, u"12"_s};
    for (QLineEdit* box : ruledBoxesOf(w)) {
        const QByteArray name = box->objectName().toUtf8();
        const testui::Reachable reachable(box);
        QVERIFY2(box->isVisible() && box->isEnabled(), name);
        box->setFocus();
        const auto fresh = [&] {
            box->setText(QString());
            box->setCursorPosition(int(box->text().size()));
            boxes.clear();
        };
        for (const QString& probe : probes) {
            fresh();
            const QString start = box->text();
            testui::type(box, probe);
            const Outcome typed{box->text(), boxes.texts()};
            // A window's own rule answering what was typed (the cash count's amount of a count
            // too large to add up) is that window's: only the boxes' key rules are compared.
            if (std::any_of(typed.said.begin(), typed.said.end(), [](const QString& t) { return !keyRuleMessage(t); }))
                continue;
            // Typing refuses a key: the paste is refused whole, with that key's message.
            const Outcome expected = typed.said.isEmpty() ? typed : Outcome{start, {typed.said.first()}};
            for (const QString& road : testui::pasteRoads()) {
                fresh();
                QVERIFY2(testui::pasteInto(box, probe, road), name + ' ' + road.toUtf8());
                const QByteArray where = name + " " + probe.toUtf8() + " by " + road.toUtf8() + ": ";
                QVERIFY2(box->text() == expected.text, where + box->text().toUtf8());
                QVERIFY2(boxes.texts() == expected.said, where + boxes.texts().join(u" | "_s).toUtf8());
            }
        }
    }
    w->hide();
}

QTEST_MAIN(TstPasting)
#include "tst_pasting.moc"
