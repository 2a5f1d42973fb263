/*
 * Computes the handover annex: a list of names for each account, then one function per block of
 * cells, each returning name and text pairs for writeCells. Receipts and payments count only when
 * dated on or before the handover date. Without a handover, most blocks return their names with
 * empty texts, while annexRights returns no pairs at all. The paid and credits blocks use the
 * expenditure row indices 0 to 24, so SectionOneTotal to SectionThreeTotal sit at the same
 * positions; this annex has no Title 2 row.
 */
#include "annual/HandoverAnnex.h"

#include "annual/ExpenditurePage.h" // the places of the expenditure rows

#include "core/data/Schema.h"
#include "platform/text/Dates.h"

using namespace Qt::StringLiterals;

namespace annual {

namespace {

QString cell(int i)
{
    return u"TableCell"_s + QString::number(i);
}

AnnexNames makeNames(bool administrative)
{
    AnnexNames n;
    n.administrative = administrative;
    n.title = u"Memo149"_s;
    n.nameCell = administrative ? u"Memo61"_s : u"Memo174"_s;
    // Rights cells take every third number (3099, 3102 … 3132) and collected cells consecutive
    // numbers (3156 to 3167); index 11 is the Title 1 total in both.
    for (int i = 0; i < 12; ++i) {
        n.rights[i] = cell(3099 + 3 * i);
        n.collected[i] = cell(3156 + i);
    }
    // Indexed by ExpenseRow. Entry 15 is chapter 16, the one entry that differs between the
    // accounts, and entry 16 is SectionOneTotal.
    const std::array<int, 25> paid = {3175, 75,  84,  90,  93,  96,  99,  102, 105,
                                      108,  111, 114, 117, 120, 123, administrative ? 1961 : 2116,
                                      143,  151, 155, 164, 168, 176, 180, 184, 192};
    const std::array<int, 25> credits = {128, 129, 130, 131, 132, 133, 134, 135, 136,
                                         137, 138, 139, 140, 141, 142, administrative ? 1962 : 2117,
                                         144, 152, 156, 165, 169, 177, 181, 185, 193};
    for (int i = 0; i < 25; ++i) {
        n.paid[i] = cell(paid[i]);
        n.credits[i] = cell(credits[i]);
    }
    return n;
}

// The receipt labels of each revenue chapter.
const std::array<QStringList, 11>& revenueLabels()
{
    // The index is the chapter, with 0 for chapter 01; one chapter may own several labels, and a
    // receipt counts in the chapter whose list holds its label.
    static const std::array<QStringList, 11> labels = {
        QStringList{u"الباب 01-01"_s, u"الباب 01-02"_s, u"الباب 01-03"_s, u"الباب 01-04"_s},
        QStringList{u"الباب 02"_s},
        QStringList{u"الباب 03"_s},
        QStringList{u"الباب 04"_s},
        QStringList{u"الباب 05"_s},
        QStringList{u"الباب 06"_s},
        QStringList{u"الباب 07-1"_s, u"الباب 07-2"_s, u"الباب 07-3"_s},
        QStringList{u"الباب 08-1"_s},
        QStringList{u"الباب 09"_s},
        QStringList{u"الباب 10"_s},
        QStringList{u"الباب 11"_s},
    };
    return labels;
}

// Labels kept out of the Title 1 total: the off-budget chapters and transfers.
const QStringList& offBudgetLabels()
{
    static const QStringList labels = {u"الباب 511"_s, u"الباب 512"_s, u"الباب 513"_s,
                                       coredata::schema::transferChapter()};
    return labels;
}

// The expenditure codes of rows 0 to 15 (section 1), then the three single chapters and the two
// chapters of the fourth title.
int paidRowOf(const QString& code)
{
    static const std::vector<std::pair<QString, int>> codes = [] {
        std::vector<std::pair<QString, int>> c;
        for (int k = 1; k <= 16; ++k)
            c.emplace_back(u"ف1-ب"_s + QString::number(k), k - 1);
        c.emplace_back(u"ف2-باب وحيد"_s, SectionTwoChapter);
        c.emplace_back(u"ف3-باب وحيد"_s, GroupTwoChapter);
        c.emplace_back(u"ف3-ب1"_s, GroupFourChapter01);
        c.emplace_back(u"ف3-ب2"_s, GroupFourChapter02);
        return c;
    }();
    // Linear search with exact comparison; an unknown code gives -1, which annexPaid skips.
    for (const auto& [c, row] : codes)
        if (c == code)
            return row;
    return -1;
}

bool onOrBefore(const QDateTime& when, const QDate& h)
{
    // An invalid timestamp is never on or before any date; only the date part is compared, so an
    // operation at any hour on H counts.
    return when.isValid() && when.date() <= h;
}

template<std::size_t N>
CellTexts emptied(const std::array<QString, N>& names)
{
    // Pairs each name with an empty text, which clears that cell in the report.
    CellTexts out;
    for (const QString& n : names)
        out.emplace_back(n, QString());
    return out;
}

template<std::size_t N>
CellTexts written(const std::array<QString, N>& names, const std::array<text::Currency, N>& figures)
{
    CellTexts out;
    // Pairs each name with the formatted figure at the same index.
    for (std::size_t i = 0; i < N; ++i)
        out.emplace_back(names[i], amountText(figures[i]));
    return out;
}

// The section and group totals of the expenditure rows from their chapters.
void addTotals(std::array<text::Currency, 25>& f)
{
    // Overwrites the three computed totals. SectionTwoTotal and GroupTwoTotal are not computed
    // here, so the callers must fill them.
    text::Currency sectionOne;
    for (int k = 0; k < 16; ++k)
        sectionOne += f[k];
    f[SectionOneTotal] = sectionOne;
    f[GroupFourTotal] = f[GroupFourChapter01] + f[GroupFourChapter02];
    // Section three adds group two's total to group four's two chapters; section two stays out of
    // every total computed here.
    f[SectionThreeTotal] = f[GroupTwoTotal] + f[GroupFourChapter01] + f[GroupFourChapter02];
}

} // namespace

const AnnexNames& AnnexNames::management()
{
    static const AnnexNames names = makeNames(false);
    return names;
}

const AnnexNames& AnnexNames::administrativeAccount()
{
    static const AnnexNames names = makeNames(true);
    return names;
}

std::vector<QString> AnnexNames::all() const
{
    // Order: title, name cell, then the 12 + 12 + 25 + 25 value cells, 76 names in all.
    std::vector<QString> out{title, nameCell};
    out.insert(out.end(), rights.begin(), rights.end());
    out.insert(out.end(), collected.begin(), collected.end());
    out.insert(out.end(), paid.begin(), paid.end());
    out.insert(out.end(), credits.begin(), credits.end());
    return out;
}

CellTexts annexTitleCells(const AnnexNames& names, const AnnexHandover& handover)
{
    // Without a handover, the title ends after its colon and the name cell holds only its prefix.
    QString title = names.administrative
        ? u"وضعية المحاسبة المالية بتاريخ تسليم واستلام المهام بين االأمرين بالصرف بتاريخ : "_s
        : u"وضعية المحاسبة المالية بتاريخ تسليم واستلام المهام بين الأعوان المحاسبين: "_s;
    QString name = u" السيد / "_s;
    if (handover.on) {
        title += text::dateToStr(handover.date);
        name += handover.departingName;
    }
    return {{names.title, title}, {names.nameCell, name}};
}

CellTexts annexRightsCleared(const AnnexNames& names)
{
    return emptied(names.rights);
}

CellTexts annexCollected(const AnnexNames& names, const AnnexHandover& handover,
                         const std::vector<AnnexOperation>& receipts)
{
    // Without a handover, the collected cells are cleared rather than left as they were.
    if (!handover.on)
        return emptied(names.collected);
    std::array<text::Currency, 12> sums{};
    for (const AnnexOperation& op : receipts) {
        if (!onOrBefore(op.date, handover.date))
            continue;
        const text::Currency amount = printedAmount(op.amount);
        // A receipt adds to the chapter whose label list holds it. It also adds to the Title 1
        // total (index 11) unless its label is off-budget, so a label in no chapter list still
        // counts in that total.
        for (int ch = 0; ch < 11; ++ch)
            if (revenueLabels()[ch].contains(op.chapter))
                sums[ch] += amount;
        if (!offBudgetLabels().contains(op.chapter))
            sums[11] += amount;
    }
    return written(names.collected, sums);
}

CellTexts annexRights(const AnnexNames& names, const AnnexHandover& handover,
                      const std::array<text::Currency, 12>& chapterRights)
{
    // Returns no pairs, leaving the rights cells as they stand; annexRightsCleared is the call
    // that empties them.
    if (!handover.on)
        return {};
    return written(names.rights, chapterRights);
}

CellTexts annexPaid(const AnnexNames& names, const AnnexHandover& handover,
                    const std::vector<AnnexOperation>& payments)
{
    if (!handover.on)
        return emptied(names.paid);
    std::array<text::Currency, 25> f{};
    for (const AnnexOperation& op : payments) {
        if (!onOrBefore(op.date, handover.date))
            continue;
        // Codes outside the table are dropped before the amount is rounded.
        const int row = paidRowOf(op.chapter);
        if (row < 0)
            continue;
        const text::Currency amount = printedAmount(op.amount);
        f[row] += amount;
        // The single chapters of section two and group two are also their own totals, so their
        // amount goes to both rows.
        if (row == SectionTwoChapter)
            f[SectionTwoTotal] += amount;
        if (row == GroupTwoChapter)
            f[GroupTwoTotal] += amount;
    }
    addTotals(f);
    return written(names.paid, f);
}

CellTexts annexCredits(const AnnexNames& names, const AnnexHandover& handover,
                       const std::vector<AnnexChapter>& chapters)
{
    if (!handover.on)
        return emptied(names.credits);
    std::array<text::Currency, 21> byNumber{};
    for (const AnnexChapter& c : chapters) {
        // Matches the exact texts "1" to "20", so a row numbered "01" or above 20 is ignored; a
        // later row with the same number replaces an earlier one, and index 0 stays unused.
        for (int k = 1; k <= 20; ++k)
            if (c.number == QString::number(k))
                byNumber[k] = printedAmount(c.finalCredits);
    }
    std::array<text::Currency, 25> f{};
    for (int k = 1; k <= 16; ++k)
        f[k - 1] = byNumber[k];
    // Numbers 17 and 18 fill both their single-chapter row and its total; 19 and 20 are group
    // four's chapters, which addTotals then sums.
    f[SectionTwoChapter] = byNumber[17];
    f[SectionTwoTotal] = byNumber[17];
    f[GroupTwoChapter] = byNumber[18];
    f[GroupTwoTotal] = byNumber[18];
    f[GroupFourChapter01] = byNumber[19];
    f[GroupFourChapter02] = byNumber[20];
    addTotals(f);
    return written(names.credits, f);
}

} // namespace annual
