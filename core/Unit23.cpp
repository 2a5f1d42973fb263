/*
 * The sign-in window shown before the main window: a password row, a row with the internet state,
 * its animation and an update button, and the program version at the bottom. FormCreate fills the
 * state, version and title and then runs the optional update hook. Each activation refreshes the
 * job titles and empties the password. TrySignIn checks the password against the database; on a
 * match it shows Form1 and hides this window, otherwise it says so and waits for another try.
 * Closing this window ends the program.
 */
#include "core/Unit23.h"

#include "core/SignIn.h"
#include "core/Unit1.h"
#include "core/data/Unitdatamodulel.h"

#include "platform/db/Error.h"
#include "platform/media/Animate.h"
#include "platform/media/Sounds.h"
#include "platform/sys/Network.h"
#include "platform/ui/Boxes.h"
#include "platform/ui/Guarded.h"
#include "platform/ui/Look.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

TForm23* Form23 = nullptr;

// Static hook run by FormCreate only when it has been assigned; while it is empty, BitBtn4 stays
// disabled as the constructor left it.
std::function<void(TForm23&)> TForm23::updateRoad;

// Reads the connection once per call, so the label and animation show the state at that moment.
// Here it is called only from FormCreate, so the state is not refreshed later by this code. The
// green or red colour and the animation file both follow the same boolean.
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

TForm23::TForm23(QWidget* parent) : ui::Form(parent)
{
    setObjectName(QStringLiteral("Form23"));
    setWindowTitle(QStringLiteral("كلمة المرور"));
    setBorderIcons(true, true, false);
    // Closing (BitBtn3 or the window frame) ends the program, which is why a good password hides
    // the window rather than closing it.
    endsProgramOnClose = true;
    reactivateAfterBoxes = true;

    GroupBox1 = new QGroupBox(this);
    GroupBox1->setObjectName(QStringLiteral("GroupBox1"));
    Label1 = new QLabel(QStringLiteral("أدخل كلمة المرور "), GroupBox1);
    Label1->setObjectName(QStringLiteral("Label1"));
    Edit1 = new QLineEdit(GroupBox1);
    Edit1->setObjectName(QStringLiteral("Edit1"));
    Edit1->setEchoMode(QLineEdit::Password);
    // Longer input is cut at 8 characters, so a stored password longer than that could never be
    // typed here.
    Edit1->setMaxLength(8);
    BitBtn1 = new QPushButton(GroupBox1);
    BitBtn1->setObjectName(QStringLiteral("BitBtn1"));
    BitBtn1->setIcon(style()->standardIcon(QStyle::SP_DialogOkButton));
    auto* signInRow = new QHBoxLayout(GroupBox1);
    signInRow->addWidget(Label1);
    signInRow->addWidget(Edit1, 1);
    signInRow->addWidget(BitBtn1);

    GroupBox2 = new QGroupBox(this);
    GroupBox2->setObjectName(QStringLiteral("GroupBox2"));
    BitBtn4 = new QPushButton(QStringLiteral("تحميل التحديثات"), GroupBox2);
    BitBtn4->setObjectName(QStringLiteral("BitBtn4"));
    BitBtn4->setEnabled(false); // until the update road connects it
    Panel1 = new QLabel(GroupBox2);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    Panel1->setAlignment(Qt::AlignCenter);
    Animate1 = new media::Animate(GroupBox2);
    Animate1->setObjectName(QStringLiteral("Animate1"));
    Animate1->setFixedSize(48, 48);
    auto* updateRow = new QHBoxLayout(GroupBox2);
    updateRow->addWidget(BitBtn4);
    updateRow->addWidget(Panel1, 1);
    updateRow->addWidget(Animate1);

    Label8 = new QLabel(this);
    Label8->setObjectName(QStringLiteral("Label8"));
    BitBtn3 = new QPushButton(QStringLiteral("خروج "), this);
    BitBtn3->setObjectName(QStringLiteral("BitBtn3"));
    auto* bottom = new QHBoxLayout;
    bottom->addWidget(Label8);
    bottom->addStretch(1);
    bottom->addWidget(BitBtn3);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(GroupBox1);
    layout->addWidget(GroupBox2);
    layout->addLayout(bottom);
    resize(420, 220);

    // The button and Enter in the field both lead to the same check.
    ui::on(BitBtn1, &QPushButton::clicked, this, [this] { TrySignIn(); });
    ui::on(Edit1, &QLineEdit::returnPressed, this, [this] { TrySignIn(); });
    ui::on(BitBtn3, &QPushButton::clicked, this, [this] { close(); });
}

void TForm23::FormCreate()
{
    ShowConnectionState(Panel1, Animate1);
    Label8->setText(core::ProgramVersion());
    // The title is built from Label8's text, so the version must be set on the line above first.
    setWindowTitle(QStringLiteral("كلمة المرور (Vers ") + Label8->text() + QStringLiteral(")"));
    if (updateRoad)
        updateRoad(*this);
}

void TForm23::FormActivate()
{
    // Runs on every activation and throws db::Error if the data module or either table is missing,
    // so the sound and clearing below do not happen in that case.
    RefreshJobTitles();
    media::PlayOpenSound();
    Edit1->clear();
    Edit1->setFocus();
}

void TForm23::RefreshJobTitles()
{
    // Thrown rather than dereferencing a null module or table.
    if (!DataModule1 || !DataModule1->ADOTable2 || !DataModule1->ADOTable6)
        throw db::Error(QStringLiteral("Le module de données n'existe pas"));
    core::refreshJobTitles(*DataModule1->ADOTable2, *DataModule1->ADOTable6);
}

void TForm23::TrySignIn()
{
    if (!DataModule1 || !DataModule1->ADOconnection1)
        throw db::Error(QStringLiteral("Le module de données n'existe pas"));
    // On a match the field is cleared first, so the password is not left in it if the window is
    // shown again.
    if (core::signInPasswordMatches(*DataModule1->ADOconnection1, Edit1->text())) {
        Edit1->clear();
        if (Form1)
            Form1->showBeside(this);
        // hide, not close: closing would end the program.
        hide();
        return;
    }
    // A wrong password leaves the window open, with an empty, focused field for the next try.
    ui::showMessage(QStringLiteral("!كلمة المرور غير صحيحة"));
    Edit1->clear();
    Edit1->setFocus();
}
