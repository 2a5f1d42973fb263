#pragma once
// The bursar's office at the start of the year (15 March 2025, fiscal year 2024): a program
// folder with the shipped nomenclature and the books, the annual windows created in their
// order, the report wrappers, scripted boxes, recorded sounds and a document capture.
#include "../accounting/BooksFixture.h"
#include "tests/common/Typing.h"

#include "platform/media/Sounds.h"
#include "platform/report/Capture.h"
#include "platform/report/Registry.h"
#include "platform/text/Dates.h"
#include "platform/ui/Boxes.h"
#include "tests/common/ModalWindows.h"

#include <QTemporaryDir>

class QWidget;

namespace office {

inline const QDate kToday(2025, 3, 15);

struct Office
{
    Office();
    ~Office();

    TDataModule1& dm() { return books.dm(); }

    // A row of Rest_recouv written straight into the file (the table object reopened).
    void remaining(int year, double amount, double cancelled = 0,
                   const QString& debtor = QStringLiteral("مدين"));
    // A payment order of Mondat.
    void order(const QString& chap, const QString& art, double amount);
    // Credits of the article of that code and number (Total, Total_G, Budjet_Anul, Total_Autor).
    void credit(const QString& code, int number, double total, double totalG, double cancelled = 0,
                double authorised = 0);
    // Every article as "Code/N°_art Depence Reste Pourc check" with currency to 2 decimals.
    QStringList articles();
    // Every expenditure chapter as "code Montant Total_G Montant_sup Montant_Autor".
    QStringList chapters();

    text::TodayOverride today{kToday};
    books::Books books;
    QTemporaryDir captures;
    report::DataSetRegistry registry;
    ui::BoxHook boxes;
    testui::ModalWindowsReturnAtOnce modalWindows;
    media::SoundHook sounds{true};
};

// Typing as the user does, one character at a time.
using testui::type;
// Opens Form12 as the main window's entry does (shown beside nothing, activated).
void open12();

} // namespace office
