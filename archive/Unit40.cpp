/*
 * Arshivo's window: the archive button checks the typed name and archives at once, the restore
 * button restores at once, and only then does a timer move a bar for show. The Archiving and
 * Restoring flags tell each bar's timer whether to go on; starting one animation clears the
 * other's flag and stops its timer. The exit button starts Qasrel and closes the window, while
 * Label1 counts down from 3 on a third timer. FormActivate resets the bars whenever no animation
 * runs.
 */
#include "archive/Unit40.h"

#include "archive/ArchiveJobs.h"
#include "archive/QasrelStart.h"
#include "core/data/ProgramSettings.h"
#include "platform/media/Sounds.h"
#include "platform/sys/Files.h"
#include "platform/sys/Paths.h"
#include "platform/ui/Boxes.h"
#include "platform/ui/Guarded.h"
#include "ui_Unit40.h"

#include <QApplication>
#include <QFileInfo>
#include <QTimer>

using namespace Qt::StringLiterals;

namespace arshivo {

TForm1* Form1 = nullptr;

namespace {

constexpr int kBarStep = 50;        // ms per step of the bars: 100 steps, about 5 s
constexpr int kCountdownStep = 500; // ms per step of the countdown

// The timer belongs to the window through its parent and is not started here.
QTimer* makeTimer(QObject* parent, int interval)
{
    auto* timer = new QTimer(parent);
    timer->setInterval(interval);
    return timer;
}

} // namespace

TForm1::TForm1(QWidget* parent)
    : ui::Form(parent), programDir(sys::programFolder()), form(std::make_unique<Ui::TForm1>())
{
    form->setupUi(this);
    Button1 = form->Button1;
    Button2 = form->Button2;
    BitBtn3 = form->BitBtn3;
    ProgressBar1 = form->ProgressBar1;
    ProgressBar2 = form->ProgressBar2;
    Edit1 = form->Edit1;
    Edit2 = form->Edit2;
    Label1 = form->Label1;
    Timer1 = makeTimer(this, kBarStep);
    Timer2 = makeTimer(this, kBarStep);
    Timer3 = makeTimer(this, kCountdownStep);

    reactivateAfterBoxes = true;
    endsProgramOnClose = true;

    // Each edit always shows its bar's position.
    connect(ProgressBar1, &QProgressBar::valueChanged, Edit1,
            [this](int value) { Edit1->setText(QString::number(value)); });
    connect(ProgressBar2, &QProgressBar::valueChanged, Edit2,
            [this](int value) { Edit2->setText(QString::number(value)); });

    ui::on(Button1, &QPushButton::clicked, this, [this] { Button1Click(); });
    ui::on(Button2, &QPushButton::clicked, this, [this] { Button2Click(); });
    ui::on(BitBtn3, &QPushButton::clicked, this, [this] { BitBtn3Click(); });
    ui::on(Timer1, &QTimer::timeout, this, [this] { Timer1Timer(); });
    ui::on(Timer2, &QTimer::timeout, this, [this] { Timer2Timer(); });
    ui::on(Timer3, &QTimer::timeout, this, [this] { Timer3Timer(); });

    // Runs from creation until the first activation stops it.
    Timer3->start();
}

TForm1::~TForm1() = default;

// Tells the countdown from the archive name that Label1 also shows: after an archive named "x.mdb"
// this is false, after the exit button it is true for "3" down to "0".
bool TForm1::countdownShown() const
{
    static const QStringList steps{u"0"_s, u"1"_s, u"2"_s, u"3"_s};
    return Label1->isVisible() && steps.contains(Label1->text());
}

// The first activation removes stale copies and plays the opening sound; each later one plays the
// popup sound.
void TForm1::FormActivate()
{
    // What copies cut off at an earlier run left behind goes when the program comes up.
    if (firstActivation)
        sys::removeStaleCopies(programDir);
    media::playSound(firstActivation ? media::openSoundFile() : media::popupSoundFile(), false);
    firstActivation = false;

    // The window is activated again after each of its own boxes: an animation started after
    // the box and the countdown shown after the exit button go on.
    if (!Timer1->isActive() && !Timer2->isActive()) {
        Archiving = false;
        Restoring = false;
        ProgressBar1->setValue(0);
        ProgressBar2->setValue(0);
    }
    // The countdown timer runs on only while Label1 shows a countdown step.
    if (!countdownShown())
        Timer3->stop();
}

void TForm1::Button1Click()
{
    // The name is not asked for when there is no working database to archive.
    if (!QFileInfo::exists(workingDatabasePath(programDir))) {
        ui::showMessage(u"الملف Ledgora.mdb غير موجود في مجلد البرنامج."_s);
        return;
    }
    const QString typed = ui::inputBox(u"أرشفة الملف"_s, u"أدخل اسم جديد للملف (بدون أو مع الامتداد .mdb):"_s,
                                       u"Ledgora.mdb"_s);
    const ArchiveName name = checkArchiveName(typed);
    // Each refused status shows its own message and returns, so nothing is archived.
    switch (name.status) {
    case NameStatus::Empty:
        ui::showMessage(u"لم يتم إدخال اسم، تم الإلغاء."_s);
        return;
    case NameStatus::Refused:
        ui::showMessage(u"اسم الملف غير مقبول: أدخل اسما فقط، دون مسار أو مجلد."_s);
        return;
    case NameStatus::Unseen:
        ui::showMessage(u"اسم الملف غير مقبول: فيه حرف لا يكتب في اسم ملف (حرف تحكم، أو علامة اتجاه أو تنسيق "
                        u"لا ترى)، فيظهر الاسم على غير حقيقته."_s);
        return;
    case NameStatus::Hidden:
        ui::showMessage(u"اسم الملف غير مقبول: لا يبدأ اسم الأرشيف بنقطة، فالملف الذي يبدأ اسمه بنقطة مخفي "
                        u"ولا يظهر في قائمة الاسترجاع."_s);
        return;
    case NameStatus::JournalName:
        ui::showMessage(u"اسم الملف غير مقبول: لا ينتهي اسم الأرشيف بـ -journal ولا بـ -wal ولا بـ -shm، "
                        u"فهذه نهايات أسماء يحجزها محرك قاعدة البيانات لملفاته."_s);
        return;
    case NameStatus::Reserved:
        ui::showMessage(u"الأسماء التي تبدأ بـ Ledgora_Actuelle محجوزة لنسخ قاعدة البيانات التي يحفظها الاسترجاع، "
                        u"اختر اسما آخر."_s);
        return;
    case NameStatus::TooLong:
        // With kArchiveNameMaxBytes at 255 - 14 = 241, the message shows 241 bytes and 241 / 2 =
        // 120 Arabic letters.
        ui::showMessage(u"اسم الملف طويل: لا يتجاوز اسم الأرشيف مع .mdb %1 بايت، والحرف اللاتيني أو الرقم "
                        u"بايت واحد والحرف العربي بايتان (نحو %2 حرفا عربيا). اختر اسما أقصر."_s
                            .arg(kArchiveNameMaxBytes)
                            .arg(kArchiveNameMaxBytes / 2));
        return;
    case NameStatus::Accepted:
        break;
    }

    // archiveDatabase throws on failure, so the animation and label below change only after an
    // archive was written.
    archiveDatabase(programDir, name.fileName, coredata::ProgramSettings(programDir).databaseKeys());

    Archiving = true;
    Restoring = false;
    ProgressBar1->setValue(0);
    Timer1->start();
    Timer2->stop();
    Timer3->stop(); // the label now holds the name, not a countdown
    // Timer1Timer reads the name back from the label for its success message.
    Label1->setText(name.fileName);
}

// Each 50 ms tick adds one to the bar; when it reaches its maximum the timer stops before the box,
// so the box is shown once.
void TForm1::Timer1Timer()
{
    if (!Archiving) {
        // Archiving was cleared (a restore or the exit button), so this animation ends where it
        // stands.
        Timer1->stop();
        return;
    }
    ProgressBar1->setValue(ProgressBar1->value() + 1);
    if (ProgressBar1->value() >= ProgressBar1->maximum()) {
        QApplication::beep();
        Timer1->stop();
        ui::showMessage(u"تمت الأرشفة قاعدة البيانات بنجاح باسم: "_s + Label1->text());
    }
}

void TForm1::Button2Click()
{
    const QString chosen =
        ui::openFileDialog(QString(), archiveFolderPath(programDir), u"ملفات MDB (*.mdb)"_s);
    // An empty result means the dialog was cancelled.
    if (chosen.isEmpty())
        return;
    QString why, kept;
    // Cleared before each restore so that a notice from an earlier one is never shown again.
    restoreNotice.clear();
    switch (restoreDatabase(programDir, chosen, coredata::ProgramSettings(programDir).databaseKeys(), &why, &kept,
                            &restoreNotice)) {
    case RestoreResult::Missing:
        ui::showMessage(u"الملف المؤرشف غير موجود."_s);
        return;
    case RestoreResult::Refused:
        ui::showMessage(u"فشل في استرجاع الملف من الأرشيف."_s + u'\n' + why);
        return;
    case RestoreResult::NotDone:
        ui::showMessage(u"لم يتم الاسترجاع، وقاعدة البيانات الحالية لم تتغير.\n"_s + why);
        return;
    case RestoreResult::FolderInUse:
        ui::showMessage(why);
        return;
    case RestoreResult::NoSafetyCopy:
        // kept holds the name under which the current database would have been kept.
        ui::showMessage(u"لم يتم الاسترجاع: تعذر حفظ نسخة من قاعدة البيانات الحالية باسم %1 "
                        u"في مجلد Archive، وقاعدة البيانات الحالية لم تتغير.\n%2"_s.arg(kept, why));
        return;
    case RestoreResult::Restored:
        break;
    }
    // The animation starts only after a restore that succeeded; every other result has already
    // returned.
    Restoring = true;
    Archiving = false;
    ProgressBar2->setValue(0);
    Timer2->start();
    Timer1->stop();
}

void TForm1::Timer2Timer()
{
    if (!Restoring) {
        Timer2->stop();
        return;
    }
    ProgressBar2->setValue(ProgressBar2->value() + 1);
    if (ProgressBar2->value() >= ProgressBar2->maximum()) {
        Timer2->stop();
        QApplication::beep();
        // The notice about unreadable values follows on its own line only when the restore set
        // one.
        ui::showMessage(u"تم استرجاع قاعدة البيانات بنجاح باسم Ledgora.mdb"_s
                        + (restoreNotice.isEmpty() ? QString() : u'\n' + restoreNotice));
    }
}

// The countdown starts at "3" and both flags are cleared, so a running bar stops at its next tick.
void TForm1::BitBtn3Click()
{
    ui::showMessage(u"يجب عليك إعادة تشغيل البرنامج "_s);
    Timer3->start();
    Label1->setText(u"3"_s);
    Label1->setVisible(true);
    Archiving = false;
    Restoring = false;
    // startQasrel may throw, and then the window stays open; on Missing it stays too, with the
    // countdown running.
    if (startQasrel(programDir) == StartResult::Started) {
        // Set before close so that FormClose leaves out the close sound.
        endedByExitButton = true;
        close();
        return;
    }
    ui::showMessage(u"الملف "_s + sys::qasrelProgram() + u" غير موجود في مجلد البرنامج."_s);
}

// Steps "3" to "2" to "1" to "0", one every 500 ms; at "0" or any other text a tick changes
// nothing, though the timer keeps running.
void TForm1::Timer3Timer()
{
    const QString shown = Label1->text();
    if (shown == u"3"_s || shown == u"2"_s || shown == u"1"_s)
        Label1->setText(QString::number(shown.toInt() - 1));
}

void TForm1::FormClose()
{
    // All three timers stop, so no tick reaches the window after it closes.
    Timer1->stop();
    Timer2->stop();
    Timer3->stop();
    if (!endedByExitButton)
        media::PlayCloseSound();
}

} // namespace arshivo
