/*
 * Builds the canteen's stock sheet for a day and the cells of its printed pages. readMovements
 * reads the articles, the opening stock and the entry and exit lines of the canteen categories in
 * stored order. computeDailySheet turns them into one work row per article: what was on hand
 * before the day, what came in and went out on it, and what remains, with the day's exit values
 * summed into the consumption. writeWorkRows puts those rows in Fiche_stock in place of the old
 * ones. readDayFigures parses the day's fields, and dailySheetCells lays them, the menus and a
 * consumption figure onto named cells.
 */
#include "stock/CanteenSheet.h"

#include "stock/CanteenCategories.h"
#include "stock/CanteenRows.h"

#include "platform/db/Connection.h"
#include "platform/db/Readers.h"
#include "platform/db/Statement.h"
#include "platform/db/Transaction.h"
#include "platform/text/Dates.h"
#include "platform/text/Numbers.h"
#include "platform/text/Rounding.h"

#include <QHash>
#include <QStringList>
#include <algorithm>

using namespace Qt::StringLiterals;

namespace stock::canteen {

namespace {

// Work rows by name: the first row of a name in the sheet's order.
class RowsByName
{
public:
    // The index holds positions, not copies, so it must be built after the rows are sorted and
    // stays right only while the vector is neither reordered nor resized.
    explicit RowsByName(std::vector<WorkRow>& rows) : rows(rows)
    {
        index.reserve(qsizetype(rows.size()));
        for (size_t i = 0; i < rows.size(); ++i)
            index.insert(rows[i].designation, int(i)); // insert keeps the first
    }
    // Matches the designation exactly; a name with no article row gives null, and the callers skip
    // that line.
    WorkRow* find(const QString& designation)
    {
        const auto it = index.constFind(designation);
        return it == index.constEnd() ? nullptr : &rows[size_t(*it)];
    }

private:
    std::vector<WorkRow>& rows;
    QHash<QString, int> index;
};

// A category counts for the canteen when canteenGroupOf gives it a group letter.
bool canteen(const QString& categ)
{
    return canteenGroupOf(categ).has_value();
}

// Lines of the canteen categories dated up to the day, in date order; lines of one date keep
// their stored order.
template <class Line> std::vector<const Line*> linesUpTo(const std::vector<Line>& lines, const QDate& day)
{
    std::vector<const Line*> out;
    for (const Line& l : lines)
        if (l.date <= day && canteen(l.categ))
            out.push_back(&l);
    // Lines arrive in rowid order, and the stable sort keeps that order within a date, so among
    // the day's entries the last one stored sets the row's last price.
    std::stable_sort(out.begin(), out.end(), [](const Line* a, const Line* b) { return a->date < b->date; });
    return out;
}

QString q(const QString& identifier)
{
    return db::quoteIdentifier(identifier);
}

// The rows of the four categories, selected by the engine with the category texts bound.
db::Statement selectCanteen(db::Connection& connection, const QString& table, const QStringList& columns)
{
    // Column and table names are quoted; the category texts are bound from 1 in the order
    // canteenCategories gives them.
    QStringList quoted;
    for (const QString& c : columns)
        quoted << q(c);
    db::Statement st(connection, u"SELECT "_s + quoted.join(u", "_s) + u" FROM "_s + q(table) + u" WHERE "_s +
                                     q(u"Categ"_s) + u" IN (?, ?, ?, ?) ORDER BY rowid"_s);
    int i = 1;
    for (const CanteenCategory& c : canteenCategories())
        st.bind(i++, c.text);
    return st;
}

QDate dateOf(const db::Statement& st, int column)
{
    const QDateTime dt = db::toDateTime(st.value(column, db::FieldType::DateTime));
    // A missing or unreadable date is read as text::zeroDate() rather than left invalid.
    return dt.isValid() ? dt.date() : text::zeroDate();
}

// A quantity column read at its four decimals.
text::Quantity quantityOf(const db::Statement& st, int column)
{
    return db::toQuantity(st.value(column, db::FieldType::Quantity));
}

QString shortest(double x)
{
    return text::floatToStr(x);
}

} // namespace

// The value of an exit: quantity at price through text::amountOf with 2, used for each row's
// total.
text::Currency exitValue(text::Quantity quantity, text::Currency price)
{
    return text::amountOf(quantity, price, 2);
}

DailySheet computeDailySheet(const QDate& day, const StockMovements& m, const Progress& progress)
{
    DailySheet sheet;
    for (const Article& a : m.stock) {
        // Articles outside the canteen categories get no row.
        const std::optional<QChar> group = canteenGroupOf(a.categ);
        if (!group)
            continue;
        // The row's reference is the category's group letter, and its unit price is the stock
        // price.
        WorkRow row;
        row.ref = QString(*group);
        row.designation = a.designation;
        row.prixU = a.prix;
        sheet.rows.push_back(row);
    }
    // Sorted by group letter, then by designation; articles equal on both keep their stock order.
    std::stable_sort(sheet.rows.begin(), sheet.rows.end(), [](const WorkRow& a, const WorkRow& b) {
        const int c = QStringView(a.ref).compare(QStringView(b.ref));
        return c != 0 ? c < 0 : QStringView(a.designation).compare(QStringView(b.designation)) < 0;
    });
    RowsByName byName(sheet.rows);

    for (const EntryLine* l : linesUpTo(m.entries, day)) {
        WorkRow* row = byName.find(l->designation);
        if (!row)
            continue;
        // Lines dated before the day build the quantity on hand (quantiteL); those of the day
        // itself go to reste3112 and quantiteS.
        if (l->date < day) {
            row->quantiteL += l->quantite;
        } else {
            row->reste3112 += l->quantite;
            // Each of the day's entries overwrites prixL, so it ends at the price of the day's
            // last entry.
            row->prixL = l->prixU;
        }
    }
    // The optional progress callback is called with 1, 2 and 3, after the entries, the exits and
    // the totals.
    if (progress)
        progress(1);

    for (const ExitLine* l : linesUpTo(m.exits, day)) {
        WorkRow* row = byName.find(l->designation);
        if (!row)
            continue;
        if (l->date < day) {
            row->quantiteL -= l->quantite;
        } else {
            row->quantiteS += l->quantite;
            // The total is worked out again from the accumulated quantity each time, so it is the
            // value of all the day's exits at the stock price: exits of 2 and 4 at 2.50 give 6 ×
            // 2.50 = 15.00.
            row->total = exitValue(row->quantiteS, row->prixU);
        }
    }
    if (progress)
        progress(2);

    // Only the first opening line of a designation counts; an opening line with no article row is
    // dropped.
    QHash<QString, text::Quantity> carried;
    for (const OpeningStock& o : m.opening)
        if (canteen(o.categ) && !carried.contains(o.designation))
            carried.insert(o.designation, o.quantite);
    for (WorkRow& row : sheet.rows) {
        const auto it = carried.constFind(row.designation);
        if (it != carried.constEnd())
            row.quantiteL += *it;
        // Example: opening 3, earlier entries 10 and earlier exits 4 give quantiteL 9; 5 in on the
        // day gives totalS 14; 6 out on the day leaves reste 8.
        row.totalS = row.reste3112 + row.quantiteL;
        row.reste = row.totalS - row.quantiteS;
        sheet.consumption += row.total;
    }
    if (progress)
        progress(3);
    return sheet;
}

StockMovements readMovements(db::Connection& connection)
{
    StockMovements m;
    {
        db::Statement st = selectCanteen(connection, u"Stock"_s, {u"Désignation"_s, u"Categ"_s, u"Prix"_s});
        while (st.step())
            m.stock.push_back(
                {st.textValue(0), st.textValue(1), db::toCurrency(st.value(2, db::FieldType::Currency))});
    }
    {
        // "Stock 31-12" holds the opening quantities that computeDailySheet adds to each article's
        // stock on hand.
        db::Statement st =
            selectCanteen(connection, u"Stock 31-12"_s, {u"Désignation"_s, u"Categ"_s, u"Quantite"_s});
        while (st.step())
            m.opening.push_back({st.textValue(0), st.textValue(1), quantityOf(st, 2)});
    }
    {
        db::Statement st =
            selectCanteen(connection, u"Bon_Ligne"_s,
                          {u"Désignation"_s, u"Categ"_s, u"Date_BL"_s, u"Quantite"_s, u"Prix_U"_s});
        while (st.step())
            m.entries.push_back({st.textValue(0), st.textValue(1), dateOf(st, 2), quantityOf(st, 3),
                                 db::toCurrency(st.value(4, db::FieldType::Currency))});
    }
    {
        db::Statement st = selectCanteen(connection, u"Bon_Sort_Ligne"_s,
                                         {u"Désignation"_s, u"Categ"_s, u"Date_BS"_s, u"Quantite"_s});
        while (st.step())
            m.exits.push_back({st.textValue(0), st.textValue(1), dateOf(st, 2), quantityOf(st, 3)});
    }
    return m;
}

void writeWorkRows(db::Connection& connection, const DailySheet& sheet)
{
    db::Transaction tx(connection);
    // Every row of Fiche_stock is removed first, so the table holds only this sheet; the commit
    // comes after the last insert.
    db::deleteRows(connection, u"Fiche_stock"_s);
    RowInserter rows(connection, u"Fiche_stock"_s);
    for (const WorkRow& r : sheet.rows)
        rows.insert({{u"Ref"_s, r.ref},
                     {u"Désignation"_s, r.designation},
                     {u"Prix_U"_s, db::currencyValue(r.prixU)},
                     {u"Quantite_L"_s, db::quantityValue(r.quantiteL)},
                     {u"Reste_31_12"_s, db::quantityValue(r.reste3112)},
                     {u"Prix_L"_s, db::currencyValue(r.prixL)},
                     {u"Total_S"_s, db::quantityValue(r.totalS)},
                     {u"Quantite_S"_s, db::quantityValue(r.quantiteS)},
                     {u"Total"_s, db::currencyValue(r.total)},
                     {u"Reste"_s, db::quantityValue(r.reste)}});
    tx.commit();
}

// ---- the document's cells ------------------------------------------------------------------

QString dayLine(const QDate& day)
{
    return u"يـــــــوم : "_s + text::dateToStr(day);
}

DayFigures readDayFigures(const DayTexts& texts)
{
    DayFigures f;
    f.texts = texts;
    // Each class's three meal fields become counts; the texts stay in f.texts, since sheet one
    // prints the fields as typed.
    for (size_t i = 0; i < size_t(kClassCount); ++i) {
        f.breakfast[i] = readCount(texts.breakfast[i]);
        f.lunch[i] = readCount(texts.lunch[i]);
        f.dinner[i] = readCount(texts.dinner[i]);
    }
    f.totalFed = readAmount(texts.totalFed);
    f.credit = readAmount(texts.credit);
    return f;
}

SheetCells dailySheetCells(const DayFigures& f, text::Currency consumption)
{
    SheetCells out;
    CellTexts& c = out.cells;
    const DayTexts& t = f.texts;
    // Adds the counts of classes from to to, both included and numbered from 1: sum(lunch, 3, 4)
    // adds lunch[2] and lunch[3].
    auto sum = [](const std::array<qint64, kClassCount>& counts, int from, int to) {
        qint64 s = 0;
        for (int k = from; k <= to; ++k)
            s += counts[size_t(k - 1)];
        return s;
    };
    auto cell = [](int n) { return u"TableCell"_s + QString::number(n); };

    // Sheet one: one cell per class and meal, as the fields show them, then the meal totals.
    static const int attendance[kClassCount][3] = {{16, 15, 14}, {21, 20, 19}, {26, 25, 24}, {31, 30, 29},
                                                   {34, 33, 28}, {38, 37, 36}, {42, 41, 40}, {46, 45, 44},
                                                   {50, 49, 48}, {54, 53, 52}};
    // Each entry of the table gives one class's breakfast, lunch and dinner cells; the field text
    // goes in as typed, while the meal totals below use the parsed counts.
    for (size_t i = 0; i < size_t(kClassCount); ++i) {
        c.emplace_back(cell(attendance[i][0]), t.breakfast[i]);
        c.emplace_back(cell(attendance[i][1]), t.lunch[i]);
        c.emplace_back(cell(attendance[i][2]), t.dinner[i]);
    }
    const qint64 breakfasts = sum(f.breakfast, 1, kClassCount);
    const qint64 lunches = sum(f.lunch, 1, kClassCount);
    const qint64 dinners = sum(f.dinner, 1, kClassCount);
    c.emplace_back(cell(58), text::intToStr(breakfasts));
    c.emplace_back(cell(57), text::intToStr(lunches));
    c.emplace_back(cell(56), text::intToStr(dinners));
    // Cell 64 holds all meals served, breakfasts plus lunches plus dinners.
    c.emplace_back(cell(64), text::formatFloat(u"#0"_s, double(breakfasts + lunches + dinners)));
    c.emplace_back(u"Memo111"_s, t.totalFed);
    c.emplace_back(u"Memo98"_s, t.breakfastMenu);
    c.emplace_back(u"Memo99"_s, t.lunchMenu);
    c.emplace_back(u"Memo107"_s, t.dinnerMenu);
    c.emplace_back(u"Memo45"_s, dayLine(t.day));
    c.emplace_back(u"Memo109"_s, text::formatCurrency(u"#0.00"_s, consumption));
    // The cost per person is the consumption over the people fed, and overCredit is set when it
    // goes above the credit per person: 1200 over 80 fed is 15.00, a credit of 1000 over 80 is
    // 12.50, so overCredit is true.
    out.costPerPerson = consumption.toDouble() / f.totalFed;
    out.overCredit = out.costPerPerson > f.credit / f.totalFed;
    c.emplace_back(u"Memo113"_s, text::formatFloat(u"#0.00"_s, out.costPerPerson));

    // Sheet three: assistants, workers and guests (the others with them) grouped; a cell that
    // adds counts prints the sum in its shortest form.
    struct Group
    {
        int from, to;
        int cells[3];
    };
    // Each group is a range of classes and its breakfast, lunch and dinner cells; the last one
    // spans classes 1 to 10.
    static const Group groups[] = {{1, 1, {68, 67, 66}}, {2, 2, {72, 71, 70}}, {3, 4, {76, 75, 74}},
                                   {5, 5, {80, 79, 78}}, {6, 7, {84, 83, 82}}, {8, 10, {88, 87, 86}},
                                   {1, 10, {92, 91, 90}}};
    const std::array<const std::array<QString, kClassCount>*, 3> shown{&t.breakfast, &t.lunch, &t.dinner};
    const std::array<const std::array<qint64, kClassCount>*, 3> counts{&f.breakfast, &f.lunch, &f.dinner};
    // A one-class group prints its field as typed; a range prints the sum of the parsed counts, so
    // lunches of 12 and 5 in classes 3 and 4 put "17" in cell 75.
    for (const Group& g : groups)
        for (size_t m = 0; m < 3; ++m)
            c.emplace_back(cell(g.cells[m]), g.from == g.to
                                                 ? (*shown[m])[size_t(g.from - 1)]
                                                 : shortest(double(sum(*counts[m], g.from, g.to))));
    c.emplace_back(cell(99), t.breakfastMenu);
    c.emplace_back(cell(98), t.lunchMenu);
    c.emplace_back(cell(97), t.dinnerMenu);
    c.emplace_back(u"Memo73"_s, dayLine(t.day));
    return out;
}

} // namespace stock::canteen
