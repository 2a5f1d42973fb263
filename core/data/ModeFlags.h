#pragma once
// Program-wide job modes: each is set by the window that starts a job and read by the payroll
// engine and the data module's handlers. One instance, `Modes`.
#include <QString>

namespace coredata {

struct ModeFlags
{
    bool PaySlipMode = false;         // pay-slip window open; reference date = its month picker
    bool BonusStatementMode = false;  // pay-slip window opened as the quarterly bonus statement
    bool SlipWithBonus = false;       // pay slip adds the performance bonus
    bool AnnualStatementMode = false; // pay slip asks for the yearly statement
    bool AtsMode = false;             // work and wage certificate window open
    bool AtsWithBonus = false;        // the certificate counts the performance bonus
    bool AtsCorrectionMode = false;   // certificate month grid corrected by hand
    bool RetirementMode = false;      // a retirement-statement pass is running
    QString ReferenceDateText;        // reference date of the last payroll computation, "dd-mm-yyyy"
    // The payment-order window prints its transfer requests: supplier totals are computed.
    bool PaymentListMode = false;

    // Passes of the certificate and of the retirement statement (at most one set at a time).
    bool AtsRefDate2022 = false;    // 31-12-2022
    bool AtsRefDateFeb2022 = false; // 28-02-2022
    bool AtsRefDate2023 = false;    // 31-12-2023
    bool AtsRefDate2024 = false;    // 31-12-2024
    int AtsMonthFrom = 0;           // first month of the certificate's period
    int AtsMonthTo = 0;             // last month of the certificate's period
    bool RetRefDate2022 = false;
    bool RetRefDateFeb2022 = false;
    bool RetRefDate2023 = false;
    bool RetRefDate2024 = false;

    void reset() { *this = ModeFlags{}; }
};

extern ModeFlags Modes;

} // namespace coredata
