/*
 * Turns a value into the text a cell shows under its display format, and drives preparation of a
 * whole document. formatValue tests its cases in a fixed order: null, hidden zero, date, boolean
 * pattern, plain boolean, number, then the value's own string. layoutReport runs the layout engine
 * twice only when some expression reads TotalPages, so that the second pass can print the sheet
 * count.
 */
#include "platform/report/Layout.h"

#include "platform/report/LayoutEngine.h"

#include "platform/text/Dates.h"
#include "platform/text/Error.h"
#include "platform/text/Numbers.h"
#include "platform/text/Quantity.h"

using namespace Qt::StringLiterals;

namespace report {

QString formatValue(const Value& v, const DisplayFormat& f, bool hideZeros)
{
    if (!v.isValid() || v.isNull())
        return {};
    const int id = v.metaType().id();
    const bool date = id == QMetaType::QDate || id == QMetaType::QDateTime;
    // Only numeric values can be hidden as zero, so a date or a text is never blanked here.
    if (hideZeros && isNumeric(v) && toNumber(v) == 0)
        return {};
    if (date) {
        const QDateTime dt = id == QMetaType::QDate ? QDateTime(v.toDate(), QTime(0, 0)) : v.toDateTime();
        // The zero date stands for "no date": an empty cell, never "30-12-1899".
        if (!dt.isValid() || text::isZeroDate(dt))
            return {};
        if (f.kind == DisplayFormat::Date && !f.pattern.isEmpty())
            return text::formatDateTime(f.pattern, dt);
        return text::dateTimeToStr(dt);
    }
    // The pattern holds the true text before ';' and the false text after it; with no ';' in the
    // pattern, false gives an empty text because QStringList::value returns an empty string past
    // the end.
    if (f.kind == DisplayFormat::Boolean && (id == QMetaType::Bool || isNumeric(v))) {
        const QStringList parts = f.pattern.split(u';');
        const bool b = toBool(v);
        return parts.value(b ? 0 : 1);
    }
    if (id == QMetaType::Bool)
        return v.toBool() ? u"True"_s : u"False"_s;
    if (isNumeric(v)) {
        const double x = toNumber(v);
        // Read as a quantity column holds it: at its four decimals.
        if (f.kind == DisplayFormat::Quantity)
            return text::formatQuantity(text::Quantity::fromDouble(x)) + u' ';
        if (f.kind == DisplayFormat::Number && !f.pattern.isEmpty()) {
            // A pattern starting with '%' goes to formatNumber with the format's decimal
            // character, or '.' when none is set; any other pattern goes to formatFloat.
            if (f.pattern.startsWith(u'%'))
                return text::formatNumber(f.pattern, x, f.decimal.isNull() ? QChar(u'.') : f.decimal);
            return text::formatFloat(f.pattern, x);
        }
        return text::floatToStr(x);
    }
    return v.toString();
}

Document layoutReport(Template& t, const LayoutInput& in)
{
    bool twoPass = false;
    forEachExpression(t, [&](const Expression& e) {
        if (e.usesName(u"TotalPages"_s))
            twoPass = true;
    });
    // With total 0 the first pass only counts sheets and its document is dropped. For example, a
    // first pass that yields 3 sheets makes TotalPages evaluate to 3 in the second pass.
    int total = 0;
    if (twoPass) {
        LayoutEngine first(t, in, 0);
        total = int(first.run().sheets.size());
    }
    LayoutEngine engine(t, in, total);
    return engine.run();
}

} // namespace report
