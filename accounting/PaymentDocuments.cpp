/*
 * Formats a payment order's figures for its printed documents. amountsByMode puts the net amount
 * in the box of the order's payment mode. chapterBoxes turns a chapter label into the section and
 * chapter boxes of its imputation. requestTotal and firstMarkedRow walk the marked rows that a
 * table object's view shows. noticeBoxes spreads RIB and NIF texts one character per box, and the
 * three box-name functions give the names of the boxes those characters go into.
 */
#include "accounting/PaymentDocuments.h"

#include "accounting/OperationNames.h"

#include "platform/db/Readers.h"
#include "platform/db/TableObject.h"
#include "platform/text/Numbers.h"
#include "platform/text/Rounding.h"

using namespace Qt::StringLiterals;

namespace accounting::orders {

ModeAmounts amountsByMode(const QString& mode, text::Currency gross, text::Currency withheld)
{
    ModeAmounts out;
    // The net is formatted before the mode is chosen, so gross 1000 and withheld 150 give
    // "850.00"; a mode outside the three leaves it unused.
    const QString net = text::formatCurrency(u"#,##0.00"_s, gross - withheld);
    if (mode == names::treasury()) {
        out.treasury = net;
        // Only a positive withheld amount on a treasury order fills the second creditor and
        // withheld boxes; zero leaves them empty.
        if (withheld > text::Currency()) {
            out.secondCreditor = u"المــسيــــــر المــــالي"_s;
            out.withheld = text::formatCurrency(u"#,##0.00"_s, withheld);
        }
    } else if (mode == names::internal()) {
        out.internal = net;
    } else if (mode == names::cash()) {
        out.cash = net;
    }
    return out;
}

ChapterBoxes chapterBoxes(const QString& chapter)
{
    const QString first = u"ف1-ب"_s;
    if (chapter.startsWith(first)) {
        bool ok = false;
        const int n = chapter.mid(first.size()).toInt(&ok);
        // The label must be exactly the prefix plus a number from 1 to 16 without padding:
        // `first`+"7" gives "07", while `first`+"07" reads as 7 but fails the equality and returns
        // empty boxes instead of falling through.
        if (ok && n >= 1 && n <= 16 && chapter == first + QString::number(n))
            return {u"الأول"_s, QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0'))};
        return {};
    }
    if (chapter == u"ف2-باب وحيد"_s)
        return {u"الثاني"_s, u"باب وحيد"_s};
    if (chapter == u"ف3-باب وحيد"_s)
        return {u"الثالث"_s, u"باب وحيد"_s};
    if (chapter == u"ف3-ب1"_s)
        return {u"الثالث"_s, u"01"_s};
    if (chapter == u"ف3-ب2"_s)
        return {u"الثالث"_s, u"02"_s};
    const int offBudget = names::offBudgetIndex(chapter);
    // Off-budget index 0, 1 or 2 becomes 511, 512 or 513.
    if (offBudget >= 0)
        return {u"خ.م"_s, QString::number(511 + offBudget)};
    return {};
}

text::Currency requestTotal(db::TableObject& mondat)
{
    text::Currency total;
    db::ViewReader rows(mondat);
    while (rows.next())
        if (db::toBoolean(rows.value(u"check"_s)))
            total += db::toCurrency(rows.value(u"Montant"_s)) - db::toCurrency(rows.value(u"Montant_R"_s));
    // Rounding comes once, after the whole sum, so centime parts are never rounded row by row.
    return text::roundHalfAwayFromZero(total, 2);
}

int firstMarkedRow(db::TableObject& mondat)
{
    db::ViewReader rows(mondat);
    // The index counts every view row, marked or not, so it is the marked row's position in the
    // view.
    for (int i = 0; rows.next(); ++i)
        if (db::toBoolean(rows.value(u"check"_s)))
            return i;
    return -1;
}

namespace {

template <size_t N> void fill(std::array<QString, N>& boxes, const QString& text)
{
    // Copies at most N characters: a shorter text leaves the later boxes empty, and a longer one
    // is cut at N.
    for (size_t p = 0; p < N && p < size_t(text.size()); ++p)
        boxes[p] = text.at(qsizetype(p));
}

} // namespace

NoticeBoxes noticeBoxes(const QString& institutionRib, const QString& nif, const QString& supplierRib)
{
    NoticeBoxes out;
    fill(out.institution, institutionRib.isEmpty() ? u"0"_s : institutionRib);
    if (!supplierRib.isEmpty())
        fill(out.nif, nif.isEmpty() ? u"0"_s : nif);
    fill(out.supplier, supplierRib);
    return out;
}

QString institutionBox(int p)
{
    // Up to position 11 the offset is 17 and beyond it 28, so p=11 gives Memo28 and p=12 jumps to
    // Memo40.
    return u"Memo"_s + QString::number(p <= 11 ? 17 + p : 28 + p);
}

QString nifBox(int p)
{
    return u"Memo"_s + QString::number(49 + p);
}

QString supplierBox(int p)
{
    return u"Memo"_s + QString::number(70 + p);
}

} // namespace accounting::orders
