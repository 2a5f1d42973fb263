// The reconciliation window beside the situation window, on the display: an expense recorded in
// the situation window, then a click on a line's tick in the reconciliation window, which brings
// it forward. The window counts its lines and the uncleared difference afresh from the file as
// it comes forward; the click that brought it, landing on lines the bursar had not seen yet,
// ticks nothing, and the next one ticks the line it is on.
#include "Person.h"
#include "Suite.h"

#include "platform/ui/Form.h"

#include <QComboBox>
#include <QLineEdit>

using namespace display;
using namespace Qt::StringLiterals;

namespace {

// A box's whole text typed over: a click on it, End, Shift+Home, the text.
void retype(Person& p, const QString& form, const QString& box, const QString& text)
{
    p.click(form, box);
    p.key(u"End"_s);
    p.key(u"shift+Home"_s);
    p.type(text);
}

// An item of a list (the twin's own list) picked by typing its first letters.
void pickItem(Person& p, const QString& form, const QString& list, int index)
{
    auto* box = Twin::instance().widget<QComboBox>(form, list);
    require(box && box->count() > index, list + u" has no item %1"_s.arg(index));
    p.pick(form, list, box->itemText(index).left(4));
}

// The uncleared difference the window shows ("#,##0.00"), as the twin's box shows that text.
bool showsDifference(Person& p, const QString& text)
{
    auto* twin = Twin::instance().widget<QLineEdit>(u"Form20"_s, u"Edit7"_s);
    require(twin, u"the reconciliation has no difference box"_s);
    twin->setText(text);
    return p.showsAsTwin(u"Form20"_s, u"Edit7"_s, 3);
}

// A window dragged sideways by its title bar, as a person moves it aside; waited for until the
// window manager has moved it.
XWindow dragBy(Person& p, const QString& form, int dx)
{
    const XWindow before = p.window(form);
    Screen& screen = Screen::instance();
    const QPoint title(before.frame.center().x(), (before.frame.top() + before.client.top()) / 2);
    screen.moveTo(title);
    screen.settleManager();
    screen.press(1);
    screen.settleManager();
    for (int step = 1; step <= 8; ++step) {
        screen.moveTo(title + QPoint(dx * step / 8, 0));
        screen.settleManager();
    }
    screen.release(1);
    require(poll([&] { return p.window(form).frame.left() <= before.frame.left() + dx / 2; }),
            form + u" was not moved by its title bar"_s);
    return p.window(form);
}

} // namespace

void TstReconciliationWindow::clickBringingItForwardAfterAnExpenseBeside()
{
    Run run(u"click-bringing-it-forward"_s);
    // Nothing carried; an uncleared treasury receipt of 8,000.00 (0002) and payment of 5,000.00
    // (4580002) of January 2025: U = -3,000.00.
    run.exec(u"DELETE FROM \"Recette\""_s);
    run.exec(u"DELETE FROM \"Dépense\""_s);
    run.exec(u"DELETE FROM \"Etat_Rap_31_12\""_s);
    run.exec(u"UPDATE \"Solde_31_12\" SET \"ESP_31_12\" = 0, \"CCT_31_12\" = 1000000000"_s);
    run.exec(u"INSERT INTO \"Recette\" (\"N°_Quit\", \"Montant\", \"Date_Quit\", \"Type_Op\", \"Nom\", \"Chapit\", "
             u"\"Notif\") VALUES ('0002', 8000, '2025-01-05 00:00:00', 'حساب خزينة', 'اعانة التسيير', "
             u"'الباب 01-01', 0)"_s);
    run.exec(u"INSERT INTO \"Dépense\" (\"N°_Cheq\", \"Montant\", \"Date_Cheq\", \"Type_Op\", \"Nom\", \"Chapit\", "
             u"\"Notif\", \"N°_Mond\") VALUES ('4580002', 5000, '2025-01-12 00:00:00', 'حساب خزينة', "
             u"'مخبزة الفجر', 'ف1-ب1', 0, 0)"_s);
    const QString lines = u"SELECT group_concat(n, ',') FROM (SELECT COALESCE(\"N°_Quit\", '') || COALESCE(\"N°_Cheq\", '') || ':' || \"Check\" AS n "
                          u"FROM \"Depense_T\" ORDER BY \"Date\", \"N°_id\")"_s;
    const QString cleared = u"SELECT \"Notif\" FROM \"Dépense\" WHERE \"N°_Cheq\" = '4580002'"_s;
    steps(run, [&] {
        Person p(run);
        p.startAndSignIn();
        p.open(u"ToolButton6"_s, u"Form18"_s);
        p.click(u"Form18"_s, u"RadioButton2"_s);  // "حالة المقاربة"
        p.active(u"Form20"_s);
        p.click(u"Form20"_s, u"BitBtn2"_s);  // the tick column shown
        p.follow(u"Form20"_s, u"BitBtn2"_s);
        p.expect(showsDifference(p, u"-3,000.00"_s), u"U before the expense"_s);

        // The situation window brought forward by a click on its edge left in view, over the
        // reconciliation window.
        const XWindow situation = p.window(u"Form18"_s);
        Screen::instance().click(QPoint(situation.client.left() + 12, situation.client.top() + 460));
        p.active(u"Form18"_s);

        // Beside it, a treasury expense of 2,500.00 (cheque 9401) dated today, the situation date.
        retype(p, u"Form18"_s, u"Edit7"_s, u"2500"_s);
        retype(p, u"Form18"_s, u"Edit8"_s, u"9401"_s);
        pickItem(p, u"Form18"_s, u"ComboBox2"_s, 0);  // "حساب خزينة"
        pickItem(p, u"Form18"_s, u"ComboBox5"_s, 0);
        pickItem(p, u"Form18"_s, u"ComboBox3"_s, 0);
        p.click(u"Form18"_s, u"BitBtn1"_s);  // "تسجيل"
        p.expect(!p.acknowledgeIfShown(u"refused"_s), u"the expense was refused"_s);
        p.expectEqual(run.sqlUntil(u"SELECT count(*) FROM \"Dépense\" WHERE \"N°_Cheq\" = '9401'"_s, u"1"_s), u"1"_s,
                      u"the expense stored"_s);

        // The situation window dragged aside by its title bar, the ticks of the reconciliation
        // window behind it in view; the tick of 4580002 (the second line by date) clicked there.
        const XWindow moved = dragBy(p, u"Form18"_s, -160);
        require(moved.frame.right() < p.cell(u"Form20"_s, u"DBGrid1"_s, 1, u"Check"_s).left(),
                u"the reconciliation's ticks are still under the situation window"_s);
        p.clickCell(u"Form20"_s, u"DBGrid1"_s, 1, u"Check"_s);
        p.active(u"Form20"_s);
        p.shot(u"brought-forward"_s);
        p.expectEqual(run.sqlUntil(lines, u"0002:0,4580002:0,9401:0"_s), u"0002:0,4580002:0,9401:0"_s,
                      u"the lines counted afresh, none ticked"_s);
        p.expectEqual(run.sql(cleared), u"0"_s, u"the payment under the click that brought the window forward"_s);
        p.expect(showsDifference(p, u"-500.00"_s), u"U with the expense"_s);

        // The next click on it ticks the line (a click on another line first: two clicks on one
        // place in a row are a double click).
        p.clickCell(u"Form20"_s, u"DBGrid1"_s, 0, u"Date"_s);
        p.clickCell(u"Form20"_s, u"DBGrid1"_s, 1, u"Check"_s);
        p.expectEqual(run.sqlUntil(cleared, u"1"_s), u"1"_s, u"the payment ticked"_s);
        p.expectEqual(run.sql(lines), u"0002:0,4580002:1,9401:0"_s, u"the line ticked"_s);
        p.expect(showsDifference(p, u"-5,500.00"_s), u"U with the payment cleared"_s);
        p.shot(u"ticked"_s);
    });
}
