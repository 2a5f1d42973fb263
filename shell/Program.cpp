#include "shell/Program.h"

#include "shell/CreationOrder.h"
#include "shell/FolderHold.h"
#include "shell/Unit23.h"
#include "shell/UnitDownloadProgress.h"

#include "platform/report/ui/PreviewDialog.h"
#include "platform/sys/Paths.h"
#include "platform/ui/Application.h"
#include "platform/ui/Boxes.h"

#include <QLocale>
#include <QTimer>
#include <cstdio>
#include <memory>

namespace {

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
    case ui::BoxKind::SaveFile:
        return QStringLiteral("save file");
    }
    return {};
}

} // namespace

namespace shell {

int runQasrel()
{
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
            // The rest of the creation order runs on behind the sign-in window, as in use; the
            // check ends after its last step.
            ui::Application::createLater([] {
                printLine(QStringLiteral("created: ") + ui::Application::instanceNames().join(u' '));
                ui::Application::terminate();
            });
        });
    }

    // One program writes a program folder at a time: a second start on this folder, or a
    // start while Arshivo restores its database, stops here.
    const std::unique_ptr<FolderHold> folder = FolderHold::take(sys::programFolder());
    if (!folder)
        return 0;

    installUpdateRoad(); // the sign-in window's update button and start-up check
    createWindows([] { createDataModule(sys::programFolder()); });
    return ui::Application::exec(Form23);
}

} // namespace shell
