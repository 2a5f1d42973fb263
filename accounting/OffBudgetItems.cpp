/*
 * Collects the earlier-year off-budget items of accounts 511 to 513 into three text columns and
 * names them as report texts. earlierItems fills one ItemColumns per account in table order.
 * earlierItemTexts turns them into the nine named texts.
 */
#include "accounting/OffBudgetItems.h"

#include "platform/db/Readers.h"
#include "platform/db/TableObject.h"
#include "platform/text/Dates.h"

using namespace Qt::StringLiterals;

namespace accounting {

namespace {

// Separates lines with a newline, with none before the first.
void addLine(QString& column, const QString& line)
{
    if (!column.isEmpty())
        column += u'\n';
    column += line;
}

} // namespace

std::array<ItemColumns, 3> earlierItems(db::TableObject& hsp, const QDate& date)
{
    std::array<ItemColumns, 3> out;
    db::ViewReader rows(hsp);
    const int account = rows.fieldIndex(u"Nom_chap"_s), year = rows.fieldIndex(u"Annee"_s);
    const int designation = rows.fieldIndex(u"Designation"_s), remark = rows.fieldIndex(u"Obs"_s);
    while (rows.next()) {
        // The account must read exactly "511", "512" or "513". "0511" converts to 511 but fails
        // the text check, and text that does not convert gives 0, which falls out of range.
        const int k = int(db::toText(rows.value(account)).toInt()) - 511;
        // An invalid Annee, or a year equal to or after the year of date, drops the row.
        const QDateTime recorded = db::toDateTime(rows.value(year));
        if (k < 0 || k > 2 || db::toText(rows.value(account)) != QString::number(511 + k) ||
            !recorded.isValid() || recorded.date().year() >= date.year())
            continue;
        ItemColumns& c = out[size_t(k)];
        addLine(c.designations, db::toText(rows.value(designation)));
        addLine(c.years, QString::number(recorded.date().year()));
        addLine(c.remarks, db::toText(rows.value(remark)));
    }
    return out;
}

ObjectTexts earlierItemTexts(const std::array<ItemColumns, 3>& items)
{
    ObjectTexts out;
    for (int i = 0; i < 3; ++i) {
        const QString account = QString::number(511 + i);
        out.emplace_back(u"Des"_s + account, items[size_t(i)].designations);
        out.emplace_back(u"Year"_s + account, items[size_t(i)].years);
        out.emplace_back(u"Obs"_s + account, items[size_t(i)].remarks);
    }
    return out;
}

QString offBudgetTitle(const QDate& date)
{
    return u"أرصدة حسابات خارج الميزانية الموقوفة إلى غاية "_s + text::dateToStr(date);
}

} // namespace accounting
