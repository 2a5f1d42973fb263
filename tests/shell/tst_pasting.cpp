// Every box of the program with a key rule (digits only, a count's largest number), in its window
// as the program makes it, refuses a pasted or dropped text as typing it would: whole, with the
// message the refused key shows, and takes what typing takes. Every other box and editable list
// keeps one line: a pasted or dropped line break is a blank in its text, which the window reads
// and stores. No box keeps a pasted direction mark, nor the line end a copied number came with. Windows and
// boxes are found in the creation order: a box or rule added anywhere is checked with no change here.
#include "Fixture.h"

#include "platform/media/Sounds.h"
#include "platform/text/Bidi.h"
#include "platform/ui/Boxes.h"

#include "tests/common/GivenTexts.h"
#include "tests/common/ModalWindows.h"
#include "tests/common/Reachable.h"
#include "tests/common/Pasting.h"
#include "tests/common/Typing.h"

#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPointer>
#include <QtTest>
#include <algorithm>
#include <memory>

using namespace Qt::StringLiterals;

namespace {

bool keyRuled(const QLineEdit* b)
{
    return b->validator() && b->validator()->objectName() != u"qasrel_oneLine"_s;
}

// The window's boxes with a key rule (the rule is the box's validator; a date picker's field
// has one of its own).
QList<QLineEdit*> ruledBoxesOf(QWidget* window)
{
    QList<QLineEdit*> out;
    for (QLineEdit* b : window->findChildren<QLineEdit*>())
        if (b->window() == window && keyRuled(b) && !qobject_cast<QAbstractSpinBox*>(b->parentWidget()))
            out << b;
    return out;
}

// The window's boxes and editable lists that take any text: not a date picker's field, nor a
// grid's cell editor, nor a box with a key rule, a mask, hidden typing or no typing at all.
QList<QLineEdit*> textBoxesOf(QWidget* window)
{
    QList<QLineEdit*> out;
    for (QLineEdit* b : window->findChildren<QLineEdit*>()) {
        QWidget* parent = b->parentWidget();
        if (b->window() != window || keyRuled(b) || qobject_cast<QAbstractSpinBox*>(parent) ||
            (parent && qobject_cast<QAbstractItemView*>(parent->parentWidget())) || !b->inputMask().isEmpty() ||
            b->echoMode() != QLineEdit::Normal || b->isReadOnly())
            continue;
        out << b;
    }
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
    void oneLineKept_data();
    void oneLineKept();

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
    // A sign, a letter, a blank, a decimal comma, and more digits than any count holds; a number
    // copied from an Arabic document (its direction marks) and from a sheet's cell (its line end),
    // which typing the same keys leaves as the number.
    const QStringList probes = {
        u"-3"_s, u"7x"_s, u"1 2"_s, u"3,5"_s, u"850315123456"_s, u"12"_s, u"\u200F12\u200F"_s, u"12\r\n"_s};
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

void TstPasting::oneLineKept_data()
{
    QTest::addColumn<QString>("window");
    QStringList found;
    for (const QString& name : fixture::programWindowNames()) {
        const QList<QLineEdit*> boxes = textBoxesOf(fixture::programWindow(name));
        if (boxes.isEmpty())
            continue;
        QTest::newRow(qPrintable(name)) << name;
        for (const QLineEdit* b : boxes)
            found << name + u'.' + b->objectName();
    }
    // The walk reaches the box the fault was found in: the employee file's address.
    QVERIFY2(found.contains(u"Form2.Edit4"_s), qPrintable(found.join(u", "_s)));
}

// Every box and editable list that takes any text: an address pasted on two lines (LF, CR LF)
// is kept on one, a blank where the break was, as the box shows it; the box counts as typed.
void TstPasting::oneLineKept()
{
    QFETCH(QString, window);
    QWidget* w = fixture::programWindow(window);
    QVERIFY(w);
    ui::BoxHook boxes;
    testui::ModalWindowsReturnAtOnce modalWindows;
    media::SoundHook sounds(false);
    w->show();
    QVERIFY(QTest::qWaitForWindowActive(w));
    QList<QPointer<QLineEdit>> found;
    for (QLineEdit* b : textBoxesOf(w))
        found << b;
    for (const QPointer<QLineEdit>& box : found) {
        // (A list turned pick-only by an earlier paste has dropped its text box.)
        if (!box)
            continue;
        const QByteArray name = box->objectName().toUtf8() +
                                (qobject_cast<QComboBox*>(box->parentWidget())
                                     ? " of " + box->parentWidget()->objectName().toUtf8() : QByteArray());
        const testui::Reachable reachable(box);
        if (!box->isVisible() || !box->isEnabled())
            continue;
        for (const QString& pasted : {u"حي الحرية\nرقم 12"_s, u"حي الحرية\r\nرقم 12"_s}) {
            for (const QString& road : testui::pasteRoads()) {
                if (!box)
                    break;
                box->setFocus();
                box->setText(QString());
                // (A list that takes only its items offers no paste in its menu.)
                const bool list = qobject_cast<QComboBox*>(box->parentWidget());
                QVERIFY2(testui::pasteInto(box, pasted, road) || list, name + " by " + road.toUtf8());
                // A list may make way for a pick-only one at the key: its text box is gone.
                if (!box || !box->isVisible())
                    break;
                const QByteArray where = name + " by " + road.toUtf8() + ": ";
                // What the box holds has no break, and holds the address whole on one line
                // wherever it took it (a data-aware box keeps its field's text around the paste,
                // a box the window fills again with "0" its 0, a pick-only list an item or none).
                const QString kept = u"حي الحرية رقم 12"_s.left(box->maxLength());
                const QString text = box->text();
                QVERIFY2(!text.contains(u'\n') && !text.contains(u'\r') && !text.contains(u'\t'), where + text.toUtf8());
                QVERIFY2(text.contains(kept) || !text.contains(u"الحرية"_s), where + text.toUtf8());
            }
        }
        // A receipt or cheque number copied from an Arabic document with its direction marks, and
        // from a line with its end: no mark nor break is kept, and no blank where the line ended.
        for (const QString& road : testui::pasteRoads()) {
            if (!box || !box->isVisible())
                break;
            box->setFocus();
            box->setText(QString());
            const bool list = qobject_cast<QComboBox*>(box->parentWidget());
            QVERIFY2(testui::pasteInto(box, u"\u200F0109877\u2069\r\n"_s, road) || list,
                     name + " by " + road.toUtf8());
            if (!box || !box->isVisible())
                break;
            const QString text = box->text();
            const QByteArray where = name + " by " + road.toUtf8() + ": " + text.toUtf8().toHex(' ');
            QVERIFY2(std::none_of(text.begin(), text.end(), text::isDirectionMark), where);
            QVERIFY2(!text.contains(u'\n') && !text.contains(u'\r') && !text.contains(u"0109877 "_s), where);
        }
        if (box)
            box->setText(QString());
    }
    w->hide();
}

QTEST_MAIN(TstPasting)
#include "tst_pasting.moc"
