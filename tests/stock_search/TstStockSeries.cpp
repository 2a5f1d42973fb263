// The scripted voucher series (VoucherSeries.h) taken on through the stock search and the
// suppliers' file: corrections typed into the stock and into the 31-12 stock (quantities and
// prices, good and bad), deletions of articles and of 31-12 rows, suppliers renamed, deleted,
// added blank or twice, between voucher steps. After every step the rules of the file hold.
#include "SearchFixture.h"
#include "TstStockSearch.h"
#include "VoucherSeries.h"

#include "stock/Unit15.h"
#include "stock/Unit27.h"

#include "platform/db/Readers.h"
#include "platform/db/TableObject.h"
#include "platform/text/Numbers.h"
#include "platform/ui/DBGrid.h"
#include "platform/ui/Controls.h"
#include "platform/ui/DataControls.h"
#include "platform/ui/DatePicker.h"
#include "tests/common/GivenTexts.h"
#include "tests/common/Series.h"

#include <QLineEdit>
#include <QRadioButton>
#include <QTest>
#include <QToolButton>
#include <cmath>

using namespace Qt::StringLiterals;
using giventexts::given;

namespace {

// The name given when a rename must be refused because another supplier already holds it.
const QString kOtherSupplier = u"مؤسسة النور"_s;

// Adds the stock search and suppliers forms to the voucher series and walks between the three
// places, one random step at a time. Any rule it finds broken is kept in fault.
class StockSeries : public fx::VoucherSeries
{
public:
    explicit StockSeries(quint32 seed) : VoucherSeries(seed)
    {
        // Both forms are built once per series and opened or closed as the walk moves. They are
        // not rebuilt for each step.
        Form15 = new TForm15;
        Form27 = new TForm27;
    }
    ~StockSeries()
    {
        for (ui::Form* f : std::initializer_list<ui::Form*>{Form15, Form27})
            f->hide();
        // Each pointer is reset to null right after its delete, so nothing can later reach a
        // deleted form through it.
        delete Form15;
        Form15 = nullptr;
        delete Form27;
        Form27 = nullptr;
    }

    // Draws one number from 0 to 99 and chooses from it according to where the walk stands. In the
    // vouchers, 0–87 is a voucher step, 88–94 goes to the search and 95–99 to the suppliers. The
    // search stays for 0–79 and the suppliers for 0–74. Otherwise the form is closed and the
    // vouchers are shown again. For example, pick 93 in the vouchers opens the stock search. The
    // returned text names the step.
    QString step()
    {
        const int pick = random.bounded(100);
        switch (where) {
        case Where::Vouchers:
            if (pick < 88)
                return voucherStep();
            closeVouchers();
            where = pick < 95 ? Where::Search : Where::Suppliers;
            fx::open(where == Where::Search ? static_cast<ui::Form*>(Form15) : Form27);
            return where == Where::Search ? u"to the stock search"_s : u"to the suppliers"_s;
        case Where::Search:
            if (pick < 80)
                return searchStep();
            Form15->close();
            break;
        case Where::Suppliers:
            if (pick < 75)
                return supplierStep();
            Form27->close();
            break;
        }
        where = Where::Vouchers;
        showVouchers();
        return u"back to the vouchers"_s;
    }

    QString broken()
    {
        // A fault found by the search or supplier steps is reported ahead of any fault the base
        // series finds.
        if (!fault.isEmpty())
            return fault;
        return VoucherSeries::broken();
    }

private:
    enum class Where { Vouchers, Search, Suppliers };

    QString figure(const QStringList& good, const QStringList& bad)
    {
        // One draw in three takes a bad figure and the rest take a good one.
        return random.bounded(3) == 0 ? bad[random.bounded(int(bad.size()))]
                                      : good[random.bounded(int(good.size()))];
    }

    // A typed figure the rules take for a stock quantity: 0 or more, two decimals at most.
    static bool acceptable(const QString& typed)
    {
        // Worked through: "57.25" gives 5725 and is taken. "10.455" gives 1045.5, which is half a
        // hundredth away, so it is refused. "-3" is refused for being below 0.
        const double hundredths = typed.toDouble() * 100;
        return hundredths >= 0 && std::fabs(hundredths - std::round(hundredths)) < 1e-6;
    }

    QString searchStep()
    {
        TForm15& w = *Form15;
        fx::Program& p = program;
        const int pick = random.bounded(100);
        // With no view chosen, no grid can be edited, so a view is picked first. A view is also
        // toggled on 12 draws in a hundred.
        if (pick < 12 || (!w.RadioButton1->isChecked() && !w.RadioButton4->isChecked())) {
            const bool carried = random.bounded(2) == 0;
            sx::toggle(carried ? w.RadioButton4 : w.RadioButton1);
            return carried ? u"31-12 view"_s : u"stock view"_s;
        }
        const bool carried = w.RadioButton4->isChecked();
        const int rows = fx::gridRows(w.DBGrid1);
        if (rows == 0)
            return u"nothing shown"_s;
        const int row = random.bounded(rows);
        const QString article = sx::shownDesignations(w).at(row);
        const double before = p.stockOf(article).value_or(0);
        if (pick < 80) {
            // Draws 0–61 correct a quantity, 62–79 a price, 80–91 delete a row, and the rest
            // cancel.
            const bool price = pick >= 62;
            const QString typed = price ? figure({u"95"_s, u"130.5"_s}, {u"-5"_s, u"0"_s})
                                        : figure({u"0"_s, u"12"_s, u"57.25"_s},
                                                 {u"-3"_s, u"-100"_s, u"10.455"_s});
            sx::clickCell(w.DBGrid1, row, u"Quantite"_s);
            fx::click(w.ToolButton6);
            // The edit button stays unchecked when the form refuses to open the row for editing.
            // That ends the step before anything is typed.
            if (!w.ToolButton6->isChecked())
                return u"correction (refused)"_s;
            if (price)
                sx::clickCell(w.DBGrid1, row, u"Prix"_s);
            // The count of shown boxes is taken before typing, so any box added afterwards shows
            // that the figure was refused as it was read.
            const qsizetype told = p.boxes.shown().size();
            sx::typeKeys(typed);
            fx::key(Qt::Key_Return);
            QTest::mouseClick(w.DateTimePicker1, Qt::LeftButton); // out of the grid: the row is posted
            db::TableObject& shown = *w.DBGrid1->table();
            // Refused by the post (the row left in edit), or as it is read (a decimal more than
            // the cell keeps: the row untouched, the refusal told).
            const bool refused = shown.Editing() || p.boxes.shown().size() > told;
            // The refused edit is cancelled and the edit button is unchecked, which leaves the
            // grid ready for the next step.
            if (refused)
                fx::click(w.ToolButton15);
            if (w.ToolButton6->isChecked())
                fx::click(w.ToolButton6);
            const double after = p.stockOf(article).value_or(0);
            const QString did = (carried ? u"31-12 "_s : u"stock "_s) + (price ? u"price of "_s : QString()) +
                                article + u" := "_s + typed + (refused ? u" (refused)"_s : QString());
            const bool good = price ? typed.toDouble() > 0 : acceptable(typed);
            // Being refused must match being bad. One case is let pass: a refused quantity in the
            // 31-12 view is not held as a fault, even when it was good. A bad quantity taken there
            // is still a fault.
            if (refused == good && !(refused && !price && carried))
                fault = did + u": "_s + (refused ? u"refused"_s : u"taken"_s);
            if (refused && p.boxes.shown().isEmpty())
                fault = did + u": the refusal said nothing"_s;
            // Only quantities typed in the stock view are checked against the stock. The net
            // change is added up per article: for instance, a stock of 5 set to 12 adds 7.
            if (!carried && !price) {
                if (!refused && !fx::near(after, typed.toDouble()))
                    fault = did + u": stock "_s + QString::number(after);
                corrections[article] += after - before;
            }
            return did;
        }
        if (pick < 92) {
            fx::clickRow(w.DBGrid1, row);
            // The yes answer is set before the delete click, so the confirmation box is answered.
            // A second box then means the deletion was refused.
            p.boxes.yes();
            fx::click(w.ToolButton2);
            // Once the article has left the stock, its running correction is dropped with it.
            if (!p.stockOf(article))
                corrections.erase(article);
            return (carried ? u"31-12 row of "_s : u"article "_s) + article + u" deleted"_s +
                   (p.boxes.shown().size() > 1 ? u" (refused)"_s : QString());
        }
        fx::click(w.ToolButton15);
        return u"cancel"_s;
    }

    // The supplier chosen in the grid by a click on its row; false when the grid does not show it.
    bool chooseSupplier(const QString& name)
    {
        ui::DBGrid* grid = Form27->DBGrid2;
        for (int row = 0; row < fx::gridRows(grid); ++row)
            if (grid->model()->index(row, 0).data().toString() == name) {
                sx::clickCell(grid, row, u"Fourn"_s);
                return true;
            }
        fault = u"the suppliers' grid does not show "_s + name;
        return false;
    }

    QString supplierStep()
    {
        TForm27& w = *Form27;
        fx::Program& p = program;
        const int pick = random.bounded(100);
        // Draws 0–34 rename, 35–54 try a deletion, 55–69 add a blank supplier, 70–84 add one
        // twice, and the rest cancel. A rename takes the other supplier's name one time in four.
        // Otherwise the new name depends on the last letter of the current one.
        if (pick < 35) {
            // Renamed, or given another supplier's name (refused).
            const bool taken = random.bounded(4) == 0;
            const QString name = taken ? kOtherSupplier
                                 : supplier.endsWith(u"ب"_s) ? supplier + u" للتموين"_s
                                                             : u"شركة الهضاب"_s;
            if (!chooseSupplier(supplier))
                return u"rename"_s;
            fx::click(w.ToolButton2);
            w.DBEdit8->setFocus();
            // The old name is selected first, so the typed text replaces it instead of being added
            // to it.
            fx::selectAll();
            fx::type(name);
            fx::click(w.ToolButton13);
            if (taken) {
                // The one box shown must be the name-taken text for that exact name. Any other
                // box, or none, is a fault.
                if (p.boxes.texts() != QStringList{given(u"supplierNameTaken"_s, name)})
                    fault = u"a supplier renamed as another was not refused"_s;
                fx::click(w.ToolButton15);
                return u"supplier given the name of another (refused)"_s;
            }
            // The series follows the new name, so later steps look for the supplier under it.
            supplier = name;
            return u"supplier renamed "_s + name;
        }
        if (pick < 55) {
            // The supplier of the vouchers deleted: refused while one names it.
            const qint64 named = p.rows(u"Bon_L"_s, u"Fourn"_s, supplier);
            if (named == 0)
                return u"supplier deletion (no voucher yet)"_s;
            if (!chooseSupplier(supplier))
                return u"supplier deletion"_s;
            p.boxes.yes();
            fx::click(w.ToolButton11);
            if (p.boxes.texts().size() != 2)
                fault = u"a supplier that vouchers name was deleted"_s;
            return u"supplier deletion (refused)"_s;
        }
        if (pick < 70) {
            // Saving straight after adding, with nothing typed, must show only the missing-name
            // text.
            fx::click(w.ToolButton9);
            fx::click(w.ToolButton13);
            if (p.boxes.texts() != QStringList{given(u"supplierNameMissing"_s)})
                fault = u"a blank supplier was not refused"_s;
            fx::click(w.ToolButton15);
            return u"blank supplier (refused)"_s;
        }
        if (pick < 85) {
            // Added twice, then the second one dropped; the first deleted again.
            fx::click(w.ToolButton9);
            fx::type(u"جديد"_s);
            fx::click(w.ToolButton9);
            fx::click(w.ToolButton15);
            if (!chooseSupplier(u"جديد "_s))
                return u"supplier added twice"_s;
            p.boxes.yes();
            fx::click(w.ToolButton11);
            return u"supplier added twice, then deleted"_s;
        }
        fx::click(w.ToolButton15);
        return u"cancel"_s;
    }

    // The walk starts in the voucher windows. step reads and changes where on every call.
    Where where = Where::Vouchers;
    // Each later fault replaces the one before, and nothing clears it during a run.
    QString fault;
};

} // namespace

void TstStockSeries::cleanup()
{
    fx::stop();
}

void TstStockSeries::stockHolds_data()
{
    QTest::addColumn<quint32>("seed");
    QTest::addColumn<int>("steps");
    // Three fixed seeds make every run repeat the same 400 steps, so a failure can be played
    // again.
    for (quint32 seed : {11u, 2024u, 57005u})
        QTest::newRow(qPrintable(u"seed %1"_s.arg(seed))) << seed << 400;
}

void TstStockSeries::stockHolds()
{
    QFETCH(quint32, seed);
    QFETCH(int, steps);
    StockSeries series(seed);
    // When the run returns false, the row ends without the closing check.
    if (!testseries::run(
            steps, [&] { return series.step(); }, [&] { return series.broken(); }))
        return;
    // After 400 steps at least one voucher line must be stored, which shows that the voucher steps
    // wrote to the file.
    QVERIFY(series.program.rows(u"Bon_Ligne"_s) > 0);
}
