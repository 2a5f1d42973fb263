#pragma once
// Rules of the institution record window: the allowance boxes shown from the stored rates and
// read back when saving, and the institution access code checked against its stored hash.
#include <QString>
#include <QStringList>

namespace db {
class TableObject;
}

namespace core {

// A pick-only list shown for a stored value: the given items, plus the value's own text as an
// extra item when no item carries that number, so that a save never changes it silently.
struct RateChoice
{
    QStringList items;
    int index = -1;
};

// Selects the item whose number equals `stored` ("00" for 0); NULL counts as 0.
RateChoice rateChoice(const QStringList& items, double stored);

// The three allowance settings as the save stores them.
struct InstitutionRates
{
    double zone = 0;     // Prime_Zon, a percentage with a possible half (31.5)
    double south = 0;    // Prime_Sud, a percentage
    qint64 housing = 0;  // Prime_Log, dinars a month
};

// Reads the boxes' texts; throws text::ConversionError when one is not a number.
InstitutionRates readRates(const QString& zoneText, const QString& southText, const QString& housingText);

// Puts the current row of Etablissement into editing (a new row when there is none), sets the
// three rates and posts; the row's other edited fields are posted with it.
void saveInstitution(db::TableObject& etablissement, const InstitutionRates& rates);

// The stored rates of the current row (NULL or no row: 0).
InstitutionRates storedRates(db::TableObject& etablissement);

// True when the typed access code matches the stored salted hash (constant-time comparison).
// An empty or missing hash matches nothing.
bool accessCodeMatches(const QString& typed, const QString& storedHash);

} // namespace core
