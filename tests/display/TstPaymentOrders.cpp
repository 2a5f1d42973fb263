// Payment orders on the display: a pick list never goes blank by typing and no order is stored
// without its payment mode; after a refused amount, the click on another box puts the caret where
// it was aimed; a whole date typed after a click on a part of the year-first cheque date is read
// day first, or refused with the date it held, and a year typed in its year part changes the year.
#include "Person.h"
#include "Suite.h"

#include "platform/ui/DatePicker.h"
#include "platform/ui/Form.h"

#include <QComboBox>
#include <QLineEdit>
#include <QTest>

using namespace display;
using namespace Qt::StringLiterals;

namespace {

const QString kOrders = u"Form28"_s;
const QString kOrder1 = u"SELECT \"Obj\", printf('%.2f', \"Montant\"), date(\"Date_Cheq\"), \"Op\" FROM \"Mondat\" WHERE \"N°\" = 1"_s;

// The orders window opened, order 1 chosen in the list and "تغييــــر" pressed.
void changeTheFirstOrder(Person& p)
{
    p.open(u"ToolButton28"_s, kOrders);
    p.clickCell(kOrders, u"DBGrid1"_s, 0, u"N°"_s);
    p.click(kOrders, u"ToolButton11"_s);  // "تغييــــر"
}

// Where the character at `index` of the box's text begins on the screen, as the program's window
// lays out that text in that box.
QPoint atCharacter(Person& p, const QString& control, const QString& text, int index)
{
    const QRect box = p.place(kOrders, control);
    auto* twin = Twin::instance().widget<QWidget>(kOrders, control);
    auto* edit = qobject_cast<QLineEdit*>(twin);
    if (!edit)
        edit = twin->findChild<QLineEdit*>();
    require(edit, control + u" has no text box"_s);
    const QString was = edit->text();
    edit->setText(text);
    edit->grab();  // the text's place in the box (its alignment) is settled by drawing it
    // The points of the box's middle line that put the caret there: their middle one.
    QList<int> xs;
    for (int x = 0; x < edit->width(); ++x)
        if (edit->cursorPositionAt(QPoint(x, edit->height() / 2)) == index)
            xs << x;
    edit->setText(was);
    require(!xs.isEmpty(), u"no point of "_s + control + u" puts the caret at %1"_s.arg(index));
    return edit->mapTo(twin, QPoint(xs[xs.size() / 2], edit->height() / 2)) + box.topLeft();
}

// The caret position a click at `screen` puts in the box holding `text`.
int caretAt(Person& p, const QString& control, const QString& text, QPoint screen)
{
    const QRect box = p.place(kOrders, control);
    auto* edit = Twin::instance().widget<QLineEdit>(kOrders, control);
    const QString was = edit->text();
    edit->setText(text);
    edit->grab();
    const int at = edit->cursorPositionAt(screen - box.topLeft());
    edit->setText(was);
    return at;
}

} // namespace

// Order 1 changed: its cheque date typed, Tab to "نوع العملية" (showing "حساب خزينة"), "15"
// typed: no item begins with it, so the list keeps its item; "تسجيل" stores the date with the
// payment mode it showed.
void TstPaymentOrders::pickListKeepsItsItem()
{
    Run run(u"pick-list-keeps-its-item"_s);
    steps(run, [&] {
        Person p(run);
        p.startAndSignIn();
        const QStringList before = run.sql(kOrder1).split(u'|');
        QCOMPARE(before.value(3), u"حساب خزينة"_s);
        changeTheFirstOrder(p);
        p.click(kOrders, u"DateTimePicker3"_s);
        p.key(u"Home"_s);
        p.type(u"15032026"_s);
        p.key(u"Tab"_s);
        p.shot(u"on-the-list"_s);
        p.type(u"15"_s);
        p.shot(u"15-typed"_s);
        p.key(u"Tab"_s);
        // Shown, once left: the list's text is the one the program's own list shows for that item.
        auto* twin = Twin::instance().widget<QComboBox>(kOrders, u"ComboBox3"_s);
        twin->setEnabled(true);
        twin->setCurrentIndex(twin->findText(u"حساب خزينة"_s));
        p.expect(p.showsAsTwin(kOrders, u"ComboBox3"_s, 4), u"the payment mode's list does not show «حساب خزينة» after 15 and Tab"_s);
        p.click(kOrders, u"ToolButton14"_s);  // "تسجيل"
        const QString stored = run.sqlUntil(kOrder1, before.mid(0, 2).join(u'|') + u"|2026-03-15|حساب خزينة"_s);
        p.shot(u"saved"_s);
        p.expectEqual(stored.section(u'|', 3, 3), u"حساب خزينة"_s, u"the payment mode stored"_s);
        p.expectEqual(stored.section(u'|', 2, 2), u"2026-03-15"_s, u"the cheque date stored"_s);
        p.expectEqual(run.sql(u"SELECT count(*) FROM \"Mondat\" WHERE ifnull(\"Op\", '') = ''"_s), u"0"_s,
                      u"orders without a payment mode"_s);
    });
}

// Order 1 changed: "1,5" typed in the amount, a click in the middle of the object's text: the
// refusal comes and is answered by a click on OK; the next key lands where the click put the
// caret, the object's text kept around it. The amount then typed right, "تسجيل" stores both.
void TstPaymentOrders::caretWhereClicked()
{
    Run run(u"caret-where-clicked"_s);
    steps(run, [&] {
        Person p(run);
        p.startAndSignIn();
        const QString object = run.sql(u"SELECT \"Obj\" FROM \"Mondat\" WHERE \"N°\" = 1"_s);
        QVERIFY(!object.contains(u'ث'));
        changeTheFirstOrder(p);
        p.click(kOrders, u"Edit6"_s);
        p.key(u"End"_s);
        p.key(u"shift+Home"_s);
        p.type(u"1,5"_s);
        const QPoint middle = atCharacter(p, u"Edit5"_s, object, int(object.size() / 2));
        const int caret = caretAt(p, u"Edit5"_s, object, middle);
        Screen::instance().click(middle);
        const XWindow refusal = p.box();
        p.shot(u"refusal"_s);
        p.acknowledge(refusal);
        p.type(u"ث"_s);
        p.shot(u"typed-after-ok"_s);
        // The amount typed right (above what is withheld from it), and the order saved.
        p.click(kOrders, u"Edit6"_s);
        p.key(u"End"_s);
        p.key(u"shift+Home"_s);
        p.type(u"50000"_s);
        p.click(kOrders, u"ToolButton14"_s);  // "تسجيل"
        QString expected = object;
        expected.insert(caret, u'ث');
        const QString stored =
            run.sqlUntil(u"SELECT \"Obj\" || '|' || printf('%.2f', \"Montant\") FROM \"Mondat\" WHERE \"N°\" = 1"_s,
                         expected + u"|50000.00"_s);
        p.shot(u"saved"_s);
        p.expectEqual(stored, expected + u"|50000.00"_s, u"the order stored (the key typed after OK at the click's place)"_s);
    });
}

// Order 1 changed: a click on the month of the year-first cheque date, then 22032026, then
// "تسجيل": the date is read day first (22-03-2026 stored), or refused with the picker back on
// the date it held (the order saved with that date); never a date the person did not type. Then
// a click on its year and 2024 typed: only the year changes.
void TstPaymentOrders::dateTypedAfterAClick()
{
    Run run(u"date-typed-after-a-click"_s);
    steps(run, [&] {
        Person p(run);
        p.startAndSignIn();
        const QString held = run.sql(u"SELECT date(\"Date_Cheq\") FROM \"Mondat\" WHERE \"N°\" = 1"_s);
        QCOMPARE(held, u"2025-01-03"_s);
        changeTheFirstOrder(p);
        auto* picker = Twin::instance().widget<ui::DatePicker>(kOrders, u"DateTimePicker3"_s);
        picker->setDate(QDate(2025, 1, 3));
        const QString shown = picker->findChild<QLineEdit*>()->text();
        const qsizetype firstDash = shown.indexOf(u'-'), secondDash = shown.lastIndexOf(u'-');
        const QPoint month = atCharacter(p, u"DateTimePicker3"_s, shown, int((firstDash + secondDash + 1) / 2));
        Screen::instance().click(month);
        p.type(u"22032026"_s);
        p.shot(u"typed"_s);
        p.click(kOrders, u"ToolButton14"_s);  // "تسجيل"
        const QString date = u"SELECT date(\"Date_Cheq\") FROM \"Mondat\" WHERE \"N°\" = 1"_s;
        run.settle();
        QString stored = run.sql(date);
        if (p.boxShown()) {
            const XWindow box = p.box();
            p.shot(u"refused"_s);
            p.acknowledge(box);
            p.shot(u"after-the-refusal"_s);
            p.click(kOrders, u"ToolButton14"_s);  // "تسجيل"
            run.settle();
            p.expect(!p.boxShown(), u"the save after the refused date was refused too"_s);
            stored = run.sql(date);
            p.expectEqual(stored, held, u"the cheque date after the refusal (the date it held)"_s);
        } else {
            p.expectEqual(stored, u"2026-03-22"_s, u"22032026 typed after a click on the month"_s);
        }
        p.shot(u"saved"_s);
        // The year part: its digits change the year alone.
        const QString before = stored;
        p.clickCell(kOrders, u"DBGrid1"_s, 0, u"N°"_s);
        p.click(kOrders, u"ToolButton11"_s);  // "تغييــــر"
        const QDate was = QDate::fromString(before, u"yyyy-MM-dd"_s);
        picker->setDate(was);
        const QString now = picker->findChild<QLineEdit*>()->text();
        const QPoint year = atCharacter(p, u"DateTimePicker3"_s, now, int(now.indexOf(u'-') / 2));
        Screen::instance().click(year);
        p.type(u"2024"_s);
        p.click(kOrders, u"ToolButton14"_s);  // "تسجيل"
        const QString expected = QDate(2024, was.month(), was.day()).toString(u"yyyy-MM-dd"_s);
        p.expectEqual(run.sqlUntil(u"SELECT date(\"Date_Cheq\") FROM \"Mondat\" WHERE \"N°\" = 1"_s, expected),
                      expected, u"2024 typed after a click on the year"_s);
        p.shot(u"year-saved"_s);
        p.expectEqual(run.sql(u"SELECT count(*) FROM \"Mondat\" WHERE date(\"Date_Cheq\") >= '2030-01-01'"_s), u"0"_s,
                      u"orders dated with a year nobody typed"_s);
    });
}
