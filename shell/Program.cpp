#include "shell/Program.h"

#include "shell/CreationOrder.h"
#include "shell/FolderHold.h"
#include "shell/Unit23.h"
#include "shell/UnitDownloadProgress.h"

#include "platform/report/ui/PreviewDialog.h"
#include "platform/sys/Paths.h"
#include "platform/ui/Application.h"

#include <QLocale>

namespace shell {

int runQasrel()
{
    return runQasrel(sys::programFolder());
}

int runQasrel(const QString& programFolder)
{
    // Whatever the host's regional settings: Qt's own number texts follow the program's fixed
    // locale (Latin digits, "." decimal point, "," thousands); names of months and days come
    // from that locale too (platform/text), and date pickers carry Algeria's month names.
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    ui::Application::setup();
    report::ui::installPreview();   // every document is shown in the modal preview

    // One program writes a program folder at a time: a second start on this folder, or a
    // start while Arshivo restores its database, stops here.
    const std::unique_ptr<FolderHold> folder = FolderHold::take(programFolder);
    if (!folder)
        return 0;

    installUpdateRoad(); // the sign-in window's update button and start-up check
    createWindows([programFolder] { createDataModule(programFolder); });
    return ui::Application::exec(Form23);
}

} // namespace shell
