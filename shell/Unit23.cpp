/*
 * Sign-in window. On creation it shows the connection state and the version, then hands itself to
 * updateRoad. Each activation refreshes the job titles, plays the opening sound, and clears and
 * focuses the password field. BitBtn1 and Enter both run TrySignIn, which needs the shared
 * DataModule1 with an open connection and, on a matching password, shows Form1 and hides this
 * window. BitBtn3 closes the window, which ends the program.
 */
#include "shell/Unit23.h"

#include "shell/SignIn.h"
#include "shell/Unit1.h"
#include "core/SignInPasswordChange.h"
#include "core/data/Unitdatamodulel.h"

#include "platform/db/Error.h"
#include "platform/media/Animate.h"
#include "platform/media/Sounds.h"
#include "platform/sys/Network.h"
#include "platform/ui/Refusals.h"
#include "platform/ui/Boxes.h"
#include "platform/ui/Guarded.h"
#include "platform/ui/Keys.h"
#include "platform/ui/Look.h"
#include "ui_Unit23.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>

TForm23* Form23 = nullptr;

// Stays empty until installUpdateRoad fills it, and FormCreate then skips it, so BitBtn4 is never
// connected and keeps its disabled state from the form.
std::function<void(TForm23&)> TForm23::updateRoad;

// The state is read once per call, so the indicator does not follow later changes of the
// connection.
void ShowConnectionState(QLabel* panel, media::Animate* animate)
{
    const bool connected = sys::isInternetConnected();
    panel->setText(connected ? QStringLiteral("متصــــل   ") : QStringLiteral("غير متصل  "));
    QPalette p = panel->palette();
    p.setColor(QPalette::WindowText, connected ? ui::kGreenText : QColor(Qt::red));
    panel->setPalette(p);
    animate->setFileName(connected ? QStringLiteral("Wifi6.avi") : QStringLiteral("No_Wifi2.avi"));
    animate->setStopFrame(31);
    animate->setActive(true);
}

TForm23::TForm23(QWidget* parent) : ui::Form(parent), form(std::make_unique<Ui::TForm23>())
{
    form->setupUi(this);
    setObjectName(QStringLiteral("Form23"));
    setBorderIcons(true, true, false);
    // Closing this window ends the program, which is why a successful sign-in hides it instead of
    // closing it.
    endsProgramOnClose = true;
    reactivateAfterBoxes = true;

    GroupBox1 = form->GroupBox1;
    Label1 = form->Label1;
    Edit1 = form->Edit1;
    // The password's limit, the password change's own, said where it is typed.
    ui::lengthLimit(Edit1, core::kPasswordMaxLength, core::passwordLengthNotice());
    BitBtn1 = form->BitBtn1;
    GroupBox2 = form->GroupBox2;
    BitBtn4 = form->BitBtn4; // disabled until the update road connects it
    Panel1 = form->Panel1;
    Animate1 = form->Animate1;
    Label8 = form->Label8;
    BitBtn3 = form->BitBtn3;
    BitBtn1->setIcon(style()->standardIcon(QStyle::SP_DialogOkButton));

    ui::on(BitBtn1, &QPushButton::clicked, this, [this] { TrySignIn(); });
    ui::on(Edit1, &QLineEdit::returnPressed, this, [this] { TrySignIn(); });
    ui::on(BitBtn3, &QPushButton::clicked, this, [this] { close(); });
}

TForm23::~TForm23() = default;

void TForm23::FormCreate()
{
    ShowConnectionState(Panel1, Animate1);
    Label8->setText(shell::ProgramVersion());
    // The title is built from Label8's text, so the title and the label show the same version
    // string.
    setWindowTitle(QStringLiteral("كلمة المرور (Vers ") + Label8->text() + QStringLiteral(")"));
    // Called last so that every widget, BitBtn4 included, is already taken from the form when the
    // update road connects it.
    if (updateRoad)
        updateRoad(*this);
}

void TForm23::FormActivate()
{
    RefreshJobTitles();
    media::PlayOpenSound();
    // Cleared on every activation, so a password typed before a box or another window took the
    // focus is never left in the field.
    Edit1->clear();
    Edit1->setFocus();
}

void TForm23::RefreshJobTitles()
{
    if (!DataModule1 || !DataModule1->ADOTable2 || !DataModule1->ADOTable6)
        throw db::Error(QStringLiteral("وحدة البيانات غير موجودة: لم يكتمل بدء البرنامج."));
    // A start that stopped before the database opened has said why: nothing to refresh.
    if (!DataModule1->ADOconnection1->isOpen())
        return;
    shell::refreshJobTitles(*DataModule1->ADOTable2, *DataModule1->ADOTable6);
}

void TForm23::TrySignIn()
{
    if (!DataModule1 || !DataModule1->ADOconnection1)
        throw db::Error(QStringLiteral("وحدة البيانات غير موجودة: لم يكتمل بدء البرنامج."));
    // Without an open database the password cannot be checked. The box names the main database
    // path, the field is cleared, and the window stays open.
    if (!DataModule1->ADOconnection1->isOpen()) {
        ui::showMessage(QStringLiteral("لا يمكن الدخول: لم تفتح قاعدة البيانات %1 عند بدء البرنامج، للسبب الذي "
                                       "ذكرته رسالة البدء. أغلق البرنامج، وأصلح ذلك ثم افتحه من جديد.")
                            .arg(DataModule1->mainDatabasePath()));
        Edit1->clear();
        return;
    }
    // On a match the field is cleared before hiding. Hiding also lets the update check's event
    // filter cancel a start-up check still under way. Form1 is shown only when it exists.
    if (shell::signInPasswordMatches(*DataModule1->ADOconnection1, Edit1->text())) {
        Edit1->clear();
        if (Form1)
            Form1->showBeside(this);
        hide();
        return;
    }
    // A wrong password empties the field, so every attempt starts from nothing.
    Edit1->clear();
    ui::refuseWithMessage(Edit1, QStringLiteral("!كلمة المرور غير صحيحة"));
}
