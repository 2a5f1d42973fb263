#pragma once
// The handover annex of the year-end accounts: the revenue collected and the expenditure paid
// up to the handover date, beside the year's rights established and the credits opened. Its
// value cells stay empty without a handover. Computed from rows read from the tables; no table
// object, no report.
#include "annual/RevenuePages.h"

#include <QDate>
#include <QDateTime>
#include <QString>
#include <array>
#include <vector>

namespace annual {

struct AnnexNames
{
    bool administrative = false;
    QString title;    // Memo149
    QString nameCell; // Memo174 / Memo61
    std::array<QString, 12> rights;    // revenue chapters 01 to 11, then Title 1
    std::array<QString, 12> collected;
    std::array<QString, 25> paid;      // expenditure rows, top to bottom
    std::array<QString, 25> credits;

    static const AnnexNames& management();
    static const AnnexNames& administrativeAccount();
    std::vector<QString> all() const; // 2 + 74 names
};

// The handover of the account's official, as the window holds it.
struct AnnexHandover
{
    bool on = false;
    QDate date;            // H
    QString departingName; // as typed
};

// An operation of Recette (Date_Quit) or Dépense (Date_Cheq).
struct AnnexOperation
{
    QString chapter; // Chapit, compared as stored
    text::Currency amount;
    QDateTime date;  // invalid for an operation without a date: counted on no day
};

// A row of Chapitre.
struct AnnexChapter
{
    QString number;              // N° as text
    text::Currency finalCredits; // Total_G
};

// Title sentence (with H in handover mode) and " السيد / " with the departing name.
CellTexts annexTitleCells(const AnnexNames& names, const AnnexHandover& handover);
// The twelve rights cells emptied.
CellTexts annexRightsCleared(const AnnexNames& names);
// Receipts dated (date part) on or before H, by chapter label; empty cells without handover.
CellTexts annexCollected(const AnnexNames& names, const AnnexHandover& handover,
                         const std::vector<AnnexOperation>& receipts);
// Column (2) of the revenue chapter page, again; nothing without handover.
CellTexts annexRights(const AnnexNames& names, const AnnexHandover& handover,
                      const std::array<text::Currency, 12>& chapterRights);
// Payments dated (date part) on or before H, by chapter code; empty cells without handover.
CellTexts annexPaid(const AnnexNames& names, const AnnexHandover& handover,
                    const std::vector<AnnexOperation>& payments);
// Total_G of the expenditure chapters numbered 1 to 20; empty cells without handover.
CellTexts annexCredits(const AnnexNames& names, const AnnexHandover& handover,
                       const std::vector<AnnexChapter>& chapters);

} // namespace annual
