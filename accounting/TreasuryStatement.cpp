/*
 * Builds the figures of the treasury statement from the revenue, expense and article tables, then
 * turns them into named cell texts. treasuryStatement first sums the amount of every row each
 * operation table shows by its chapter text, reads those sums by label into the page 1 and page 6
 * figures, then walks the article table once, adding each row's credit and its movements into the
 * credit lines of pages 2 and 4. After that walk, each credit line is finished against the expense
 * sum of its codes. The cash and the treasury come from the caller's inputs, not from the tables.
 * statementTexts flattens the result into name and text pairs, each figure written by figureText.
 */
#include "accounting/TreasuryStatement.h"

#include "accounting/OperationNames.h"

#include "platform/db/Readers.h"
#include "platform/db/TableObject.h"
#include "platform/text/Numbers.h"

#include <QHash>

using namespace Qt::StringLiterals;

namespace accounting {

QStringList stateSubsidyLabels()
{
    // Indices 0 to 3 and 12 of the revenue article labels, so that list must hold at least 13
    // labels.
    const auto& labels = names::revenueArticleLabels();
    return {labels[0], labels[1], labels[2], labels[3], labels[12]};
}

namespace {

// Reads only the rows the table shows, so a filter on it narrows every sum. Rows with the same
// Chapit text add into one entry, which operator[] starts from a default-constructed Currency.
QHash<QString, text::Currency> sumsByLabel(db::TableObject& table)
{
    QHash<QString, text::Currency> sums;
    db::ViewReader rows(table);
    const int amount = rows.fieldIndex(u"Montant"_s);
    const int chapter = rows.fieldIndex(u"Chapit"_s);
    while (rows.next())
        sums[db::toText(rows.value(chapter))] += db::toCurrency(rows.value(amount));
    return sums;
}

// QHash::value gives a default-constructed Currency for a label without rows, the same value the
// sum starts from.
text::Currency sumOf(const QHash<QString, text::Currency>& sums, const QStringList& labels)
{
    text::Currency s;
    for (const QString& label : labels)
        s += sums.value(label);
    return s;
}

// Chapter 3 gives "ف1-ب3", the expense chapter whose sum finishes the third line of section one.
QString sectionOneCode(int chapter)
{
    return u"ف1-ب"_s + QString::number(chapter);
}

// The two codes of page 4. Expenses under them are kept out of services and counted as transfers.
QString transferCode(int chapter)
{
    return u"ف3-ب"_s + QString::number(chapter);
}

// Accumulates, because several article rows can fall on one line and each total line takes many
// rows.
void addArticle(CreditLine& line, text::Currency initial, text::Currency added)
{
    line.initial += initial;
    line.added += added;
}

// Derives available and balance only here, so it must follow the article loop. Example: initial
// 100, added 20, expenditure 50 gives available 120 and balance 70.
void finish(CreditLine& line, text::Currency expenditure)
{
    line.available = line.initial + line.added;
    line.expenditure = expenditure;
    line.balance = line.available - line.expenditure;
}

} // namespace

TreasuryStatement treasuryStatement(db::TableObject& recette, db::TableObject& depense,
                                    db::TableObject& article, const StatementInputs& in)
{
    TreasuryStatement s;
    const QHash<QString, text::Currency> r = sumsByLabel(recette);
    const QHash<QString, text::Currency> d = sumsByLabel(depense);

    s.stateSubsidies = sumOf(r, stateSubsidyLabels());
    s.localGrants = r.value(u"الباب 02"_s);
    s.ownRevenues = sumOf(r, {u"الباب 04"_s, u"الباب 06"_s, u"الباب 07-1"_s, u"الباب 07-2"_s, u"الباب 07-3"_s,
                              u"الباب 09"_s, u"الباب 10"_s, u"الباب 11"_s});
    s.gifts = r.value(u"الباب 03"_s);
    s.otherRevenues = r.value(u"الباب 05"_s);
    const QStringList transferCodes = {transferCode(1), transferCode(2)};
    // Services are every expense chapter that names::isBudgetChapter accepts, except the two
    // transfer codes.
    for (auto it = d.constBegin(); it != d.constEnd(); ++it)
        if (names::isBudgetChapter(it.key()) && !transferCodes.contains(it.key()))
            s.services += it.value();
    s.transfers = sumOf(d, transferCodes);
    s.budgetBalance = s.stateSubsidies + s.localGrants + s.ownRevenues + s.gifts + s.otherRevenues -
                      s.services - s.transfers;
    s.carried = in.carriedOffBudget[0] + in.carriedOffBudget[1] + in.carriedOffBudget[2];
    // Account i is the chapter names::offBudget(i); statementTexts prints these as accounts 511 to
    // 513.
    for (int i = 0; i < 3; ++i) {
        s.accountRevenue[size_t(i)] = r.value(names::offBudget(i));
        s.accountExpense[size_t(i)] = d.value(names::offBudget(i));
        s.offBudgetRevenue += s.accountRevenue[size_t(i)];
        s.offBudgetExpense += s.accountExpense[size_t(i)];
    }
    // Example: carried 300, revenue 200, expense 150 gives an off-budget balance of 350.
    s.offBudgetBalance = s.carried + s.offBudgetRevenue - s.offBudgetExpense;
    s.total = s.budgetBalance + s.offBudgetBalance;

    const QString singleThree = u"ف3-باب وحيد"_s;
    db::ViewReader rows(article);
    const int branch = rows.fieldIndex(u"Branche"_s), chapter = rows.fieldIndex(u"N°_chap"_s);
    const int code = rows.fieldIndex(u"Code"_s), credit = rows.fieldIndex(u"Montant"_s);
    const int plus = rows.fieldIndex(u"Montant+"_s), minus = rows.fieldIndex(u"Montant-"_s);
    const int movedIn = rows.fieldIndex(u"Montant_sup"_s), movedOut = rows.fieldIndex(u"Montant_supr"_s);
    while (rows.next()) {
        const QString b = db::toText(rows.value(branch)), c = db::toText(rows.value(code));
        const auto money = [&rows](int column) { return db::toCurrency(rows.value(column)); };
        const text::Currency initial = money(credit);
        // Example: Montant+ 200, Montant- 50, Montant_sup 30, Montant_supr 0 gives added 180
        // beside an initial Montant.
        const text::Currency added = money(plus) - money(minus) + money(movedIn) - money(movedOut);
        if (b == u"1"_s) {
            const QString n = db::toText(rows.value(chapter));
            // The chapter text must be exactly "1" to "16": a text such as "01" matches no k and
            // the row stays out of section one.
            for (int k = 1; k <= 16; ++k)
                if (n == QString::number(k))
                    addArticle(s.sectionOne[size_t(k - 1)], initial, added);
        }
        if (b == u"2"_s)
            addArticle(s.sectionTwo, initial, added);
        if (c == singleThree)
            addArticle(s.sectionThreeSingle, initial, added);
        if (c == transferCodes[0])
            addArticle(s.schoolGrants, initial, added);
        if (c == transferCodes[1])
            addArticle(s.textbookOffice, initial, added);
        // Every article row lands in one of the two totals, whatever its branch or code.
        if (transferCodes.contains(c))
            addArticle(s.transfersTotal, initial, added);
        else
            addArticle(s.servicesTotal, initial, added);
    }
    for (int k = 1; k <= 16; ++k)
        finish(s.sectionOne[size_t(k - 1)], d.value(sectionOneCode(k)));
    finish(s.sectionTwo, d.value(u"ف2-باب وحيد"_s));
    finish(s.sectionThreeSingle, d.value(singleThree));
    // Both totals use the page 1 expense sums, so page 2's total expenditure equals column 9 and
    // page 4's equals column 11.
    finish(s.servicesTotal, s.services);
    finish(s.schoolGrants, d.value(transferCodes[0]));
    finish(s.textbookOffice, d.value(transferCodes[1]));
    finish(s.transfersTotal, s.transfers);

    s.cash = in.cash;
    s.treasury = in.treasury;
    s.available = in.treasury + in.cash;
    return s;
}

namespace {

QString n(text::Currency x)
{
    return figureText(x);
}

// Five cells per line, the prefix followed by a fixed suffix, for example "P2Br2Initial".
void putLine(ObjectTexts& out, const QString& prefix, const CreditLine& line)
{
    out.emplace_back(prefix + u"Initial"_s, n(line.initial));
    out.emplace_back(prefix + u"Added"_s, n(line.added));
    out.emplace_back(prefix + u"Available"_s, n(line.available));
    out.emplace_back(prefix + u"Expense"_s, n(line.expenditure));
    out.emplace_back(prefix + u"Balance"_s, n(line.balance));
}

} // namespace

ObjectTexts statementTexts(const TreasuryStatement& s)
{
    ObjectTexts out;
    const auto put = [&out](const QString& name, text::Currency x) { out.emplace_back(name, n(x)); };
    // "الصفحة 1", by column number.
    put(u"P1Col02"_s, s.stateSubsidies);
    put(u"P1Col04"_s, s.localGrants);
    put(u"P1Col05"_s, s.ownRevenues);
    put(u"P1Col06"_s, s.gifts);
    put(u"P1Col07"_s, s.otherRevenues);
    put(u"P1Col09"_s, s.services);
    put(u"P1Col11"_s, s.transfers);
    put(u"P1Col12"_s, s.budgetBalance);
    put(u"P1Col13"_s, s.carried);
    put(u"P1Col14"_s, s.offBudgetRevenue);
    put(u"P1Col15"_s, s.offBudgetExpense);
    put(u"P1Col16"_s, s.offBudgetBalance);
    put(u"P1Col17"_s, s.total);
    // "الصفحة 2".
    for (int k = 1; k <= 16; ++k)
        putLine(out, u"P2Ch%1"_s.arg(k, 2, 10, QLatin1Char('0')), s.sectionOne[size_t(k - 1)]);
    putLine(out, u"P2Br2"_s, s.sectionTwo);
    putLine(out, u"P2Br3"_s, s.sectionThreeSingle);
    putLine(out, u"P2Total"_s, s.servicesTotal);
    // "الصفحة 4".
    putLine(out, u"P4Grants"_s, s.schoolGrants);
    putLine(out, u"P4Books"_s, s.textbookOffice);
    putLine(out, u"P4Total"_s, s.transfersTotal);
    // "الصفحة 5".
    put(u"P5Cash"_s, s.cash);
    put(u"P5Treasury"_s, s.treasury);
    put(u"P5Total"_s, s.available);
    // "الصفحة 6".
    text::Currency revenue, expense;
    for (int i = 0; i < 3; ++i) {
        const QString account = QString::number(511 + i);
        const text::Currency r = s.accountRevenue[size_t(i)], d = s.accountExpense[size_t(i)];
        put(u"P6Rev"_s + account, r);
        put(u"P6Exp"_s + account, d);
        // The page 6 totals are summed again from the arrays and leave out the carried balances,
        // unlike column 16 of page 1.
        put(u"P6Bal"_s + account, r - d);
        revenue += r;
        expense += d;
    }
    put(u"P6RevTotal"_s, revenue);
    put(u"P6ExpTotal"_s, expense);
    put(u"P6BalTotal"_s, revenue - expense);
    return out;
}

} // namespace accounting
