/*
 * Computes an invoice's money figures and the Arabic texts printed on it. Line amounts are summed
 * from a table object's Quantite and Prix_U. totals then adds a tax rounded to cents, and
 * amountLine puts the chosen total into words. applyHeaderLayout either shows the heading object
 * or hides it and packs the eight header objects upward.
 */
#include "stock/Invoice.h"

#include "platform/text/AmountInArabicWords.h"

#include "platform/db/Readers.h"
#include "platform/db/TableObject.h"
#include "platform/report/Report.h"
#include "platform/text/Dates.h"
#include "platform/text/Error.h"
#include "platform/text/Rounding.h"

using namespace Qt::StringLiterals;

namespace stock::invoice {

namespace {

// A figure brought to cents as the templates' Round(x, 2) brings it.
text::Currency toCents(double x)
{
    return text::Currency::fromDouble(text::roundHalfAwayFromZero(x, 2));
}

} // namespace

text::Currency lineAmount(text::Quantity quantity, text::Currency unitPrice)
{
    return text::amountOf(quantity, unitPrice, 2);
}

Totals totals(text::Currency linesTotal, double tvaPercent)
{
    Totals t;
    t.withoutTax = linesTotal;
    // The tax is rounded half away from zero to cents before being added. For example, 1000.00 at
    // 19 gives 190.00, so the total with tax is 1190.00.
    t.tax = toCents(linesTotal.toDouble() * tvaPercent / 100);
    t.withTax = t.withoutTax + t.tax;
    return t;
}

text::Currency linesTotal(db::TableObject& lines)
{
    // An inactive table contributes a zero total rather than being opened.
    if (!lines.Active())
        return {};
    db::ViewReader r(lines);
    text::Currency sum;
    while (r.next())
        sum += lineAmount(db::toQuantity(r.value(u"Quantite"_s)), db::toCurrency(r.value(u"Prix_U"_s)));
    return sum;
}

QString amountLine(text::Currency amount)
{
    return u"أوقفت هذه الفاتورة عند مبلغ : "_s + text::AmountInArabicWords(amount);
}

QString numberCaption()
{
    return u"رقم الفاتورة"_s;
}

QString numberPrompt()
{
    return u"أدخل رقم الفاتورة :"_s;
}

QString numberDefault()
{
    return u" "_s;
}

QString numberLine(const QString& answer)
{
    return u"فاتـورة رقـم : "_s + answer;
}

QString placeAndDateLine(const QString& commune, const QDate& date)
{
    return u"بـ : "_s + commune + u" في : "_s + text::dateToStr(date);
}

void applyHeaderLayout(report::Report& report, const HeaderLayout& layout, bool hasHeading)
{
    // The fixed top positions, one per header object in order, used when there is no heading.
    static constexpr double kCompactTops[] = {0, 25, 50, 75, 100, 125, 160, 220};
    if (layout.objects.size() != qsizetype(std::size(kCompactTops)))
        throw text::Error(u"En-tête de facture : huit objets attendus"_s);
    report.setVisible(layout.heading, hasHeading);
    // With the heading shown, the objects keep their positions and the band keeps its height.
    if (hasHeading)
        return;
    for (qsizetype i = 0; i < layout.objects.size(); ++i)
        report.setTop(layout.objects[i], kCompactTops[i]);
    report.setBandHeight(layout.band, 250);
}

} // namespace stock::invoice
