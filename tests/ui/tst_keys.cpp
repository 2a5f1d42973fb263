// Key rules, the code-change rules of controls, focus rules, scrolling notices and string
// grids of the window layer.
#include "Probe.h"
#include "platform/db/Schema.h"
#include "platform/media/Sounds.h"
#include "platform/text/Bidi.h"
#include "platform/text/Dates.h"
#include "platform/text/Error.h"
#include "platform/ui/Application.h"
#include "platform/ui/Boxes.h"
#include "platform/ui/Controls.h"
#include "platform/ui/DatePicker.h"
#include "platform/ui/Keys.h"
#include "platform/ui/ScrollingNotice.h"
#include "platform/ui/StringGrid.h"
#include "platform/ui/UpDown.h"
#include "tests/common/Calendars.h"
#include "tests/common/Pasting.h"
#include "tests/common/Typing.h"
#include "tests/common/GivenTexts.h"

#include <QCalendarWidget>

#include <QClipboard>
#include <QComboBox>
#include <QListView>
#include <QProxyStyle>
#include <QStyleFactory>
#include <QTableWidget>
#include <QToolTip>
#include <QGuiApplication>
#include <QLabel>
#include <QVBoxLayout>
#include <QtTest>

using namespace Qt::StringLiterals;
using giventexts::given;
using test::EntryWindow;
using test::Probe;
using ui::BoxHook;

class TstKeysAndControls : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void enterMovesToNextField();
    void enterClicksFocusedButton();
    void enterWithoutPreviewStaysInField();
    void digitsOnlyField_data();
    void digitsOnlyField();
    void pastedTextPassesTheKeyRule_data();
    void pastedTextPassesTheKeyRule();
    void countBoxRefusesWhatItsFieldCannotHold_data();
    void countBoxRefusesWhatItsFieldCannotHold();
    void lengthLimitSaidWhereTyped_data();
    void lengthLimitSaidWhereTyped();
    void tabInAMemoMovesOn();
    void checkBoxAndRadioRules();
    void editComboAndDatePickerRules();
    void datePickerCloseUp();
    void comboCompletesTypedBeginning();
    void upDownOfAnEdit();
    void typingOverDateParts_data();
    void typingOverDateParts();
    void pickerWithoutDate();
    void emptyPickerCalendar_data();
    void emptyPickerCalendar();
    void typingWholeDates_data();
    void typingWholeDates();
    void typingThroughKeysThatTypeNothing_data();
    void typingThroughKeysThatTypeNothing();
    void stepsStopAtTheYearsOfADate();
    void typingEndsAtAClickElsewhere();
    void pastedDates_data();
    void pastedDates();
    void pickedDayReplacesTyping();
    void oneLineBoxes_data();
    void oneLineBoxes();
    void pasteIntoATextKeepsItsBlanks();
    void comboPickOnlyWhileTyping();
    void focusRules();
    void scrollingNotice_data();
    void scrollingNotice();
    void stringGrid();
    void valuesInArabicTextsDrawnInStoredOrder_data();
    void valuesInArabicTextsDrawnInStoredOrder();
};

void TstKeysAndControls::enterMovesToNextField()
{
    for (bool device : {true, false}) {
        media::SoundHook sounds(device);
        EntryWindow w;
        w.keyPreview = true;
        w.enterMovesFocus = true;
        w.show();
        QVERIFY(QTest::qWaitForWindowActive(&w));
        w.edit1->setFocus();
        QTest::keyClick(w.edit1, Qt::Key_Return);
        QCOMPARE(QApplication::focusWidget(), w.edit2);
        QTest::keyClick(w.edit2, Qt::Key_Enter);
        QCOMPARE(QApplication::focusWidget(), w.memo);
        QTest::keyClick(w.memo, Qt::Key_Return);
        QCOMPARE(w.memo->toPlainText(), QString());  // the memo gets no new line
        QCOMPARE(QApplication::focusWidget(), w.button);
        QTest::keyClick(w.edit1, Qt::Key_A);          // other keys pass
        QCOMPARE(sounds.played, device ? QStringList(3, media::keySoundFile()) : QStringList());
    }
}

void TstKeysAndControls::enterClicksFocusedButton()
{
    media::SoundHook sounds(false);
    EntryWindow w;
    w.keyPreview = true;
    w.enterMovesFocus = true;
    int clicks = 0;
    ui::on(w.button, &QPushButton::clicked, &w, [&] { ++clicks; });
    w.show();
    QVERIFY(QTest::qWaitForWindowActive(&w));
    // Tool buttons never take the focus: a handler can ask whether a grid has it.
    QCOMPARE(w.tool->focusPolicy(), Qt::NoFocus);
    w.button->setFocus();
    QTest::keyClick(w.button, Qt::Key_Return);
    QCOMPARE(clicks, 1);
    QCOMPARE(QApplication::focusWidget(), w.edit3);

    // Without key preview the button still clicks on Enter, and the focus stays.
    EntryWindow plain;
    int plainClicks = 0;
    ui::on(plain.button, &QPushButton::clicked, &plain, [&] { ++plainClicks; });
    plain.show();
    QVERIFY(QTest::qWaitForWindowActive(&plain));
    plain.button->setFocus();
    QTest::keyClick(plain.button, Qt::Key_Return);
    QCOMPARE(plainClicks, 1);
    QCOMPARE(QApplication::focusWidget(), plain.button);
}

void TstKeysAndControls::enterWithoutPreviewStaysInField()
{
    // The key step without preview runs only for keys sent to the window itself.
    EntryWindow w;
    w.enterMovesFocus = true;
    w.show();
    QVERIFY(QTest::qWaitForWindowActive(&w));
    w.edit1->setFocus();
    QTest::keyClick(w.edit1, Qt::Key_Return);
    QCOMPARE(QApplication::focusWidget(), w.edit1);
    QTest::keyClick(&w, Qt::Key_Return);
    QCOMPARE(QApplication::focusWidget(), w.edit2);
}

void TstKeysAndControls::digitsOnlyField_data()
{
    QTest::addColumn<QString>("allowed");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("refusals");
    QTest::newRow("digits") << QString() << QStringLiteral("1250") << QStringLiteral("1250") << 0;
    QTest::newRow("letter refused, nothing erased") << QString() << QStringLiteral("12a3") << QStringLiteral("123") << 1;
    QTest::newRow("arabic letter") << QString() << QStringLiteral("7ب") << QStringLiteral("7") << 1;
    QTest::newRow("decimal point refused") << QString() << QStringLiteral("3.5") << QStringLiteral("35") << 1;
    QTest::newRow("quantity separators") << QStringLiteral(",.") << QStringLiteral("3.5,2") << QStringLiteral("3.5,2") << 0;
    QTest::newRow("postal account") << QStringLiteral("-/\\") << QStringLiteral("0012-34/5\\x")
                                    << QStringLiteral("0012-34/5\\") << 1;
}

void TstKeysAndControls::digitsOnlyField()
{
    QFETCH(QString, allowed);
    QFETCH(QString, typed);
    QFETCH(QString, text);
    QFETCH(int, refusals);
    BoxHook boxes;
    QLineEdit edit;
    ui::digitsOnly(&edit, allowed);
    for (QChar c : typed) {
        if (c.unicode() < 0x80) {
            QTest::keyClick(&edit, c.toLatin1());
        } else {
            QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(c));
            QCoreApplication::sendEvent(&edit, &press);
        }
    }
    QCOMPARE(edit.text(), text);
    QCOMPARE(boxes.shown().size(), refusals);
    if (refusals)
        QCOMPARE(boxes.shown().first().text, QStringLiteral("عليك ادخال الارقام فقط"));
    // Backspace and Delete pass.
    const int before = int(edit.text().size());
    QTest::keyClick(&edit, Qt::Key_Backspace);
    edit.setCursorPosition(0);
    QTest::keyClick(&edit, Qt::Key_Delete);
    QCOMPARE(edit.text().size(), qMax(0, before - 2));
    QCOMPARE(boxes.shown().size(), refusals);
}

namespace {
db::FieldDef wholeNumber(db::FieldType type)
{
    db::FieldDef f;
    f.name = u"Nbr"_s;
    f.type = type;
    return f;
}

// A box with one of the program's key rules, in a shown window.
struct RuledBox
{
    Probe form;
    QLineEdit* box = new QLineEdit(&form);
    explicit RuledBox(const QString& rule)
    {
        (new QVBoxLayout(&form))->addWidget(box);
        if (rule == u"digits"_s)
            ui::digitsOnly(box);
        else if (rule == u"quantity"_s)
            ui::digitsOnly(box, u",."_s);
        else if (rule == u"postal account"_s)
            ui::digitsOnly(box, u"-/\\"_s);
        else if (rule == u"count16"_s)
            ui::countBox(box, wholeNumber(db::FieldType::Int16));
        else if (rule == u"count32"_s)
            ui::countBox(box, wholeNumber(db::FieldType::Int32));
        else if (rule == u"money"_s)
            ui::moneyBox(box);
        form.show();
        box->setFocus();
    }
};
} // namespace

// What a key of the box's rule refuses is refused pasted or dropped too, by every road, whole and
// with the same message; what the rule takes goes in as typed.
void TstKeysAndControls::pastedTextPassesTheKeyRule_data()
{
    QTest::addColumn<QString>("rule");
    QTest::addColumn<QString>("before");
    QTest::addColumn<QString>("pasted");
    QTest::addColumn<QString>("after");   // the text once pasted (a drop lands at the end)
    QTest::addColumn<QString>("refusal"); // the message's name; empty: taken
    QTest::newRow("digits: a sign") << u"digits"_s << u"12"_s << u"-3"_s << u"12"_s << u"digitsOnly"_s;
    QTest::newRow("digits: letters after digits") << u"digits"_s << QString() << u"12a"_s << QString() << u"digitsOnly"_s;
    QTest::newRow("digits: a blank") << u"digits"_s << u"5"_s << u" 7"_s << u"5"_s << u"digitsOnly"_s;
    QTest::newRow("digits: taken") << u"digits"_s << u"5"_s << u"70"_s << u"570"_s << QString();
    QTest::newRow("quantity: a sign") << u"quantity"_s << QString() << u"-3"_s << QString() << u"digitsOnly"_s;
    QTest::newRow("quantity: a decimal comma") << u"quantity"_s << u"2"_s << u",5"_s << u"2,5"_s << QString();
    QTest::newRow("postal account: signs") << u"postal account"_s << u"00"_s << u"12-3/4"_s << u"0012-3/4"_s << QString();
    QTest::newRow("postal account: a letter") << u"postal account"_s << u"00"_s << u"1x"_s << u"00"_s << u"digitsOnly"_s;
    QTest::newRow("16-bit count: too large") << u"count16"_s << u"3"_s << u"2768"_s << u"3"_s << u"countTooLarge"_s;
    QTest::newRow("16-bit count: the largest") << u"count16"_s << u"3"_s << u"2767"_s << u"32767"_s << QString();
    QTest::newRow("32-bit count: a social security number") << u"count32"_s << QString() << u"850315123456"_s
                                                           << QString() << u"countTooLarge"_s;
    QTest::newRow("32-bit count: more digits than 64 bits hold")
        << u"count32"_s << u"1"_s << u"99999999999999999999"_s << u"1"_s << u"countTooLarge"_s;
    QTest::newRow("32-bit count: a sign") << u"count32"_s << QString() << u"-1"_s << QString() << u"digitsOnly"_s;
    // Copied from an Arabic document, a message or a sheet's cell: the direction marks and
    // isolates, the line end of the cell, and the blanks around a figure pasted alone are no
    // part of it. A break or a blank inside it is refused as before.
    QTest::newRow("digits: direction marks around")
        << u"digits"_s << u"5"_s << u"\u200F70\u200E"_s << u"570"_s << QString();
    QTest::newRow("digits: the line end of a copied cell")
        << u"digits"_s << u"5"_s << u"70\r\n"_s << u"570"_s << QString();
    QTest::newRow("money: an amount from a message, isolated")
        << u"money"_s << QString() << u"\u20661,500.00\u2069"_s << u"1,500.00"_s << QString();
    QTest::newRow("money: an amount pasted alone, blanks and its line around it")
        << u"money"_s << QString() << u" \u202B1500.25\u202C \n"_s << u"1500.25"_s << QString();
    QTest::newRow("money: a blank inside")
        << u"money"_s << QString() << u"1 500"_s << QString() << u"digitsOnly"_s;
    QTest::newRow("16-bit count: a mark does not make it fit")
        << u"count16"_s << u"3"_s << u"\u200F2768"_s << u"3"_s << u"countTooLarge"_s;
}

void TstKeysAndControls::pastedTextPassesTheKeyRule()
{
    QFETCH(QString, rule);
    QFETCH(QString, before);
    QFETCH(QString, pasted);
    QFETCH(QString, after);
    QFETCH(QString, refusal);
    const QString largest = rule == u"count16"_s ? u"32767"_s : u"2147483647"_s;
    const QStringList said = refusal.isEmpty() ? QStringList() : QStringList{given(refusal, largest)};
    for (const QString& road : testui::pasteRoads()) {
        BoxHook boxes;
        RuledBox w(rule);
        QVERIFY(QTest::qWaitForWindowActive(&w.form));
        w.box->setText(before);
        w.box->setCursorPosition(int(before.size()));
        QVERIFY2(testui::pasteInto(w.box, pasted, road), qPrintable(road));
        QVERIFY2(w.box->text() == after, qPrintable(road + u": "_s + w.box->text()));
        QVERIFY2(boxes.texts() == said, qPrintable(road + u": "_s + boxes.texts().join(u" | "_s)));
    }
    // Typed, the first key the rule refuses says the same.
    if (!refusal.isEmpty()) {
        BoxHook boxes;
        RuledBox w(rule);
        QVERIFY(QTest::qWaitForWindowActive(&w.form));
        w.box->setText(before);
        w.box->setCursorPosition(int(before.size()));
        testui::type(w.box, pasted);
        QVERIFY(!boxes.texts().isEmpty());
        QCOMPARE(boxes.texts().first(), said.first());
    }
}

// A count box takes the numbers its field holds; a key that would make a larger one is refused
// with the message, the number typed so far kept. A text the program puts there is never refused.
void TstKeysAndControls::countBoxRefusesWhatItsFieldCannotHold_data()
{
    QTest::addColumn<QString>("rule");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("kept");
    QTest::addColumn<int>("refusals");
    QTest::newRow("16-bit: the largest") << u"count16"_s << u"32767"_s << u"32767"_s << 0;
    QTest::newRow("16-bit: one more") << u"count16"_s << u"32768"_s << u"3276"_s << 1;
    QTest::newRow("16-bit: leading zeros") << u"count16"_s << u"0032767"_s << u"0032767"_s << 0;
    QTest::newRow("32-bit: a social security number") << u"count32"_s << u"850315123456"_s << u"850315123"_s << 3;
}

void TstKeysAndControls::countBoxRefusesWhatItsFieldCannotHold()
{
    QFETCH(QString, rule);
    QFETCH(QString, typed);
    QFETCH(QString, kept);
    QFETCH(int, refusals);
    BoxHook boxes;
    RuledBox w(rule);
    QVERIFY(QTest::qWaitForWindowActive(&w.form));
    testui::type(w.box, typed);
    QCOMPARE(w.box->text(), kept);
    const QString largest = rule == u"count16"_s ? u"32767"_s : u"2147483647"_s;
    QCOMPARE(boxes.texts(), QStringList(refusals, given(u"countTooLarge"_s, largest)));

    // Put there by the program (a row read back), a number is shown as it is, without a word.
    boxes.clear();
    w.box->setText(u"99999999999"_s);
    QCoreApplication::processEvents();
    QCOMPARE(w.box->text(), u"99999999999"_s);
    QCOMPARE(boxes.texts(), QStringList());
}

void TstKeysAndControls::lengthLimitSaidWhereTyped_data()
{
    QTest::addColumn<QString>("before");
    QTest::addColumn<bool>("selectAll");
    QTest::addColumn<QString>("typed"); // "^V": pasted
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("said");
    QTest::newRow("typed past the limit") << QString() << false << u"abcdef"_s << u"abcd"_s << true;
    QTest::newRow("typed up to the limit") << QString() << false << u"abcd"_s << u"abcd"_s << false;
    QTest::newRow("typed over a selection") << u"abcd"_s << true << u"xy"_s << u"xy"_s << false;
    QTest::newRow("pasted past the limit") << u"ab"_s << false << u"^V"_s << u"ab12"_s << true;
    QTest::newRow("pasted over a selection") << u"abcd"_s << true << u"^V"_s << u"1234"_s << true;
}

// A field with a length limit cuts what goes past it, and says so at the field.
void TstKeysAndControls::lengthLimitSaidWhereTyped()
{
    QFETCH(QString, before);
    QFETCH(bool, selectAll);
    QFETCH(QString, typed);
    QFETCH(QString, text);
    QFETCH(bool, said);
    Probe form;
    auto* layout = new QVBoxLayout(&form);
    auto* edit = new QLineEdit(&form);
    layout->addWidget(edit);
    ui::lengthLimit(edit, 4, u"أربعة أحرف على الأكثر"_s);
    form.show();
    QVERIFY(QTest::qWaitForWindowActive(&form));
    QToolTip::hideText();
    QTRY_VERIFY(!QToolTip::isVisible());
    edit->setFocus();
    edit->setText(before);
    if (selectAll)
        edit->selectAll();
    if (typed == u"^V"_s) {
        QGuiApplication::clipboard()->setText(u"123456"_s);
        QTest::keyClick(edit, Qt::Key_V, Qt::ControlModifier);
    } else {
        QTest::keyClicks(edit, typed);
    }
    QCOMPARE(edit->text(), text);
    QCOMPARE(QToolTip::isVisible(), said);
    if (said)
        QCOMPARE(QToolTip::text(), u"أربعة أحرف على الأكثر"_s);
}

// Tab in a memo moves to the next box, as in an edit; Shift+Tab back. The memo keeps no tab.
void TstKeysAndControls::tabInAMemoMovesOn()
{
    ui::installBoxRules();
    EntryWindow w;
    w.show();
    QVERIFY(QTest::qWaitForWindowActive(&w));
    w.memo->setFocus(Qt::TabFocusReason);
    QTest::keyClicks(w.memo, u"Kamel"_s);
    QTest::keyClick(w.memo, Qt::Key_Tab);
    QCOMPARE(w.memo->toPlainText(), u"Kamel"_s);
    QCOMPARE(QApplication::focusWidget(), w.button);
    w.memo->setFocus(Qt::TabFocusReason);
    QTest::keyClick(w.memo, Qt::Key_Backtab, Qt::ShiftModifier);
    QCOMPARE(w.memo->toPlainText(), u"Kamel"_s);
    QCOMPARE(QApplication::focusWidget(), w.edit2);
}

void TstKeysAndControls::checkBoxAndRadioRules()
{
    Probe form;
    QStringList log;
    QCheckBox box(&form);
    ui::onCheckBoxClick(&box, &form, [&] { log << QStringLiteral("box"); });
    box.setChecked(true);   // code change runs the click handler
    box.setChecked(true);   // no change, nothing
    box.setChecked(false);
    QCOMPARE(log, QStringList(2, QStringLiteral("box")));

    log.clear();
    QRadioButton r1(&form), r2(&form);
    ui::onRadioClick(&r1, &form, [&] { log << QStringLiteral("r1"); });
    ui::onRadioClick(&r2, &form, [&] { log << QStringLiteral("r2"); });
    r1.setChecked(true);
    r2.setChecked(true);    // r1 unchecked by the group: only r2's handler
    r2.setChecked(true);    // already checked: nothing
    ui::uncheckRadio(&r2);  // the group may be left with none checked
    QCOMPARE(log, (QStringList{QStringLiteral("r1"), QStringLiteral("r2")}));
    QVERIFY(!r1.isChecked() && !r2.isChecked());
}

void TstKeysAndControls::editComboAndDatePickerRules()
{
    Probe form;
    int edits = 0, combos = 0, dates = 0;
    QLineEdit edit(&form);
    ui::onEditChange(&edit, &form, [&] { ++edits; });
    edit.setText(QStringLiteral("0"));
    edit.setText(QStringLiteral("0"));  // same text: no handler
    edit.setText(QString());
    edit.setText(QStringLiteral("0"));  // empty then "0" runs again
    QCOMPARE(edits, 3);

    QComboBox combo(&form);
    combo.addItems({QStringLiteral("الوظيفة"), QStringLiteral(" أستاذ "), QStringLiteral("عون")});
    ui::onComboChange(&combo, &form, [&] { ++combos; });
    ui::setComboText(&combo, QStringLiteral(" أستاذ "));
    QCOMPARE(combo.currentIndex(), 1);  // blanks of items kept
    ui::setComboIndex(&combo, 2);
    QCOMPARE(combos, 0);
    Q_EMIT combo.activated(2);  // the user picks the same item again
    QCOMPARE(combos, 1);

    ui::DatePicker picker(&form);
    QObject::connect(&picker, &ui::DatePicker::Change, &form, [&] { ++dates; });
    picker.setDate(QDate(2025, 3, 1));
    QCOMPARE(dates, 0);
    QCOMPARE(picker.text(), QStringLiteral("01-03-2025"));
    picker.QDateEdit::setDate(QDate(2025, 3, 2));  // as the user's editing does
    QCOMPARE(dates, 1);
    picker.setDisplayFormat(QStringLiteral("yyyy-MMM-dd"));
    QCOMPARE(picker.text(), QStringLiteral("2025-مارس-02"));
    picker.setDisplayFormat(QStringLiteral("MMMM-yyyy"));
    picker.setDate(QDate(2025, 8, 2));
    QCOMPARE(picker.text(), QStringLiteral("أوت-2025"));
}

namespace {
// Typing as the user does, one character at a time (Arabic included).
void typeText(QWidget* field, const QString& text)
{
    for (const QChar ch : text) {
        QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(ch));
        QApplication::sendEvent(field, &press);
        QKeyEvent release(QEvent::KeyRelease, Qt::Key_unknown, Qt::NoModifier, QString(ch));
        QApplication::sendEvent(field, &release);
    }
}
} // namespace

void TstKeysAndControls::comboCompletesTypedBeginning()
{
    EntryWindow form;
    QComboBox combo(&form);
    combo.setEditable(true);
    combo.addItems({QStringLiteral("زيت المائدة"), QStringLiteral("زيت الزيتون"), QStringLiteral("Sucre")});
    QStringList seen;
    ui::autoComplete(&combo);
    ui::onComboChange(&combo, &form, [&] { seen << combo.currentText(); });
    form.show();
    combo.setFocus();
    QLineEdit* edit = combo.lineEdit();
    edit->clear();

    typeText(edit, QStringLiteral("ز"));
    QCOMPARE(edit->text(), QStringLiteral("زيت المائدة"));
    QCOMPARE(edit->selectedText(), QStringLiteral("يت المائدة"));
    typeText(edit, QStringLiteral("يت الز"));  // each character replaces the completed tail
    QCOMPARE(edit->text(), QStringLiteral("زيت الزيتون"));
    QCOMPARE(seen.last(), QStringLiteral("زيت الزيتون"));
    QTest::keyClick(edit, Qt::Key_Backspace);  // takes the tail away, completes nothing
    QCOMPARE(edit->text(), QStringLiteral("زيت الز"));
    QCOMPARE(seen.last(), QStringLiteral("زيت الز"));
    QTest::keyClick(edit, Qt::Key_Backspace);
    QCOMPARE(seen.last(), QStringLiteral("زيت ال"));

    edit->clear();
    typeText(edit, QStringLiteral("su"));  // case ignored, the item's own text kept
    QCOMPARE(edit->text(), QStringLiteral("Sucre"));
    typeText(edit, QStringLiteral("crex"));  // typed past the item: nothing to complete
    QCOMPARE(edit->text(), QStringLiteral("Sucrex"));
    QCOMPARE(seen.last(), QStringLiteral("Sucrex"));
    typeText(edit, QStringLiteral("x"));
    QCOMPARE(seen.last(), QStringLiteral("Sucrexx"));
}

void TstKeysAndControls::datePickerCloseUp()
{
    Probe form;
    ui::DatePicker picker(&form);
    picker.setDate(QDate(2025, 3, 10));
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    QDate atCloseUp;
    int closeUps = 0;
    QObject::connect(&picker, &ui::DatePicker::CloseUp, &form, [&] {
        ++closeUps;
        atCloseUp = picker.date();
    });
    // The user opens the calendar, moves to the next day and picks it.
    picker.setFocus();
    const QPoint arrow(picker.width() - 6, picker.height() / 2);  // the drop-down arrow
    QTest::mouseClick(&picker, Qt::LeftButton, {}, arrow);
    QCalendarWidget* calendar = picker.calendarWidget();
    QTRY_VERIFY(calendar->isVisible());
    QCOMPARE(closeUps, 0);
    QWidget* table = calendar->focusProxy() ? calendar->focusProxy() : calendar;
    QTest::keyClick(table, Qt::Key_Down);  // a week later
    QTest::keyClick(table, Qt::Key_Return);
    QTRY_VERIFY(!calendar->isVisible());
    QCOMPARE(closeUps, 1);
    QCOMPARE(atCloseUp, QDate(2025, 3, 17));  // the picked day is set before the handler runs
    // Closing it without a pick also closes it up; typing into the field does not.
    QTest::mouseClick(&picker, Qt::LeftButton, {}, arrow);
    QTRY_VERIFY(calendar->isVisible());
    QTest::keyClick(table, Qt::Key_Escape);
    QTRY_VERIFY(!calendar->isVisible());
    QCOMPARE(closeUps, 2);
    QCOMPARE(picker.date(), QDate(2025, 3, 17));
    QTest::keyClick(&picker, Qt::Key_Up);
    QCOMPARE(closeUps, 2);
}

void TstKeysAndControls::upDownOfAnEdit()
{
    Probe form;
    QLineEdit edit(&form);
    ui::UpDown upDown(&form);
    upDown.setAssociate(&edit);
    upDown.setRange(100, 2500);
    QStringList changes;
    ui::onEditChange(&edit, &form, [&] { changes << edit.text(); });
    edit.setText(QStringLiteral("2024"));
    upDown.upButton()->click();
    QCOMPARE(edit.text(), QStringLiteral("2025"));  // no thousands separator
    upDown.downButton()->click();
    upDown.downButton()->click();
    QCOMPARE(edit.text(), QStringLiteral("2023"));
    QTest::keyClick(&edit, Qt::Key_Up);  // the arrow keys of the field step it too
    QCOMPARE(edit.text(), QStringLiteral("2024"));
    edit.setText(QStringLiteral("2500"));
    upDown.upButton()->click();
    QCOMPARE(edit.text(), QStringLiteral("2500"));  // kept within the range
    edit.setText(QStringLiteral("20x4"));          // not a number: from the last position
    upDown.downButton()->click();
    QCOMPARE(edit.text(), QStringLiteral("2499"));
    QCOMPARE(changes, (QStringList{QStringLiteral("2024"), QStringLiteral("2025"), QStringLiteral("2024"),
                                   QStringLiteral("2023"), QStringLiteral("2024"), QStringLiteral("2500"),
                                   QStringLiteral("20x4"), QStringLiteral("2499")}));

    // A field destroyed before its control (a window's children go in creation order): the
    // control outlives it, its arrows step its own position, and a new field can be bound.
    auto* shortLived = new QLineEdit(&form);
    upDown.setAssociate(shortLived);
    shortLived->setFocus();
    QTest::keyClick(shortLived, Qt::Key_Down);
    QCOMPARE(shortLived->text(), QStringLiteral("2498"));
    delete shortLived;
    QCOMPARE(upDown.associate(), nullptr);
    upDown.upButton()->click();
    QCOMPARE(upDown.position(), 2499);
    upDown.setAssociate(&edit);
    QTest::keyClick(&edit, Qt::Key_Up);
    QCOMPARE(edit.text(), QStringLiteral("2500"));
}

void TstKeysAndControls::typingOverDateParts_data()
{
    QTest::addColumn<int>("clickAt"); // cursor position clicked in "01-03-2025"; -1: Tab into it
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QDate>("date");
    QTest::newRow("day over 01, cursor after its 0") << 1 << QStringLiteral("15") << QDate(2025, 3, 15);
    QTest::newRow("day, cursor at its end") << 2 << QStringLiteral("28") << QDate(2025, 3, 28);
    QTest::newRow("day and month on") << 0 << QStringLiteral("1507") << QDate(2025, 7, 15);
    QTest::newRow("a day that cannot grow moves on") << 0 << QStringLiteral("711") << QDate(2025, 11, 7);
    // Digits go into the part clicked, and on from there; a part not typed keeps its value.
    QTest::newRow("clicked in the month, the month") << 4 << QStringLiteral("11") << QDate(2025, 11, 1);
    QTest::newRow("clicked in the month, month and year") << 4 << QStringLiteral("072024") << QDate(2024, 7, 1);
    QTest::newRow("clicked in the year, the year") << 8 << QStringLiteral("2024") << QDate(2024, 3, 1);
    QTest::newRow("whole date after Tab") << -1 << QStringLiteral("15072024") << QDate(2024, 7, 15);
}

// Digits typed into a part of the date replace it, wherever the cursor was put in it.
void TstKeysAndControls::typingOverDateParts()
{
    QFETCH(int, clickAt);
    QFETCH(QString, typed);
    QFETCH(QDate, date);
    Probe form;
    auto* before = new QLineEdit(&form);
    auto* picker = new ui::DatePicker(&form);
    auto* layout = new QVBoxLayout(&form);
    layout->addWidget(before);
    layout->addWidget(picker);
    picker->setDate(QDate(2025, 3, 1));
    int changes = 0;
    QObject::connect(picker, &ui::DatePicker::Change, &form, [&] { ++changes; });
    form.show();
    QVERIFY(QTest::qWaitForWindowActive(&form));
    before->setFocus();
    auto* text = picker->findChild<QLineEdit*>();
    QVERIFY(text);
    if (clickAt < 0) {
        QTest::keyClick(before, Qt::Key_Tab);
    } else {
        // The first point of the text where a click puts the cursor at that position.
        QPoint at;
        for (int x = 0; x < text->width() && at.isNull(); ++x)
            if (text->cursorPositionAt(QPoint(x, text->height() / 2)) == clickAt)
                at = QPoint(x, text->height() / 2);
        QVERIFY(!at.isNull());
        QTest::mouseClick(text, Qt::LeftButton, {}, at);
        QCOMPARE(text->cursorPosition(), clickAt);
        QVERIFY(!text->hasSelectedText());
    }
    QVERIFY(picker->hasFocus());
    QTest::keyClicks(picker, typed);
    // The window hears of the date once, when the typing ends.
    QTest::keyClick(picker, Qt::Key_Tab);
    QCOMPARE(picker->date(), date);
    QCOMPARE(changes, 1);
}

// A picker may hold no date: it shows an empty field, offers today to type over while the
// user is in it, and holds a date only once the user changes it.
void TstKeysAndControls::pickerWithoutDate()
{
    Probe form;
    auto* before = new QLineEdit(&form);
    auto* picker = new ui::DatePicker(&form);
    auto* layout = new QVBoxLayout(&form);
    layout->addWidget(before);
    layout->addWidget(picker);
    int changes = 0;
    QObject::connect(picker, &ui::DatePicker::Change, &form, [&] { ++changes; });
    picker->setDate(QDate(2025, 3, 1));
    QVERIFY(!picker->isEmpty());
    picker->setDate(QDate());
    QVERIFY(picker->isEmpty());
    QCOMPARE(picker->text().trimmed(), QString());
    form.show();
    QVERIFY(QTest::qWaitForWindowActive(&form));

    // Passing through it leaves it empty.
    before->setFocus();
    QTest::keyClick(before, Qt::Key_Tab);
    QVERIFY(picker->hasFocus());
    QCOMPARE(picker->date(), text::today());
    QVERIFY(picker->isEmpty());
    before->setFocus();
    QVERIFY(picker->isEmpty());
    QCOMPARE(picker->text().trimmed(), QString());
    QCOMPARE(changes, 0);

    // Typed into, it holds the typed date.
    QTest::keyClick(before, Qt::Key_Tab);
    QTest::keyClicks(picker, QStringLiteral("07042019"));
    before->setFocus();
    QVERIFY(!picker->isEmpty());
    QCOMPARE(picker->date(), QDate(2019, 4, 7));
    QVERIFY(changes > 0);

    // Today's date typed over the today it offers is a date held too.
    picker->setDate(QDate());
    changes = 0;
    QTest::keyClick(before, Qt::Key_Tab);
    testui::type(picker, text::today().toString(QStringLiteral("ddMMyyyy")));
    before->setFocus();
    QVERIFY(!picker->isEmpty());
    QCOMPARE(picker->date(), text::today());
    QVERIFY(changes > 0);
}

void TstKeysAndControls::emptyPickerCalendar_data()
{
    QTest::addColumn<bool>("disabledFirst"); // disabled as its window is made, enabled later
    QTest::addColumn<int>("weeks");           // the day clicked: weeks from today
    QTest::newRow("today") << false << 0;
    QTest::newRow("a week from today") << false << 1;
    QTest::newRow("enabled after it was made, today") << true << 0;
    QTest::newRow("enabled after it was made, a week before today") << true << -1;
}

// A picker without a date opens its calendar on today's month, today selected, and the day
// clicked there is its date, today's too; the window hears of it once.
void TstKeysAndControls::emptyPickerCalendar()
{
    QFETCH(bool, disabledFirst);
    QFETCH(int, weeks);
    const text::TodayOverride today(QDate(2026, 3, 15));
    Probe form;
    auto* before = new QLineEdit(&form);
    auto* picker = new ui::DatePicker(&form);
    auto* layout = new QVBoxLayout(&form);
    layout->addWidget(before);
    layout->addWidget(picker);
    if (disabledFirst)
        picker->setEnabled(false);
    picker->setEmpty();
    QList<QDate> changes;
    QObject::connect(picker, &ui::DatePicker::Change, &form, [&] { changes << picker->date(); });
    form.show();
    QVERIFY(QTest::qWaitForWindowActive(&form));
    picker->setEnabled(true);
    before->setFocus();

    testui::openCalendar(picker);
    QCalendarWidget* calendar = picker->calendarWidget();
    QTRY_VERIFY(calendar->isVisible());
    QCOMPARE(calendar->yearShown(), 2026);
    QCOMPARE(calendar->monthShown(), 3);
    QCOMPARE(calendar->selectedDate(), QDate(2026, 3, 15));
    const QDate clicked = testui::clickDay(calendar, weeks);
    QCOMPARE(clicked, QDate(2026, 3, 15).addDays(7 * weeks));
    QTRY_VERIFY(!calendar->isVisible());
    QCOMPARE(picker->date(), clicked);
    QVERIFY(!picker->isEmpty());
    QCOMPARE(changes, QList<QDate>{clicked});
    // Left, it shows the date.
    before->setFocus();
    QCOMPARE(picker->text(), clicked.toString(u"dd-MM-yyyy"_s));

    // Closed without a day, it holds no date still.
    picker->setEmpty();
    changes.clear();
    testui::openCalendar(picker);
    QTRY_VERIFY(calendar->isVisible());
    QTest::keyClick(calendar, Qt::Key_Escape);
    QTRY_VERIFY(!calendar->isVisible());
    before->setFocus();
    QVERIFY(picker->isEmpty());
    QCOMPARE(picker->text().trimmed(), QString());
    QCOMPARE(changes, QList<QDate>());
}

void TstKeysAndControls::typingWholeDates_data()
{
    QTest::addColumn<QString>("format");
    QTest::addColumn<int>("clickIn");    // the part clicked before typing; NoSection: Tab into it
    QTest::addColumn<QDate>("shown");
    QTest::addColumn<QString>("typed");  // "\t" leaves the picker
    QTest::addColumn<QDate>("date");
    QTest::addColumn<QString>("refused"); // the date named by the error box, or none
    const QString dmy = QStringLiteral("dd-MM-yyyy"), ymd = QStringLiteral("yyyy-MMM-dd");
    const int tab = QDateTimeEdit::NoSection, day = QDateTimeEdit::DaySection, year = QDateTimeEdit::YearSection;
    QTest::newRow("31 February") << dmy << tab << QDate(2025, 3, 15) << QStringLiteral("31022025") << QDate(2025, 3, 15)
                                 << QStringLiteral("31-02-2025");
    QTest::newRow("29 February of a common year") << dmy << tab << QDate(2025, 3, 15) << QStringLiteral("29022025")
                                                  << QDate(2025, 3, 15) << QStringLiteral("29-02-2025");
    QTest::newRow("31 April") << dmy << tab << QDate(2025, 3, 15) << QStringLiteral("31042025") << QDate(2025, 3, 15)
                              << QStringLiteral("31-04-2025");
    QTest::newRow("29 February, the leap year typed last")
        << dmy << tab << QDate(2025, 3, 15) << QStringLiteral("29022024") << QDate(2024, 2, 29) << QString();
    QTest::newRow("day 31 left before the month is typed")
        << dmy << tab << QDate(2025, 2, 10) << QStringLiteral("31\t") << QDate(2025, 2, 10) << QStringLiteral("31-02-2025");
    QTest::newRow("separators hand on") << dmy << tab << QDate(2025, 3, 15) << QStringLiteral("1-7-2024") << QDate(2024, 7, 1)
                                        << QString();
    // A year-first picker reached by Tab: the date is typed day first all the same.
    QTest::newRow("Tab into a year-first picker: day, month by its number, year")
        << ymd << tab << QDate(2025, 1, 31) << QStringLiteral("15022024") << QDate(2024, 2, 15) << QString();
    QTest::newRow("month by the letters of its name") << ymd << tab << QDate(2025, 1, 31) << QStringLiteral("07أك2024")
                                                      << QDate(2024, 10, 7) << QString();
    QTest::newRow("a name shared by two months takes the first")
        << ymd << tab << QDate(2025, 1, 31) << QStringLiteral("05جو-2024") << QDate(2024, 6, 5) << QString();
    QTest::newRow("a month name's day that does not exist")
        << ymd << tab << QDate(2025, 1, 10) << QStringLiteral("29فيف2023") << QDate(2025, 1, 10)
        << QStringLiteral("2023-فيفري-29");
    QTest::newRow("month and year") << QStringLiteral("MMMM-yyyy") << tab << QDate(2025, 1, 31) << QStringLiteral("جوي2024")
                                    << QDate(2024, 7, 31) << QString();
    QTest::newRow("a month picker keeps its hidden day in the month")
        << QStringLiteral("MMMM-yyyy") << tab << QDate(2025, 1, 31) << QStringLiteral("أفريل2024") << QDate(2024, 4, 30)
        << QString();
    // "yyyy-MMM-dd" draws the day on the left, as "dd-MM-yyyy" does: clicked there, a date is
    // typed day first, each part landing where it was typed.
    QTest::newRow("day first into a year-first picker")
        << ymd << day << QDate(2026, 12, 20) << QStringLiteral("15032026") << QDate(2026, 3, 15) << QString();
    QTest::newRow("31 February, day first into a year-first picker")
        << ymd << day << QDate(2026, 12, 20) << QStringLiteral("31022026") << QDate(2026, 12, 20)
        << QStringLiteral("2026-فيفري-31");
    QTest::newRow("day first, the month by its letters")
        << ymd << day << QDate(2026, 12, 20) << QStringLiteral("07جوي2025") << QDate(2025, 7, 7) << QString();
    // A part clicked takes the digits typed into it, and hands on to the parts typed after it;
    // the typing ends when the picker is left.
    QTest::newRow("clicked in the year of a day-first picker, the year")
        << dmy << year << QDate(2026, 3, 15) << QStringLiteral("2024\t") << QDate(2024, 3, 15) << QString();
    QTest::newRow("clicked in the year of a year-first picker, the year")
        << ymd << year << QDate(2026, 3, 15) << QStringLiteral("2024\t") << QDate(2024, 3, 15) << QString();
    QTest::newRow("clicked in the month of a year-first picker, month and year")
        << ymd << int(QDateTimeEdit::MonthSection) << QDate(2026, 12, 20) << QStringLiteral("032025\t") << QDate(2025, 3, 20)
        << QString();
    // Typed on past the last part, the keys are a whole date, read from its day.
    QTest::newRow("clicked in the month of a year-first picker, a whole date")
        << ymd << int(QDateTimeEdit::MonthSection) << QDate(2026, 2, 16) << QStringLiteral("22032026") << QDate(2026, 3, 22)
        << QString();
    QTest::newRow("clicked in the year of a year-first picker, a whole date")
        << ymd << year << QDate(2026, 2, 16) << QStringLiteral("22032026") << QDate(2026, 3, 22) << QString();
    QTest::newRow("clicked in the year of a day-first picker, a whole date")
        << dmy << year << QDate(2026, 2, 16) << QStringLiteral("22032026") << QDate(2026, 3, 22) << QString();
    QTest::newRow("clicked in the month of a year-first picker, a whole date that does not exist")
        << ymd << int(QDateTimeEdit::MonthSection) << QDate(2026, 2, 16) << QStringLiteral("31022026")
        << QDate(2026, 2, 16) << QStringLiteral("2026-فيفري-31");
    QTest::newRow("clicked in the month of a day-first picker, a month that does not exist")
        << dmy << int(QDateTimeEdit::MonthSection) << QDate(2026, 12, 20) << QStringLiteral("13\t") << QDate(2026, 12, 20)
        << QStringLiteral("20-13-2026");
    QTest::newRow("clicked in the year, a year before 1900")
        << dmy << year << QDate(2026, 3, 15) << QStringLiteral("1899\t") << QDate(2026, 3, 15) << QStringLiteral("15-03-1899");
    QTest::newRow("clicked in the year, left half typed")
        << ymd << year << QDate(2026, 3, 15) << QStringLiteral("20\t") << QDate(2026, 3, 15) << QStringLiteral("20-مارس-15");
    QTest::newRow("clicked in the year of a month picker, the year")
        << QStringLiteral("MMMM-yyyy") << year << QDate(2025, 1, 31) << QStringLiteral("2024\t") << QDate(2024, 1, 31)
        << QString();
    // The years a date may have: 1900 to 2100.
    QTest::newRow("a year before 1900") << dmy << tab << QDate(2025, 3, 15) << QStringLiteral("31121899")
                                        << QDate(2025, 3, 15) << QStringLiteral("31-12-1899");
    QTest::newRow("1 January 1900") << dmy << tab << QDate(2025, 3, 15) << QStringLiteral("01011900")
                                    << QDate(1900, 1, 1) << QString();
    QTest::newRow("31 December 2100") << dmy << tab << QDate(2025, 3, 15) << QStringLiteral("31122100")
                                      << QDate(2100, 12, 31) << QString();
    QTest::newRow("a year after 2100") << dmy << tab << QDate(2025, 3, 15) << QStringLiteral("01012101")
                                       << QDate(2025, 3, 15) << QStringLiteral("01-01-2101");
    QTest::newRow("a year after 2100 into a year-first picker")
        << ymd << tab << QDate(2025, 3, 15) << QStringLiteral("01012101") << QDate(2025, 3, 15)
        << QStringLiteral("2101-جانفي-01");
    QTest::newRow("a year left half typed") << dmy << tab << QDate(2025, 3, 15) << QStringLiteral("0102202\t")
                                            << QDate(2025, 3, 15) << QStringLiteral("01-02-202");
}

// A whole date typed part by part: a date that exists is taken, one that does not is refused
// with the standard error box and the date held before comes back.
void TstKeysAndControls::typingWholeDates()
{
    QFETCH(QString, format);
    QFETCH(int, clickIn);
    QFETCH(QDate, shown);
    QFETCH(QString, typed);
    QFETCH(QDate, date);
    QFETCH(QString, refused);
    BoxHook boxes;
    Probe form;
    auto* before = new QLineEdit(&form);
    auto* picker = new ui::DatePicker(&form);
    auto* after = new QLineEdit(&form);
    auto* layout = new QVBoxLayout(&form);
    for (QWidget* w : {static_cast<QWidget*>(before), static_cast<QWidget*>(picker), static_cast<QWidget*>(after)})
        layout->addWidget(w);
    picker->setDisplayFormat(format);
    picker->setDate(shown);
    form.show();
    QVERIFY(QTest::qWaitForWindowActive(&form));
    // What the window's change handler saw. A handler that sets other pickers and the date
    // of this one from code (as the situation window's does) cannot disturb the typing.
    QList<QDate> changes;
    QObject::connect(picker, &ui::DatePicker::Change, &form, [&] {
        changes << picker->date();
        picker->setDate(picker->date());
    });
    before->setFocus();
    if (clickIn == QDateTimeEdit::NoSection) {
        QTest::keyClick(before, Qt::Key_Tab);
    } else {
        // A click where the part is drawn.
        auto* field = picker->findChild<QLineEdit*>();
        for (int x = 1; x < field->width() && !(picker->hasFocus() && picker->currentSection() == clickIn); x += 2)
            QTest::mouseClick(field, Qt::LeftButton, {}, QPoint(x, field->height() / 2));
        QCOMPARE(int(picker->currentSection()), clickIn);
    }
    QVERIFY(picker->hasFocus());
    const bool leave = typed.endsWith(u'\t');
    testui::type(picker, leave ? typed.chopped(1) : typed);
    if (leave)
        QTest::keyClick(picker, Qt::Key_Tab);
    QCOMPARE(picker->date(), date);
    QCOMPARE(picker->text(), QLocale(QLocale::Arabic, QLocale::Algeria).toString(date, format));
    if (refused.isEmpty()) {
        QCOMPARE(boxes.texts(), QStringList());
        QCOMPARE(changes, QList<QDate>{date});
    } else {
        QCOMPARE(boxes.texts(), QStringList{given(u"invalidDate"_s, refused)});
        QCOMPARE(boxes.shown().front().kind, ui::BoxKind::Error);
        QCOMPARE(changes, QList<QDate>());
    }
    // A date refused by Tab keeps the focus, to be typed again; otherwise Tab leaves the picker
    // (a year-first one too), and what is typed next goes into the next box.
    QCOMPARE(picker->hasFocus(), !leave || !refused.isEmpty());
    if (picker->hasFocus())
        QTest::keyClick(picker, Qt::Key_Tab);
    QVERIFY(after->hasFocus());
    testui::type(after, u"15"_s);
    QCOMPARE(after->text(), u"15"_s);
    QCOMPARE(picker->date(), date);
    QCOMPARE(changes.size(), refused.isEmpty() ? 1 : 0);
}

void TstKeysAndControls::typingThroughKeysThatTypeNothing_data()
{
    QTest::addColumn<QString>("format");
    QTest::addColumn<QStringList>("keys"); // "⇧" before text typed with Shift held; "switch", "ctrl", ...
    QTest::addColumn<QDate>("date");
    const QString dmy = u"dd-MM-yyyy"_s, ymd = u"yyyy-MMM-dd"_s;
    // A French (AZERTY) keyboard types its digits with Shift and "-" without.
    QTest::newRow("AZERTY: Shift for each group of digits")
        << dmy << QStringList{u"⇧22"_s, u"-"_s, u"⇧03"_s, u"-"_s, u"⇧2026"_s} << QDate(2026, 3, 22);
    QTest::newRow("AZERTY: Shift for each digit")
        << dmy
        << QStringList{u"⇧2"_s, u"⇧2"_s, u"-"_s, u"⇧0"_s, u"⇧3"_s, u"-"_s, u"⇧2"_s, u"⇧0"_s, u"⇧2"_s, u"⇧6"_s}
        << QDate(2026, 3, 22);
    QTest::newRow("AZERTY: into a year-first picker")
        << ymd << QStringList{u"⇧22"_s, u"⇧03"_s, u"⇧2026"_s} << QDate(2026, 3, 22);
    QTest::newRow("AZERTY: into a month picker")
        << u"MMMM-yyyy"_s << QStringList{u"⇧03"_s, u"-"_s, u"⇧2026"_s} << QDate(2026, 3, 31);
    // The month by its name, typed on the Arabic layout between two switches (Alt, then Shift).
    QTest::newRow("the month's name between two layout switches")
        << ymd << QStringList{u"24-"_s, u"switch"_s, u"مارس"_s, u"switch"_s, u"-2026"_s}
        << QDate(2026, 3, 24);
    QTest::newRow("Ctrl, AltGr, Caps Lock and the Windows key alone")
        << dmy << QStringList{u"22"_s, u"ctrl"_s, u"03"_s, u"altgr"_s, u"caps"_s, u"20"_s, u"meta"_s, u"26"_s}
        << QDate(2026, 3, 22);
    // The Arabic layout types direction marks with AltGr and Shift: no part of a date.
    QTest::newRow("a direction mark typed")
        << dmy << QStringList{u"22"_s, u"mark"_s, u"-03-2026"_s} << QDate(2026, 3, 22);
}

// The keys a real keyboard sends that type nothing (Shift before a digit of an AZERTY keyboard,
// the layout switch, Ctrl, AltGr, the locks) and a direction mark leave the date being typed as
// it is: the date the keys spell is taken, with one Change.
void TstKeysAndControls::typingThroughKeysThatTypeNothing()
{
    QFETCH(QString, format);
    QFETCH(QStringList, keys);
    QFETCH(QDate, date);
    BoxHook boxes;
    Probe form;
    auto* before = new QLineEdit(&form);
    auto* picker = new ui::DatePicker(&form);
    auto* layout = new QVBoxLayout(&form);
    layout->addWidget(before);
    layout->addWidget(picker);
    picker->setDisplayFormat(format);
    picker->setDate(QDate(2025, 12, 31));
    form.show();
    QVERIFY(QTest::qWaitForWindowActive(&form));
    QList<QDate> changes;
    QObject::connect(picker, &ui::DatePicker::Change, &form, [&] { changes << picker->date(); });
    before->setFocus();
    QTest::keyClick(before, Qt::Key_Tab);
    QVERIFY(picker->hasFocus());
    testui::Keyboard keyboard;
    for (const QString& k : keys) {
        if (k == u"switch"_s)
            keyboard.switchLayout();
        else if (k == u"ctrl"_s)
            keyboard.alone(Qt::Key_Control, Qt::ControlModifier);
        else if (k == u"altgr"_s)
            keyboard.alone(Qt::Key_AltGr, Qt::GroupSwitchModifier);
        else if (k == u"caps"_s)
            keyboard.alone(Qt::Key_CapsLock, Qt::NoModifier);
        else if (k == u"meta"_s)
            keyboard.alone(Qt::Key_Meta, Qt::MetaModifier);
        else if (k == u"mark"_s)
            QTest::sendKeyEvent(QTest::Click, picker, Qt::Key_unknown, u"\u200F"_s, Qt::NoModifier);
        else if (k.startsWith(u'⇧'))
            keyboard.type(k.mid(1), true);
        else
            keyboard.type(k);
    }
    QCOMPARE(boxes.texts(), QStringList());
    QCOMPARE(picker->date(), date);
    QCOMPARE(picker->text(), QLocale(QLocale::Arabic, QLocale::Algeria).toString(date, format));
    // A month picker's typing ends with its year; a date typed from its day with its last part.
    QCOMPARE(changes, QList<QDate>{date});
    QTest::keyClick(picker, Qt::Key_Tab);
    QCOMPARE(changes, QList<QDate>{date});
    QCOMPARE(boxes.texts(), QStringList());
}

void TstKeysAndControls::pastedDates_data()
{
    QTest::addColumn<QString>("format");
    QTest::addColumn<QDate>("shown");
    QTest::addColumn<QString>("pasted");
    QTest::addColumn<QDate>("date");
    QTest::addColumn<QString>("refused"); // the text named by the error box, or none
    const QString dmy = QStringLiteral("dd-MM-yyyy"), ymd = QStringLiteral("yyyy-MMM-dd");
    const QDate held(2026, 12, 16);
    QTest::newRow("day first, dashes") << dmy << held << u"22-03-2026"_s << QDate(2026, 3, 22) << QString();
    QTest::newRow("slashes") << dmy << held << u"22/03/2026"_s << QDate(2026, 3, 22) << QString();
    QTest::newRow("digits alone") << dmy << held << u"22032026"_s << QDate(2026, 3, 22) << QString();
    QTest::newRow("one-digit parts") << dmy << held << u"1-7-2024"_s << QDate(2024, 7, 1) << QString();
    QTest::newRow("blanks and a line end around it") << dmy << held << u" 22-03-2026\r\n"_s << QDate(2026, 3, 22) << QString();
    QTest::newRow("a year-first picker reads it day first") << ymd << held << u"22-03-2026"_s << QDate(2026, 3, 22) << QString();
    QTest::newRow("the month by its name") << ymd << held << u"07أك2024"_s << QDate(2024, 10, 7) << QString();
    QTest::newRow("day and month: the year kept") << dmy << held << u"22-03"_s << QDate(2026, 3, 22) << QString();
    QTest::newRow("a month picker") << u"MMMM-yyyy"_s << QDate(2025, 1, 31) << u"04-2024"_s << QDate(2024, 4, 30) << QString();
    QTest::newRow("a day that does not exist") << dmy << held << u"31-02-2026"_s << held << u"31-02-2026"_s;
    QTest::newRow("a year before 1900") << dmy << held << u"22-03-1850"_s << held << u"22-03-1850"_s;
    // Written year first, as the year-first pickers show a date: the date it writes.
    QTest::newRow("year first") << dmy << held << u"2026-03-22"_s << QDate(2026, 3, 22) << QString();
    QTest::newRow("year first, a day that does not exist")
        << dmy << held << u"2026-02-31"_s << held << u"31-02-2026"_s;
    // A month's whole name, as a year-first picker shows it or as it is written day first.
    QTest::newRow("a month's whole name")
        << ymd << held << u"24-مارس-2026"_s << QDate(2026, 3, 24) << QString();
    QTest::newRow("a month's whole name, as the picker shows it")
        << ymd << held << u"2026-مارس-24"_s << QDate(2026, 3, 24) << QString();
    QTest::newRow("a name that ends as typed")
        << ymd << held << u"05-ماي-2026"_s << QDate(2026, 5, 5) << QString();
    QTest::newRow("a month's name into a picker of numbers")
        << dmy << held << u"24-مارس-2026"_s << QDate(2026, 3, 24) << QString();
    QTest::newRow("a month's name into a picker of names")
        << u"dd-MMMM-yyyy"_s << held << u"2026-جويلية-01"_s << QDate(2026, 7, 1) << QString();
    QTest::newRow("letters past the month's name")
        << ymd << held << u"24-مارسي-2026"_s << held << u"24-مارسي-2026"_s;
    QTest::newRow("a month picker: the month's name")
        << u"MMM-yyyy"_s << QDate(2025, 1, 31) << u"مارس-2026"_s << QDate(2026, 3, 31) << QString();
    QTest::newRow("a month picker: as it shows a month")
        << u"MMMM-yyyy"_s << QDate(2025, 1, 31) << u"أفريل-2026"_s << QDate(2026, 4, 30) << QString();
    QTest::newRow("a month picker: year first")
        << u"MMMM-yyyy"_s << QDate(2025, 1, 31) << u"2026-مارس"_s << QDate(2026, 3, 31) << QString();
    QTest::newRow("a month picker: a whole date, its month")
        << u"MMM-yyyy"_s << QDate(2025, 1, 31) << u"24-مارس-2026"_s << QDate(2026, 3, 31) << QString();
    QTest::newRow("a month picker: a whole date, year first")
        << u"MMMM-yyyy"_s << QDate(2025, 1, 15) << u"2026-03-24"_s << QDate(2026, 3, 15) << QString();
    QTest::newRow("a month picker: a day the month has not")
        << u"MMMM-yyyy"_s << QDate(2025, 1, 31) << u"31-04-2026"_s << QDate(2025, 1, 31) << u"31-04-2026"_s;
    QTest::newRow("a month picker: a day the month has not, in Arabic digits")
        << u"MMMM-yyyy"_s << QDate(2025, 1, 31) << u"٣١-٠٤-٢٠٢٦"_s << QDate(2025, 1, 31) << u"٣١-٠٤-٢٠٢٦"_s;
    QTest::newRow("a month picker: day 0")
        << u"MMMM-yyyy"_s << QDate(2025, 1, 31) << u"00-04-2026"_s << QDate(2025, 1, 31) << u"00-04-2026"_s;
    // Copied from an Arabic document or one of the program's messages: the direction marks and
    // isolates are no part of the date.
    QTest::newRow("a right-to-left mark")
        << dmy << held << u"\u200F22-03-2026"_s << QDate(2026, 3, 22) << QString();
    QTest::newRow("isolates, as a message writes it")
        << ymd << held << u"\u20662026-مارس-22\u2069"_s << QDate(2026, 3, 22) << QString();
    QTest::newRow("marks between the parts")
        << dmy << held << u"\u202B22\u200E-03\u200F-2026\u202C\u061C"_s << QDate(2026, 3, 22) << QString();
    QTest::newRow("a refused date is named without its marks")
        << dmy << held << u"\u200F31-02-2026\u200F"_s << held << u"31-02-2026"_s;
    QTest::newRow("the digits of an Arabic keyboard")
        << dmy << held << u"٢٢-٠٣-٢٠٢٦"_s << QDate(2026, 3, 22) << QString();
    QTest::newRow("letters") << dmy << held << u"demain"_s << held << u"demain"_s;
    QTest::newRow("a date and more") << dmy << held << u"22-03-2026 à midi"_s << held << u"22-03-2026 à midi"_s;
    QTest::newRow("two dates on two lines") << dmy << held << u"22-03-2026\n23-03-2026"_s << held
                                            << u"22-03-2026\n23-03-2026"_s;
}

// A text pasted into a date picker, by the keys or its context menu, is read as the same keys
// typed from the day, wherever the caret was: the date it makes is taken with one Change, or the
// paste is refused with the typed date's message, the date before kept and the window told
// nothing. Nothing pasted is dropped without a word.
void TstKeysAndControls::pastedDates()
{
    QFETCH(QString, format);
    QFETCH(QDate, shown);
    QFETCH(QString, pasted);
    QFETCH(QDate, date);
    QFETCH(QString, refused);
    for (const QString& road : testui::pickerPasteRoads()) {
        BoxHook boxes;
        Probe form;
        auto* picker = new ui::DatePicker(&form);
        auto* layout = new QVBoxLayout(&form);
        layout->addWidget(picker);
        picker->setDisplayFormat(format);
        picker->setDate(shown);
        form.show();
        QVERIFY(QTest::qWaitForWindowActive(&form));
        QList<QDate> changes;
        QObject::connect(picker, &ui::DatePicker::Change, &form, [&] { changes << picker->date(); });
        picker->setFocus();
        picker->setCurrentSection(QDateTimeEdit::YearSection); // the caret anywhere: read from the day
        QVERIFY2(testui::pasteIntoPicker(picker, pasted, road), qPrintable(road));
        const QByteArray where = road.toUtf8();
        QVERIFY2(picker->date() == date, where + ' ' + picker->date().toString().toUtf8());
        QCOMPARE(picker->text(), QLocale(QLocale::Arabic, QLocale::Algeria).toString(date, format));
        if (refused.isEmpty()) {
            QVERIFY2(boxes.texts().isEmpty(), where + ' ' + boxes.texts().join(u" | "_s).toUtf8());
            QCOMPARE(changes, QList<QDate>{date});
        } else {
            QCOMPARE(boxes.texts(), QStringList{given(u"invalidDate"_s, refused.trimmed())});
            QCOMPARE(boxes.shown().front().kind, ui::BoxKind::Error);
            QCOMPARE(changes, QList<QDate>());
        }
        // Nothing of the paste is left behind: leaving the picker changes nothing more.
        QTest::keyClick(picker, Qt::Key_Tab);
        QCOMPARE(picker->date(), date);
        QCOMPARE(changes.size(), refused.isEmpty() ? 1 : 0);
        QCOMPARE(boxes.texts().size(), refused.isEmpty() ? 0 : 1);
    }
}

// A day picked in the calendar replaces what was being typed in the picker: the typing, which
// made no date, is never ended later into a refusal that puts back the date it began on under
// the day the window now shows.
void TstKeysAndControls::pickedDayReplacesTyping()
{
    BoxHook boxes;
    Probe form;
    auto* picker = new ui::DatePicker(&form);
    auto* after = new QLineEdit(&form);
    auto* layout = new QVBoxLayout(&form);
    layout->addWidget(picker);
    layout->addWidget(after);
    picker->setDate(QDate(2026, 12, 15));
    form.show();
    QVERIFY(QTest::qWaitForWindowActive(&form));
    QList<QDate> changes;
    QObject::connect(picker, &ui::DatePicker::Change, &form, [&] { changes << picker->date(); });
    picker->setFocus();
    testui::type(picker, u"36"_s);
    QCOMPARE(picker->text(), u"36-12-2026"_s);
    // A day picked in the calendar, open while the typing waits.
    picker->calendarWidget()->window()->show();
    picker->calendarWidget()->setSelectedDate(QDate(2026, 12, 3));
    Q_EMIT picker->calendarWidget()->clicked(QDate(2026, 12, 3));
    QCOMPARE(picker->date(), QDate(2026, 12, 3));
    QCOMPARE(changes, QList<QDate>{QDate(2026, 12, 3)});
    // A click elsewhere, then leaving: no refusal, the picked day stays.
    QTest::mouseClick(after, Qt::LeftButton);
    QTest::keyClick(after, Qt::Key_Tab, Qt::ShiftModifier);
    QTest::keyClick(picker, Qt::Key_Tab);
    QCOMPARE(boxes.texts(), QStringList());
    QCOMPARE(picker->date(), QDate(2026, 12, 3));
    QCOMPARE(picker->text(), u"03-12-2026"_s);
    QCOMPARE(changes, QList<QDate>{QDate(2026, 12, 3)});
}

void TstKeysAndControls::oneLineBoxes_data()
{
    QTest::addColumn<QString>("pasted");
    QTest::addColumn<QString>("kept");
    QTest::addColumn<QString>("set"); // what the box keeps of the same text put by the program
    QTest::newRow("a line feed") << u"حي الحرية\nرقم 12"_s << u"حي الحرية رقم 12"_s << u"حي الحرية رقم 12"_s;
    QTest::newRow("a Windows line end")
        << u"حي الحرية\r\nرقم 12"_s << u"حي الحرية رقم 12"_s << u"حي الحرية رقم 12"_s;
    QTest::newRow("a tab and a last line end") << u"حي\tالحرية\n"_s << u"حي الحرية"_s << u"حي الحرية"_s;
    QTest::newRow("one line") << u"حي الحرية"_s << u"حي الحرية"_s << u"حي الحرية"_s;
    // A receipt or cheque number copied from an Arabic document or a message of the program.
    QTest::newRow("direction marks and isolates") << u"\u200F0109876\u200F"_s << u"0109876"_s << u"0109876"_s;
    QTest::newRow("isolates inside a text")
        << u"الباب \u206601-02\u2069"_s << u"الباب 01-02"_s << u"الباب 01-02"_s;
    // A number pasted as the box's whole text: the blank and the line end of its cell are not
    // the number's (the program's own text is kept as it is put).
    QTest::newRow("the blank after a number") << u"5231663 "_s << u"5231663"_s << u"5231663 "_s;
    QTest::newRow("a number on its line") << u"\u00A05231663\r\n"_s << u"5231663"_s << u"\u00A05231663"_s;
}

// A one-line box keeps what it shows: a line break that comes in by any road is a blank in the
// box's text, which the window reads and stores, and the box counts as typed. An editable list's
// text the same. A box with a key rule refuses it, as it refuses a blank typed.
void TstKeysAndControls::oneLineBoxes()
{
    QFETCH(QString, pasted);
    QFETCH(QString, kept);
    QFETCH(QString, set);
    ui::installBoxRules();
    for (const QString& road : testui::pasteRoads()) {
        BoxHook boxes;
        Probe form;
        auto* box = new QLineEdit(&form);
        auto* list = new QComboBox(&form);
        list->setEditable(true);
        auto* digits = new QLineEdit(&form);
        ui::digitsOnly(digits);
        auto* layout = new QVBoxLayout(&form);
        for (QWidget* w : {static_cast<QWidget*>(box), static_cast<QWidget*>(list), static_cast<QWidget*>(digits)})
            layout->addWidget(w);
        form.show();
        QVERIFY(QTest::qWaitForWindowActive(&form));
        QStringList edited;
        QObject::connect(box, &QLineEdit::textEdited, &form, [&](const QString& t) { edited << t; });
        const QByteArray where = road.toUtf8();
        box->setFocus();
        QVERIFY2(testui::pasteInto(box, pasted, road), where);
        QVERIFY2(box->text() == kept, where + ": " + box->text().toUtf8());
        QVERIFY2(!edited.isEmpty() && edited.last() == kept, where + ": " + edited.join(u'|').toUtf8());
        QVERIFY2(box->isModified(), where);
        list->setFocus();
        QVERIFY2(testui::pasteInto(list->lineEdit(), pasted, road), where);
        QVERIFY2(list->currentText() == kept, where + ": " + list->currentText().toUtf8());
        digits->setFocus();
        QVERIFY2(testui::pasteInto(digits, pasted, road), where);
        // A box with a key rule takes the number alone, and refuses the text's letters or breaks.
        const bool figure = std::all_of(kept.begin(), kept.end(), [](QChar c) { return c.isDigit(); });
        QCOMPARE(digits->text(), figure ? kept : QString());
        QCOMPARE(boxes.texts(), figure ? QStringList() : QStringList{given(u"digitsOnly"_s)});
    }
    // Put by the program, too.
    Probe form;
    auto* box = new QLineEdit(&form);
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    box->setText(pasted);
    QCOMPARE(box->text(), set);
}

// A text pasted into a text already there goes in as it is, its blank included ("محمد" then
// " علي"); only the line end it came with, and its direction marks, are left out.
void TstKeysAndControls::pasteIntoATextKeepsItsBlanks()
{
    ui::installBoxRules();
    for (const QString& road : testui::pasteRoads()) {
        BoxHook boxes;
        Probe form;
        auto* box = new QLineEdit(&form);
        (new QVBoxLayout(&form))->addWidget(box);
        form.show();
        QVERIFY(QTest::qWaitForWindowActive(&form));
        box->setFocus();
        box->setText(u"محمد"_s);
        box->setCursorPosition(int(box->text().size()));
        QVERIFY2(testui::pasteInto(box, u" \u200Fعلي\n"_s, road), qPrintable(road));
        QVERIFY2(box->text() == u"محمد علي"_s, qPrintable(road + u": "_s + box->text()));
        // Typed after the paste, where the paste left the caret.
        testui::type(box, u" بن"_s);
        QVERIFY2(box->text() == u"محمد علي بن"_s, qPrintable(road + u": "_s + box->text()));
        QCOMPARE(boxes.texts(), QStringList());
    }
}

// The arrows step a part of the date, but not past the years a date may have: the picker keeps
// its date and the window hears nothing.
void TstKeysAndControls::stepsStopAtTheYearsOfADate()
{
    Probe form;
    auto* picker = new ui::DatePicker(&form);
    auto* layout = new QVBoxLayout(&form);
    layout->addWidget(picker);
    QList<QDate> changes;
    QObject::connect(picker, &ui::DatePicker::Change, &form, [&] { changes << picker->date(); });
    form.show();
    QVERIFY(QTest::qWaitForWindowActive(&form));
    picker->setFocus();
    const struct
    {
        QDate from;
        Qt::Key key;
        QDate to;
    } steps[] = {
        {QDate(2099, 12, 31), Qt::Key_Up, QDate(2100, 12, 31)},
        {QDate(2100, 12, 31), Qt::Key_Up, QDate(2100, 12, 31)},
        {QDate(1901, 1, 1), Qt::Key_Down, QDate(1900, 1, 1)},
        {QDate(1900, 1, 1), Qt::Key_Down, QDate(1900, 1, 1)},
    };
    for (const auto& step : steps) {
        picker->setDate(step.from);
        picker->setCurrentSection(QDateTimeEdit::YearSection);
        changes.clear();
        QTest::keyClick(picker, step.key);
        QCOMPARE(picker->date(), step.to);
        QCOMPARE(picker->text(), step.to.toString(u"dd-MM-yyyy"_s));
        QCOMPARE(changes, step.to == step.from ? QList<QDate>() : QList<QDate>{step.to});
    }
}

// A tool button takes no focus: its click still ends the typing first, so that its handler
// reads the whole date typed; a date refused there stops the click.
void TstKeysAndControls::typingEndsAtAClickElsewhere()
{
    BoxHook boxes;
    Probe form;
    auto* layout = new QVBoxLayout(&form);
    auto* before = new QLineEdit(&form);
    auto* picker = new ui::DatePicker(&form);
    auto* save = new QToolButton(&form);
    layout->addWidget(before);
    layout->addWidget(picker);
    layout->addWidget(save);
    save->setFocusPolicy(Qt::NoFocus);
    picker->setDate(QDate(2025, 3, 15));
    QList<QDate> saved, changes;
    QObject::connect(save, &QToolButton::clicked, &form, [&] { saved << picker->date(); });
    QObject::connect(picker, &ui::DatePicker::Change, &form, [&] { changes << picker->date(); });
    form.show();
    QVERIFY(QTest::qWaitForWindowActive(&form));
    before->setFocus();
    QTest::keyClick(before, Qt::Key_Tab);

    testui::type(picker, u"2004"_s);  // day and month, the year still to come
    QTest::mouseClick(save, Qt::LeftButton);
    QCOMPARE(changes, QList<QDate>{QDate(2025, 4, 20)});
    QCOMPARE(saved, QList<QDate>{QDate(2025, 4, 20)});
    QCOMPARE(boxes.texts(), QStringList());

    before->setFocus();
    QTest::keyClick(before, Qt::Key_Tab);
    testui::type(picker, u"3102"_s);
    QTest::mouseClick(save, Qt::LeftButton);
    QCOMPARE(boxes.texts(), QStringList{given(u"invalidDate"_s, u"31-02-2025"_s)});
    QCOMPARE(saved.size(), 1);
    QCOMPARE(changes.size(), 1);
    QCOMPARE(picker->date(), QDate(2025, 4, 20));
    // The next click is a click again.
    QTest::mouseClick(save, Qt::LeftButton);
    QCOMPARE(saved, (QList<QDate>{QDate(2025, 4, 20), QDate(2025, 4, 20)}));
}

void TstKeysAndControls::comboPickOnlyWhileTyping()
{
    Probe form;
    auto* layout = new QVBoxLayout(&form);
    auto* combo = new QComboBox(&form);
    layout->addWidget(combo);
    combo->setEditable(true);
    combo->setInsertPolicy(QComboBox::NoInsert);
    for (int c = 1; c <= 17; ++c)
        combo->addItem(QString::number(c));
    ui::setComboIndex(combo, -1);
    combo->setEditText(QStringLiteral("الصنف"));
    QStringList picks;
    int left = 0;
    ui::onComboChange(combo, &form, [&] { picks << combo->currentText(); });
    ui::pickOnlyWhileTyping(combo, &form, [&] {
        ++left;
        if (combo->currentIndex() < 0)
            combo->setEditText(QStringLiteral("الصنف"));
    });

    // Typed keys pick items instead of writing text; each pick runs the change handler.
    QTest::keyClicks(combo, QStringLiteral("12"));
    QVERIFY(!combo->isEditable());
    QCOMPARE(combo->currentText(), QStringLiteral("12"));
    QCOMPARE(picks, (QStringList{QStringLiteral("1"), QStringLiteral("12")}));
    QCOMPARE(combo->count(), 17);

    // Leaving it: editable again, the pick shown, the leave step run once.
    QFocusEvent tab(QEvent::FocusOut, Qt::TabFocusReason);
    QCoreApplication::sendEvent(combo, &tab);
    QVERIFY(combo->isEditable());
    QCOMPARE(combo->insertPolicy(), QComboBox::NoInsert);
    QCOMPARE(combo->currentText(), QStringLiteral("12"));
    QCOMPARE(left, 1);
    // Text put into the new edit field by the user (pasted) still runs the change handler.
    QGuiApplication::clipboard()->setText(QStringLiteral("1O"));
    combo->lineEdit()->selectAll();
    combo->lineEdit()->paste();
    QCOMPARE(picks.last(), QStringLiteral("1O"));
    picks.removeLast();

    // A new search starts at each turn to pick-only: "1" then "5" picks 15, not 115.
    QTest::keyClicks(combo, QStringLiteral("15"));
    QCOMPARE(combo->currentText(), QStringLiteral("15"));
    QCoreApplication::sendEvent(combo, &tab);
    picks.clear();

    // A key that picks nothing leaves no selection; leaving shows the placeholder again.
    ui::setComboIndex(combo, -1);
    QTest::keyClick(combo, Qt::Key_X);
    QVERIFY(!combo->isEditable());
    QCOMPARE(combo->currentIndex(), -1);
    QCoreApplication::sendEvent(combo, &tab);
    QCOMPARE(combo->currentText(), QStringLiteral("الصنف"));
    QCOMPARE(picks, QStringList());
    QCOMPARE(left, 3);

    // Keys that type nothing leave the style alone, and leaving then runs nothing; the list's
    // own popup is no leaving.
    QTest::keyClick(combo, Qt::Key_Shift);
    QVERIFY(combo->isEditable());
    QCoreApplication::sendEvent(combo, &tab);
    QTest::keyClick(combo, Qt::Key_1);
    QFocusEvent popup(QEvent::FocusOut, Qt::PopupFocusReason);
    QCoreApplication::sendEvent(combo, &popup);
    QVERIFY(!combo->isEditable());
    QCOMPARE(left, 3);
}

void TstKeysAndControls::focusRules()
{
    Probe form;
    QLineEdit edit(&form);
    int exits = 0, enters = 0;
    ui::onExit(&edit, &form, [&] { ++exits; });
    ui::onEnter(&edit, &form, [&] { ++enters; });
    QFocusEvent toBox(QEvent::FocusOut, Qt::ActiveWindowFocusReason);
    QCoreApplication::sendEvent(&edit, &toBox);
    QFocusEvent popup(QEvent::FocusOut, Qt::PopupFocusReason);
    QCoreApplication::sendEvent(&edit, &popup);
    QCOMPARE(exits, 0);
    QFocusEvent tab(QEvent::FocusOut, Qt::TabFocusReason);
    QCoreApplication::sendEvent(&edit, &tab);
    QFocusEvent back(QEvent::FocusIn, Qt::MouseFocusReason);
    QCoreApplication::sendEvent(&edit, &back);
    QCOMPARE(exits, 1);
    QCOMPARE(enters, 1);
    // A box opening from the exit handler does not run it again.
    BoxHook boxes;
    ui::onExit(&edit, &form, [&] { ui::showWarning(QStringLiteral("رقم الحوالة موجود سابقا !")); });
    QCoreApplication::sendEvent(&edit, &tab);
    QCOMPARE(boxes.shown().size(), 1);
    QCOMPARE(exits, 2);
}

void TstKeysAndControls::scrollingNotice_data()
{
    QTest::addColumn<int>("step");
    QTest::addColumn<int>("bound");
    QTest::addColumn<int>("resetTo");
    QTest::addColumn<int>("start");
    QTest::addColumn<QList<int>>("positions");
    QTest::newRow("main window, leftwards") << -1 << -3180 << 615 << -3178 << QList<int>{-3179, 615, 614};
    QTest::newRow("employee file, rightwards") << 1 << 1020 << -800 << 1018 << QList<int>{1019, -800, -799};
}

void TstKeysAndControls::scrollingNotice()
{
    QFETCH(int, step);
    QFETCH(int, bound);
    QFETCH(int, resetTo);
    QFETCH(int, start);
    QFETCH(QList<int>, positions);
    QWidget band;
    band.setLayoutDirection(Qt::RightToLeft);
    QLabel label(&band);
    ui::ScrollingNotice notice(&label, 20, step, bound, resetTo);
    notice.setPosition(start);
    for (int expected : positions) {
        notice.tick();
        QCOMPARE(notice.position(), expected);
        QCOMPARE(label.x(), expected);
    }
}

void TstKeysAndControls::stringGrid()
{
    ui::StringGrid grid(13, 14);
    QCOMPARE(grid.cell(12, 13), QString());
    grid.setCell(12, 13, QStringLiteral("0.00"));
    grid.setCell(1, 2, QStringLiteral("12500.00"));
    grid.setRowCount(3);
    QCOMPARE(grid.cell(1, 2), QStringLiteral("12500.00"));
    QVERIFY_THROWS_EXCEPTION(text::Error, grid.cell(12, 13));
    QVERIFY_THROWS_EXCEPTION(text::Error, grid.setCell(-1, 0, QString()));
    grid.setRowCount(14);
    QCOMPARE(grid.cell(12, 13), QString());
}

void TstKeysAndControls::valuesInArabicTextsDrawnInStoredOrder_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("text");
    QTest::newRow("label") << u"label"_s << u"رقم الحساب: 4002-0261-58"_s;
    QTest::newRow("combo box") << u"combo"_s << u"الباب 01-02"_s;
    QTest::newRow("combo list") << u"list"_s << u"الباب 07-1"_s;
    QTest::newRow("grid cell") << u"grid"_s << u"الهاتف 025 58 13 47"_s;
}

// Controls draw the values inside Arabic texts isolated left to right, so that they read in
// their stored order, and keep their texts as stored.
void TstKeysAndControls::valuesInArabicTextsDrawnInStoredOrder()
{
    QFETCH(QString, kind);
    QFETCH(QString, text);
    ui::Application::setup();
    // The platform's own style, which the program's style draws through.
    const auto* program = qobject_cast<QProxyStyle*>(QApplication::style());
    QVERIFY(program);
    std::unique_ptr<QStyle> plain(QStyleFactory::create(program->baseStyle()->name()));
    QVERIFY(plain);
    const QString isolated = text::isolateValues(text);
    QVERIFY(isolated != text);
    // The control showing `shown`, drawn with the program's style or a plain one.
    bool keptAsStored = true;
    auto picture = [&](const QString& shown, QStyle* style) -> QImage {
        QWidget w;
        w.setLayoutDirection(Qt::RightToLeft);
        w.resize(300, 200);
        QImage img;
        if (kind == u"label") {
            auto* label = new QLabel(shown, &w);
            label->setGeometry(10, 10, 280, 30);
            if (style)
                label->setStyle(style);
            w.show();
            img = label->grab().toImage();
        } else if (kind == u"combo" || kind == u"list") {
            auto* combo = new QComboBox(&w);
            combo->addItems({shown, u"الباب 02"_s});
            combo->setGeometry(10, 10, 280, 30);
            if (style) {
                combo->setStyle(style);
                combo->view()->setStyle(style);
            }
            w.show();
            if (kind == u"combo") {
                img = combo->grab().toImage();
            } else {
                combo->showPopup();
                img = combo->view()->grab().toImage();
                combo->hidePopup();
            }
            keptAsStored = keptAsStored && combo->currentText() == shown;
        } else {
            auto* grid = new QTableWidget(1, 1, &w);
            grid->setItem(0, 0, new QTableWidgetItem(shown));
            grid->setColumnWidth(0, 250);
            grid->setGeometry(10, 10, 280, 100);
            if (style)
                grid->setStyle(style);
            w.show();
            img = grid->viewport()->grab().toImage();
            keptAsStored = keptAsStored && grid->item(0, 0)->text() == shown;
        }
        return img;
    };
    const QImage drawn = picture(text, nullptr);
    QCOMPARE(drawn, picture(isolated, plain.get()));
    QVERIFY2(drawn != picture(text, plain.get()), "the plain style draws the value turned round");
    QVERIFY(keptAsStored);
}

int runKeyAndControlTests(int argc, char** argv)
{
    TstKeysAndControls tests;
    return QTest::qExec(&tests, argc, argv);
}

#include "tst_keys.moc"
