/*
 * Drives the two voucher windows through random user steps and checks the database against its
 * stock rules after them. The constructor starts a fresh Program with three food articles at price
 * 100, written to both Stock and Stock 31-12, and shows the entry window. voucherStep takes one
 * 0–99 draw to pick an action and acts only through clicks and keys, with the entry flag choosing
 * Form13 or Form14. broken() returns the first rule it finds violated, or empty text. The seed
 * fixes the sequence of draws.
 */
#include "VoucherSeries.h"

#include "stock/Unit13.h"
#include "stock/Unit14.h"

#include "platform/db/Readers.h"
#include "platform/text/Rounding.h"
#include "platform/ui/DBGrid.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QSet>
#include <QTest>
#include <QToolButton>
#include <cmath>
#include <set>

using namespace Qt::StringLiterals;

namespace fx {

namespace {

const QString kReceiver = u"سعيدي مراد"_s;
// Because this is a std::map, articles are numbered 1–3 and indexed in sorted order, not in the
// order written.
const std::map<QString, double> kOpening{{u"زيت المائدة"_s, 6}, {u"سكر"_s, 4}, {u"أرز"_s, 3}};
// Only entry lines draw these; exits pick from the opening three.
const QString kNewArticles[] = {u"عدس"_s, u"حمص"_s};

bool twoDecimals(double x)
{
    // 2.125 rounds to 2.13, is off by 0.005 and fails; 2.12 passes.
    return std::fabs(x - text::roundHalfAwayFromZero(x, 2)) < 1e-9;
}

} // namespace

VoucherSeries::VoucherSeries(quint32 seed) : program(start()), random(seed), supplier(u"شركة الهضاب"_s)
{
    int number = 1;
    // The same quantity goes into both tables, so before any step broken() expects Stock to equal
    // the carried-over figure.
    for (const auto& [designation, quantity] : kOpening) {
        program.addArticle(designation, food(), quantity, 100, number);
        program.insert(u"Stock 31-12"_s, {{u"Désignation"_s, designation},
                                          {u"Categ"_s, food()},
                                          {u"N°"_s, number},
                                          {u"Quantite"_s, quantity},
                                          {u"Prix"_s, db::currencyValue(text::Currency::fromUnits(100))}});
        ++number;
    }
    showVouchers();
}

TVoucherForm& VoucherSeries::window()
{
    return entry ? static_cast<TVoucherForm&>(*Form13) : *Form14;
}

void VoucherSeries::showVouchers()
{
    if (entry)
        open(Form13);
    else
        open(Form14);
}

void VoucherSeries::closeVouchers()
{
    window().close();
}

bool VoucherSeries::inMode()
{
    return entry ? Form13->EntryAddVoucherMode || Form13->EntryChangeLineMode || Form13->EntryAddLineMode
                 : Form14->ExitAddVoucherMode || Form14->ExitChangeLineMode || Form14->ExitAddLineMode;
}

QString VoucherSeries::designation()
{
    // On the entry window one draw in four names a new article; otherwise one opening article is
    // picked uniformly.
    if (entry && random.bounded(4) == 0)
        return kNewArticles[random.bounded(2)];
    auto it = kOpening.begin();
    std::advance(it, random.bounded(int(kOpening.size())));
    return it->first;
}

QString VoucherSeries::quantity()
{
    // Entry quantities run 1–10, exit quantities 1–6.
    return QString::number(1 + random.bounded(entry ? 10 : 6));
}

void VoucherSeries::finishMode()
{
    if (!inMode())
        return;
    // Yes is scripted before the click, since the finish button may ask; broken() fails if the
    // answer goes unused.
    program.boxes.yes();
    click(window().BitBtn4);
}

int VoucherSeries::gridRows()
{
    return fx::gridRows(window().DBGrid1);
}

QString VoucherSeries::putFigure(const QString& good, bool price)
{
    static const QString bad[] = {u"-3"_s, u"0"_s, u"2.125"_s, u"-0.5"_s};
    // One figure in five is bad: prices draw only -3 or 0, quantities any of the four.
    const QString text = random.bounded(5) == 0 ? bad[random.bounded(price ? 2 : 4)] : good;
    // Selecting first makes the figure replace the box's text; half the time it goes in by
    // clipboard and Ctrl+V.
    selectAll();
    if (random.bounded(2) == 0) {
        QApplication::clipboard()->setText(text);
        QTest::keyClick(focused(), Qt::Key_V, Qt::ControlModifier);
        return u"pasted "_s + text;
    }
    type(text);
    return text;
}

QString VoucherSeries::voucherStep()
{
    TVoucherForm& w = window();
    // The draw picks the step by band: under 10 new voucher, under 18 add lines, under 45 a line,
    // under 55 change, under 61 delete line, under 64 delete voucher, under 74 finish, under 79
    // cancel, under 94 move, else switch window.
    const int pick = random.bounded(100);
    if (pick < 10) {
        click(w.ToolButton9);
        // A header box left disabled after the new-voucher click means no voucher can be started
        // now.
        if (!w.ComboBox3->isEnabled())
            return u"new voucher (not now)"_s;
        clickInto(w.ComboBox3);
        selectAll();
        type(entry ? supplier : kReceiver);
        click(w.BitBtn1);
        if (random.bounded(3) == 0) {
            // Calling the slot repeats the save with nothing in between; broken() then catches a
            // voucher number written twice.
            w.BitBtn1Click(); // saved again
            return u"new voucher, saved twice"_s;
        }
        return u"new voucher"_s;
    }
    if (pick < 18) {
        click(w.ToolButton17);
        return u"add lines"_s;
    }
    if (pick < 45) {
        // With the line box closed, add-lines is tried once before giving up.
        if (!w.ComboBox2->isEnabled())
            click(w.ToolButton17); // lines added to the voucher shown
        if (!w.ComboBox2->isEnabled())
            return u"line (no line box)"_s;
        const QString name = designation();
        clickInto(w.ComboBox2);
        selectAll();
        enter(name);
        // Focus reaches the next figure box (price on entry, quantity on exit) only if the
        // designation was accepted.
        if (focused() != (entry ? Form13->Edit2 : Form14->Edit3))
            return u"line "_s + name + u" (refused)"_s;
        QString did = u"line "_s + name;
        // Entry lines take a price then a quantity, exit lines a quantity then a destination; the
        // last Return presses the record control.
        if (entry) {
            did += u" at "_s + putFigure(u"120"_s, true);
            key(Qt::Key_Return);
        }
        did += u", "_s + putFigure(quantity(), false);
        key(Qt::Key_Return);
        if (!entry)
            enter(u"المطعم"_s);
        key(Qt::Key_Return);
        return did;
    }
    if (pick < 55) {
        // Any open mode is finished first so the grid holds saved lines to pick from.
        finishMode();
        if (gridRows() == 0)
            return u"change (no line)"_s;
        clickRow(w.DBGrid1, random.bounded(gridRows()));
        click(w.ToolButton16);
        // If the change button did not enter change-line mode, nothing is typed.
        if (!(entry ? Form13->EntryChangeLineMode : Form14->ExitChangeLineMode))
            return u"change (refused)"_s;
        QString did = u"change to "_s + putFigure(quantity(), false);
        // One entry change in three also puts in a new price.
        if (entry && random.bounded(3) == 0) {
            Form13->Edit2->setFocus();
            did += u" at "_s + putFigure(u"130"_s, true);
        }
        click(w.BitBtn3);
        return did;
    }
    if (pick < 61) {
        finishMode();
        if (gridRows() == 0)
            return u"delete line (no line)"_s;
        clickRow(w.DBGrid1, random.bounded(gridRows()));
        program.boxes.yes();
        click(w.ToolButton18);
        return u"delete line"_s;
    }
    if (pick < 64) {
        finishMode();
        // An empty exit file is skipped; the entry window's button is clicked even with no
        // voucher.
        if (!entry && program.dm().Bon_sort->IsEmpty())
            return u"delete voucher (none)"_s;
        program.boxes.yes();
        click(w.ToolButton11);
        return u"delete voucher"_s;
    }
    if (pick < 74) {
        if (!inMode())
            return u"finish (no mode)"_s;
        program.boxes.yes();
        click(w.BitBtn4);
        return u"finish"_s;
    }
    if (pick < 79) {
        click(w.ToolButton15);
        return u"cancel"_s;
    }
    if (pick < 94) {
        QToolButton* moves[] = {w.ToolButton1, w.ToolButton3,  w.ToolButton5,  w.ToolButton7,
                                w.ToolButton8, w.ToolButton10, w.ToolButton12, w.ToolButton14};
        click(moves[random.bounded(8)]);
        return u"move"_s;
    }
    // The other window is opened through open(), which reopens the tables so it reads what this
    // one wrote.
    closeVouchers();
    entry = !entry;
    showVouchers();
    return entry ? u"to the entry window"_s : u"to the exit window"_s;
}

QString VoucherSeries::broken()
{
    // An answer still queued was scripted for a question that never came; clearing keeps it from
    // answering a later step.
    if (program.boxes.pending() != 0)
        return u"an answer was scripted for a question never asked"_s;
    program.boxes.clear();
    std::map<QString, double> expected;
    {
        db::TableReader r(program.conn(), u"Stock 31-12"_s);
        while (r.next()) {
            // Quantities are summed per designation, so one listed twice in Stock 31-12 counts
            // both.
            expected[db::toText(r.value(u"Désignation"_s))] += db::toDouble(r.value(u"Quantite"_s));
            if (db::toCurrency(r.value(u"Prix"_s)) <= text::Currency())
                return u"Stock 31-12 holds a price of 0 or less"_s;
        }
    }
    for (const auto& [designation, added] : corrections)
        expected[designation] += added;
    QSet<qint64> entries, exits;
    // Voucher numbers must be distinct per kind; these sets also tell below whether a line's
    // voucher still exists.
    for (const auto& [table, field, numbers] :
         {std::tuple{u"Bon_L"_s, u"N°_BL"_s, &entries}, std::tuple{u"Bon_Sort"_s, u"N°_BS"_s, &exits}}) {
        db::TableReader r(program.conn(), table);
        while (r.next()) {
            const qint64 n = db::toInteger(r.value(field));
            if (numbers->contains(n))
                return table + u" holds number "_s + QString::number(n) + u" twice"_s;
            numbers->insert(n);
        }
    }
    std::set<QString> suppliers;
    for (db::TableReader r(program.conn(), u"Fourn"_s); r.next();)
        suppliers.insert(db::toText(r.value(u"Fourn"_s)));
    for (db::TableReader r(program.conn(), u"Bon_L"_s); r.next();)
        if (!suppliers.contains(db::toText(r.value(u"Fourn"_s))))
            return u"entry voucher "_s + db::toText(r.value(u"N°_BL"_s)) + u" names no supplier: "_s +
                   db::toText(r.value(u"Fourn"_s));
    // Entry lines add and exit lines subtract: an opening 4, an entry of 3 and an exit of 5 expect
    // 2.
    for (const auto& [table, field, numbers, sign] :
         {std::tuple{u"Bon_Ligne"_s, u"N°_BL"_s, &entries, 1.0},
          std::tuple{u"Bon_Sort_Ligne"_s, u"N°_BS"_s, &exits, -1.0}}) {
        db::TableReader r(program.conn(), table);
        while (r.next()) {
            const qint64 n = db::toInteger(r.value(field));
            if (!numbers->contains(n))
                return table + u" has a line of voucher "_s + QString::number(n) + u", which is gone"_s;
            const double q = db::toDouble(r.value(u"Quantite"_s));
            if (q <= 0 || !twoDecimals(q))
                return table + u" holds a line of "_s + QString::number(q, 'g', 17);
            if (sign > 0 && db::toCurrency(r.value(u"Prix_U"_s)) <= text::Currency())
                return u"an entry line at a price of 0 or less"_s;
            expected[db::toText(r.value(u"Désignation"_s))] += sign * q;
        }
    }
    for (db::TableReader r(program.conn(), u"Stock"_s); r.next();) {
        const QString designation = db::toText(r.value(u"Désignation"_s));
        const double held = db::toDouble(r.value(u"Quantite"_s));
        if (held < 0 || !twoDecimals(held))
            return designation + u" holds "_s + QString::number(held, 'g', 17);
        if (db::toCurrency(r.value(u"Prix"_s)) <= text::Currency())
            return designation + u" has a price of 0 or less"_s;
        // Articles nothing else mentioned are expected at 0, so stock without history is caught.
        expected.try_emplace(designation, 0.0);
    }
    for (const auto& [designation, quantity] : expected) {
        const std::optional<double> stock = program.stockOf(designation);
        // An expected quantity with no article passes only when it is 0.
        if (!stock ? !near(quantity, 0) : !near(*stock, quantity))
            return designation + u" stock "_s + (stock ? QString::number(*stock) : u"none"_s) +
                   u", its carried-over quantity and lines say "_s + QString::number(quantity);
    }
    return {};
}

} // namespace fx
