/*
 * Shared helpers for the two year-end account tests, all working through the global office `o`,
 * which `AccountTest::init` creates for each test function and `cleanup` destroys after hiding the
 * annual accounts window. Fixture helpers write amounts straight into the books' tables with SQL
 * and then reopen the books. A test calls them, opens the window, and may fill the handover fields
 * with `handover`. It then calls `compute` to click the account's button and read the newest
 * captured document. The remaining helpers query that document by object name, item kind and
 * sheet, or copy its PDF out.
 */
#include "Documents.h"

#include "annual/Unit12.h"

#include "platform/db/TableObject.h"
#include "platform/db/Value.h"
#include "platform/ui/Controls.h"
#include "platform/ui/DatePicker.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QtTest>

using namespace Qt::StringLiterals;

namespace accounts {

// Null outside a test function: `init` fills it and `cleanup` resets it, so any helper that uses
// `o` must run between the two and never from a `_data` function.
std::unique_ptr<office::Office> o;

QVariant money(double x)
{
    // Goes through `text::Currency` first so the bound value carries the books' currency
    // representation rather than a raw double.
    return db::currencyValue(text::Currency::fromDouble(x));
}

void revenue(int number, double estimate, double rights, double collected)
{
    // The article is chosen by its "N°" column, and the three amounts bind in the same order as
    // the SET list: Total, Droit_Const, Recett_Real.
    o->books.exec(u"UPDATE \"article_recette\" SET \"Total\"=?,\"Droit_Const\"=?,\"Recett_Real\"=? WHERE \"N°\"=?"_s,
                  {money(estimate), money(rights), money(collected), number});
}

void fixtureYear()
{
    // Collected is zeroed on every revenue article first, so only the five set below count.
    // Estimates then total 5,500 and collected 4,350; article 11 has rights and collected but no
    // estimate.
    o->books.exec(u"UPDATE \"article_recette\" SET \"Recett_Real\"=?"_s, {money(0)});
    revenue(1, 1000, 1000, 900);
    revenue(8, 2500, 2000, 1500);
    revenue(10, 1000, 1000, 900);
    revenue(11, 0, 50, 50);
    revenue(12, 1000, 1000, 1000);
    o->remaining(2024, 300);
    o->remaining(2023, 700, 100);
    o->credit(u"ف1-ب1"_s, 1, 2000, 2000, 0, 300);
    o->credit(u"ف1-ب6"_s, 1, 1000, 1000);
    o->credit(u"ف2-باب وحيد"_s, 1, 400, 400);
    o->order(u"ف1-ب1"_s, u"1"_s, 500);
    o->order(u"ف1-ب6"_s, u"1"_s, 1200);
    o->order(u"ف2-باب وحيد"_s, u"1"_s, 100);
    // Each operation goes through the treasury with the same article "7" and wording; only amount,
    // date and chapter vary between the calls below.
    const auto in = [](double amount, QDate date, const QString& chapter) {
        return books::Operation(amount, date, books::treasury(), chapter, u"7"_s, u"مورد"_s);
    };
    // Its rowid is kept so its receipt time can be set to 10:00 on the handover day further down;
    // the next operations fall on 30 June or the day after, on both sides of the handover date.
    const qint64 onTheDay = o->books.revenue(in(100, QDate(2024, 6, 30), u"الباب 02"_s));
    o->books.revenue(in(40, QDate(2024, 7, 1), u"الباب 02"_s));
    o->books.revenue(in(1000, QDate(2024, 3, 1), u"الباب 512"_s));
    o->books.expense(in(70, QDate(2024, 6, 30), u"ف1-ب3"_s));
    o->books.expense(in(9, QDate(2024, 7, 1), u"ف1-ب3"_s));
    // The receipt of the handover day at 10:00.
    o->books.exec(u"UPDATE \"Recette\" SET \"Date_Quit\"=? WHERE rowid=?"_s,
                  {QDateTime(QDate(2024, 6, 30), QTime(10, 0)), onTheDay});
    // Reopened after the direct SQL writes, as every fixture in these tests does before the window
    // is opened.
    o->books.reopen();
}

// The management account uses CheckBox2, DateTimePicker1 and Edit1, the administrative one
// CheckBox1, DateTimePicker3 and Edit3. Form12 must already be open, so call this after
// `office::open12`.
void handover(bool management)
{
    (management ? Form12->CheckBox2 : Form12->CheckBox1)->setChecked(true);
    (management ? Form12->DateTimePicker1 : Form12->DateTimePicker3)->setDate(QDate(2024, 6, 30));
    office::type(management ? Form12->Edit1 : Form12->Edit3, u"سعيد [Page] مراد"_s);
}

// A message box shown by the click is only logged here, not failed; the tests check
// `o->boxes.shown()` themselves. The returned reference is the last captured document, so the
// click must have produced one.
const report::CapturedDocument& compute(bool management)
{
    (management ? Form12->BitBtn1 : Form12->BitBtn2)->click();
    if (!o->boxes.shown().isEmpty())
        qWarning() << o->boxes.shown().last().text;
    return report::Capture::documents().back();
}

QString textOf(const report::CapturedDocument& doc, const QString& name)
{
    const QStringList t = doc.texts(name);
    // Only the first text is returned, so objects printed on several lines or sheets need
    // `doc.texts` instead.
    return t.isEmpty() ? u"<missing>"_s : t.front();
}

void expectTexts(const report::CapturedDocument& doc, const QList<QPair<QString, QString>>& expected)
{
    // QVERIFY2 returns from this helper only, so the calling test goes on after a failed pair; the
    // message shows the name, the text found and the text wanted.
    for (const auto& [name, want] : expected)
        QVERIFY2(textOf(doc, name) == want, qPrintable(name + u": \""_s + textOf(doc, name) + u"\" instead of \""_s + want + u"\""_s));
}

void noClippedText(const report::CapturedDocument& doc)
{
    // 10 is the margin in millimetres; each list names the offending texts in the failure message.
    QVERIFY2(doc.clippedTexts().isEmpty(), qPrintable(doc.clippedTexts().join(u'\n')));
    QVERIFY2(doc.outsideMargins(10).isEmpty(), qPrintable(doc.outsideMargins(10).join(u'\n')));
}

const report::Item* itemOf(const report::CapturedDocument& doc, const QString& name)
{
    // Any item kind matches, searched sheet by sheet in print order; the pointer lives as long as
    // the captured document.
    for (const report::Sheet& s : doc.document.sheets)
        for (const report::Item& it : s.items)
            if (it.name == name)
                return &it;
    return nullptr;
}

void keepPicture(const report::CapturedDocument& doc, const QString& file)
{
    if (const QString dir = qEnvironmentVariable("QASREL_SCREENSHOTS"); !dir.isEmpty()) {
        // The old file is removed first because QFile::copy does not overwrite an existing file.
        QFile::remove(dir + u'/' + file);
        QFile::copy(doc.pdfPath, dir + u'/' + file);
    }
}

void bothAccounts()
{
    // Every test using this gets one run per account: "management" with true, "administrative"
    // with false.
    QTest::addColumn<bool>("management");
    QTest::newRow("management") << true;
    QTest::newRow("administrative") << false;
}

void AccountTest::init()
{
    o = std::make_unique<office::Office>();
}

void AccountTest::cleanup()
{
    // Form12 is checked because a test may fail before it opens the window.
    if (Form12)
        Form12->hide();
    o.reset();
}

} // namespace accounts
