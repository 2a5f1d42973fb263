/*
 * Shows the update's download as a bar and a percentage, and routes the update client's questions
 * and notices to the program's boxes. UpdateWindows creates the shared DownloadProgressForm on
 * begin, feeds it on work and deletes it on end, so the window exists only during a transfer.
 * ProgramUpdateCheck owns one UpdateWindows for the life of the sign-in window's checks.
 * installUpdateRoad hooks all of this into the sign-in window's creation step.
 */
#include "shell/UnitDownloadProgress.h"

#include "shell/SignIn.h"
#include "shell/Unit23.h"
#include "platform/net/Progress.h"
#include "platform/ui/Application.h"
#include "platform/ui/Boxes.h"
#include "platform/ui/Guarded.h"
#include "ui_UnitDownloadProgress.h"

#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <limits>

using namespace Qt::StringLiterals;

TDownloadProgressForm* DownloadProgressForm = nullptr;

TDownloadProgressForm::TDownloadProgressForm(QWidget* parent)
    : ui::Form(parent), form(std::make_unique<Ui::TDownloadProgressForm>())
{
    form->setupUi(this);
    Label1 = form->Label1;
    ProgressBar1 = form->ProgressBar1;
    setBorderIcons(true, true, false); // system menu only
    // Creation step.
    ProgressBar1->setValue(0);
    Label1->setText(u"0%"_s);
}

TDownloadProgressForm::~TDownloadProgressForm() = default;

// unit is the smallest divisor that keeps size / unit within int. For example, size 5,000,000,000
// gives 5,000,000,000 / 2,147,483,647 = 2, so unit 3 and maximum 1,666,666,666. A size of 1,000
// gives unit 1. A size of 0 or less sets the maximum to 0, which QProgressBar shows as a busy
// indicator.
void TDownloadProgressForm::startTransfer(qint64 size)
{
    total = size;
    unit = 1;
    if (size > 0)
        unit = size / std::numeric_limits<int>::max() + 1;
    ProgressBar1->setMaximum(size > 0 ? int(size / unit) : 0);
    ProgressBar1->setValue(0);
    Label1->setText(u"0%"_s);
}

void TDownloadProgressForm::showReceived(qint64 received)
{
    // With no announced size there is nothing to measure against, so the bar and the "0%" label
    // stay as startTransfer left them.
    if (total <= 0)
        return;
    // Clamping to total keeps the value at or under the bar's maximum even if more bytes arrive
    // than were announced.
    ProgressBar1->setValue(int(std::min(received, total) / unit));
    Label1->setText(net::percentText(received, total));
}

void UpdateWindows::notice(const QString& text)
{
    ui::showMessage(text);
}

bool UpdateWindows::askInformation(const QString& text)
{
    return ui::askInformation(text);
}

bool UpdateWindows::askConfirmation(const QString& text)
{
    return ui::askYesNo(text);
}

void UpdateWindows::begin(qint64 size)
{
    // A second begin without end reuses the same window and restarts it from zero.
    if (!DownloadProgressForm)
        DownloadProgressForm = new TDownloadProgressForm();
    DownloadProgressForm->startTransfer(size);
    DownloadProgressForm->showBeside();
}

void UpdateWindows::work(qint64 received)
{
    if (DownloadProgressForm)
        DownloadProgressForm->showReceived(received);
}

void UpdateWindows::end()
{
    if (!DownloadProgressForm)
        return;
    // The global is cleared before the window is closed and deleted, so a work() that arrives
    // during or after the close finds no window and does nothing.
    TDownloadProgressForm* f = DownloadProgressForm;
    DownloadProgressForm = nullptr;
    f->close();
    delete f;
}

namespace {

// Owns the real boxes and progress window for the lifetime of the sign-in window's checks.
class ProgramUpdateCheck : public shell::UpdateCheck
{
public:
    // The base is built first from *w and w.get(), while w still holds the object. Moving it into
    // windows afterwards keeps that same object alive exactly as long as the check that refers to
    // it.
    ProgramUpdateCheck(ui::Form* window, const QString& version, std::unique_ptr<UpdateWindows> w)
        : shell::UpdateCheck(environment(version), *w, w.get(), window), windows(std::move(w))
    {
    }
    // The check in progress is stopped while its boxes and progress window still exist.
    ~ProgramUpdateCheck() override { client().cancel(); }

private:
    static net::UpdateEnvironment environment(const QString& version)
    {
        // Installing an update ends the program through the application's terminate.
        net::UpdateEnvironment env =
            shell::programUpdateEnvironment(version, [] { ui::Application::terminate(); });
        // The start-up check runs while the user may be typing the password: its few bytes
        // come without a progress window that would take the focus.
        env.progressAtStart = false;
        return env;
    }
    std::unique_ptr<UpdateWindows> windows;
};

} // namespace

shell::UpdateCheck* createUpdateCheck(ui::Form* signInWindow, const QString& programVersion)
{
    return new ProgramUpdateCheck(signInWindow, programVersion, std::make_unique<UpdateWindows>());
}

void installUpdateRoad()
{
    // The check is parented to the sign-in window and is freed with it. The click connection uses
    // the window as context, so the captured raw pointer is never called after the window is gone.
    TForm23::updateRoad = [](TForm23& form) {
        shell::UpdateCheck* check = createUpdateCheck(&form, shell::ProgramVersion());
        form.BitBtn4->setEnabled(true);
        ui::on(form.BitBtn4, &QPushButton::clicked, &form, [check] { check->CheckForUpdates(); });
        check->CheckVersionAtStart();
    };
}
