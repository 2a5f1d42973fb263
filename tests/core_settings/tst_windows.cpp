// The settings windows driven through their buttons with scripted boxes: the institution
// record's save and lock cycle with the access code, the password change, every wipe with a
// filter left on by another window, and the restore from an archive copy.
#include "Windows.h"

#include "tests/common/Typing.h"

#include "archive/ArchiveJobs.h"
#include "archive/Unit40.h"
#include "core/RestoreJobs.h"
#include "core/Unit22.h"
#include "core/Unit24.h"
#include "core/Unit30.h"
#include "core/Unit45.h"
#include "core/Unit46.h"
#include "core/Unit5.h"
#include "core/Unit6.h"

#include "platform/db/Readers.h"
#include "platform/db/TableObject.h"
#include "platform/ui/DBGrid.h"
#include "platform/ui/DataControls.h"
#include "tests/common/GivenTexts.h"

#include <QApplication>
#include <QCheckBox>
#include <QKeyEvent>
#include <QComboBox>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QToolTip>
#include <memory>

using namespace Qt::StringLiterals;
using giventexts::given;

namespace {

// Opens a TableReader on the table and returns the named column of its first row, or a default
// db::Value when the table has no rows. The tests read only single-row data this way, such as the
// Etablissement record, so later rows are never looked at.
db::Value stored(db::Connection& c, const QString& table, const QString& column)
{
    db::TableReader r(c, table);
    return r.next() ? r.value(column) : db::Value();
}

// On each table object of the data module bound to ADOconnection1, installs a filter callback that
// rejects every record and turns filtering on. The wipe tests then count rows through the
// connection, so a wipe must empty the table on disk even though every table object shows nothing.
void hideEveryRow(TDataModule1& data)
{
    for (db::TableObject* t : data.tableObjects()) {
        // Table objects on any other connection keep whatever filter they had.
        if (t->connection() != data.ADOconnection1)
            continue;
        t->setOnFilterRecord([](db::TableObject&, bool& accept) { accept = false; });
        t->setFiltered(true);
    }
}

// Typing as the user does, one character at a time (Arabic included).
using testui::type;

// SHA-256 of the file's whole content. restoreFromArchive hashes the archive before and after a
// restore to show that the restore left the file's bytes as they were.
QByteArray digest(const QString& path)
{
    QFile f(path);
    f.open(QIODevice::ReadOnly);
    return QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha256);
}

} // namespace

// Each private slot is one QtTest function. A slot ending in _data fills a table, and QTest runs
// the slot of the same name without the suffix once for each row of that table.
class TstWindows : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void institutionSaveAndLock();
    void institutionKeepsUnknownRates();
    void institutionHelp();
    void passwordChange_data();
    void passwordChange();
    void passwordFirstStep();
    void wipeButtons_data();
    void wipeButtons();
    void wipeOfOneSideTakesItsTransfers_data();
    void wipeOfOneSideTakesItsTransfers();
    void restoreFromArchive();
    void restoreWhateverTheArchiveName_data();
    void restoreWhateverTheArchiveName();
    void workBetweenTwoRestoresIsInAListedCopy();
    void restoreRefused();
};

void TstWindows::institutionSaveAndLock()
{
    fixture::Windows w;
    db::Connection& c = w.program.main();
    showInstitutionRecord();
    QVERIFY(Form5->isVisible());
    // Before any save, the first and third rate boxes show "00".
    QCOMPARE(Form5->ComboBox1->currentText(), u"00"_s);
    QCOMPARE(Form5->ComboBox3->currentText(), u"00"_s);
    QVERIFY(Form5->identityLocked());
    // DBEdit9 stays usable while the identity block is locked, so the lock covers only part of the
    // window. institutionKeepsUnknownRates types into DBEdit9 without unlocking.
    QVERIFY(Form5->DBEdit9->isEnabled());

    // A wrong code, then the right one by Enter.
    Form5->BitBtn1->click();
    QVERIFY(Form6->isVisible());
    // This differs from the accepted code only in the case of its first letter, so the code check
    // is case-sensitive.
    Form6->Edit1->setText(u"tov8425"_s);
    Form6->BitBtn1->click();
    // A wrong code raises exactly one box and empties the field. The code window stays open and
    // the block stays locked.
    QCOMPARE(w.boxes.texts(), QStringList{u"كلمة المرور خاطئة !"_s});
    QVERIFY(Form6->Edit1->text().isEmpty());
    QVERIFY(Form6->isVisible());
    QVERIFY(Form5->identityLocked());
    Form6->Edit1->setText(u"Tov8425"_s);
    // Return in the code field does what the OK button does: the code window closes and the block
    // unlocks.
    QTest::keyClick(Form6->Edit1, Qt::Key_Return);
    QVERIFY(!Form6->isVisible());
    QVERIFY(!Form5->identityLocked());

    // Save the identity and the rates: the block locks again.
    type(Form5->DBEdit2, u"ثانوية الأمل"_s);
    // setCurrentText puts free text into each rate box. The save below stores "31.5" as the double
    // 31.5 and "2000" as the integer 2000.
    Form5->ComboBox1->setCurrentText(u"31.5"_s);
    Form5->ComboBox2->setCurrentText(u"90"_s);
    Form5->ComboBox3->setCurrentText(u"2000"_s);
    w.sounds.played.clear();
    // The list of played sounds is cleared first, so a save must play exactly one sound: the same
    // file the wipes play.
    Form5->BitBtn2->click();
    QCOMPARE(w.sounds.played, QStringList{media::deleteSoundFile()});
    // The name is read back as text, the zone and south rates as doubles, and the housing rate as
    // an integer.
    QCOMPARE(db::toText(stored(c, u"Etablissement"_s, u"Nom"_s)), u"ثانوية الأمل"_s);
    QCOMPARE(db::toDouble(stored(c, u"Etablissement"_s, u"Prime_Zon"_s)), 31.5);
    QCOMPARE(db::toDouble(stored(c, u"Etablissement"_s, u"Prime_Sud"_s)), 90.0);
    QCOMPARE(db::toInteger(stored(c, u"Etablissement"_s, u"Prime_Log"_s)), 2000);
    QVERIFY(Form5->identityLocked());
    // The only box is still the one from the wrong code, so saving raised no box.
    QCOMPARE(w.boxes.texts().size(), 1);   // no error box

    // Unlocked, typed in and closed without saving: nothing stored, locked at the next opening.
    Form5->BitBtn1->click();
    Form6->Edit1->setText(u"Tov8425"_s);
    Form6->BitBtn1->click();
    QVERIFY(!Form5->identityLocked());
    type(Form5->DBEdit2, u" القديمة"_s);
    // Typing into DBEdit2 puts ADOTable5 in edit state. Closing with BitBtn3 takes it out of that
    // state, and the stored name keeps only the saved text without the typed suffix.
    QVERIFY(DataModule1->ADOTable5->Editing());
    Form5->BitBtn3->click();
    QVERIFY(!Form5->isVisible());
    QVERIFY(!DataModule1->ADOTable5->Editing());
    QCOMPARE(db::toText(stored(c, u"Etablissement"_s, u"Nom"_s)), u"ثانوية الأمل"_s);
    // Reopening locks the block again and reloads the rate boxes and the name from the stored row.
    showInstitutionRecord();
    QVERIFY(Form5->identityLocked());
    QCOMPARE(Form5->ComboBox1->currentText(), u"31.5"_s);
    QCOMPARE(Form5->ComboBox2->currentText(), u"90"_s);
    QCOMPARE(Form5->ComboBox3->currentText(), u"2000"_s);
    QCOMPARE(Form5->DBEdit2->text(), u"ثانوية الأمل"_s);
}

// Rates that are not among the box items (7 for the zone, 1500 for housing) are written straight
// into the row. The window shows them as they are, and a later save stores them unchanged.
void TstWindows::institutionKeepsUnknownRates()
{
    fixture::Windows w;
    db::Connection& c = w.program.main();
    c.exec(u"UPDATE \"Etablissement\" SET \"Prime_Zon\" = 7, \"Prime_Log\" = 1500, \"Nom_ordonat\" = 'مدير'"_s);
    // Requery makes ADOTable5 read the row again after the SQL UPDATE changed it through the
    // connection.
    w.program.data().ADOTable5->Requery();
    showInstitutionRecord();
    // The zone box holds its standard items plus one more item for the stored 7.
    QCOMPARE(Form5->ComboBox1->count(), TForm5::zoneItems().size() + 1);
    QCOMPARE(Form5->ComboBox1->currentText(), u"7"_s);
    QCOMPARE(Form5->ComboBox3->currentText(), u"1500"_s);

    // Enter moves on with the key sound instead of saving; closing asks about the typing, and
    // No saves nothing.
    Form5->DBEdit9->setFocus();
    type(Form5->DBEdit9, u" جديد"_s);
    w.sounds.played.clear();
    // In DBEdit9, Return plays only the key sound. Nom_ordonat still holds the value written by
    // the UPDATE, so nothing was posted.
    QTest::keyClick(Form5->DBEdit9, Qt::Key_Return);
    QCOMPARE(w.sounds.played, QStringList{media::keySoundFile()});
    QCOMPARE(db::toText(stored(c, u"Etablissement"_s, u"Nom_ordonat"_s)), u"مدير"_s);
    // The answer is scripted before the click that asks the question. BitBtn3 then asks whether to
    // save the typed data, and No is given.
    w.boxes.no();
    Form5->BitBtn3->click();
    QCOMPARE(w.boxes.texts(), QStringList{u"البيانات المدخلة لم تسجل بعد، أتريد تسجيلها قبل الخروج؟"_s});
    w.boxes.clear();
    QCOMPARE(db::toText(stored(c, u"Etablissement"_s, u"Nom_ordonat"_s)), u"مدير"_s);
    // After No, the table is back in Browse state and the stored value is unchanged, so the edit
    // was dropped, not posted.
    QCOMPARE(w.program.data().ADOTable5->State(), db::TableObject::DataSetState::Browse);

    showInstitutionRecord();
    QCOMPARE(Form5->DBEdit9->text(), u"مدير"_s);
    // Saving without touching the rates stores 7 and 1500 back as they were, not a box item, and
    // raises no box.
    Form5->BitBtn2->click();
    QCOMPARE(db::toDouble(stored(c, u"Etablissement"_s, u"Prime_Zon"_s)), 7.0);
    QCOMPARE(db::toInteger(stored(c, u"Etablissement"_s, u"Prime_Log"_s)), 1500);
    QVERIFY(w.boxes.texts().isEmpty());
}

// BitBtn4 opens Form30, playing the delete sound and then the open sound. Its read-only memo must
// start with the given heading and contain each listed figure. QVERIFY2 names the first figure
// that is missing.
void TstWindows::institutionHelp()
{
    fixture::Windows w;
    showInstitutionRecord();
    w.sounds.played.clear();
    Form5->BitBtn4->click();
    QVERIFY(Form30->isVisible());
    QCOMPARE(w.sounds.played, (QStringList{media::deleteSoundFile(), media::openSoundFile()}));
    QVERIFY(Form30->Memo1->isReadOnly());
    const QString help = Form30->Memo1->toPlainText();
    QVERIFY(help.startsWith(u"طريقة حساب المنحة المنصب حسب المنطقة"_s));
    for (const QString& term : {u"Indemnite de Poste"_s, u"Indemnite de logement"_s, u"Indemnite de Zone"_s,
                                u"2000.00"_s, u"1000.00"_s, u"A-2 : 31.5 %"_s, u"B-1 : 24.5 %"_s,
                                u"C-2 : 10.5 %"_s, u"7 %"_s, u"1989"_s})
        QVERIFY2(help.contains(term), qPrintable(term));
}

void TstWindows::passwordChange_data()
{
    QTest::addColumn<QString>("current");
    QTest::addColumn<QString>("newPassword");
    // The -1 row scripts no answer, because an empty new password is refused before any question
    // is asked.
    QTest::addColumn<int>("answer");   // 1 Yes, 0 No, -1 not asked
    QTest::addColumn<QStringList>("shown");
    QTest::addColumn<bool>("changed");

    const QString question = u"سيتم تغيير كلمة السر"_s;
    QTest::newRow("right") << u"qasrel"_s << u"neuf2026"_s << 1 << QStringList{question} << true;
    // The current password here differs only in the case of its first letter. The row expects the
    // question first and the error box after it, so the question comes before the current password
    // is checked.
    QTest::newRow("wrong current") << u"Qasrel"_s << u"neuf2026"_s << 1
                                   << QStringList{question, u"كلمة السر غير صحيحة"_s} << false;
    QTest::newRow("empty new") << u"qasrel"_s << u""_s << -1 << QStringList{u"أدخل كلمة المرور الجديدة"_s}
                               << false;
    QTest::newRow("answered no") << u"qasrel"_s << u"neuf2026"_s << 0 << QStringList{question} << false;
}

// Each row fills both fields, scripts the answer and presses the button. The window closes only on
// a change. From then on the old sign-in password matches only if nothing changed, and the new one
// matches only if it did.
void TstWindows::passwordChange()
{
    QFETCH(QString, current);
    QFETCH(QString, newPassword);
    QFETCH(int, answer);
    QFETCH(QStringList, shown);
    QFETCH(bool, changed);
    fixture::Windows w;
    TDataModule1& data = w.program.data();
    showPasswordChange();
    // The first opening of a run starts in the second step: both passwords, then the button.
    QVERIFY(Form22->Edit2->isEnabled());
    Form22->Edit1->setText(current);
    Form22->Edit2->setText(newPassword);
    if (answer == 1)
        w.boxes.yes();
    else if (answer == 0)
        w.boxes.no();
    Form22->BitBtn1->click();

    QCOMPARE(w.boxes.texts(), shown);
    // Every scripted answer was used up. For the -1 row none was scripted.
    QCOMPARE(w.boxes.pending(), 0);
    QCOMPARE(Form22->isVisible(), !changed);
    QCOMPARE(data.SignInPasswordMatches(u"qasrel"_s), !changed);
    // For the empty-password row this check is skipped.
    if (!newPassword.isEmpty())
        QCOMPARE(data.SignInPasswordMatches(newPassword), changed);
    // After No, only the new password is cleared and the second step stays open.
    if (answer == 0) {
        QVERIFY(Form22->Edit2->text().isEmpty());
        QVERIFY(Form22->Edit2->isEnabled());
    }
    // After a change, or after a wrong current password, the window is back in its first step with
    // Edit2 disabled.
    if (changed || current != u"qasrel"_s)
        QVERIFY(!Form22->Edit2->isEnabled());   // back to the first step
}

void TstWindows::passwordFirstStep()
{
    fixture::Windows w;
    // Disabling Edit2 before showing the window puts it in its first step. Both fields accept at
    // most 8 characters.
    Form22->Edit2->setEnabled(false);
    showPasswordChange();
    QCOMPARE(Form22->Edit1->maxLength(), 8);
    QCOMPARE(Form22->Edit2->maxLength(), 8);
    // Typed past the limit, the password is cut where it is typed, with a word said there.
    QTest::keyClicks(Form22->Edit1, u"motdepasse"_s);
    QCOMPARE(Form22->Edit1->text(), u"motdepas"_s);
    QTRY_VERIFY(QToolTip::isVisible());
    QCOMPARE(QToolTip::text(), u"كلمة المرور لا تتعدى 8 أحرف"_s);
    QToolTip::hideText();
    Form22->Edit1->clear();
    Form22->Edit1->setText(u"faux"_s);
    // In the first step, Return checks the current password. A wrong one raises the error box,
    // empties the field and leaves Edit2 disabled.
    QTest::keyClick(Form22->Edit1, Qt::Key_Return);
    QCOMPARE(w.boxes.texts(), QStringList{u"كلمة السر غير صحيحة"_s});
    QVERIFY(Form22->Edit1->text().isEmpty());
    QVERIFY(!Form22->Edit2->isEnabled());
    Form22->Edit1->setText(u"qasrel"_s);
    // The right current password, given through the button, enables Edit2. In that second step,
    // Return with Yes scripted changes the password and closes the window.
    Form22->BitBtn1->click();
    QVERIFY(Form22->Edit2->isEnabled());
    Form22->Edit2->setText(u"autre"_s);
    w.boxes.yes();
    QTest::keyClick(Form22->Edit2, Qt::Key_Return);
    QVERIFY(!Form22->isVisible());
    QVERIFY(w.program.data().SignInPasswordMatches(u"autre"_s));
}

void TstWindows::wipeButtons_data()
{
    // Each row gives a Form24 button by its object name, the confirmation text that button raises,
    // and the table it empties.
    QTest::addColumn<QString>("button");
    QTest::addColumn<QString>("question");
    QTest::addColumn<QString>("table");
    QTest::newRow("employees") << u"BitBtn1"_s << u"حذاري ! سيتم حذف جميع الموظفين"_s << u"Employé"_s;
    QTest::newRow("stock") << u"BitBtn2"_s << u"حذاري ! سيتم حذف مخزون السلع"_s << u"Stock 31-12"_s;
    QTest::newRow("entry vouchers") << u"BitBtn3"_s << u"حذاري ! سيتم حذف جميع وصولات الدخول"_s << u"Bon_L"_s;
    QTest::newRow("exit vouchers") << u"BitBtn4"_s << u"حذاري ! سيتم حذف جميع وصولات الخروج"_s << u"Bon_Sort"_s;
    QTest::newRow("revenues") << u"BitBtn6"_s << u"حذاري ! سيتم حذف جميع الإيرادات"_s << u"Recette"_s;
    QTest::newRow("expenses") << u"BitBtn7"_s << u"حذاري ! سيتم حذف جميع النفقات"_s << u"Dépense"_s;
    QTest::newRow("payment orders") << u"BitBtn8"_s << u"حذاري ! سيتم حذف جميع  حوالات الدفع"_s << u"Mondat"_s;
    QTest::newRow("shared table") << u"BitBtn9"_s << u"حذاري ! سيتم حذف جميع بيانات الطاولة المشتركة"_s
                                  << u"table_com1"_s;
    QTest::newRow("monthly sheet") << u"BitBtn11"_s << u"حذاري ! سيتم حذف ورقة الأستهلاك الشهرية "_s
                                   << u"Efective"_s;
    QTest::newRow("suppliers") << u"BitBtn10"_s << u"حذاري ! سيتم حذف جميع الممونين  "_s << u"Fourn"_s;
}

void TstWindows::wipeButtons()
{
    QFETCH(QString, button);
    QFETCH(QString, question);
    QFETCH(QString, table);
    fixture::Windows w;
    db::Connection& c = w.program.main();
    // Three rows of default values, so the No click can be seen to keep all three.
    for (int i = 0; i < 3; ++i)
        fixture::insert(c, table, {});
    // Every table object now hides all its rows. The counts below go through the connection, so
    // the wipe must remove the rows on disk.
    hideEveryRow(w.program.data());
    showDataWipe();
    auto* b = Form24->findChild<QPushButton*>(button);
    QVERIFY(b);

    w.boxes.no();
    b->click();
    QCOMPARE(fixture::count(c, table), 3);

    w.sounds.played.clear();
    w.boxes.yes();
    b->click();
    // Both clicks ask the same question, and the Yes click raises no further box.
    QCOMPARE(w.boxes.texts(), (QStringList{question, question}));
    QCOMPARE(fixture::count(c, table), 0);
    // The sound list was cleared before the Yes click, so the wipe plays exactly one sound.
    QCOMPARE(w.sounds.played, QStringList{media::deleteSoundFile()});
}

void TstWindows::wipeOfOneSideTakesItsTransfers_data()
{
    QTest::addColumn<QString>("button");
    QTest::addColumn<QString>("question");
    QTest::addColumn<QString>("wiped");
    QTest::addColumn<QString>("other");
    // otherName is the word for the other table in the text appended to the question.
    QTest::addColumn<QString>("otherName"); // as the question names it
    QTest::newRow("revenues") << u"BitBtn6"_s << u"حذاري ! سيتم حذف جميع الإيرادات"_s << u"Recette"_s << u"Dépense"_s
                              << u"النفقات"_s;
    QTest::newRow("expenses") << u"BitBtn7"_s << u"حذاري ! سيتم حذف جميع النفقات"_s << u"Dépense"_s << u"Recette"_s
                              << u"الإيرادات"_s;
}

// Wiping one side of the operations takes the other row of every cash/treasury transfer along,
// tied by its number or written before the tie, and its question says so: no half transfer
// stays. The other side's own operations stay.
void TstWindows::wipeOfOneSideTakesItsTransfers()
{
    QFETCH(QString, button);
    QFETCH(QString, question);
    QFETCH(QString, wiped);
    QFETCH(QString, other);
    QFETCH(QString, otherName);
    fixture::Windows w;
    db::Connection& c = w.program.main();
    const QString transfer = u"تحويل"_s;
    // Each side gets three rows: an ordinary one, a transfer tied by N°_Trf 1, and a transfer with
    // no number. The other side therefore has two transfer rows, hence the "2" in the question.
    // Its one ordinary row survives, so its count goes from 3 to 1.
    for (const QString& table : {u"Recette"_s, u"Dépense"_s}) {
        fixture::insert(c, table, {{u"Montant"_s, 40.0}, {u"Chapit"_s, u"الباب 02"_s}});
        fixture::insert(c, table, {{u"Montant"_s, 75.0}, {u"Chapit"_s, transfer}, {u"N°_Trf"_s, 1}});
        fixture::insert(c, table, {{u"Montant"_s, 20.0}, {u"Chapit"_s, transfer}}); // before the tie
    }
    hideEveryRow(w.program.data());
    showDataWipe();
    auto* b = Form24->findChild<QPushButton*>(button);
    // The expected question is the wipe's own text, a newline, and the given transfer text filled
    // with the other side's name and the count 2.
    const QString asked = question + u"\n"_s + given(u"wipeTakesTransferRows"_s, otherName, u"2"_s);

    // With No, both tables keep their three rows, but the question already counts the other side's
    // transfer rows.
    w.boxes.no();
    b->click();
    QCOMPARE(w.boxes.texts(), QStringList{asked});
    QCOMPARE(fixture::count(c, wiped), 3);
    QCOMPARE(fixture::count(c, other), 3);

    w.boxes.yes();
    b->click();
    QCOMPARE(w.boxes.texts().last(), asked);
    QCOMPARE(fixture::count(c, wiped), 0);
    QCOMPARE(fixture::count(c, other), 1);
    // No transfer row is left on the other side, whether tied or not.
    QCOMPARE(db::countRows(c, other, {{u"Chapit"_s, transfer}}), 0);
    // The other side's table object reads the file again.
    db::TableObject* shown = other == u"Recette"_s ? w.program.data().Recette : w.program.data().Depense;
    shown->setOnFilterRecord({});
    QCOMPARE(shown->RecordCount(), 1);

    // Without transfers on file the question is the wipe's own.
    b->click();
    // The transfers are gone, so the question has no transfer text appended.
    QCOMPARE(w.boxes.texts().last(), question);
}

void TstWindows::restoreFromArchive()
{
    // One Depense_T row, one Stock row and three employees are written to the working database.
    // That file is then copied into the Archive folder, so the archive holds the same rows and
    // restored employees are added to the three already there.
    fixture::Windows w;
    db::Connection& c = w.program.main();
    TDataModule1& data = w.program.data();
    fixture::insert(c, u"Depense_T"_s, {{u"Nom"_s, u"مورد"_s}, {u"Montant_D"_s, 410.0}, {u"N°"_s, 3}});
    fixture::insert(c, u"Stock"_s, {{u"N°"_s, 1}, {u"Ref"_s, u"A1"_s}, {u"Quantite"_s, 4.0}});
    for (int n : {1, 2, 3})
        fixture::insert(c, u"Employé"_s, {{u"N°"_s, n}, {u"Nom"_s, u"لقب%1"_s.arg(n)}, {u"Code"_s, 40 + n}});
    QDir(w.program.folder()).mkpath(u"Archive"_s);
    const QString archive = w.program.path(u"Archive/2025.mdb"_s);
    QVERIFY(QFile::copy(w.program.path(u"Ledgora.mdb"_s), archive));
    // The hash is taken before anything opens the archive, so the check at the end shows the
    // restore wrote nothing to it.
    const QByteArray before = digest(archive);

    showArchiveRestore();
    for (QCheckBox* box : {Form45->CheckBox1, Form45->CheckBox2, Form45->CheckBox3})
        box->setChecked(true);
    // boxes.file scripts the path that the open-file dialog returns.
    w.boxes.file(archive);
    Form45->BitBtn1->click();
    // The first box is the file dialog: the filter is its default value and the Archive folder is
    // its start folder. Three ticked boxes give two copy messages, and the employees are copied
    // later from Form46.
    QCOMPARE(w.boxes.shown().first().defaultValue, u"Access Database (*.mdb)"_s);
    QCOMPARE(w.boxes.shown().first().text, QDir(w.program.folder()).filePath(u"Archive"_s));
    QCOMPARE(w.boxes.texts().mid(1), (QStringList{given(u"dataCopied"_s), given(u"dataCopied"_s)}));
    QCOMPARE(fixture::count(c, u"Etat_Rap_31_12"_s), 1);
    QCOMPARE(fixture::count(c, u"Stock 31-12"_s), 1);

    // The employee window beside it shows the archive's employees, none ticked.
    QVERIFY(Form46->isVisible());
    ui::DBGrid* grid = Form46->DBGrid1;
    // The grid is bound to Employ_Arch. It has 18 columns, and the first is the tick column
    // ("check").
    QCOMPARE(grid->table(), data.Employ_Arch);
    QCOMPARE(grid->model()->rowCount(), 3);
    QCOMPARE(grid->columnCount(), 18);
    QCOMPARE(grid->column(0).fieldName, u"check"_s);
    QCOMPARE(grid->column(0).title, u"تحيين"_s);
    // Clicking the tick cell of rows 0 and 2 ticks two employees. core::tickedEmployees reads the
    // ticks back from the data module.
    for (int row : {0, 2})
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->visualRect(grid->model()->index(row, 0)).center());
    QCOMPARE(core::tickedEmployees(data).size(), size_t(2));

    w.boxes.clear();
    Form46->BitBtn1->click();
    QCOMPARE(w.boxes.texts(), QStringList{given(u"dataCopied"_s)});
    QCOMPARE(fixture::count(c, u"Employé"_s), 5);
    // The copied employees are added after the highest existing N° (3), so they get 4 and 5 in the
    // order they were ticked. Name and Code keep the archive's values, e.g. Code 43 for the third
    // employee.
    db::TableReader added(c, u"Employé"_s, u"[N°]>3"_s);
    QVERIFY(added.next());
    QCOMPARE(db::toText(added.value(u"Nom"_s)), u"لقب1"_s);
    QCOMPARE(db::toInteger(added.value(u"N°"_s)), 4);
    QVERIFY(added.next());
    QCOMPARE(db::toText(added.value(u"Nom"_s)), u"لقب3"_s);
    QCOMPARE(db::toInteger(added.value(u"N°"_s)), 5);
    QCOMPARE(db::toInteger(added.value(u"Code"_s)), 43);

    // Both windows are closed and ADOConnection3 is closed before the file is hashed again.
    Form46->BitBtn3->click();
    Form45->BitBtn3->click();
    data.ADOConnection3->close();
    QCOMPARE(digest(archive), before);
}

// Every step of the restore window (the reconciliation state, the year-end stock, the ticked
// employees) goes through with an archive of any name, short or as long as a name of the disk can
// be, Latin or Arabic (those that Arshivo's archiving accepts made by it, the others copied
// there by hand), and its rows marked with that name, longer than the columns take from typing
// (a name of 20 characters, a designation of 150), come back whole.
void TstWindows::restoreWhateverTheArchiveName_data()
{
    QTest::addColumn<QString>("name");
    // For a length above 4, the name is length-4 letters plus ".mdb", so its total is the length:
    // 20 gives 16 letters and ".mdb". For length 1 it is a single letter with no extension. The
    // lengths fall on both sides of the 20-character column.
    for (const int length : {1, 5, 20, 21, 22, 60, 120, 237, 241, 242, 250, 255})
        QTest::addRow("%d characters", length) << QString(length - 4 > 0 ? length - 4 : length, u'a') + (length > 4 ? u".mdb"_s : QString());
    QTest::newRow("a dated name") << u"archive-2026-12-16.mdb"_s;
    // Arabic names are 118 or 125 copies of one letter, plus ".mdb".
    QTest::newRow("118 Arabic letters") << QString(118, QChar(0x0623)) + u".mdb"_s;
    QTest::newRow("125 Arabic letters") << QString(125, QChar(0x0623)) + u".mdb"_s;
}

// The archive name goes into Depense_T.Nom, Stock.Désignation and three employee columns. The
// working rows are then deleted and restored from the archive. Each restored column must hold the
// whole name, and the second employee must come back as it was.
void TstWindows::restoreWhateverTheArchiveName()
{
    QFETCH(QString, name);
    fixture::Windows w;
    db::Connection& c = w.program.main();
    fixture::insert(c, u"Depense_T"_s, {{u"Nom"_s, name}, {u"Montant_D"_s, 410.0}, {u"N°"_s, 3}});
    fixture::insert(c, u"Stock"_s, {{u"N°"_s, 1}, {u"Ref"_s, u"A1"_s}, {u"Désignation"_s, name}, {u"Quantite"_s, 4.0}});
    fixture::insert(c, u"Employé"_s, {{u"N°"_s, 1}, {u"Nom"_s, name}, {u"Prénom"_s, name}, {u"Lieu_N"_s, name}, {u"Code"_s, 41}});
    fixture::insert(c, u"Employé"_s, {{u"N°"_s, 2}, {u"Nom"_s, u"لقب2"_s}, {u"Code"_s, 42}});
    const QString folder = w.program.folder();
    // Both the current and the former database keys are passed to the archiving functions.
    const arshivo::DatabaseKeys keys{w.program.currentKey(), w.program.formerKey()};
    const QString archive = QDir(arshivo::archiveFolderPath(folder)).filePath(name);
    const arshivo::ArchiveName accepted = arshivo::checkArchiveName(name);
    // When checkArchiveName accepts the name without changing it, archiveDatabase writes the
    // archive. Otherwise the database file is copied by hand under the exact name, so every row
    // restores from a file of that very name.
    if (accepted.status == arshivo::NameStatus::Accepted && accepted.fileName == name) {
        arshivo::archiveDatabase(folder, name, keys);
    } else {
        QDir().mkpath(arshivo::archiveFolderPath(folder));
        QVERIFY2(QFile::copy(w.program.path(u"Ledgora.mdb"_s), archive), qPrintable(name));
    }
    // The new year: the archive's rows are not in the working database.
    c.exec(u"DELETE FROM \"Employé\""_s);
    c.exec(u"DELETE FROM \"Depense_T\""_s);
    c.exec(u"DELETE FROM \"Stock\""_s);
    TDataModule1& data = w.program.data();
    data.ADOTable1->Requery();

    showArchiveRestore();
    for (QCheckBox* box : {Form45->CheckBox1, Form45->CheckBox2, Form45->CheckBox3})
        box->setChecked(true);
    w.boxes.file(archive);
    Form45->BitBtn1->click();
    QCOMPARE(w.boxes.texts().mid(1), (QStringList{given(u"dataCopied"_s), given(u"dataCopied"_s)}));
    QCOMPARE(fixture::count(c, u"Etat_Rap_31_12"_s), 1);
    QCOMPARE(fixture::count(c, u"Stock 31-12"_s), 1);
    QVERIFY(Form46->isVisible());
    ui::DBGrid* grid = Form46->DBGrid1;
    // Both archived employees are listed. Both are ticked and copied, and none is left in the
    // working table beforehand.
    QCOMPARE(grid->model()->rowCount(), 2);
    for (int row : {0, 1})
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->visualRect(grid->model()->index(row, 0)).center());
    w.boxes.clear();
    Form46->BitBtn1->click();
    QCOMPARE(w.boxes.texts(), QStringList{given(u"dataCopied"_s)});
    QCOMPARE(fixture::count(c, u"Employé"_s), 2);
    db::TableReader added(c, u"Employé"_s);
    QVERIFY(added.next());
    for (const QString& column : {u"Nom"_s, u"Prénom"_s, u"Lieu_N"_s})
        QCOMPARE(db::toText(added.value(column)), name);
    QVERIFY(added.next());
    QCOMPARE(db::toText(added.value(u"Nom"_s)), u"لقب2"_s);
    db::TableReader item(c, u"Etat_Rap_31_12"_s);
    QVERIFY(item.next());
    QCOMPARE(db::toText(item.value(u"Nom"_s)), name);
    db::TableReader stock(c, u"Stock 31-12"_s);
    QVERIFY(stock.next());
    QCOMPARE(db::toText(stock.value(u"Désignation"_s)), name);
    Form46->BitBtn3->click();
    Form45->BitBtn3->click();
}

// A bursar restores archive A in Arshivo, works a week, then restores archive B: every row of
// that week is in a copy that Qasrel's restore window lists in its dialog, opens with the
// program's key, and restores from.
void TstWindows::workBetweenTwoRestoresIsInAListedCopy()
{
    fixture::Windows w;
    const QString folder = w.program.folder();
    const arshivo::DatabaseKeys keys{w.program.currentKey(), w.program.formerKey()};
    // Opens a separate connection on any database file with the current key. It lists, in reading
    // order, the Stock designations that start with the prefix.
    const auto stockRows = [&keys](const QString& path, const QString& like) {
        db::Connection c;
        c.open(path, keys.current);
        db::TableReader rows(c, u"Stock"_s);
        QStringList out;
        while (rows.next())
            if (db::toText(rows.value(u"Désignation"_s)).startsWith(like))
                out << db::toText(rows.value(u"Désignation"_s));
        return out;
    };
    // Replaces the whole Stock table of the working file with one row, through its own connection.
    const auto setStock = [&](const QString& article) {
        db::Connection c;
        c.open(w.program.path(u"Ledgora.mdb"_s), keys.current);
        c.exec(u"DELETE FROM \"Stock\""_s);
        fixture::insert(c, u"Stock"_s, {{u"N°"_s, 1}, {u"Ref"_s, u"A1"_s}, {u"Désignation"_s, article}});
    };
    // Archives A and B each hold a different single row, so reading Stock later tells which one
    // was restored.
    setStock(u"archive A"_s);
    arshivo::archiveDatabase(folder, u"A.mdb"_s, keys);
    setStock(u"archive B"_s);
    arshivo::archiveDatabase(folder, u"B.mdb"_s, keys);

    // Qasrel has ended; Arshivo's window restores A.
    auto arshivo = std::make_unique<arshivo::TForm1>();
    arshivo->programDir = folder;
    // A 1 ms interval makes the window's timed restore run at once. The wait below lasts until
    // Timer2 stops, with a 10-second limit, and then expects the restored message.
    arshivo->Timer2->setInterval(1);
    arshivo->show();
    const auto restore = [&](const QString& archive) {
        w.boxes.file(w.program.path(u"Archive/"_s + archive));
        arshivo->Button2->click();
        QTRY_VERIFY_WITH_TIMEOUT(!arshivo->Timer2->isActive(), 10000);
        QCOMPARE(w.boxes.texts().last(), given(u"archiveRestored"_s));
    };
    restore(u"A.mdb"_s);
    {
        db::Connection c;
        c.open(w.program.path(u"Ledgora.mdb"_s), keys.current);
        // Three rows, N° 2 to 4, stand for the work done between the two restores.
        for (int day = 1; day <= 3; ++day)
            fixture::insert(c, u"Stock"_s, {{u"N°"_s, 1 + day}, {u"Désignation"_s, u"week %1"_s.arg(day)}});
    }
    restore(u"B.mdb"_s);
    // Restoring B replaced the working file: of the archive rows only B's is there, so the week's
    // rows must be in some other file.
    QCOMPARE(stockRows(w.program.path(u"Ledgora.mdb"_s), u"archive"_s), QStringList{u"archive B"_s});
    // The archiving window is destroyed before the data module's start-up runs again on the
    // restored file.
    arshivo.reset();
    // Qasrel starts again, on the database restored.
    w.program.data().DataModuleCreate();
    QVERIFY(w.program.data().startCompleted());

    // The restore window's dialog: the archive folder, its ".mdb" files. Among them, beside the
    // archives and the first safety copy, the copy that holds the week.
    w.boxes.clear();
    showArchiveRestore();
    Form45->CheckBox2->setChecked(true);
    const QDir archive(w.program.path(u"Archive"_s));
    // Besides the two archives and the first safety copy, exactly one other .mdb file must be in
    // the folder.
    QStringList listed = archive.entryList({u"*.mdb"_s}, QDir::Files);
    for (const QString& known : {u"A.mdb"_s, u"B.mdb"_s, u"Ledgora_Actuelle.mdb"_s}) {
        QVERIFY2(listed.contains(known), qPrintable(listed.join(u", "_s)));
        listed.removeOne(known);
    }
    QCOMPARE(listed.size(), 1);
    const QString week = archive.filePath(listed.first());
    // That extra file opens with the current key and holds the three week rows.
    QCOMPARE(stockRows(week, u"week"_s), (QStringList{u"week 1"_s, u"week 2"_s, u"week 3"_s}));
    w.boxes.file(week);
    // With only CheckBox2 ticked, a single copy message follows the dialog. Stock 31-12 then
    // receives A's row and the week rows, so the copy was taken after A's restore and the week's
    // inserts.
    Form45->BitBtn1->click();
    QCOMPARE(w.boxes.shown().first().kind, ui::BoxKind::OpenFile);
    QCOMPARE(w.boxes.shown().first().text, archive.path());
    QCOMPARE(w.boxes.shown().first().defaultValue, u"Access Database (*.mdb)"_s);
    QCOMPARE(w.boxes.texts().mid(1), QStringList{given(u"dataCopied"_s)});
    db::TableReader restored(w.program.main(), u"Stock 31-12"_s);
    QStringList rows;
    while (restored.next())
        rows << db::toText(restored.value(u"Désignation"_s));
    QCOMPARE(rows, (QStringList{u"archive A"_s, u"week 1"_s, u"week 2"_s, u"week 3"_s}));
    // ADOConnection3 is closed after the window.
    Form45->BitBtn3->click();
    w.program.data().ADOConnection3->close();
}

void TstWindows::restoreRefused()
{
    fixture::Windows w;
    db::Connection& c = w.program.main();
    // The file has the .mdb extension but plain text content.
    const QString notes = w.program.path(u"notes.mdb"_s);
    QFile f(notes);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write("pas une base");
    f.close();
    showArchiveRestore();
    for (QCheckBox* box : {Form45->CheckBox1, Form45->CheckBox2, Form45->CheckBox3})
        box->setChecked(true);

    // With Cancel scripted, the dialog is the only box.
    w.boxes.cancel();
    Form45->BitBtn1->click();
    QCOMPARE(w.boxes.shown().size(), 1);   // the dialog only
    QCOMPARE(w.boxes.shown().first().kind, ui::BoxKind::OpenFile);
    // It opens in the archive folder, made when missing, and never offers the working database:
    // naming it anyway counts as a cancel.
    QCOMPARE(w.boxes.shown().first().text, w.program.path(u"Archive"_s));
    QVERIFY(QFileInfo(w.program.path(u"Archive"_s)).isDir());
    QCOMPARE(w.boxes.shown().first().hidden, QStringList{w.program.path(u"Ledgora.mdb"_s)});
    w.boxes.clear();
    w.boxes.file(w.program.path(u"Ledgora.mdb"_s));
    Form45->BitBtn1->click();
    // Choosing the working database still shows only the dialog. Its result is empty, and
    // ADOConnection3 stays closed.
    QCOMPARE(w.boxes.shown().size(), 1);
    QCOMPARE(w.boxes.shown().first().result, QString());
    QVERIFY(!w.program.data().ADOConnection3->isOpen());

    w.boxes.clear();
    // A file that does not open as a database raises the archiveNotOpened message. Form46 stays
    // hidden, nothing is copied, and ADOConnection3 stays closed.
    w.boxes.file(notes);
    Form45->BitBtn1->click();
    QCOMPARE(w.boxes.texts().mid(1), QStringList{given(u"archiveNotOpened"_s)});
    QVERIFY(!Form46->isVisible());
    QCOMPARE(fixture::count(c, u"Etat_Rap_31_12"_s), 0);
    QVERIFY(!w.program.data().ADOConnection3->isOpen());
}

// Hands a TstWindows to code outside this file as a QObject, since the class is declared only
// here.
std::unique_ptr<QObject> makeTstWindows()
{
    return std::make_unique<TstWindows>();
}

#include "tst_windows.moc"
