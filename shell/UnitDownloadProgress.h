#pragma once
// The update's progress window, created for each transfer and freed at its end, and the
// window-layer side of the update road: the real boxes and the sign-in window's checks.
#include "shell/UpdateCheck.h"
#include "platform/net/UpdateClient.h"
#include "platform/ui/Form.h"

#include <memory>

class QLabel;
class QProgressBar;

namespace Ui {
class TDownloadProgressForm;
}

class TDownloadProgressForm : public ui::Form
{
    Q_OBJECT
public:
    explicit TDownloadProgressForm(QWidget* parent = nullptr);
    ~TDownloadProgressForm() override;

    // A new transfer: the bar's maximum is the announced size (0 or less: not announced).
    void startTransfer(qint64 size);
    // Bytes received so far; nothing moves when no size was announced.
    void showReceived(qint64 received);

    QLabel* Label1;
    QProgressBar* ProgressBar1;

private:
    std::unique_ptr<Ui::TDownloadProgressForm> form;
    qint64 total = 0;
    qint64 unit = 1; // bytes per bar step, so that very large sizes fit the bar's int range
};

// The one instance, present only while a transfer runs.
extern TDownloadProgressForm* DownloadProgressForm;

// The update road's questions and notices in the program's boxes, and its progress in
// DownloadProgressForm shown beside the current window.
class UpdateWindows : public net::UpdateBoxes, public net::ProgressSink
{
public:
    void notice(const QString& text) override;
    bool askInformation(const QString& text) override;
    bool askConfirmation(const QString& text) override;

    void begin(qint64 size) override;
    void work(qint64 received) override;
    void end() override;
};

// The sign-in window's update road with the real boxes and progress window; owned by
// `signInWindow`. The sign-in window calls CheckVersionAtStart() last in its creation step
// and CheckForUpdates() from BitBtn4. Installing ends the program.
shell::UpdateCheck* createUpdateCheck(ui::Form* signInWindow, const QString& programVersion);

// Fills TForm23::updateRoad: at the end of the sign-in window's creation step, BitBtn4 is
// enabled and connected to the on-demand check, and the start-up check begins. Called once
// by the program's start before the sign-in window is created.
void installUpdateRoad();
