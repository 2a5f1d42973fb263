#include "shell/CreationOrder.h"

#include "shell/Entries.h"
#include "shell/Unit1.h"
#include "shell/Unit23.h"

#include "accounting/Unit18.h"
#include "accounting/Unit19.h"
#include "accounting/Unit20.h"
#include "accounting/Unit21.h"
#include "accounting/Unit28.h"
#include "accounting/Unit3.h"
#include "accounting/Unit43.h"
#include "annual/Unit12.h"
#include "annual/Unit41.h"
#include "annual/Unit42.h"
#include "budget/Unit29.h"
#include "budget/Unit31.h"
#include "budget/Unit32.h"
#include "budget/Unit33.h"
#include "budget/Unit34.h"
#include "budget/Unit35.h"
#include "budget/Unit37.h"
#include "budget/Unit38.h"
#include "budget/Unit39.h"
#include "budget/Unit44.h"
#include "core/Unit22.h"
#include "core/Unit24.h"
#include "core/Unit30.h"
#include "core/Unit45.h"
#include "core/Unit46.h"
#include "core/Unit5.h"
#include "core/Unit6.h"
#include "core/data/Unitdatamodulel.h"
#include "payroll/Unit2.h"
#include "payroll/Unit4.h"
#include "payroll/Unit11.h"
#include "payroll/Unit25.h"
#include "payroll/Unit7.h"
#include "payroll/Unit8.h"
#include "payroll/Unit9.h"
#include "payroll/Unit10.h"
#include "stock/CanteenDayPrices.h"
#include "stock/Unit13.h"
#include "stock/Unit14.h"
#include "stock/Unit15.h"
#include "stock/Unit16.h"
#include "stock/Unit17.h"
#include "stock/Unit27.h"
#include "stock/Unit36.h"

#include "platform/ui/Application.h"
#include "platform/ui/Boxes.h"

namespace shell {

namespace {

QString dataModuleFolder;

class ProgramDataModule : public TDataModule1
{
public:
    ProgramDataModule() : TDataModule1(dataModuleFolder)
    {
        notify = [](const QString& text) { ui::showMessage(text); };
        showError = [](const text::Error& e) { ui::showErrorBox(e.message()); };
        rowUpgrades = {stock::canteen::priceDaysSavedWithoutTariffs};
        if (startBeforeTables())
            for (std::function<void()>& step : tableOpeningSteps())
                ui::Application::createLater(std::move(step));
    }
};

} // namespace

void createDataModule(const QString& folder)
{
    dataModuleFolder = folder;
    ProgramDataModule* module = nullptr;
    ui::Application::create(module);
}

void createWindows(const std::function<void()>& makeDataModule)
{
    using ui::Application;
    // Each place has its own line: place, global instance, subsystem. The sign-in window, the
    // main window and the data module are made at once: the sign-in window is shown as soon as
    // they exist. The rest of the order follows once it is on the screen (ui::Application).
    // clang-format off
    Application::create(Form23);          //  1 Form23 (1)
    Application::create(Form1);           //  2 Form1 (1)
    if (makeDataModule)                   //  3 DataModule1 (1)
        makeDataModule();
    if (DataModule1)                      //    the main window's report wrappers
        Form1->bindReportDataSets(*DataModule1);
    Application::createLater(Form42);     //  4 Form42 (6)
    Application::createLater(Form5);      //  5 Form5 (1)
    Application::createLater(Form27);     //  6 Form27 (3)
    Application::createLater(Form12);     //  7 Form12 (6)
    Application::createLater(Form25);     //  8 Form25 (2)
    Application::createLater(Form13);     //  9 Form13 (3)
    Application::createLater(Form3);      // 10 Form3 (5)
    Application::createLater(Form2);      // 11 Form2 (2)
    Application::createLater(Form39);     // 12 Form39 (4)
    Application::createLater(Form36);     // 13 Form36 (3)
    Application::createLater(Form29);     // 14 Form29 (4)
    Application::createLater(Form32);     // 15 Form32 (4)
    Application::createLater(Form37);     // 16 Form37 (4)
    Application::createLater(Form38);     // 17 Form38 (4)
    Application::createLater(Form30);     // 18 Form30 (1)
    Application::createLater(Form28);     // 19 Form28 (5)
    Application::createLater(Form24);     // 20 Form24 (1)
    Application::createLater(Form34);     // 21 Form34 (4)
    Application::createLater(Form33);     // 22 Form33 (4)
    Application::createLater(Form31);     // 23 Form31 (4)
    Application::createLater(Form17);     // 24 Form17 (3)
    Application::createLater(Form16);     // 25 Form16 (3)
    Application::createLater(Form6);      // 26 Form6 (1)
    Application::createLater(Form21);     // 27 Form21 (5)
    Application::createLater(Form11);     // 28 Form11 (2)
    Application::createLater(Form22);     // 29 Form22 (1)
    Application::createLater(Form18);     // 30 Form18 (5)
    Application::createLater(Form7);      // 31 Form7 (2)
    Application::createLater(Form15);     // 32 Form15 (3)
    Application::createLater(Form14);     // 33 Form14 (3)
    Application::createLater(Form4);      // 34 Form4 (2)
    Application::createLater(Form8);      // 35 Form8 (2)
    Application::createLater(Form9);      // 36 Form9 (2)
    Application::createLater(Form10);     // 37 Form10 (2)
    Application::createLater(Form19);     // 38 Form19 (5)
    Application::createLater(Form20);     // 39 Form20 (5)
    Application::createLater(Form35);     // 40 Form35 (4)
    Application::createLater(Form41);     // 41 Form41 (6)
                                          // 42 DownloadProgressForm (1): made by the update
                                          //    road for each transfer
    Application::createLater(Form43);     // 43 Form43 (5)
    Application::createLater(Form45);     // 44 Form45 (1)
    Application::createLater(Form46);     // 45 Form46 (1)
    Application::createLater(Form44);     // 46 Form44 (4)
    // clang-format on
    Application::createLater([] { addEntries(*Form1); });
}

} // namespace shell
