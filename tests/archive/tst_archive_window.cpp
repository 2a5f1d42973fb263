// Arshivo's window driven headless: scripted name box and file choices, the files on disk,
// the bars, the countdown, the sounds and the restart of Qasrel.
#include "ArchiveFixture.h"
#include "archive/ArchiveJobs.h"
#include "archive/Unit40.h"
#include "platform/media/Sounds.h"
#include "platform/sys/FolderLock.h"
#include "platform/ui/Boxes.h"
#include "tests/common/GivenTexts.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QProgressBar>
#include <QPushButton>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>

#include <pwd.h>
#include <unistd.h>
#include <QTimer>

#include <sys/stat.h>

using namespace Qt::StringLiterals;
using namespace arshivo;
using fixture::kKeys;
using giventexts::given;

namespace {
// kPopup is the sound each activation after the window's first plays; archiveWithoutDatabase
// expects every recorded sound after REMINDER.WAV to be this one.
const QString kPopup = u"Windows Pop-up Blocked.wav"_s;
// The first notice BitBtn3 shows, whether Qasrel is then started or found missing; the trailing
// space is part of the exact comparison.
const QString kRestartText = u"يجب عليك إعادة تشغيل البرنامج "_s;
} // namespace

// Each slot gets a fresh temporary program folder holding settings.ini and a working database
// marked "working", a box hook answering the window's boxes from a script, a sound hook, and a
// shown window over that folder; cleanup takes them down again in reverse order.
class TstArchiveWindow : public QObject
{
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> dir;
    // Holds the answers queued with input, file or cancel for the boxes the window opens, and
    // records every box shown; tests queue answers before clicking, because the box comes up
    // inside the click.
    std::unique_ptr<ui::BoxHook> boxes;
    // Records the sounds played; built with no sound device, it records none at all, as the "no
    // sound device" row of closePlaysClosingSound expects.
    std::unique_ptr<media::SoundHook> sounds;
    // Raw pointer owned by the test: deleted in cleanup and by slots that reopen the window, and
    // set to null in between so onShown skips sampling.
    TForm1* window = nullptr;
    // Bar position at each notice, to see the message come at the end of the animation.
    QList<int> barAtNotice;
    // Edit1 and Edit2 text joined by a slash: "100/0" means the archive edit read 100 and the
    // restore edit 0 when the notice came.
    QStringList editsAtNotice; // "archive edit/restore edit"

    QString program() const { return dir->path(); }
    QString working() const { return workingDatabasePath(program()); }
    QString archived(const QString& name) const { return QDir(archiveFolderPath(program())).filePath(name); }
    // Only Notice and Error boxes count, so the name box and the open-file dialog never appear
    // among what the user was told.
    QStringList notices() const
    {
        QStringList out;
        for (const ui::ShownBox& b : boxes->shown())
            if (b.kind == ui::BoxKind::Notice || b.kind == ui::BoxKind::Error)
                out << b.text;
        return out;
    }
    void openWindow(bool soundDevice = true)
    {
        sounds.reset(); // hooks nest: the old one goes first
        sounds = std::make_unique<media::SoundHook>(soundDevice);
        // programDir is set after construction and before show, so the window works on the
        // temporary folder rather than its own.
        window = new TForm1;
        window->programDir = program();
        // 1 ms steps let finishBar see a bar run to its end quickly instead of at 50 ms a step;
        // Timer3 keeps its own interval.
        window->Timer1->setInterval(1);
        window->Timer2->setInterval(1);
        // After show, sounds->played holds just REMINDER.WAV and Timer3 is stopped, as opensReady
        // checks.
        window->show();
    }
    // Creates the Archive folder when needed and a database there under the current key with the
    // given mark; the returned path is what boxes->file answers with.
    QString makeArchive(const QString& name, const QString& mark)
    {
        QDir().mkpath(archiveFolderPath(program()));
        fixture::makeDatabase(archived(name), kKeys.current, mark);
        return archived(name);
    }
    // Processes events for up to 10 s until the timer stops, which is how a bar's animation
    // reaching its end is seen.
    void finishBar(QTimer* timer) { QTRY_VERIFY_WITH_TIMEOUT(!timer->isActive(), 10000); }

private Q_SLOTS:
    // Set once for all slots; the title of message boxes is compared against "Arshivo".
    void initTestCase() { ui::setProgramName(u"Arshivo"_s); }
    void init()
    {
        dir = std::make_unique<QTemporaryDir>();
        QVERIFY(dir->isValid());
        // Written and synced before openWindow so the window finds both keys; this file is also
        // why archive() expects exactly Ledgora.mdb and settings.ini in the program folder.
        QSettings settings(QDir(program()).filePath(u"settings.ini"_s), QSettings::IniFormat);
        settings.setValue(u"Database/Password"_s, kKeys.current);
        settings.setValue(u"Database/FormerPassword"_s, kKeys.former);
        settings.sync();
        fixture::makeDatabase(working(), kKeys.current, u"working"_s);
        boxes = std::make_unique<ui::BoxHook>();
        barAtNotice.clear();
        editsAtNotice.clear();
        // Samples only Notice boxes, and only while a window exists; the larger of the two bars is
        // kept because only the bar of the running job moves.
        boxes->onShown = [this](const ui::ShownBox& box) {
            if (box.kind != ui::BoxKind::Notice || !window)
                return;
            barAtNotice << std::max(window->ProgressBar1->value(), window->ProgressBar2->value());
            editsAtNotice << window->Edit1->text() + u'/' + window->Edit2->text();
        };
        openWindow();
    }
    // The window goes first, while its hooks and program folder still exist; the folder is removed
    // last.
    void cleanup()
    {
        delete window;
        window = nullptr;
        sounds.reset();
        boxes.reset();
        dir.reset();
    }

    void opensReady();
    void startRemovesStaleCopies();
    void archive_data();
    void archive();
    void archiveTwiceReplaces();
    void archiveWithoutDatabase();
    void archiveCopyFailure();
    void restoreWithSafetyCopy();
    void restoreTellsWhatReadsAsEmpty();
    void restoreRefused_data();
    void restoreRefused();
    void restoreCopyFailure();
    void exitWithoutQasrelCountsDown();
    void closePlaysClosingSound_data();
    void closePlaysClosingSound();
    void exitStartsQasrel();
    void programStarts();
};

// Checks texts, bar ranges and the hidden, bold, centred Label1 of a window that openWindow has
// already shown.
void TstArchiveWindow::opensReady()
{
    QCOMPARE(window->windowTitle(), u"أرشفة"_s);
    QCOMPARE(window->Button1->text(), u"أرشفة قاعدة البيانات"_s);
    QCOMPARE(window->Button2->text(), u"أسترجاع قاعدة البيانات"_s);
    QCOMPARE(window->BitBtn3->text(), u"خروج "_s);
    for (QProgressBar* bar : {window->ProgressBar1, window->ProgressBar2}) {
        QCOMPARE(bar->minimum(), 0);
        QCOMPARE(bar->maximum(), 100);
        QCOMPARE(bar->value(), 0);
    }
    QVERIFY(!window->Edit1->isEnabled());
    QVERIFY(!window->Edit2->isEnabled());
    QVERIFY(!window->Label1->isVisible());
    QCOMPARE(window->Label1->alignment() & Qt::AlignHCenter, Qt::AlignHCenter);
    QVERIFY(window->Label1->font().bold());

    // Fresh window: the bars step every 50 ms, the countdown every 500 ms and runs from
    // creation until the first activation.
    TForm1 fresh;
    QCOMPARE(fresh.Timer1->interval(), 50);
    QCOMPARE(fresh.Timer2->interval(), 50);
    QCOMPARE(fresh.Timer3->interval(), 500);
    QVERIFY(fresh.Timer3->isActive());
    QVERIFY(!window->Timer3->isActive());
    // Two windows now exist, yet the hook has recorded only one sound.
    QCOMPARE(sounds->played, QStringList{u"REMINDER.WAV"_s});
}

void TstArchiveWindow::startRemovesStaleCopies()
{
    // Copies killed at an earlier run left their hidden temporary files.
    delete window;
    window = nullptr;
    QDir().mkpath(archiveFolderPath(program()));
    const QString restorePart = QDir(program()).filePath(u".Ledgora.mdb.part"_s);
    const QString archivePart = archived(u".fin_2024.mdb.part"_s);
    fixture::writeBytes(restorePart, QByteArray(8192, 's'));
    fixture::writeBytes(archivePart, QByteArray(8192, 's'));
    makeArchive(u"fin_2023.mdb"_s, u"2023"_s);
    // A hidden .part name that belongs to no database copy; the start must leave it.
    fixture::writeBytes(QDir(program()).filePath(u".settings.part.ini"_s), "kept");
    openWindow();
    QVERIFY(!QFileInfo::exists(restorePart));
    QVERIFY(!QFileInfo::exists(archivePart));
    QCOMPARE(fixture::markOf(archived(u"fin_2023.mdb"_s), kKeys.current), u"2023"_s);
    QCOMPARE(fixture::markOf(working(), kKeys.current), u"working"_s);
    QVERIFY(QFileInfo::exists(QDir(program()).filePath(u".settings.part.ini"_s)));
}

void TstArchiveWindow::archive_data()
{
    // The fileName column is the expected name inside Archive; the notice column is the one box
    // text expected.
    QTest::addColumn<QString>("typed");    // "<cancel>" presses Cancel
    QTest::addColumn<QString>("fileName"); // empty: nothing archived
    QTest::addColumn<QString>("notice");
    // Shared by every name that carries a path part, with either kind of slash.
    const QString refused = u"اسم الملف غير مقبول: أدخل اسما فقط، دون مسار أو مجلد."_s;
    QTest::newRow("new name") << u"fin_2024"_s << u"fin_2024.mdb"_s
                              << u"تمت الأرشفة قاعدة البيانات بنجاح باسم: fin_2024.mdb"_s;
    QTest::newRow("own extension") << u"fin.2024"_s << u"fin.2024.mdb"_s
                                   << u"تمت الأرشفة قاعدة البيانات بنجاح باسم: fin.2024.mdb"_s;
    // Cancel does not abandon: the archive is made under the box's default name.
    QTest::newRow("cancel") << u"<cancel>"_s << u"Ledgora.mdb"_s
                            << u"تمت الأرشفة قاعدة البيانات بنجاح باسم: Ledgora.mdb"_s;
    QTest::newRow("blanks only") << u"   "_s << QString() << u"لم يتم إدخال اسم، تم الإلغاء."_s;
    QTest::newRow("parent folder") << u"../fin"_s << QString() << refused;
    QTest::newRow("sub folder") << u"sub/fin"_s << QString() << refused;
    QTest::newRow("backslash") << u"..\\fin"_s << QString() << refused;
    // Names of the safety copy and of a time-stamped kept copy are refused whether or not the .mdb
    // extension is typed.
    QTest::newRow("safety copy name") << u"Ledgora_Actuelle.mdb"_s << QString() << given(u"archiveReservedName"_s);
    QTest::newRow("a kept copy's name") << u"Ledgora_Actuelle_2026-12-15_14-30-05"_s << QString()
                                        << given(u"archiveReservedName"_s);
    QTest::newRow("a journal's name") << u"first.mdb-wal"_s << QString() << given(u"archiveJournalName"_s);
    QTest::newRow("hidden") << u".hidden"_s << QString() << given(u"archiveHiddenName"_s);
    // U+202E reverses how the rest of the name is displayed, so the name shown would differ from
    // the file made.
    QTest::newRow("a right-to-left override") << u"fin\u202Ebdm.2024"_s << QString() << given(u"archiveUnseenName"_s);
    // The longest names the disk holds with the names of the copy's temporary file and journal.
    const QString longest(237, u'a'), longestArabic(118, QChar(0x0623));
    QTest::newRow("the longest name") << longest << longest + u".mdb"_s
                                      << u"تمت الأرشفة قاعدة البيانات بنجاح باسم: "_s + longest + u".mdb"_s;
    QTest::newRow("the longest Arabic name") << longestArabic << longestArabic + u".mdb"_s
                                             << u"تمت الأرشفة قاعدة البيانات بنجاح باسم: "_s + longestArabic + u".mdb"_s;
    const QString tooLong = given(u"archiveNameTooLong"_s, u"241"_s, u"120"_s);
    QTest::newRow("a letter more") << longest + u'a' << QString() << tooLong;
    QTest::newRow("an Arabic letter more") << longestArabic + QChar(0x0623) << QString() << tooLong;
    // 246 letters plus the typed ".mdb" make 250 characters, over the limit even though no
    // extension has to be added.
    QTest::newRow("250 characters") << QString(246, u'b') + u".mdb"_s << QString() << tooLong;
}

void TstArchiveWindow::archive()
{
    QFETCH(QString, typed);
    QFETCH(QString, fileName);
    QFETCH(QString, notice);
    if (typed == u"<cancel>"_s)
        boxes->cancel();
    else
        boxes->input(typed);
    // Kept to prove that archiving reads the working database without changing a byte.
    const QByteArray before = fixture::bytesOf(working());

    window->Button1->click();

    // The first box of every row is the name box, whatever the answer.
    const ui::ShownBox& box = boxes->shown().first();
    QCOMPARE(box.kind, ui::BoxKind::Input);
    QCOMPARE(box.title, u"أرشفة الملف"_s);
    QCOMPARE(box.text, u"أدخل اسم جديد للملف (بدون أو مع الامتداد .mdb):"_s);
    QCOMPARE(box.defaultValue, u"Ledgora.mdb"_s);
    // Refused or blank names: one notice, no bar, the program folder unchanged, and Archive absent
    // or left empty.
    if (fileName.isEmpty()) {
        QCOMPARE(notices(), QStringList{notice});
        QVERIFY(!window->Timer1->isActive());
        // QDir sorts by name by default, so Ledgora.mdb comes before settings.ini.
        QCOMPARE(QDir(program()).entryList(QDir::Files), QStringList{u"Ledgora.mdb"_s} << u"settings.ini"_s);
        QVERIFY(!QFileInfo::exists(archiveFolderPath(program())) ||
                QDir(archiveFolderPath(program())).isEmpty());
        return;
    }
    // The copy is done before the bar starts; the activation after the name box must not
    // stop the bar.
    QCOMPARE(fixture::markOf(archived(fileName), kKeys.current), u"working"_s);
    QVERIFY(window->Archiving);
    QVERIFY(window->Timer1->isActive());
    QCOMPARE(window->Label1->text(), fileName);
    QVERIFY(notices().isEmpty());

    // No notice may come before the bar ends; the sample taken at the notice shows the bar at 100.
    finishBar(window->Timer1);
    QCOMPARE(notices(), QStringList{notice});
    QCOMPARE(barAtNotice, QList<int>{100});
    QCOMPARE(editsAtNotice, QStringList{u"100/0"_s});
    QCOMPARE(boxes->shown().last().title, u"Arshivo"_s);
    QCOMPARE(fixture::bytesOf(working()), before);
}

void TstArchiveWindow::archiveTwiceReplaces()
{
    // Two answers queued, one for each click, in order.
    boxes->input(u"annee"_s).input(u"annee"_s);
    window->Button1->click();
    finishBar(window->Timer1);
    // Removed first so makeDatabase builds a new file marked "later" rather than working on the
    // old one.
    QFile::remove(working());
    fixture::makeDatabase(working(), kKeys.current, u"later"_s);

    window->Button1->click();
    QVERIFY(window->Timer1->isActive());
    // The second run starts its bar again from below 100 instead of keeping the finished value.
    QVERIFY(window->ProgressBar1->value() < 100);
    finishBar(window->Timer1);
    QCOMPARE(fixture::markOf(archived(u"annee.mdb"_s), kKeys.current), u"later"_s);
    QCOMPARE(notices().size(), 2);
    QCOMPARE(barAtNotice, (QList<int>{100, 100}));
}

void TstArchiveWindow::archiveWithoutDatabase()
{
    QFile::remove(working());
    window->Button1->click();
    // With Ledgora.mdb missing, no name box is asked for: the only box is the notice.
    QCOMPARE(boxes->shown().size(), 1);
    QCOMPARE(notices(), QStringList{u"الملف Ledgora.mdb غير موجود في مجلد البرنامج."_s});
    QCOMPARE(boxes->shown().first().title, u"Arshivo"_s);
    QVERIFY(!window->Timer1->isActive());
    // Each later activation plays the other sound.
    QCOMPARE(sounds->played.first(), u"REMINDER.WAV"_s);
    QVERIFY(sounds->played.size() > 1);
    for (const QString& s : sounds->played.mid(1))
        QCOMPARE(s, kPopup);
}

void TstArchiveWindow::archiveCopyFailure()
{
    // The archive folder cannot be made: a file has its name.
    fixture::writeBytes(archiveFolderPath(program()), "not a folder");
    boxes->input(u"fin"_s);
    window->Button1->click();
    // A failed copy shows an Error box and leaves no half-started job: not archiving, no bar,
    // empty label.
    QCOMPARE(boxes->shown().last().kind, ui::BoxKind::Error);
    QCOMPARE(boxes->shown().last().title, u"Arshivo"_s);
    QVERIFY(!window->Archiving);
    QVERIFY(!window->Timer1->isActive());
    QVERIFY(window->Label1->text().isEmpty());
}

void TstArchiveWindow::restoreWithSafetyCopy()
{
    const QString first = makeArchive(u"first.mdb"_s, u"first"_s);
    const QString second = makeArchive(u"second.mdb"_s, u"second"_s);
    const QString done = u"تم استرجاع قاعدة البيانات بنجاح باسم Ledgora.mdb"_s;

    boxes->file(first);
    window->Button2->click();
    // For the open-file dialog the hook records the start folder as text and the file filter as
    // defaultValue.
    const ui::ShownBox& dialog = boxes->shown().first();
    QCOMPARE(dialog.kind, ui::BoxKind::OpenFile);
    QCOMPARE(QDir(dialog.text), QDir(archiveFolderPath(program())));
    QCOMPARE(dialog.defaultValue, u"ملفات MDB (*.mdb)"_s);
    // The copy and the safety copy of the previous working database are made inside the click,
    // before the bar starts.
    QCOMPARE(fixture::markOf(working(), kKeys.current), u"first"_s);
    QCOMPARE(fixture::markOf(safetyCopyPath(program()), kKeys.current), u"working"_s);
    // Kept to prove that later restores never overwrite the safety copy.
    const QByteArray safety = fixture::bytesOf(safetyCopyPath(program()));
    QVERIFY(window->Restoring);
    QVERIFY(window->Timer2->isActive());
    finishBar(window->Timer2);
    QCOMPARE(notices(), QStringList{done});
    QCOMPARE(barAtNotice, QList<int>{100});
    // The restore edit, not the archive edit, reaches 100.
    QCOMPARE(editsAtNotice, QStringList{u"0/100"_s});

    // A second restore animates from 0 again and leaves the safety copy alone.
    boxes->file(second);
    window->Button2->click();
    QVERIFY(window->Timer2->isActive());
    QVERIFY(window->ProgressBar2->value() < 100);
    finishBar(window->Timer2);
    QCOMPARE(fixture::markOf(working(), kKeys.current), u"second"_s);
    QCOMPARE(fixture::bytesOf(safetyCopyPath(program())), safety);

    // Restoring the safety copy puts back the database from before the first restore.
    boxes->file(safetyCopyPath(program()));
    window->Button2->click();
    finishBar(window->Timer2);
    QCOMPARE(fixture::markOf(working(), kKeys.current), u"working"_s);
    // Each of the three restores gives the same success notice once, each at a full bar.
    QCOMPARE(notices(), (QStringList{done, done, done}));
    QCOMPARE(barAtNotice, (QList<int>{100, 100, 100}));
}

// An archive holding bytes in a text column is restored as it is; the success says, on the
// lines after it, what Qasrel will read as empty there, as Qasrel's restore window tells it.
void TstArchiveWindow::restoreTellsWhatReadsAsEmpty()
{
    const QString chosen = makeArchive(u"bytes.mdb"_s, u"bytes"_s);
    // X'00FF00' is a blob literal, putting raw bytes into the text column Commune of the archive
    // only.
    fixture::runSql(chosen, kKeys.current, u"UPDATE \"Etablissement\" SET \"Commune\" = X'00FF00'"_s);
    boxes->file(chosen);
    window->Button2->click();
    finishBar(window->Timer2);
    const QStringList told = notices();
    QCOMPARE(told.size(), 1);
    // Only the start and end are fixed; what lies between them is left free.
    QVERIFY2(told.first().startsWith(u"تم استرجاع قاعدة البيانات بنجاح باسم Ledgora.mdb\nقيمة غير مقروءة، قرئت فارغة: "
                                     u"الجدول \"Etablissement\"، "_s),
             qPrintable(told.first()));
    QVERIFY(told.first().endsWith(u"العمود \"Commune\"."_s));
    QCOMPARE(fixture::markOf(working(), kKeys.current), u"bytes"_s);
}

void TstArchiveWindow::restoreRefused_data()
{
    // chosen is relative to the program folder and empty means Cancel; setup names a change made
    // just before the click.
    QTest::addColumn<QString>("chosen");
    QTest::addColumn<QString>("setup");
    QTest::addColumn<QString>("notice"); // empty: nothing said
    const QString failed = u"فشل في استرجاع الملف من الأرشيف."_s;
    QTest::newRow("cancelled") << QString() << QString() << QString();
    QTest::newRow("missing") << u"Archive/gone.mdb"_s << QString() << u"الملف المؤرشف غير موجود."_s;
    QTest::newRow("not a database") << u"Archive/notes.mdb"_s << QString()
                                    << failed + u'\n' + given(u"archiveNotOpenedByKey"_s);
    // Choosing the working database itself is refused as restoring a file over itself.
    QTest::newRow("working file") << u"Ledgora.mdb"_s << QString() << failed + u'\n' + given(u"archiveSameFile"_s);
    QTest::newRow("a trigger of its own") << u"Archive/good.mdb"_s << u"trigger"_s
                                          << failed + u'\n' + given(u"archiveTrigger"_s, u"wipe"_s);
    QTest::newRow("Ledgora.mdb a fifo") << u"Archive/good.mdb"_s << u"fifo"_s
                                        << given(u"restoreNotDone"_s) + given(u"failureNotAFile"_s);
    // The lock is taken by this test process, so the holder is named with this process's pid and
    // user.
    QTest::newRow("Qasrel open on the folder")
        << u"Archive/good.mdb"_s << u"qasrel"_s
        << given(u"folderInUse"_s, u"الاسترجاع"_s,
                 given(u"folderHolderNamed"_s, u"Qasrel"_s, QString::number(::getpid()),
                       QString::fromLocal8Bit(::getpwuid(::geteuid())->pw_name)),
                 u"قاعدة البيانات الحالية لم تتغير."_s);
    // good.mdb is chosen from the program folder, while Archive, where the safety copy goes, is
    // made read-only.
    QTest::newRow("no safety copy") << u"good.mdb"_s << u"archive read-only"_s
                                    << given(u"restoreWithoutSafetyCopy"_s, u"Ledgora_Actuelle.mdb"_s,
                                             given(u"failureReadOnly"_s));
}

void TstArchiveWindow::restoreRefused()
{
    QFETCH(QString, chosen);
    QFETCH(QString, setup);
    QFETCH(QString, notice);
    QDir().mkpath(archiveFolderPath(program()));
    // A text file with an .mdb name, for the "not a database" row.
    fixture::writeBytes(archived(u"notes.mdb"_s), "Liste des fournisseurs\n");
    fixture::makeDatabase(archived(u"good.mdb"_s), kKeys.current, u"good"_s);
    // A second good.mdb outside Archive, so the read-only Archive row still has a database to
    // choose.
    fixture::makeDatabase(QDir(program()).filePath(u"good.mdb"_s), kKeys.current, u"good"_s);
    if (chosen.isEmpty())
        boxes->cancel();
    else
        boxes->file(QDir(program()).filePath(chosen));
    const QByteArray before = setup == u"fifo"_s ? QByteArray() : fixture::bytesOf(working());

    // Both live until the end of the slot, keeping the lock held and the folder read-only through
    // the click.
    std::unique_ptr<sys::FolderLock> qasrel;
    std::unique_ptr<fixture::ReadOnlyFolder> readOnly;
    if (setup == u"qasrel"_s)
        QVERIFY(qasrel = sys::FolderLock::take(program(), u"Qasrel"_s));
    if (setup == u"trigger"_s)
        fixture::runSql(archived(u"good.mdb"_s), kKeys.current,
                        u"CREATE TRIGGER \"wipe\" AFTER INSERT ON \"Recette\" BEGIN DELETE FROM \"Dépense\"; END"_s);
    if (setup == u"fifo"_s) {
        QFile::remove(working());
        QCOMPARE(::mkfifo(QFile::encodeName(working()).constData(), 0600), 0);
    }
    if (setup == u"archive read-only"_s) {
        readOnly = std::make_unique<fixture::ReadOnlyFolder>(archiveFolderPath(program()));
        // Where the folder cannot be made read-only the row is skipped rather than failed.
        if (!readOnly->effective())
            QSKIP("this machine cannot make a folder read-only");
    }
    window->Button2->click();
    // Write permission comes back right after the click, so the checks below and cleanup can work
    // in Archive.
    readOnly.reset();
    QStringList told = notices();
    if (!told.isEmpty()) // the system's own words on the last line, for whoever helps the office
        told.last() = told.last().section(u'\n', 0, notice.count(u'\n'));
    QCOMPARE(told, notice.isEmpty() ? QStringList() : QStringList{notice});
    // The fifo is not read: opening it for reading waits for a writer.
    if (setup != u"fifo"_s)
        QCOMPARE(fixture::bytesOf(working()), before);
    // No refusal, however it comes, leaves a safety copy behind or a job running.
    QVERIFY(!QFileInfo::exists(safetyCopyPath(program())));
    QVERIFY(!window->Restoring);
    QVERIFY(!window->Timer2->isActive());
}

void TstArchiveWindow::restoreCopyFailure()
{
    const QString chosen = makeArchive(u"good.mdb"_s, u"good"_s);
    const QByteArray before = fixture::bytesOf(working());
    // Taking and releasing the lock leaves its file in the program folder before the folder turns
    // read-only.
    sys::FolderLock::take(program(), u"Qasrel"_s).reset(); // its lock file is there from earlier runs
    boxes->file(chosen);
    {
        // The folder is read-only only for the click; the scope ends before the checks.
        fixture::ReadOnlyFolder readOnly(program());
        if (!readOnly.effective())
            QSKIP("this machine cannot make a folder read-only");
        window->Button2->click();
    }
    // The real cause, not the damaged-archive message.
    QStringList told = notices();
    QCOMPARE(told.size(), 1);
    // The first two lines give the cause; the system's own words after them are not compared.
    QCOMPARE(told.first().section(u'\n', 0, 1), given(u"restoreNotDone"_s) + given(u"failureReadOnly"_s));
    QCOMPARE(fixture::bytesOf(working()), before);
    QVERIFY(!window->Timer2->isActive());
}

void TstArchiveWindow::exitWithoutQasrelCountsDown()
{
    // 1 ms steps so the six steps below come quickly.
    window->Timer3->setInterval(1);
    window->BitBtn3->click();
    // With no Qasrel in the program folder, the restart notice is followed by the missing-file
    // notice and the window stays open.
    QCOMPARE(notices(), (QStringList{kRestartText, u"الملف Qasrel غير موجود في مجلد البرنامج."_s}));
    QVERIFY(window->isVisible());
    QVERIFY(window->Label1->isVisible());
    QCOMPARE(window->Label1->text(), u"3"_s);
    // The activation after the second box leaves the countdown running.
    QVERIFY(window->Timer3->isActive());
    // The label after each step of the countdown, read once the window has taken the step:
    // three steps down to 0, where it stays however many steps follow.
    QStringList steps;
    // Owning the connection, reader cuts it when the slot ends, before cleanup deletes the window.
    QObject reader; // the reading ends with the test
    connect(window->Timer3, &QTimer::timeout, &reader, [this, &steps] { steps << window->Label1->text(); });
    // Six steps at least: three down to 0 and three more proving it stays there.
    QTRY_VERIFY(steps.size() >= 6);
    QCOMPARE(steps.mid(0, 6), (QStringList{u"2"_s, u"1"_s, u"0"_s, u"0"_s, u"0"_s, u"0"_s}));
    QCOMPARE(window->Label1->text(), u"0"_s);

    // An archive afterwards puts its name in the label; the countdown no longer runs.
    boxes->input(u"apres"_s);
    // Archiving after the countdown stops Timer3 and takes over Label1.
    window->Button1->click();
    QCOMPARE(window->Label1->text(), u"apres.mdb"_s);
    QVERIFY(!window->Timer3->isActive());
}

void TstArchiveWindow::closePlaysClosingSound_data()
{
    QTest::addColumn<bool>("device");
    QTest::addColumn<QStringList>("played");
    QTest::newRow("sound device") << true << QStringList{u"REMINDER.WAV"_s, u"finished.wav"_s};
    // Without a device nothing is recorded, not even the opening sound.
    QTest::newRow("no sound device") << false << QStringList();
}

void TstArchiveWindow::closePlaysClosingSound()
{
    QFETCH(bool, device);
    QFETCH(QStringList, played);
    // Reopened so the sound hook is built with or without a device before the window exists.
    delete window;
    openWindow(device);
    window->close();
    QVERIFY(!window->isVisible());
    QCOMPARE(sounds->played, played);
}

void TstArchiveWindow::exitStartsQasrel()
{
    // A stand-in for Qasrel that notes where it was started.
    const QString stand = QDir(program()).filePath(u"Qasrel"_s);
    // A shell script that writes its working directory into "started", showing where Qasrel was
    // launched.
    fixture::writeBytes(stand, "#!/bin/sh\npwd > started\n");
    // Owner-only execute permission is enough for the window to run it.
    QFile::setPermissions(stand, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);

    window->BitBtn3->click();
    QCOMPARE(notices(), QStringList{kRestartText});
    const QString marker = QDir(program()).filePath(u"started"_s);
    // Qasrel starts asynchronously, so the marker is awaited for up to 10 s.
    QTRY_VERIFY_WITH_TIMEOUT(!fixture::bytesOf(marker).isEmpty(), 10000);
    QCOMPARE(QString::fromUtf8(fixture::bytesOf(marker)).trimmed(), QDir(program()).absolutePath());
    QVERIFY(!window->isVisible());
    // Leaving for Qasrel closes the window without the closing sound that close() plays.
    QVERIFY(!sounds->played.contains(u"finished.wav"_s));
}

void TstArchiveWindow::programStarts()
{
    // The real program comes up with its window and waits for the user. It runs from a copy in
    // the test's program folder: the first activation of its window there removes what a copy
    // cut off at an earlier run left, which shows that the window is up.
    // The program folder sits beside the test folder of the build when CTest does not say.
    const QString folder =
        qEnvironmentVariable("QASREL_PROGRAM_DIR", QCoreApplication::applicationDirPath() + u"/../bin"_s);
    const QString built = QDir(folder).filePath(u"Arshivo"_s);
    QVERIFY2(QFileInfo(built).isExecutable(), qPrintable(built));
    const QString binary = QDir(program()).filePath(u"Arshivo"_s);
    // Running from the temporary folder makes the program work on that folder and not on the
    // build's.
    QVERIFY(QFile::copy(built, binary));
    QVERIFY(QFile::setPermissions(binary, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
    const QString leftOver = QDir(program()).filePath(u".Ledgora.mdb.part"_s);
    // Its removal at the window's first activation is the sign that the program came up.
    fixture::writeBytes(leftOver, QByteArray(8192, 's'));

    QProcess arshivo;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // The offscreen platform lets the window come up without a display.
    env.insert(u"QT_QPA_PLATFORM"_s, u"offscreen"_s);
    arshivo.setProcessEnvironment(env);
    arshivo.setWorkingDirectory(program());
    arshivo.start(binary, {});
    QVERIFY(arshivo.waitForStarted());
    // Waits up to 30 s for whichever comes first: the leftover removed or the process ended.
    QTRY_VERIFY_WITH_TIMEOUT(!QFileInfo::exists(leftOver) || arshivo.state() == QProcess::NotRunning, 30000);
    // The program must still be running; if it ended, its standard error is shown with the
    // failure.
    QVERIFY2(arshivo.state() == QProcess::Running, arshivo.readAllStandardError().constData());
    QVERIFY(!QFileInfo::exists(leftOver));
    // Killed because the program waits for the user and never ends by itself.
    arshivo.kill();
    arshivo.waitForFinished();
}

QTEST_MAIN(TstArchiveWindow)
#include "tst_archive_window.moc"
