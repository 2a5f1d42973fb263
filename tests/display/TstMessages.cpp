// Messages in the program's language on the display: the roads where the toolkit's and the
// platform's French or English reached the bursar each tell their cause in Arabic (the box's text
// read as the person reads it, selected on the screen); and the commitment register's chooser
// goes with the execution window that showed it.
#include "Person.h"
#include "Suite.h"

#include "accounting/DepositForm.h"

#include "platform/ui/Form.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTest>

using namespace display;
using namespace Qt::StringLiterals;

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

// The payment orders' search by number: letters typed, then more digits than a number holds;
// the cash count's note count given more digits than an amount holds. Each refusal in Arabic.
void TstMessages::numberBoxesGivenLettersOrDigits()
{
    Run run(u"number-boxes"_s);
    steps(run, [&] {
        Person p(run);
        p.startAndSignIn();
        p.open(u"ToolButton28"_s, u"Form28"_s);
        p.click(u"Form28"_s, u"ToolButton1"_s);  // "بحث"
        const auto typeUntilTold = [&](const QString& keys, const QString& what) {
            int told = 0;
            for (const QChar c : keys) {
                p.type(QString(c));
                if (p.boxShown()) {
                    ++told;
                    toldInArabic(p, what);
                    break;
                }
            }
            return told;
        };
        p.expect(typeUntilTold(u"ab"_s, u"letters-in-the-order-number"_s) == 1,
                 u"letters typed in the order number were not refused with a message"_s);
        p.click(u"Form28"_s, u"Edit1"_s);
        p.key(u"End"_s);
        p.key(u"shift+Home"_s);
        p.key(u"BackSpace"_s);
        p.acknowledgeIfShown(u"emptied"_s);
        typeUntilTold(u"123456789012345678901234"_s, u"digits-in-the-order-number"_s);
        p.click(u"Form28"_s, u"BitBtn4"_s);  // "خروج"
        if (p.boxShown())
            p.answerQuestion(p.box(), u"&Non"_s);

        // The cash count, from the situation's transfers.
        p.open(u"ToolButton6"_s, u"Form18"_s);
        p.click(u"Form18"_s, u"BitBtn2"_s);  // "تحويلات"
        p.acknowledgeIfShown(u"transfers-opening"_s);
        p.active(u"Form19"_s);
        p.click(u"Form19"_s, u"RadioButton1"_s);
        p.window(u"Form3"_s);
        const QString count = QString::fromLatin1(accounting::denominations().front().countField);
        p.click(u"Form3"_s, count);
        p.key(u"End"_s);
        p.key(u"shift+Home"_s);
        p.expect(typeUntilTold(u"99999999999999999999"_s, u"digits-in-a-count"_s) <= 1,
                 u"more than one box for the count"_s);
    });
}

// The evaluation form of the marks window's employee: a letter typed in a month's mark. Told in
// Arabic.
void TstMessages::markGivenALetter()
{
    Run run(u"mark-given-a-letter"_s);
    steps(run, [&] {
        Person p(run);
        p.startAndSignIn();
        p.open(u"ToolButton9"_s, u"Form8"_s);
        p.click(u"Form8"_s, u"BitBtn4"_s);
        XWindow sheet;
        QString form;
        poll([&] {
            for (const QString& f : {u"Form9"_s, u"Form10"_s})
                if (p.shown(f)) {
                    form = f;
                    return true;
                }
            return false;
        });
        require(!form.isEmpty(), u"no evaluation form came"_s);
        p.click(form, u"Edit7"_s);
        p.key(u"End"_s);
        p.key(u"shift+Home"_s);
        p.type(u"ب"_s);
        p.key(u"Tab"_s);
        if (p.boxShown())
            toldInArabic(p, u"letter-in-a-mark"_s);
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
