/*
 * Connects the data module to the page functions. Each step reads its rows, either from the
 * art_recette and Article table objects as the frame leaves them, or straight from Recette,
 * Dépense, Chapitre and Restoration through the connection. It converts those rows to the page
 * functions' row types and returns the resulting cells. The name sets are chosen per account, and
 * the management names apply to any account that is not Administrative. FillRevenuePages is the
 * only step that writes into the context: it stores the chapter rights that annexRightsStep reads
 * later, so it must run before that step. The annex steps read operations or chapters only when
 * the handover box is ticked; otherwise they pass empty lists.
 */
#include "annual/AccountPages.h"

#include "core/data/Unitdatamodulel.h"
#include "platform/db/Readers.h"
#include "platform/db/TableObject.h"

using namespace Qt::StringLiterals;

namespace annual {

namespace {

AnnexHandover handoverOf(const AccountContext& ctx)
{
    return {ctx.handover.on, ctx.handover.date, ctx.handover.departingName};
}

RemainingTexts remainingOf(const AccountContext& ctx)
{
    return {ctx.remaining.edit2, ctx.remaining.edit4, ctx.remaining.edit5};
}

// The operations of Recette or Dépense, read from the file whatever filter their table objects
// carry: the date test is the page function's (the date part against H).
std::vector<AnnexOperation> operations(AccountContext& ctx, const QString& table, const QString& dateColumn)
{
    // Rows come in the table's stored order, one AnnexOperation per row: Chapit as text, Montant
    // as currency, and the date read from the named column.
    std::vector<AnnexOperation> out;
    for (db::TableReader r(*ctx.dm.ADOconnection1, table); r.next();) {
        // An operation without a date counts on no day, as in the books.
        const db::Value date = r.value(dateColumn);
        out.push_back({db::toText(r.value(u"Chapit"_s)), db::toCurrency(r.value(u"Montant"_s)),
                       db::storedDay(date) ? db::toDateTime(date) : QDateTime()});
    }
    return out;
}

// At most twelve rights are copied. Positions that step 6 did not fill stay default-constructed,
// and any extra values are dropped. For example, if step 6 never ran, all twelve entries keep
// their default value.
std::array<text::Currency, 12> rightsOf(const AccountContext& ctx)
{
    std::array<text::Currency, 12> rights{};
    for (std::size_t i = 0; i < rights.size() && i < ctx.revenueRights.size(); ++i)
        rights[i] = ctx.revenueRights[i];
    return rights;
}

} // namespace

const RevenueNames& revenueNames(Account account)
{
    return account == Account::Administrative ? RevenueNames::administrative() : RevenueNames::management();
}

const ExpenditureNames& expenditureNames(Account account)
{
    return account == Account::Administrative ? ExpenditureNames::administrativeAccount()
                                              : ExpenditureNames::management();
}

const AnnexNames& annexNames(Account account)
{
    return account == Account::Administrative ? AnnexNames::administrativeAccount() : AnnexNames::management();
}

CellTexts annexTitleStep(AccountContext& ctx)
{
    return annexTitleCells(annexNames(ctx.parameters.account), handoverOf(ctx));
}

CellTexts annexRightsClearedStep(AccountContext& ctx)
{
    return annexRightsCleared(annexNames(ctx.parameters.account));
}

CellTexts reductionsStep(AccountContext& ctx)
{
    return reductionsCell(revenueNames(ctx.parameters.account), remainingOf(ctx));
}

CellTexts annexCollectedStep(AccountContext& ctx)
{
    const AnnexHandover h = handoverOf(ctx);
    // Recette is read only when the handover is on, and its operations are dated by Date_Quit.
    return annexCollected(annexNames(ctx.parameters.account), h,
                          h.on ? operations(ctx, u"Recette"_s, u"Date_Quit"_s) : std::vector<AnnexOperation>{});
}

CellTexts FillRevenuePages(AccountContext& ctx)
{
    // article_recette is unlinked from its master by the frame: its view holds every row.
    std::vector<RevenueArticleRow> rows;
    // The rows come in view order, taking N° as an integer, N°_Br as text, and Total, Droit_Const
    // and Recett_Real as currency.
    for (db::ViewReader r(*ctx.dm.art_recette); r.next();)
        rows.push_back({db::toInteger(r.value(u"N°"_s)), db::toText(r.value(u"N°_Br"_s)),
                        db::toCurrency(r.value(u"Total"_s)), db::toCurrency(r.value(u"Droit_Const"_s)),
                        db::toCurrency(r.value(u"Recett_Real"_s))});
    RevenuePages pages = revenuePages(revenueNames(ctx.parameters.account), rows, remainingOf(ctx));
    // This replaces whatever rights an earlier run left in the context. annexRightsStep reads them
    // afterwards through rightsOf, in the order the page function returned them.
    ctx.revenueRights.assign(pages.chapterRights.begin(), pages.chapterRights.end());

    return pages.cells;
}

CellTexts annexRightsStep(AccountContext& ctx)
{
    return annexRights(annexNames(ctx.parameters.account), handoverOf(ctx), rightsOf(ctx));
}

CellTexts FillExpenditurePage(AccountContext& ctx)
{
    // Article is unlinked from its master by the frame: its view holds every row.
    std::vector<ExpenseArticleRow> rows;
    // One ExpenseArticleRow is built per Article row, taking the credits, changes, spending and
    // remainder columns exactly as they are stored.
    for (db::ViewReader r(*ctx.dm.article); r.next();) {
        ExpenseArticleRow a;
        a.section = db::toText(r.value(u"Branche"_s));
        a.chapter = db::toText(r.value(u"N°_chap"_s));
        a.code = db::toText(r.value(u"Code"_s));
        a.total = db::toCurrency(r.value(u"Total"_s));
        a.added = db::toCurrency(r.value(u"Montant_sup"_s));
        a.removed = db::toCurrency(r.value(u"Montant_supr"_s));
        a.finalCredits = db::toCurrency(r.value(u"Total_G"_s));
        a.spent = db::toCurrency(r.value(u"Depence"_s));
        a.left = db::toCurrency(r.value(u"Reste"_s));
        a.authorised = db::toCurrency(r.value(u"Total_Autor"_s));
        rows.push_back(a);
    }
    return expenditurePage(expenditureNames(ctx.parameters.account), rows);
}

CellTexts annexPaidStep(AccountContext& ctx)
{
    const AnnexHandover h = handoverOf(ctx);
    // Dépense is read only when the handover is on, and its operations are dated by Date_Cheq.
    return annexPaid(annexNames(ctx.parameters.account), h,
                     h.on ? operations(ctx, u"Dépense"_s, u"Date_Cheq"_s) : std::vector<AnnexOperation>{});
}

CellTexts annexCreditsStep(AccountContext& ctx)
{
    const AnnexHandover h = handoverOf(ctx);
    std::vector<AnnexChapter> chapters;
    // Chapitre is read through the connection, so its Total_G is the figure step 3 recomputed,
    // whatever its table object shows.
    if (h.on)
        for (db::TableReader r(*ctx.dm.ADOconnection1, u"Chapitre"_s); r.next();)
            chapters.push_back({db::toText(r.value(u"N°"_s)), db::toCurrency(r.value(u"Total_G"_s))});
    return annexCredits(annexNames(ctx.parameters.account), h, chapters);
}

CellTexts FillMealsTable(AccountContext& ctx)
{
    // Restoration in its table's order, read on its own: its table object stays as it is.
    // The chapter's total line sums every row in the template.
    std::vector<MealsRow> rows;
    // Only N° and Total are read from each Restoration row.
    for (db::TableReader r(*ctx.dm.ADOconnection1, u"Restoration"_s); r.next();)
        rows.push_back({db::toInteger(r.value(u"N°"_s)), db::toCurrency(r.value(u"Total"_s))});
    return mealsBudgetCells(rows);
}

} // namespace annual
