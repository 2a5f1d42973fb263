// Qasrel: creates every window and the data module once, in the fixed creation order, then
// runs the event loop showing the sign-in window only.
//
// QASREL_STARTUP_CHECK=1 (start-up checks and benchmarks): boxes are written to standard output
// instead of being shown, and the program prints the sign-in window's caption and ends as soon
// as that window is shown.
#include "core/Unit1.h"
#include "core/Unit22.h"
#include "core/Unit23.h"
#include "core/Unit24.h"
#include "core/Unit30.h"
#include "core/Unit45.h"
#include "core/Unit46.h"
#include "core/Unit5.h"
#include "core/Unit6.h"
#include "core/UnitDownloadProgress.h"
#include "core/data/Unitdatamodulel.h"
#include "payroll/Unit2.h"
#include "payroll/Unit4.h"
#include "payroll/Unit7.h"

#include "platform/report/ui/PreviewDialog.h"
#include "platform/sys/Paths.h"
#include "platform/ui/Application.h"
#include "platform/ui/Boxes.h"

#include <QApplication>
#include <QLocale>
#include <QTimer>
#include <cstdio>
#include <memory>

namespace {

// The data module as the application creates it: over the program folder, its start messages
// in the program's boxes.
class ProgramDataModule : public TDataModule1
{
public:
    ProgramDataModule() : TDataModule1(sys::programFolder())
    {
        notify = [](const QString& text) { ui::showMessage(text); };
        showError = [](const text::Error& e) { ui::showErrorBox(e.message()); };
        DataModuleCreate();
    }
};

void printLine(const QString& line)
{
    std::fputs(line.toUtf8().constData(), stdout);
    std::fputc('\n', stdout);
    std::fflush(stdout);
}

QString kindName(ui::BoxKind kind)
{
    switch (kind) {
    case ui::BoxKind::Notice:
        return QStringLiteral("notice");
    case ui::BoxKind::Warning:
        return QStringLiteral("warning");
    case ui::BoxKind::Question:
        return QStringLiteral("question");
    case ui::BoxKind::InformationQuestion:
        return QStringLiteral("information");
    case ui::BoxKind::Error:
        return QStringLiteral("error");
    case ui::BoxKind::Input:
        return QStringLiteral("input");
    case ui::BoxKind::OpenFile:
        return QStringLiteral("file");
    }
    return {};
}

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    // Whatever the host's regional settings: Qt's own number texts follow the program's fixed
    // locale (Latin digits, "." decimal point, "," thousands); names of months and days come
    // from that locale too (platform/text), and date pickers carry Algeria's month names.
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    ui::Application::setup();
    report::ui::installPreview();   // every document is shown in the modal preview

    std::unique_ptr<ui::BoxHook> startupCheck;
    if (qEnvironmentVariable("QASREL_STARTUP_CHECK") == QStringLiteral("1")) {
        startupCheck = std::make_unique<ui::BoxHook>();
        startupCheck->onShown = [](const ui::ShownBox& box) {
            printLine(QStringLiteral("box ") + kindName(box.kind) + QStringLiteral(": ") + box.text);
        };
        QTimer::singleShot(0, [] {
            if (Form23 && Form23->isVisible())
                printLine(QStringLiteral("sign-in window: ") + Form23->windowTitle());
            ui::Application::terminate();
        });
    }

    // Creation order; each later window takes its numbered place (instance, subsystem).
    // clang-format off
    installUpdateRoad();                       //    the sign-in window's update button and check
    ui::Application::create(Form23);           //  1 Form23 (1)
    ui::Application::create(Form1);            //  2 Form1 (1)
    ProgramDataModule* dataModule = nullptr;
    ui::Application::create(dataModule);       //  3 DataModule1 (1)
    Form1->bindReportDataSets(*dataModule);    //    the main window's report wrappers
                                               //  4 Form42 (6)
    ui::Application::create(Form5);            //  5 Form5 (1)
                                               //  6 Form27 (3)   7 Form12 (6)   8 Form25 (2)
                                               //  9 Form13 (3)  10 Form3 (5)
    ui::Application::create(Form2);            // 11 Form2 (2)
                                               // 12 Form39 (4)  13 Form36 (3)  14 Form29 (4)
                                               // 15 Form32 (4)  16 Form37 (4)  17 Form38 (4)
    ui::Application::create(Form30);           // 18 Form30 (1)
                                               // 19 Form28 (5)
    ui::Application::create(Form24);           // 20 Form24 (1)
                                               // 21 Form34 (4)  22 Form33 (4)  23 Form31 (4)
                                               // 24 Form17 (3)  25 Form16 (3)
    ui::Application::create(Form6);            // 26 Form6 (1)
                                               // 27 Form21 (5)  28 Form11 (2)
    ui::Application::create(Form22);           // 29 Form22 (1)
                                               // 30 Form18 (5)
    ui::Application::create(Form7);            // 31 Form7 (2)
                                               // 32 Form15 (3)  33 Form14 (3)
    ui::Application::create(Form4);            // 34 Form4 (2)
                                               // 35 Form8 (2)   36 Form9 (2)   37 Form10 (2)
                                               // 38 Form19 (5)  39 Form20 (5)  40 Form35 (4)
                                               // 41 Form41 (6)
                                               // 42 DownloadProgressForm (1): made by the
                                               //    update road for each transfer
                                               // 43 Form43 (5)
    ui::Application::create(Form45);           // 44 Form45 (1)
    ui::Application::create(Form46);           // 45 Form46 (1)
                                               // 46 Form44 (4)
    // clang-format on

    return ui::Application::exec(Form23);
}
