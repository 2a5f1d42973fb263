// Messages in the program's language on the display: the roads where the toolkit's and the
// platform's French or English reached the bursar each tell their cause in Arabic (the box's text
// read as the person reads it, selected on the screen); and the commitment register's chooser
// goes with the execution window that showed it.
#include "Person.h"
#include "Suite.h"

#include "tests/common/GivenTexts.h"

#include "accounting/DepositForm.h"

#include "platform/ui/Form.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTest>

using namespace display;
using namespace Qt::StringLiterals;
using giventexts::given;

namespace {

// In Arabic: Arabic letters, and no word of a foreign language (a file's name or path, a value
// and a code such as T.V.A aside).
bool inArabic(const QString& text)
{
    static const QRegularExpression arabic(u"[\\x{0621}-\\x{064A}]"_s);
    static const QRegularExpression foreignWord(u"(?<![\\w./\\\\%-])[A-Za-zÀ-ÿ]{3,}(?![\\w./\\\\%-])"_s);
    return text.contains(arabic) && !text.contains(foreignWord);
}

// The box now shown says its text in Arabic; answered. Its text is returned.
QString toldInArabic(Person& p, const QString& what)
{
    const XWindow b = p.box();
    p.shot(what);
    const ui::BoxKind kind = b.title == u"Confirmer"_s ? ui::BoxKind::Warning : ui::BoxKind::Error;
    const QString text = p.boxText(b, kind);
    p.expect(inArabic(text), what + u": the message is not in Arabic: «"_s + text + u"»"_s);
    p.acknowledge(b);
    return text;
}

// The newest window of the program that is none of those named: a dialog it opened.
XWindow dialog(Person& p, const QStringList& known)
{
    const XWindow d = p.run.waitWindow([&](const XWindow& w) { return w.transientFor && !known.contains(w.title); });
    require(d.valid(), u"no dialog came"_s);
    poll([&] { return Screen::instance().activeWindow().id == d.id; });
    return d;
}

QString titleOf(const QString& form)
{
    return Twin::instance().form(form)->windowTitle();
}

// Types `keys` one by one until a box shows: the count of keys typed then (0 when none came),
// the box answered by OK once it is judged to say `said`.
int typedUntilTold(Person& p, const QString& keys, const QString& said, ui::BoxKind kind, const QString& what)
{
    int typed = 0;
    for (const QChar c : keys) {
        p.type(QString(c));
        ++typed;
        if (p.boxShown()) {
            const XWindow b = p.box();
            p.shot(what);
            p.expectBoxSays(b, kind, said);
            p.acknowledge(b);
            return typed;
        }
    }
    return 0;
}

} // namespace

// A document's preview (the revenue estimates), "تصدير PDF", and a file name in a folder that
// does not exist typed in the save dialog: the failure is told in Arabic, naming the file. The
// same export into the user's Documents then writes the document (kept beside the pictures).
void TstMessages::pdfIntoAMissingFolder()
{
    Run run(u"pdf-into-a-missing-folder"_s);
    steps(run, [&] {
        Person p(run);
        p.startAndSignIn();
        p.open(u"ToolButton31"_s, u"Form29"_s);
        p.click(u"Form29"_s, u"BitBtn1"_s);  // "طباعة الإيرادات"
        const XWindow preview = run.waitWindow(u"معاينة الطباعة"_s);
        require(preview.valid(), u"no preview"_s);
        poll([&] { return Screen::instance().activeWindow().id == preview.id; });
        p.shot(u"preview"_s);
        const QRect exportButton = Twin::instance().previewButton(preview, u"تصدير PDF"_s);
        require(!exportButton.isEmpty(), Twin::instance().why());
        Screen::instance().click(exportButton.center());
        const XWindow save = run.waitWindow(u"تصدير PDF"_s);
        require(save.valid(), u"no save dialog"_s);
        poll([&] { return Screen::instance().activeWindow().id == save.id; });
        const QString path = QDir(run.folder()).filePath(u"missing/q.pdf"_s);
        p.key(u"ctrl+a"_s);
        p.type(path);
        p.shot(u"typed"_s);
        p.key(u"Return"_s);
        const QString said = toldInArabic(p, u"refused"_s);
        p.expect(said.contains(u"q.pdf"_s), u"the message does not name the file: «"_s + said + u"»"_s);
        p.expect(!QFile::exists(path), u"a file was written"_s);
        // The same export into a folder that exists writes the document.
        poll([&] { return Screen::instance().activeWindow().id == preview.id; });
        Screen::instance().click(exportButton.center());
        const XWindow again = run.waitWindow(u"تصدير PDF"_s);
        require(again.valid(), u"no save dialog the second time"_s);
        poll([&] { return Screen::instance().activeWindow().id == again.id; });
        const QString written = QDir(run.folder()).filePath(u"home/Documents/q.pdf"_s);
        p.key(u"ctrl+a"_s);
        p.type(written);
        p.key(u"Return"_s);
        require(run.waitGone(u"تصدير PDF"_s), u"the save dialog stayed"_s);
        p.acknowledgeIfShown(u"exported"_s);
        QFile pdf(written);
        p.expect(poll([&] { return pdf.size() > 0; }, 500) && pdf.open(QIODevice::ReadOnly) && pdf.read(5) == "%PDF-",
                 u"no document written into a folder that exists"_s);
        pdf.close();
        // Kept beside the pictures, to be looked at.
        QFile::remove(QDir(outputFolder()).filePath(u"revenue-estimates.pdf"_s));
        QFile::copy(written, QDir(outputFolder()).filePath(u"revenue-estimates.pdf"_s));
    });
}

// The employee file, "تغييــــر", a double click on the photo frame and a file named photo.bmp
// that is no picture: told in Arabic, naming the file; nothing stored.
void TstMessages::photoThatIsNoPicture()
{
    Run run(u"photo-that-is-no-picture"_s);
    steps(run, [&] {
        const QString photo = QDir(run.folder()).filePath(u"home/photo.bmp"_s);
        QFile f(photo);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("this is no picture\n");
        f.close();
        Person p(run);
        p.startAndSignIn();
        p.open(u"ToolButton25"_s, u"Form2"_s);
        p.clickCell(u"Form2"_s, u"DBGrid1"_s, 1, u"Nom"_s);
        p.click(u"Form2"_s, u"ToolButton2"_s);  // "تغييــــر"
        p.doubleClick(u"Form2"_s, u"DBImage1"_s);
        dialog(p, {titleOf(u"Form2"_s), titleOf(u"Form1"_s)});
        p.key(u"ctrl+a"_s);
        p.type(photo);
        p.shot(u"chosen"_s);
        p.key(u"Return"_s);
        const QString said = toldInArabic(p, u"refused"_s);
        p.expect(said.contains(u"photo.bmp"_s), u"the message does not name the file: «"_s + said + u"»"_s);
        p.click(u"Form2"_s, u"ToolButton15"_s);  // "إلغاء"
        p.expectEqual(run.sql(u"SELECT count(*) FROM \"Employé\" WHERE \"Photo\" IS NOT NULL AND length(\"Photo\") > 0"_s),
                      u"0"_s, u"employees with a photo"_s);
    });
}

// The payment orders' search by number: a letter typed is refused at once, then, the box
// emptied, the twentieth digit of a number (more than a number holds); each told in Arabic with
// the text typed. The cash count, from the situation's transfers: the 2000 dinar notes' count
// given nines is refused at the tenth (more than a count holds), once, and the nine is not taken:
// eight digits taken back after OK leave a count of 9 notes, which the count's exit puts into the
// transfer from the cash box to the treasury: 18000.00 stored, where the refused nine would
// have made it 198000.00.
void TstMessages::numberBoxesGivenLettersOrDigits()
{
    Run run(u"number-boxes"_s);
    steps(run, [&] {
        Person p(run);
        p.startAndSignIn();
        p.open(u"ToolButton28"_s, u"Form28"_s);
        p.click(u"Form28"_s, u"ToolButton1"_s);  // "بحث"
        p.expect(typedUntilTold(p, u"a"_s, given(u"integerInvalid"_s, u"a"_s), ui::BoxKind::Error,
                                u"letter-in-the-order-number"_s) == 1,
                 u"a letter typed in the order number was not refused with a message"_s);
        p.click(u"Form28"_s, u"Edit1"_s);
        p.key(u"End"_s);
        p.key(u"shift+Home"_s);
        p.key(u"BackSpace"_s);
        p.expect(!p.boxShown(), u"a box came when the order number was emptied"_s);
        const QString digits = u"123456789012345678901234"_s;
        p.expect(typedUntilTold(p, digits, given(u"integerInvalid"_s, digits.left(20)), ui::BoxKind::Error,
                                u"digits-in-the-order-number"_s) == 20,
                 u"the twentieth digit of the order number was not refused with a message"_s);
        p.click(u"Form28"_s, u"BitBtn4"_s);  // "خروج"
        if (p.boxShown())
            p.answerQuestion(p.box(), u"&Non"_s);

        // The cash count, from the situation's transfers.
        const QString transfers = u"\"Recette\" WHERE \"Chapit\" = 'تحويل'"_s;
        const QString before = run.sql(u"SELECT count(*) FROM "_s + transfers);
        p.open(u"ToolButton6"_s, u"Form18"_s);
        p.click(u"Form18"_s, u"BitBtn2"_s);  // "تحويلات"
        p.acknowledgeIfShown(u"transfers-opening"_s);
        p.active(u"Form19"_s);
        p.click(u"Form19"_s, u"RadioButton1"_s);  // from the cash box to the treasury
        p.window(u"Form3"_s);
        const QString count = QString::fromLatin1(accounting::denominations().front().countField);
        p.click(u"Form3"_s, count);
        p.key(u"End"_s);
        p.key(u"shift+Home"_s);
        p.expect(typedUntilTold(p, u"99999999999999999999"_s, given(u"countTooLarge"_s, u"2147483647"_s),
                                ui::BoxKind::Notice, u"digits-in-a-count"_s) == 10,
                 u"the tenth digit of the count was not refused with a message"_s);
        p.click(u"Form3"_s, count);
        p.key(u"End"_s);
        for (int i = 0; i < 8; ++i)
            p.key(u"BackSpace"_s);
        p.shot(u"mended"_s);
        p.click(u"Form3"_s, u"BitBtn4"_s);  // the count's exit
        p.active(u"Form19"_s);
        p.click(u"Form19"_s, u"BitBtn4"_s);  // the transfer
        const XWindow source = run.waitWindow([](const XWindow& w) { return w.title.startsWith(u"مصادر النقود"_s); });
        require(source.valid(), u"the transfer asked no source of the money"_s);
        poll([&] { return Screen::instance().activeWindow().id == source.id; });
        p.key(u"Return"_s);
        const XWindow preview = run.waitWindow(u"معاينة الطباعة"_s);
        require(preview.valid(), u"no preview of the deposit form"_s);
        poll([&] { return Screen::instance().activeWindow().id == preview.id; });
        p.shot(u"deposit-form"_s);
        p.key(u"Escape"_s);
        require(run.waitGone(u"معاينة الطباعة"_s), u"the deposit form's preview stayed"_s);
        p.expectEqual(run.sql(u"SELECT count(*) - "_s + before + u" FROM "_s + transfers), u"1"_s,
                      u"transfers stored"_s);
        p.expectEqual(run.amounts(u"Recette"_s, u"Montant"_s,
                                  u"rowid = (SELECT max(rowid) FROM "_s + transfers + u')'),
                      u"18000.00"_s, u"the amount of the transfer of the count"_s);
    });
}

// The evaluation form of the first employee of category 9, from the marks window: a letter typed
// in the first month's mark of its first criterion is refused at once, told in Arabic with the
// letter; saved with the letter still there, the save is refused too and the employee keeps
// his mark and absence days (35 and 3). The 6 typed then over the letter, which the save's
// refusal leaves selected, and saved, is stored: all else at 0, the mark is the mean of the
// months' totals, 6 / 3, and no day of absence.
void TstMessages::markGivenALetter()
{
    Run run(u"mark-given-a-letter"_s);
    const QString employee = u"\"N°\" = (SELECT min(\"N°\") FROM \"Employé\" WHERE \"Categ\" = 9)"_s;
    run.exec(u"UPDATE \"Employé\" SET \"Prime_Rend\" = 35, \"Abs_Rend\" = 3 WHERE "_s + employee);
    const QString stored =
        u"SELECT printf('%g', \"Prime_Rend\") || '|' || \"Abs_Rend\" FROM \"Employé\" WHERE "_s + employee;
    steps(run, [&] {
        Person p(run);
        p.startAndSignIn();
        p.open(u"ToolButton9"_s, u"Form8"_s);
        const int row = Twin::instance().rowWhere(u"Form8"_s, u"DBGrid1"_s, u"Categ"_s, u"9"_s);
        require(row >= 0, u"no employee of category 9"_s);
        p.clickCell(u"Form8"_s, u"DBGrid1"_s, row, u"Nom"_s);
        p.followCell(u"Form8"_s, u"DBGrid1"_s, row, u"Nom"_s);
        p.click(u"Form8"_s, u"BitBtn4"_s);  // "استمارة التقييم"
        p.active(u"Form9"_s);
        p.click(u"Form9"_s, u"Edit7"_s);
        p.key(u"End"_s);
        p.key(u"shift+Home"_s);
        p.type(u"ب"_s);
        const XWindow refusal = p.box();
        p.shot(u"letter-in-a-mark"_s);
        p.expectBoxSays(refusal, ui::BoxKind::Error, given(u"notAMark"_s, u"ب"_s));
        p.acknowledge(refusal);
        p.click(u"Form9"_s, u"BitBtn3"_s);  // save
        const XWindow saveRefused = p.box();
        p.shot(u"save-refused"_s);
        p.expectBoxSays(saveRefused, ui::BoxKind::Error, given(u"notAMark"_s, u"ب"_s));
        p.acknowledge(saveRefused);
        p.expectEqual(run.sql(stored), u"35|3"_s, u"the mark and absence days after the letter was refused"_s);
        p.type(u"6"_s);
        p.click(u"Form9"_s, u"BitBtn3"_s);  // save
        p.expect(!p.boxShown(), u"the mended mark was refused"_s);
        p.expectEqual(run.sqlUntil(stored, u"2|0"_s), u"2|0"_s, u"the mark and absence days saved after the letter was mended"_s);
        p.shot(u"after"_s);
    });
}

// A child's name longer than its column (260 letters) typed in the children grid and saved: the
// grid keeps to the column, or the refusal is told in Arabic; nothing longer is stored.
void TstMessages::textLongerThanItsColumn()
{
    Run run(u"text-longer-than-its-column"_s);
    steps(run, [&] {
        Person p(run);
        p.startAndSignIn();
        p.open(u"ToolButton25"_s, u"Form2"_s);
        p.clickCell(u"Form2"_s, u"DBGrid1"_s, 1, u"Nom"_s);
        p.click(u"Form2"_s, u"ToolButton19"_s);  // the children's "إضافـــة"
        QString name;
        while (name.size() < 260)
            name += u"سعيداني ياسين "_s;
        p.type(name);
        p.shot(u"typed"_s);
        p.click(u"Form2"_s, u"ToolButton21"_s);  // the children's "تسجيل"
        if (p.boxShown())
            toldInArabic(p, u"too-long"_s);
        p.expectEqual(run.sql(u"SELECT count(*) FROM \"S_famil\" WHERE length(\"Nom_prénom_Enf\") > 255"_s), u"0"_s,
                      u"names longer than their column"_s);
    });
}

// The execution window, "سجل الإرتباط": the register's chooser shows beside it; the execution
// window closed with "خروج", the chooser goes with it.
void TstMessages::registerChooserGoesWithItsWindow()
{
    Run run(u"register-chooser"_s);
    steps(run, [&] {
        Person p(run);
        p.startAndSignIn();
        p.open(u"ToolButton32"_s, u"Form34"_s);
        const QStringList before = [&] {
            QStringList t;
            for (const XWindow& w : run.windows())
                t << w.title;
            return t;
        }();
        p.click(u"Form34"_s, u"BitBtn9"_s);  // "سجل الإرتباط"
        const XWindow chooser = run.waitWindow([&](const XWindow& w) { return !before.contains(w.title) || w.title.isEmpty(); });
        require(chooser.valid(), u"the register's chooser did not show"_s);
        p.shot(u"chooser"_s);
        p.click(u"Form34"_s, u"BitBtn4"_s);  // "خروج"
        require(run.waitGone(titleOf(u"Form34"_s)), u"the execution window stayed open"_s);
        run.settle();
        p.shot(u"closed"_s);
        p.expect(!Screen::instance().window(chooser.id).valid(),
                 u"the register's chooser stayed over the main window after its execution window closed"_s);
    });
}
