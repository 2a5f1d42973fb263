/*
 * Reads the budget tables into plain rows and turns them into the amounts of three execution
 * documents (a summary of receipts, credits and payments, a surplus table and an execution by
 * chapter), then into maps from report item names to their texts. A caller reads with
 * readExecutionRows, computes one document with executionSummary, surplusTable or
 * executionByChapter, then passes the result to the matching cells function; the page-text
 * functions need only a date and a commune. Every amount passes through Figure, so each printed
 * line is rounded once and each printed total agrees with the printed lines beneath it.
 */
#include "budget/ExecutionDocuments.h"

#include "budget/Nomenclature.h"

#include "core/data/Unitdatamodulel.h"
#include "platform/db/Readers.h"
#include "platform/db/TableObject.h"
#include "platform/text/Dates.h"
#include "platform/text/Numbers.h"
#include "platform/text/Rounding.h"


using namespace Qt::StringLiterals;

namespace budget {

namespace {

// Matched exactly, without trimming, against the Chapit and Type_Op texts read from the tables.
const QString kTransfer = u"تحويل"_s;
const QString kTreasury = u"حساب خزينة"_s;
const QString kCash = u"نـــــقــــــــدا"_s;

// Section 3's three chapter codes.
bool isSection3(const QString& code)
{
    // Orders of any of these codes count as section 3 payments in both the summary and the surplus
    // table.
    return code == u"ف3-باب وحيد"_s || code == u"ف3-ب1"_s || code == u"ف3-ب2"_s;
}

const QString kSection2 = u"ف2-باب وحيد"_s;

// The revenue row (1..11) whose labels hold `chapit`, 0 when none does.
int revenueRow(const QString& chapit)
{
    // Scans rows in order and returns the first whose article range holds a label equal to
    // `chapit`, so a label shared by two rows goes to the lower one.
    for (int row = 1; row <= kRevenueChapters; ++row) {
        const NumberRange articles = revenueChapterArticles(row);
        for (int n = articles.first; n <= articles.last; ++n)
            if (revenueLabels().at(n - 1) == chapit)
                return row;
    }
    // Zero tells the callers to leave the receipt out of every per-row sum.
    return 0;
}

// Chapter k of section 1 ("ف1-بk"), 0 for any other code.
int section1Chapter(const QString& code)
{
    // Linear search of the first 16 chapter codes; the index plus one is the chapter, so the first
    // equal code wins.
    for (int k = 1; k <= 16; ++k)
        if (chapterCodes().at(k - 1) == code)
            return k;
    return 0;
}

int section(const ChapterRow& c)
{
    // The branch text is trimmed first, so a stored " 1" still counts as section 1.
    return int(text::strToInt(c.branche.trimmed()));
}

QString money(Currency c)
{
    // Grouped thousands with two decimals, the form every amount cell of the summary and surplus
    // documents uses.
    return text::formatCurrency(u"#,##0.00"_s, c);
}

// One amount as a cell prints it: to the centime, halves away from zero.
Currency cell(Currency exact)
{
    return text::roundHalfAwayFromZero(exact, 2);
}

// Amounts of one document: each printed cell rounded once from its exact sum; a total is the
// sum of the printed cells it adds up and of the rest of its exact sum, rounded once.
struct Figure
{
    Currency exact;
    Currency printed;
};

Figure figure(Currency exact)
{
    // The printed part rounds the whole exact sum once, not sum by sum.
    return {exact, cell(exact)};
}

Figure total(Currency exact, const std::vector<Figure>& parts)
{
    // The printed total is the printed parts plus the rounded remainder. With parts exactly 1.005
    // and 2.005 and an exact total of 3.010, the cells print 1.01 and 2.01, the remainder is 0,
    // and the total prints 3.02 rather than 3.01, matching the column.
    Figure f{exact, {}};
    Currency rest = exact;
    for (const Figure& p : parts) {
        f.printed += p.printed;
        // Whatever the exact total holds beyond its parts (amounts that fell in no row) is rounded
        // once and added.
        rest -= p.exact;
    }
    f.printed += cell(rest);
    return f;
}

template<size_t N>
std::vector<Figure> partsOf(const std::array<Figure, N>& rows)
{
    // Copies the rows so they can be handed to total() as its parts.
    return {rows.begin(), rows.end()};
}

template<size_t N>
std::array<Currency, N> printedOf(const std::array<Figure, N>& rows)
{
    std::array<Currency, N> out{};
    for (size_t i = 0; i < N; ++i)
        out[i] = rows[i].printed;
    return out;
}

QString cellName(int n)
{
    // Report cells are named by a fixed prefix and a number.
    return u"TableCell"_s + QString::number(n);
}

void openIfClosed(db::TableObject& t)
{
    // Only closed tables are opened, so tables already open keep their current state.
    if (!t.Active())
        t.Open();
}

QString year(const QDate& d)
{
    return text::formatDate(u"yyyy"_s, d);
}

} // namespace

ExecutionRows readExecutionRows(coredata::TDataModule1& dm)
{
    ExecutionRows out;
    // All six tables are opened before any reading, including the balance table read last.
    for (db::TableObject* t : {dm.Recette, dm.Depense, dm.Mondat, dm.chapitre, dm.article, dm.Solde_31_12})
        openIfClosed(*t);
    for (db::ViewReader r(*dm.Recette); r.next();)
        out.receipts.push_back({db::toCurrency(r.value(u"Montant"_s)), db::toText(r.value(u"Chapit"_s)),
                                db::toText(r.value(u"Type_Op"_s))});
    for (db::ViewReader r(*dm.Depense); r.next();)
        out.expenses.push_back({db::toCurrency(r.value(u"Montant"_s)), db::toText(r.value(u"Type_Op"_s))});
    for (db::ViewReader r(*dm.Mondat); r.next();)
        out.orders.push_back({db::toText(r.value(u"Chap"_s)), db::toCurrency(r.value(u"Montant"_s))});
    for (db::ViewReader r(*dm.chapitre); r.next();) {
        ChapterRow c;
        c.number = int(db::toInteger(r.value(u"N°"_s)));
        c.branche = db::toText(r.value(u"Branche"_s));
        c.montant = db::toCurrency(r.value(u"Montant"_s));
        c.totalG = db::toCurrency(r.value(u"Total_G"_s));
        c.montantSup = db::toCurrency(r.value(u"Montant_sup"_s));
        out.chapters.push_back(c);
    }
    for (db::ViewReader r(*dm.article); r.next();) {
        ArticleRow a;
        a.branche = db::toText(r.value(u"Branche"_s));
        a.chapter = db::toText(r.value(u"N°_chap"_s));
        a.number = db::toText(r.value(u"N°_art"_s));
        a.code = db::toText(r.value(u"Code"_s));
        a.totalG = db::toCurrency(r.value(u"Total_G"_s));
        a.depence = db::toCurrency(r.value(u"Depence"_s));
        out.articles.push_back(a);
    }
    // Only the first balance row is read; with no row the balances keep their default values.
    db::ViewReader balances(*dm.Solde_31_12);
    if (balances.next()) {
        out.balances.treasury = db::toCurrency(balances.value(u"CCT_31_12"_s));
        out.balances.cash = db::toCurrency(balances.value(u"ESP_31_12"_s));
        for (size_t i = 0; i < 3; ++i)
            out.balances.offBudget[i] = db::toCurrency(balances.value(u"HSB_31_12_51"_s + QString::number(i + 1)));
    }
    return out;
}

// --- summary ---------------------------------------------------------------------------------------

ExecutionSummary executionSummary(const ExecutionRows& rows)
{
    std::array<Currency, 11> receipts{};
    Currency revenue;
    for (const ReceiptRow& r : rows.receipts) {
        // A receipt whose chapter matches no revenue row still counts toward the revenue total
        // below if it qualifies there.
        if (const int row = revenueRow(r.chapit))
            receipts[size_t(row - 1)] += r.montant;
        // Off-budget and transfer receipts are left out of revenue, even when they also fell into
        // a revenue row.
        if (!isOffBudgetChapter(r.chapit) && r.chapit != kTransfer)
            revenue += r.montant;
    }
    std::array<Currency, 16> credits{};
    Currency credit2, credit3, credit1, creditAll;
    for (const ChapterRow& c : rows.chapters) {
        // Chapters 1 to 16 are assigned, not added, so a repeated chapter number keeps only the
        // last row's amount. Chapters 18 to 20 are summed into section 3.
        if (c.number >= 1 && c.number <= 16)
            credits[size_t(c.number - 1)] = c.montant;
        else if (c.number == 17)
            credit2 = c.montant;
        else if (c.number >= 18 && c.number <= 20)
            credit3 += c.montant;
        // Section 1's credit is taken by branch, not by number, so its rest covers section 1
        // chapters outside 1 to 16.
        if (section(c) == 1)
            credit1 += c.montant;
        creditAll += c.montant;
    }
    std::array<Currency, 16> payments{};
    Currency payment2, payment3, paid;
    for (const OrderRow& o : rows.orders) {
        // Each order lands in at most one of the three sections, but the paid sum below counts
        // every order outside the off-budget chapters.
        if (const int k = section1Chapter(o.chap))
            payments[size_t(k - 1)] += o.montant;
        else if (o.chap == kSection2)
            payment2 += o.montant;
        else if (isSection3(o.chap))
            payment3 += o.montant;
        if (!isOffBudgetChapter(o.chap))
            paid += o.montant;
    }

    std::array<Figure, 11> receiptRows{};
    for (size_t i = 0; i < receiptRows.size(); ++i)
        receiptRows[i] = figure(receipts[i]);
    std::array<Figure, 16> creditRows{}, paymentRows{};
    for (size_t i = 0; i < 16; ++i) {
        creditRows[i] = figure(credits[i]);
        paymentRows[i] = figure(payments[i]);
    }
    const Figure c2 = figure(credit2), c3 = figure(credit3), p2 = figure(payment2), p3 = figure(payment3);
    const Figure c1 = total(credit1, partsOf(creditRows));
    // Section 1's exact payment is all budget payments minus sections 2 and 3, so orders with an
    // unknown chapter fall into its remainder.
    const Figure p1 = total(paid - payment2 - payment3, partsOf(paymentRows));

    ExecutionSummary s;
    s.receipts = printedOf(receiptRows);
    s.revenueTotal = total(revenue, partsOf(receiptRows)).printed;
    s.credits = printedOf(creditRows);
    s.credit2 = c2.printed;
    s.credit3 = c3.printed;
    s.credit1 = c1.printed;
    // The grand credit total rests on the three printed section totals, and its remainder takes in
    // chapters numbered outside 1 to 20.
    s.creditTotal = total(creditAll, {c1, c2, c3}).printed;
    s.payments = printedOf(paymentRows);
    s.payment2 = p2.printed;
    s.payment3 = p3.printed;
    s.payment1 = p1.printed;
    s.paymentTotal = total(paid, {p1, p2, p3}).printed;
    // Taken from the two printed totals, so the printed balance is their printed difference.
    s.balance = s.revenueTotal - s.paymentTotal;
    return s;
}

QMap<QString, QString> summaryCells(const ExecutionSummary& s)
{
    // The i-th entry is the cell of the i-th revenue row or chapter; each array's order must
    // follow its amounts.
    static const int receiptCells[11] = {6, 14, 27, 37, 47, 55, 63, 71, 79, 87, 160};
    static const int creditCells[16] = {85, 93, 98, 103, 74, 89, 106, 110, 114, 118, 122, 126, 130, 134, 270, 138};
    static const int paymentCells[16] = {84, 92, 97, 102, 73, 83, 101, 109, 113, 117, 121, 125, 129, 133, 269, 137};
    QMap<QString, QString> cells;
    for (size_t i = 0; i < 11; ++i)
        cells.insert(cellName(receiptCells[i]), money(s.receipts[i]));
    cells.insert(cellName(162), money(s.revenueTotal));
    for (size_t i = 0; i < 16; ++i) {
        cells.insert(cellName(creditCells[i]), money(s.credits[i]));
        cells.insert(cellName(paymentCells[i]), money(s.payments[i]));
    }
    cells.insert(cellName(143), money(s.credit2));
    cells.insert(cellName(152), money(s.credit3));
    cells.insert(cellName(149), money(s.credit1));
    // The overall credit total goes to a cell named outside the numbered scheme.
    cells.insert(u"TableE58"_s, money(s.creditTotal));
    cells.insert(cellName(142), money(s.payment2));
    cells.insert(cellName(151), money(s.payment3));
    cells.insert(cellName(147), money(s.paymentTotal));
    cells.insert(cellName(148), money(s.payment1));
    cells.insert(cellName(159), money(s.balance));
    return cells;
}

// --- surpluses ------------------------------------------------------------------------------------

SurplusTable surplusTable(const ExecutionRows& rows)
{
    // Treasury and cash start from the year-end balances and move with each receipt and expense of
    // the matching operation type.
    Currency treasury = rows.balances.treasury, cash = rows.balances.cash, offBudgetReceipts;
    for (const ReceiptRow& r : rows.receipts) {
        if (r.typeOp == kTreasury)
            treasury += r.montant;
        if (r.typeOp == kCash)
            cash += r.montant;
        // Off-budget receipts are tallied whatever their operation type, so a receipt can count
        // both here and in cash or treasury.
        if (isOffBudgetChapter(r.chapit))
            offBudgetReceipts += r.montant;
    }
    for (const ExpenseRow& e : rows.expenses) {
        if (e.typeOp == kTreasury)
            treasury -= e.montant;
        if (e.typeOp == kCash)
            cash -= e.montant;
    }

    std::array<Currency, 16> paid{};
    Currency paid2, paid3, budgetPaid, offBudgetPaid;
    for (const OrderRow& o : rows.orders) {
        if (const int k = section1Chapter(o.chap))
            paid[size_t(k - 1)] += o.montant;
        else if (o.chap == kSection2)
            paid2 += o.montant;
        else if (isSection3(o.chap))
            paid3 += o.montant;
        // Every order goes to exactly one of the two sums, budget or off-budget.
        if (isOffBudgetChapter(o.chap))
            offBudgetPaid += o.montant;
        else
            budgetPaid += o.montant;
    }

    std::array<Currency, 16> surplus{};
    Currency section2Available, section3Available, section1Available;
    for (const ChapterRow& c : rows.chapters) {
        // Available credit is the chapter's grand total less its supplement amount. For example, a
        // total of 1000 with a supplement of 200 and 300 paid leaves a surplus of 800 − 300 = 500.
        const Currency available = c.totalG - c.montantSup;
        if (c.number >= 1 && c.number <= 16)
            surplus[size_t(c.number - 1)] = available - paid[size_t(c.number - 1)];
        else if (c.number == 17)
            section2Available = available - paid2;
        else if (c.number >= 18 && c.number <= 20)
            section3Available += available;
        if (section(c) == 1)
            section1Available += available;
    }
    std::array<Figure, 16> chapterRows{};
    for (size_t i = 0; i < 16; ++i)
        chapterRows[i] = figure(surplus[i]);
    const Figure c = figure(cash), t = figure(treasury);
    // Section 1's exact surplus is its available credit less every budget payment outside sections
    // 2 and 3; the chapter rows are its printed parts.
    const Figure s1 = total(section1Available - (budgetPaid - paid2 - paid3), partsOf(chapterRows));
    const Figure s2 = figure(section2Available);
    const Figure s3 = figure(section3Available - paid3);
    const Figure budget = total(s1.exact + s2.exact + s3.exact, {s1, s2, s3});
    Currency offBudgetExact = offBudgetReceipts - offBudgetPaid;
    // All three off-budget year-end balances join the off-budget surplus.
    for (const Currency& b : rows.balances.offBudget)
        offBudgetExact += b;
    const Figure offBudget = figure(offBudgetExact);

    SurplusTable out;
    out.cash = c.printed;
    out.treasury = t.printed;
    out.chapters = printedOf(chapterRows);
    out.section1 = s1.printed;
    out.section2 = s2.printed;
    out.section3 = s3.printed;
    out.budget = budget.printed;
    out.offBudget = offBudget.printed;
    // The grand total rests on the printed budget and off-budget figures, so it adds up on the
    // page.
    out.grandTotal = total(offBudget.exact + budget.exact, {offBudget, budget}).printed;
    return out;
}

QMap<QString, QString> surplusCells(const SurplusTable& t)
{
    static const int chapterCells[16] = {175, 183, 187, 191, 195, 199, 203, 207,
                                         211, 215, 219, 223, 227, 231, 235, 274};
    QMap<QString, QString> cells;
    cells.insert(cellName(166), money(t.cash));
    cells.insert(cellName(171), money(t.treasury));
    // The cash-plus-treasury cell adds the two printed amounts, so it matches the cells beside it.
    cells.insert(cellName(181), money(t.cash + t.treasury));
    for (size_t i = 0; i < 16; ++i)
        cells.insert(cellName(chapterCells[i]), money(t.chapters[i]));
    cells.insert(cellName(241), money(t.section1));
    cells.insert(cellName(244), money(t.section2));
    // Sections 2 and 3 are each printed in two cells.
    cells.insert(cellName(252), money(t.section2));
    cells.insert(cellName(248), money(t.section3));
    cells.insert(cellName(255), money(t.section3));
    cells.insert(cellName(258), money(t.budget));
    cells.insert(cellName(261), money(t.offBudget));
    cells.insert(cellName(267), money(t.grandTotal));
    return cells;
}

// --- execution by chapter ---------------------------------------------------------------------------

double ChapterLine::rate() const
{
    // A line with no positive opened amount shows a rate of 0 rather than dividing by zero. For
    // example, 250 consumed of 1000 opened gives 25.0.
    return opened > Currency() ? consumed.toDouble() * 100.0 / opened.toDouble() : 0.0;
}

ExecutionByChapter executionByChapter(const std::vector<ArticleRow>& articles)
{
    // The exact sums first.
    ExecutionByChapter e;
    auto add = [](ChapterLine& line, const ArticleRow& a) {
        line.opened += a.totalG;
        line.consumed += a.depence;
    };
    for (const ArticleRow& a : articles) {
        add(e.total, a);
        // Branch and chapter are compared as exact texts, so a chapter stored as "01" matches no
        // k.
        if (a.branche == u"1"_s) {
            add(e.section1, a);
            // Only chapters 1 to 16 get a line of their own; other section 1 articles reach only
            // the section sum.
            for (int k = 1; k <= 16; ++k)
                if (a.chapter == QString::number(k))
                    add(e.chapters[size_t(k - 1)], a);
        } else if (a.branche == u"2"_s) {
            add(e.section2, a);
        } else if (a.branche == u"3"_s) {
            add(e.section3, a);
            // These three tests are independent, so one article may join more than one section 3
            // line.
            if (a.chapter == u"باب وحيد"_s)
                add(e.section3Chapter, a);
            if (a.code == u"ف3-ب1"_s)
                add(e.grantArticle, a);
            if (a.code == u"ف3-ب2"_s)
                add(e.bookArticle, a);
        }
    }
    // Then as printed: each line to the centime, each total the sum of its printed lines.
    struct Line
    {
        Figure opened, consumed;
    };
    auto line = [](const ChapterLine& l) { return Line{figure(l.opened), figure(l.consumed)}; };
    auto sum = [](const ChapterLine& exact, const std::vector<Line>& lines) {
        std::vector<Figure> opened, consumed;
        for (const Line& l : lines) {
            opened.push_back(l.opened);
            consumed.push_back(l.consumed);
        }
        return Line{total(exact.opened, opened), total(exact.consumed, consumed)};
    };
    // Only the printed amounts reach the result; the exact sums stay inside this function.
    auto printed = [](const Line& l) { return ChapterLine{l.opened.printed, l.consumed.printed}; };
    std::vector<Line> chapterLines;
    for (const ChapterLine& c : e.chapters)
        chapterLines.push_back(line(c));
    const Line s1 = sum(e.section1, chapterLines);
    const Line s2 = line(e.section2);
    const Line l3 = line(e.section3Chapter), grant = line(e.grantArticle), book = line(e.bookArticle);
    // Section 3's printed total is its three printed lines plus the rounded rest of its exact sum.
    const Line s3 = sum(e.section3, {l3, grant, book});
    // The grand line rests on the three printed section lines.
    const Line all = sum(e.total, {s1, s2, s3});
    ExecutionByChapter out;
    for (size_t k = 0; k < 16; ++k)
        out.chapters[k] = printed(chapterLines[k]);
    out.section1 = printed(s1);
    out.section2 = printed(s2);
    out.section3Chapter = printed(l3);
    out.grantArticle = printed(grant);
    out.bookArticle = printed(book);
    out.section3 = printed(s3);
    out.total = printed(all);
    return out;
}

QMap<QString, QString> byChapterCells(const ExecutionByChapter& e)
{
    QMap<QString, QString> cells;
    auto line = [&cells](const QString& name, const ChapterLine& l, bool blankRate) {
        // Amounts here use the number format with two decimals, not the currency format of the
        // other documents.
        auto amount = [](Currency c) { return text::formatNumber(u"%2.2n"_s, c.toDouble()); };
        cells.insert(name + u"_Opened"_s, amount(l.opened));
        cells.insert(name + u"_Consumed"_s, amount(l.consumed));
        cells.insert(name + u"_Balance"_s, amount(l.balance()));
        const double rate = l.rate();
        // A blank-rate line whose rate is zero or less gets an empty cell; the rate otherwise ends
        // in a percent sign.
        cells.insert(name + u"_Rate"_s,
                     blankRate && rate <= 0 ? QString() : text::formatNumber(u"%2.2n"_s, rate) + u'%');
    };
    for (int k = 1; k <= 16; ++k)
        line(u"L%1"_s.arg(k, 2, 10, QLatin1Char('0')), e.chapters[size_t(k - 1)], k > 1);
    line(u"S1"_s, e.section1, true);
    line(u"L2"_s, e.section2, false);
    // Section 2 fills both its line and its total with the same figures.
    line(u"S2"_s, e.section2, false);
    line(u"L3"_s, e.section3Chapter, false);
    line(u"T4A1"_s, e.grantArticle, false);
    line(u"T4A2"_s, e.bookArticle, false);
    line(u"S3"_s, e.section3, false);
    line(u"G"_s, e.total, false);
    return cells;
}

// --- titles ---------------------------------------------------------------------------------------

QMap<QString, QString> articlePageTexts(const QDate& date, const QString& commune)
{
    // Each entry maps a report memo's name to its text; the year is the date formatted to four
    // digits.
    return {{u"Memo68"_s, u"السنة المالية "_s + year(date)},
            {u"Memo8"_s, text::issueLine(commune, date)},
            {u"Memo71"_s, u"تنفيـذ ميزانيـة التسييـر للسنة المالية "_s + year(date)}};
}

QMap<QString, QString> summaryPageTexts(const QDate& date, const QString& commune)
{
    return {{u"Memo37"_s, text::issueLine(commune, date)},
            {u"Memo12"_s, u"حصيلة تنفيذ الميزانية للسنة المالية  "_s + year(date)},
            {u"Memo60"_s, u"الرصيد لى غاية : 31-12-"_s + year(date)}};
}

QMap<QString, QString> surplusPageTexts(const QDate& date, const QString& commune)
{
    // The full day is formatted once and reused in two titles.
    const QString day = text::formatDate(u"dd-mm-yyyy"_s, date);
    return {{u"Memo45"_s, u"وضعية الفوائض إلى غاية : "_s + day},
            {u"TableCell165"_s, u"1. وضعية الصندوق إلى غاية : "_s + day},
            {u"Memo55"_s, text::issueLine(commune, date)},
            {u"Memo80"_s, u"الباقي الى غاية 31-12-"_s + year(date)},
            {u"Memo81"_s, u"المجموع العام = رصيد الى غاية "_s + year(date) + u"/12/31  (1+2)"_s}};
}

QMap<QString, QString> byChapterTexts(const QDate& date, const QString& commune)
{
    // Shares two memo names with the article page, each report filling its own memo.
    return {{u"Memo8"_s, text::issueLine(commune, date)},
            {u"Memo71"_s, u" الوضعية السنوية لاستهلاك الميزانية حسب الابواب لسنة "_s + year(date)}};
}

} // namespace budget
