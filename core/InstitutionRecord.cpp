/*
 * Helpers for the institution record: they pick the list entry that shows a stored rate, parse the
 * typed rates, write them to the current Etablissement row, read them back, and check the access
 * code.
 */
#include "core/InstitutionRecord.h"

#include "core/data/Passwords.h"

#include "platform/db/Field.h"
#include "platform/db/TableObject.h"
#include "platform/text/Numbers.h"

#include <cmath>

using namespace Qt::StringLiterals;

namespace core {

RateChoice rateChoice(const QStringList& items, double stored)
{
    RateChoice choice{items, -1};
    for (int i = 0; i < items.size(); ++i) {
        double value = 0;
        // Items that do not parse are skipped, and a match allows 1e-9 of float error; with items
        // {"0","15","31.5"} and stored 31.5 the index is 2.
        if (text::tryStrToFloat(items.at(i), value) && std::abs(value - stored) < 1e-9) {
            choice.index = i;
            return choice;
        }
    }
    // With no match, the stored value is appended and selected: stored 20 with the items above
    // gives a fourth item "20" at index 3.
    choice.items << text::floatToStr(stored);
    choice.index = int(choice.items.size()) - 1;
    return choice;
}

InstitutionRates readRates(const QString& zoneText, const QString& southText, const QString& housingText)
{
    InstitutionRates rates;
    rates.zone = text::strToFloat(zoneText);
    rates.south = text::strToFloat(southText);
    rates.housing = text::strToInt(housingText);
    return rates;
}

void saveInstitution(db::TableObject& etablissement, const InstitutionRates& rates)
{
    // A closed table is opened first, since Edit needs an active dataset.
    if (!etablissement.Active())
        etablissement.Open();
    etablissement.Edit();
    etablissement.FieldByName(u"Prime_Zon"_s)->setAsFloat(rates.zone);
    etablissement.FieldByName(u"Prime_Sud"_s)->setAsFloat(rates.south);
    etablissement.FieldByName(u"Prime_Log"_s)->setAsInteger(rates.housing);
    etablissement.Post();
}

InstitutionRates storedRates(db::TableObject& etablissement)
{
    InstitutionRates rates;
    // A closed or empty table yields all three rates as zero.
    if (!etablissement.Active() || etablissement.IsEmpty())
        return rates;
    rates.zone = etablissement.FieldByName(u"Prime_Zon"_s)->AsFloat();
    rates.south = etablissement.FieldByName(u"Prime_Sud"_s)->AsFloat();
    rates.housing = etablissement.FieldByName(u"Prime_Log"_s)->AsLargeInt();
    return rates;
}

bool accessCodeMatches(const QString& typed, const QString& storedHash)
{
    // An empty hash returns false without calling verify.
    return !storedHash.isEmpty() && coredata::passwords::verify(typed, storedHash);
}

} // namespace core
