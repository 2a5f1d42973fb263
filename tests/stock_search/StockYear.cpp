/*
 * Sets up a year of stock for tests and reads figures back as exact integers. start adds three
 * suppliers and seven articles, each with a matching carried-over row. It also sets ten amounts in
 * prix_table_com and creates Form15. stop deletes both windows and clears two Unit16 flags, so the
 * next start begins clean. Quantities are compared as whole ten-thousandths and printed amounts as
 * cents, both rounded in SQL or with qRound64. movedStock splits each article's movements around a
 * day. The two checks return the first difference they find as text, or an empty string when there
 * is none.
 */
#include "StockYear.h"

#include "stock/StockRules.h"
#include "stock/Unit15.h"
#include "stock/Unit16.h"

#include "platform/db/Connection.h"
#include "platform/db/Schema.h"
#include "platform/db/Statement.h"
#include "platform/db/Value.h"

using namespace Qt::StringLiterals;

namespace yx {

const QString kReceiver = u"سعيدي مراد"_s;
const QDate kToday(2026, 6, 30);

namespace {

QString q(const QString& name)
{
    // Table and column names hold blanks and "°" ("Stock 31-12", "N°"), so each is quoted.
    return db::quoteIdentifier(name);
}

// The ten-thousandths of a quantity column, rounded by the engine (2.35 is stored a hair below).
QString tenThousandthsOf(const QString& column)
{
    // round comes before CAST because CAST alone truncates. For example, 2.35 * 10000 can give
    // 23499.999…, which round turns into 23500 before the cast.
    return u"CAST(round("_s + q(column) + u" * 10000) AS INTEGER)"_s;
}

} // namespace

const std::vector<Article>& articles()
{
    // A static built on first call, so every caller sees the same list in the same order; prices
    // are kept as text and converted where they are stored.
    static const std::vector<Article> all{
        {u"خبز عادي"_s, stock::categoryText(u'F'), u"مخبزة البركة"_s, u"15"_s, 53.5},
        {u"لحم غنم"_s, stock::categoryText(u'I'), u"ملحمة الأمانة"_s, u"1850.5"_s, 20.01},
        {u"دجاج"_s, stock::categoryText(u'I'), u"ملحمة الأمانة"_s, u"430"_s, 0},
        {u"عدس"_s, fx::food(), u"شركة الهضاب"_s, u"210.35"_s, 12.35},
        {u"زيت المائدة"_s, fx::food(), u"شركة الهضاب"_s, u"250"_s, 7.07},
        {u"بطاطا"_s, stock::categoryText(u'H'), u"خضر الربيع"_s, u"85.5"_s, 100.25},
        {u"طماطم"_s, stock::categoryText(u'H'), u"خضر الربيع"_s, u"90"_s, 0.05},
    };
    return all;
}

fx::Program& start()
{
    fx::Program& p = fx::start();
    p.addSupplier(u"مخبزة البركة"_s, stock::categoryText(u'F'));
    p.addSupplier(u"ملحمة الأمانة"_s, stock::categoryText(u'I'));
    p.addSupplier(u"خضر الربيع"_s, stock::categoryText(u'H'));
    // Numbers run 1 to 7 over the whole list, whatever the category, and articleRef builds each
    // ref from the category letter and that number.
    int number = 1;
    for (const Article& a : articles()) {
        p.addArticle(a.name, a.categ, a.opening, a.price.toDouble(), number);
        // Each carried-over row repeats the article's opening quantity and price, with the same
        // number and ref.
        p.insert(u"Stock 31-12"_s, {{u"Désignation"_s, a.name},
                                    {u"Categ"_s, a.categ},
                                    {u"N°"_s, number},
                                    {u"Ref"_s, stock::articleRef(a.categ, number)},
                                    {u"Quantite"_s, a.opening},
                                    {u"Prix"_s, db::currencyValue(text::Currency::fromDouble(a.price.toDouble()))}});
        ++number;
    }
    // Rows 1 to 10 get amounts of 250000, 500000 and so on up to 2500000.
    for (int k = 1; k <= 10; ++k)
        p.conn().exec(u"UPDATE prix_table_com SET Montant = %1 WHERE \"N°\" = %2"_s.arg(k * 250000).arg(k));
    // The rows above went in through the connection, so the tables are reopened before the window
    // is created.
    p.reopenAll();
    Form15 = new TForm15;
    return p;
}

void stop()
{
    delete Form15;
    Form15 = nullptr;
    delete Form16;
    Form16 = nullptr;
    // These static flags outlive the window, so they are cleared for the next test.
    Unit16::CommonTableSaved = false;
    Unit16::DaySheetPrinted = false;
    fx::stop();
}

qint64 tenThousandths(const QString& typed)
{
    // Gives the same scale as tenThousandthsOf: "2.35" becomes 23500.
    return qRound64(typed.toDouble() * 10000);
}

qint64 cents(const QString& printed)
{
    // Blanks and commas are dropped before reading, so " 1,000.00" becomes 100000.
    QString plain = printed.trimmed();
    plain.remove(u',');
    return qRound64(plain.toDouble() * 100);
}

std::map<QString, qint64> stockHeld(db::Connection& c)
{
    // A later row with the same designation overwrites an earlier one.
    std::map<QString, qint64> held;
    db::Statement st(c, u"SELECT "_s + q(u"Désignation"_s) + u", "_s + tenThousandthsOf(u"Quantite"_s) +
                            u" FROM "_s + q(u"Stock"_s));
    while (st.step())
        held[st.textValue(0)] = st.int64(1);
    return held;
}

// "before" is the carried-over quantity plus entries minus exits dated before the day; "in" and
// "out" count only lines of the day itself, and later lines are ignored. For example, 10 carried,
// 12 entered earlier and 2 taken out on the day give before 220000 and out 20000.
std::map<QString, DayFigures> movedStock(db::Connection& c, const QDate& day)
{
    std::map<QString, DayFigures> figures;
    {
        db::Statement st(c, u"SELECT "_s + q(u"Désignation"_s) + u", "_s + tenThousandthsOf(u"Quantite"_s) +
                                u" FROM "_s + q(u"Stock 31-12"_s));
        while (st.step())
            figures[st.textValue(0)].before += st.int64(1);
    }
    for (const auto& [table, date, sign] : {std::tuple{u"Bon_Ligne"_s, u"Date_BL"_s, 1},
                                            std::tuple{u"Bon_Sort_Ligne"_s, u"Date_BS"_s, -1}}) {
        db::Statement st(c, u"SELECT "_s + q(u"Désignation"_s) + u", "_s + q(date) + u", "_s +
                                tenThousandthsOf(u"Quantite"_s) + u" FROM "_s + q(table));
        while (st.step()) {
            DayFigures& f = figures[st.textValue(0)];
            // Only the date part is compared, so the time of day never moves a line.
            const QDate on = db::toDateTime(st.value(1, db::FieldType::DateTime)).date();
            const qint64 h = st.int64(2);
            if (on < day)
                f.before += sign * h;
            else if (on == day)
                (sign > 0 ? f.in : f.out) += h;
        }
    }
    return figures;
}

QString storedBeyondItsDecimals(db::Connection& c, const QStringList& tables)
{
    // Each entry names a column to check and says whether it holds typed voucher-line figures.
    struct Column
    {
        QString table, column;
        bool typed; // a voucher line: typed with two decimals
    };
    const Column columns[] = {
        {u"Stock"_s, u"Quantite"_s, false},          {u"Bon_Ligne"_s, u"Quantite"_s, true},
        {u"Bon_Sort_Ligne"_s, u"Quantite"_s, true},  {u"Stock 31-12"_s, u"Quantite"_s, false},
        {u"Bon_Sort_ligne2"_s, u"Quantite"_s, false}, {u"Fiche_stock"_s, u"Quantite_L"_s, false},
        {u"Fiche_stock"_s, u"Quantite_S"_s, false},  {u"Fiche_stock"_s, u"Reste"_s, false},
        {u"Fiche_stock"_s, u"Reste_31_12"_s, false}, {u"Fiche_stock"_s, u"Total_S"_s, false},
    };
    for (const Column& col : columns) {
        // An empty list checks every column; otherwise only columns of the listed tables.
        if (!tables.isEmpty() && !tables.contains(col.table))
            continue;
        const QString x = q(col.column);
        // A value of four decimals equals its own round(x, 4), but 0.1 + 0.2, stored as
        // 0.30000000000000004, does not and is reported. Typed lines must also equal round(x, 2).
        QString beyond = x + u" <> round("_s + x + u", 4)"_s;
        if (col.typed)
            beyond += u" OR "_s + x + u" <> round("_s + x + u", 2)"_s;
        db::Statement st(c, u"SELECT "_s + x + u" FROM "_s + q(col.table) + u" WHERE "_s + x +
                                u" IS NOT NULL AND ("_s + beyond + u") LIMIT 1"_s);
        if (st.step())
            return col.table + u'.' + col.column + u" holds "_s + QString::number(st.real(0), 'g', 17);
    }
    return {};
}

QString carriedEqualsStock(db::Connection& c)
{
    // Each row becomes designation, price read as an integer, and quantity with 17 significant
    // digits, in rowid order.
    const auto rows = [&](const QString& table) {
        QStringList out;
        db::Statement st(c, u"SELECT "_s + q(u"Désignation"_s) + u", "_s + q(u"Prix"_s) + u", "_s + q(u"Quantite"_s) +
                                u" FROM "_s + q(table) + u" ORDER BY rowid"_s);
        while (st.step())
            out << st.textValue(0) + u' ' + QString::number(st.int64(1)) + u' ' +
                       QString::number(st.real(2), 'g', 17);
        return out;
    };
    const QStringList stock = rows(u"Stock"_s), carried = rows(u"Stock 31-12"_s);
    // The lists are compared in order, so the same rows in another rowid order count as different;
    // the message gives both tables in full.
    return stock == carried ? QString() : u"Stock: "_s + stock.join(u"; "_s) + u"\nStock 31-12: "_s + carried.join(u"; "_s);
}

} // namespace yx
