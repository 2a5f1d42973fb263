// Pastes on the display, read as typing is: a date pasted into a date box (Ctrl+V, Shift+Insert)
// is the date typed day first, stored by the save that follows, with a month's whole name or as a
// year-first box shows it; a text pasted on two lines into a one-line box is stored on one line,
// as the box shows it; a figure, number or date copied from an Arabic document or a message is
// stored without its direction marks, nor the line end or blanks around it. And the canteen day:
// a day picked in the calendar over digits left typed in its date picker is the day the save
// writes, with its own figures.
#include "Person.h"
#include "Suite.h"

#include "payroll/Unit7.h"

#include "platform/ui/DatePicker.h"
#include "platform/ui/Form.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QDate>
#include <QTest>

using namespace display;
using namespace Qt::StringLiterals;

namespace {

const QString kSituation = u"Form18"_s;

// A box's whole text typed over: a click on it, End, Shift+Home, the text.
void retype(Person& p, const QString& form, const QString& box, const QString& text)
{
    p.click(form, box);
    p.key(u"End"_s);
    p.key(u"shift+Home"_s);
    p.type(text);
}

// The text of an item of the twin's list (the program's own list).
QString itemOf(const QString& form, const QString& list, int index)
{
    auto* box = Twin::instance().widget<QComboBox>(form, list);
    require(box && box->count() > index, list + u" has no item %1"_s.arg(index));
    return box->itemText(index);
}

// A revenue of the situation typed, its receipt date left as the window puts it.
void typeRevenue(Person& p, const QString& receipt)
{
    retype(p, kSituation, u"Edit1"_s, u"25000"_s);
    retype(p, kSituation, u"Edit6"_s, receipt);
    p.pick(kSituation, u"ComboBox4"_s, itemOf(kSituation, u"ComboBox4"_s, 0).left(4));
    p.pick(kSituation, u"ComboBox1"_s, itemOf(kSituation, u"ComboBox1"_s, 1).left(4));
}

// A date box's place on the screen: its drop-down button (right end), its text.
QPoint arrowOf(Person& p, const QString& form, const QString& picker)
{
    const QRect r = p.place(form, picker);
    return QPoint(r.right() - 7, r.center().y());
}

} // namespace

// The situation: "22-03-2026" pasted into its own (year-first) date by Shift+Insert: the revenue
// typed after it is stored on that day (its receipt date pasted: display_entry_walk_date_pastes).
// The payment orders: "24-03-2026" pasted into order 1's cheque date,
// stored; then "31-02-2026" pasted: refused with the typed date's message, the date kept.
void TstPastes::datesPasted()
{
    Run run(u"dates-pasted"_s);
    steps(run, [&] {
        Person p(run);
        p.startAndSignIn();
        p.open(u"ToolButton6"_s, kSituation);
        p.click(kSituation, u"DateTimePicker1"_s);
        p.expect(p.paste(u"22-03-2026"_s, u"shift+Insert"_s), u"the situation's date did not read the clipboard"_s);
        p.acknowledgeIfShown(u"situation-date-refused"_s);
        typeRevenue(p, u"0109876"_s);
        p.click(kSituation, u"BitBtn3"_s);
        p.acknowledgeIfShown(u"revenue-refused"_s);
        p.expectEqual(run.sqlUntil(u"SELECT date(\"Date_Quit\") FROM \"Recette\" WHERE \"N°_Quit\" = '0109876'"_s,
                                   u"2026-03-22"_s),
                      u"2026-03-22"_s, u"the revenue after the situation's date pasted"_s);
        p.shot(u"situation-date"_s);

        p.closeBox(kSituation);

        // The payment orders: the cheque date of order 1.
        const QString orders = u"Form28"_s;
        const QString cheque = u"SELECT date(\"Date_Cheq\") FROM \"Mondat\" WHERE \"N°\" = 1"_s;
        p.open(u"ToolButton28"_s, orders);
        p.clickCell(orders, u"DBGrid1"_s, 0, u"N°"_s);
        p.click(orders, u"ToolButton11"_s);  // "تغييــــر"
        p.click(orders, u"DateTimePicker3"_s);
        p.expect(p.paste(u"24-03-2026"_s), u"the cheque date did not read the clipboard"_s);
        p.acknowledgeIfShown(u"cheque-date-refused"_s);
        p.click(orders, u"ToolButton14"_s);  // "تسجيل"
        p.expectEqual(run.sqlUntil(cheque, u"2026-03-24"_s), u"2026-03-24"_s, u"the cheque date pasted"_s);
        p.shot(u"cheque-date"_s);

        p.clickCell(orders, u"DBGrid1"_s, 0, u"N°"_s);
        p.click(orders, u"ToolButton11"_s);  // "تغييــــر"
        p.click(orders, u"DateTimePicker3"_s);
        p.expect(p.paste(u"31-02-2026"_s, u"shift+Insert"_s), u"the cheque date did not read the clipboard"_s);
        const XWindow refusal = p.box();
        p.shot(u"cheque-date-refused"_s);
        // (Named as the year-first date box writes it, as a typed 31022026 is.)
        p.expect(p.expectBoxSays(refusal, ui::BoxKind::Error, u"تاريخ غير صحيح : 2026-فيفري-31"_s),
                 u"the refusal of 31-02-2026"_s);
        p.acknowledge(refusal);
        p.click(orders, u"ToolButton14"_s);  // "تسجيل"
        run.settle();
        p.expectEqual(run.sql(cheque), u"2026-03-24"_s, u"the cheque date after 31-02-2026 pasted"_s);
    });
}

// Employee 2 changed: an address pasted on two lines into its one-line box; "تسجيل" stores it on
// one line, a blank where the break was, as the box showed it.
void TstPastes::addressPasted()
{
    Run run(u"address-pasted"_s);
    steps(run, [&] {
        Person p(run);
        p.startAndSignIn();
        const QString address = u"SELECT \"Adresse\" FROM \"Employé\" WHERE \"N°\" = 2"_s;
        p.open(u"ToolButton25"_s, u"Form2"_s);
        p.click(u"Form2"_s, u"ToolButton1"_s);  // "الأول"
        p.follow(u"Form2"_s, u"ToolButton1"_s);
        p.click(u"Form2"_s, u"ToolButton7"_s);  // "اللاحق"
        p.follow(u"Form2"_s, u"ToolButton7"_s);
        p.click(u"Form2"_s, u"ToolButton2"_s);  // "تغييــــر"
        p.click(u"Form2"_s, u"Edit4"_s);
        p.key(u"End"_s);
        p.key(u"shift+Home"_s);
        p.expect(p.paste(u"حي الحرية\nرقم 12"_s), u"the address did not read the clipboard"_s);
        p.shot(u"pasted"_s);
        p.click(u"Form2"_s, u"ToolButton13"_s);  // "تسجيل"
        p.expectEqual(run.sqlUntil(address, u"حي الحرية رقم 12"_s), u"حي الحرية رقم 12"_s,
                      u"the address pasted on two lines"_s);
        p.expectEqual(run.sql(u"SELECT count(*) FROM \"Employé\" WHERE instr(\"Adresse\", char(10)) > 0 OR "
                              u"instr(\"Adresse\", char(13)) > 0"_s),
                      u"0"_s, u"addresses stored with a line break"_s);
        p.shot(u"saved"_s);
    });
}

// The canteen day on today, which has an exit of the stock: "36" typed into its date (it shows
// 36-...), then the calendar opened and the day a week before picked there (its keys); the window shows
// that day. A member ticked, the sheet printed, the day saved: the day picked is stored, today
// is not; no day is written with another's figures.
void TstPastes::canteenDayPickedOverTyping()
{
    Run run(u"canteen-day-picked-over-typing"_s);
    const QDate today = QDate::currentDate(), before = today.addDays(-7);
    const auto day = [](QDate d) { return d.toString(u"yyyy-MM-dd"_s); };
    const auto stamp = [](QDate d) { return d.toString(u"yyyy-MM-dd 00:00:00"_s); };
    // An exit of the stock to the canteen on both days: each has its consumption.
    run.exec(u"INSERT INTO \"Bon_Sort\" (\"N°_BS\", \"Date_BS\", \"Fonc\") VALUES (901, '%1', 'المطعم'), (902, '%2', 'المطعم')"_s
                 .arg(stamp(today), stamp(before)));
    run.exec(u"INSERT INTO \"Bon_Sort_Ligne\" (\"N°_BS\", \"Ref\", \"Categ\", \"Désignation\", \"Date_BS\", \"Quantite\", \"Dist\") "
             u"SELECT 901, \"Ref\", \"Categ\", \"Désignation\", '%1', 2, 'المطعم المدرسي' FROM \"Stock\" WHERE \"Ref\" LIKE 'F%' LIMIT 1"_s
                 .arg(stamp(today)));
    run.exec(u"INSERT INTO \"Bon_Sort_Ligne\" (\"N°_BS\", \"Ref\", \"Categ\", \"Désignation\", \"Date_BS\", \"Quantite\", \"Dist\") "
             u"SELECT 902, \"Ref\", \"Categ\", \"Désignation\", '%1', 3, 'المطعم المدرسي' FROM \"Stock\" WHERE \"Ref\" LIKE 'F%' LIMIT 1"_s
                 .arg(stamp(before)));
    steps(run, [&] {
        Person p(run);
        p.startAndSignIn();
        p.open(u"ToolButton19"_s, u"Form16"_s);
        p.acknowledgeIfShown(u"opened"_s);
        p.click(u"Form16"_s, u"DateTimePicker1"_s);
        p.key(u"Home"_s);
        p.type(u"36"_s);
        // (The typing of a date that does not exist ends at the next key: its refusal answered.)
        p.acknowledgeIfShown(u"typed-refused"_s);
        Screen::instance().click(arrowOf(p, u"Form16"_s, u"DateTimePicker1"_s));
        p.acknowledgeIfShown(u"refused-at-the-arrow"_s);
        p.expect(p.waitPopup(true), u"the calendar did not open"_s);
        p.shot(u"calendar"_s);
        p.key(u"Up"_s);  // a week before
        p.key(u"Return"_s);
        p.waitPopup(false);
        p.shot(u"picked"_s);
        p.clickCell(u"Form16"_s, u"DBGrid1"_s, 0, u"check1"_s);
        p.acknowledgeIfShown(u"refused-at-the-member"_s);
        p.shot(u"member"_s);
        retype(p, u"Form16"_s, u"Edit34"_s, u"20"_s);  // twenty boarders at lunch
        p.key(u"Tab"_s);
        // The sheet printed (its preview closed): the save is armed.
        p.click(u"Form16"_s, u"BitBtn6"_s);
        const XWindow preview = run.waitWindow(u"معاينة الطباعة"_s);
        require(preview.valid(), u"no preview of the daily sheet"_s);
        poll([&] { return Screen::instance().activeWindow().id == preview.id; });
        const QRect close = Twin::instance().previewButton(preview, u"إغلاق"_s);
        require(!close.isEmpty(), Twin::instance().why());
        Screen::instance().click(close.center());
        require(run.waitGone(u"معاينة الطباعة"_s), u"the preview stayed open"_s);
        p.active(u"Form16"_s);
        p.click(u"Form16"_s, u"BitBtn11"_s);
        p.acknowledgeIfShown(u"said-at-the-save"_s);
        const QString stored = u"SELECT group_concat(date(\"Date\"), ',') FROM \"Efective\" WHERE date(\"Date\") >= '%1'"_s
                                   .arg(day(before));
        p.expectEqual(run.sqlUntil(stored, day(before)), day(before),
                      u"the days stored: the day picked, whose figures the window showed"_s);
        p.shot(u"saved"_s);
    });
}

namespace {

// The date box of `form` shows `date` as the program's own box shows it, once left by Tab.
void showsDate(Person& p, const QString& form, const QString& picker, QDate date, const QString& what)
{
    auto* twin = Twin::instance().widget<ui::DatePicker>(form, picker);
    require(twin, picker + u" is no date picker"_s);
    twin->setEnabled(true);
    twin->setDate(date);
    p.expect(p.showsTextAsTwin(form, picker), what + u": the box does not show "_s + twin->text());
}

} // namespace

// A month's whole name pasted where typing takes it: "24-مارس-2026" and the very text a
// year-first box shows, "2026-مارس-25", into order 1's cheque date, each stored by the save; a
// month "مارس-2026" into the pay slips' month and the monthly sheet's month, and "2026-مارس-24"
// into the common table's day, each shown as the program's own box shows that date.
void TstPastes::monthNamesPasted()
{
    Run run(u"month-names-pasted"_s);
    steps(run, [&] {
        Person p(run);
        p.startAndSignIn();
        const QString orders = u"Form28"_s;
        const QString cheque = u"SELECT date(\"Date_Cheq\") FROM \"Mondat\" WHERE \"N°\" = 1"_s;
        p.open(u"ToolButton28"_s, orders);
        const QStringList pastes = {u"24-مارس-2026"_s, u"2026-مارس-25"_s};
        const QStringList stored = {u"2026-03-24"_s, u"2026-03-25"_s};
        for (int i = 0; i < 2; ++i) {
            p.clickCell(orders, u"DBGrid1"_s, 0, u"N°"_s);
            p.click(orders, u"ToolButton11"_s); // "تغييــــر"
            p.click(orders, u"DateTimePicker3"_s);
            p.expect(p.paste(pastes[i], i ? u"shift+Insert"_s : u"ctrl+v"_s),
                     u"the cheque date did not read the clipboard"_s);
            p.acknowledgeIfShown(u"cheque-date-refused"_s);
            p.click(orders, u"ToolButton14"_s); // "تسجيل"
            p.acknowledgeIfShown(u"order-refused"_s);
            p.expectEqual(run.sqlUntil(cheque, stored[i]), stored[i],
                          pastes[i] + u" pasted into the cheque date"_s);
        }
        p.shot(u"cheque-date"_s);
        p.closeBox(orders);

        // The pay slips' month.
        Twin::instance();
        require(Form7, u"the twin has no pay slips"_s);
        // (Shown by an earlier case of the test program: configured again from closed.)
        if (Form7->isVisible()) {
            Form7->close();
            QCoreApplication::processEvents();
        }
        Form7->configurePaySlips();
        p.open(u"ToolButton11"_s, u"Form7"_s); // "كشف الراتب"
        p.click(u"Form7"_s, u"DateTimePicker1"_s);
        p.expect(p.paste(u"مارس-2026"_s), u"the pay slips' month did not read the clipboard"_s);
        p.acknowledgeIfShown(u"pay-month-refused"_s);
        p.key(u"Tab"_s);
        p.shot(u"pay-month"_s);
        showsDate(p, u"Form7"_s, u"DateTimePicker1"_s, QDate(2026, 3, 1), u"the pay slips' month"_s);
        p.closeBox(u"Form7"_s);
        run.waitGone(Twin::instance().form(u"Form7"_s)->windowTitle());

        // The monthly sheet's month.
        p.open(u"ToolButton16"_s, u"Form17"_s);
        p.acknowledgeIfShown(u"sheet-opened"_s);
        p.click(u"Form17"_s, u"DateTimePicker1"_s);
        p.expect(p.paste(u"مارس-2026"_s, u"shift+Insert"_s),
                 u"the sheet's month did not read the clipboard"_s);
        p.acknowledgeIfShown(u"sheet-month-refused"_s);
        p.key(u"Tab"_s);
        p.shot(u"sheet-month"_s);
        showsDate(p, u"Form17"_s, u"DateTimePicker1"_s, QDate(2026, 3, 1), u"the monthly sheet's month"_s);
        p.closeBox(u"Form17"_s);
        run.waitGone(Twin::instance().form(u"Form17"_s)->windowTitle());

        // The common table's day.
        p.open(u"ToolButton29"_s, u"Form36"_s);
        p.acknowledgeIfShown(u"table-opened"_s);
        p.click(u"Form36"_s, u"DateTimePicker1"_s);
        p.expect(p.paste(u"2026-مارس-24"_s), u"the common table's day did not read the clipboard"_s);
        p.acknowledgeIfShown(u"table-day-refused"_s);
        p.key(u"Tab"_s);
        p.shot(u"table-day"_s);
        showsDate(p, u"Form36"_s, u"DateTimePicker1"_s, QDate(2026, 3, 24), u"the common table's day"_s);
    });
}

// Copied from an Arabic document or a message of the program, with their direction marks and
// isolates, and the line end of a copied line: the situation's revenue pasted box by box (its
// amount, its receipt number, its receipt date) is stored without them; an expense's cheque
// number pasted with the line end after it is stored as the number alone.
void TstPastes::marksPasted()
{
    Run run(u"marks-pasted"_s);
    steps(run, [&] {
        Person p(run);
        p.startAndSignIn();
        p.open(u"ToolButton6"_s, kSituation);
        const auto pasteInto = [&](const QString& box, const QString& text, const QString& keys) {
            p.click(kSituation, box);
            p.key(u"End"_s);
            p.key(u"shift+Home"_s);
            p.expect(p.paste(text, keys), box + u" did not read the clipboard"_s);
            p.acknowledgeIfShown(box + u"-refused"_s);
        };
        pasteInto(u"Edit1"_s, u"\u20661,500.00\u2069"_s, u"ctrl+v"_s);
        pasteInto(u"Edit6"_s, u"\u200F0109877\u200F"_s, u"shift+Insert"_s);
        p.click(kSituation, u"DateTimePicker2"_s);
        p.expect(p.paste(u"\u200F22-03-2026"_s), u"the receipt date did not read the clipboard"_s);
        p.acknowledgeIfShown(u"receipt-date-refused"_s);
        p.pick(kSituation, u"ComboBox4"_s, itemOf(kSituation, u"ComboBox4"_s, 0).left(4));
        p.pick(kSituation, u"ComboBox1"_s, itemOf(kSituation, u"ComboBox1"_s, 1).left(4));
        p.shot(u"revenue-pasted"_s);
        p.click(kSituation, u"BitBtn3"_s);
        p.acknowledgeIfShown(u"revenue-refused"_s);
        const QString revenue =
            u"SELECT hex(\"N°_Quit\") || '|' || date(\"Date_Quit\") || '|' || printf('%.2f', "
            u"\"Montant\") FROM \"Recette\" WHERE \"N°_Quit\" LIKE '%0109877%'"_s;
        const QString expected =
            QString::fromLatin1(QByteArray("0109877").toHex().toUpper()) + u"|2026-03-22|1500.00"_s;
        p.expectEqual(run.sqlUntil(revenue, expected), expected,
                      u"the revenue pasted (receipt number in hex)"_s);

        // An expense in cash the same day, out of that revenue: its amount copied from a sheet's
        // cell and its cheque number from a line, each with the line's end.
        pasteInto(u"Edit7"_s, u"1,000.00\r\n"_s, u"ctrl+v"_s);
        pasteInto(u"Edit8"_s, u"5231663\r\n"_s, u"shift+Insert"_s);
        p.click(kSituation, u"DateTimePicker3"_s);
        p.expect(p.paste(u"22-03-2026\n"_s), u"the cheque date did not read the clipboard"_s);
        p.acknowledgeIfShown(u"cheque-date-refused"_s);
        p.pick(kSituation, u"ComboBox2"_s, itemOf(kSituation, u"ComboBox2"_s, 1).left(4)); // "نقدا"
        p.pick(kSituation, u"ComboBox5"_s, itemOf(kSituation, u"ComboBox5"_s, 0).left(4));
        p.pick(kSituation, u"ComboBox3"_s, itemOf(kSituation, u"ComboBox3"_s, 0).left(4));
        p.shot(u"expense-pasted"_s);
        p.click(kSituation, u"BitBtn1"_s); // "تسجيل"
        p.acknowledgeIfShown(u"expense-refused"_s);
        const QString expense =
            u"SELECT '[' || \"N°_Cheq\" || ']|' || date(\"Date_Cheq\") || '|' || printf('%.2f', "
            u"\"Montant\") FROM \"Dépense\" WHERE \"N°_Cheq\" LIKE '%5231663%'"_s;
        p.expectEqual(run.sqlUntil(expense, u"[5231663]|2026-03-22|1000.00"_s),
                      u"[5231663]|2026-03-22|1000.00"_s,
                      u"the expense pasted, its cheque number with its line"_s);
    });
}
