// A saved day keeps the prices it was saved at: a tariff changed since counts from the days saved
// after it, and saving the day again charges and credits it as before.
#include "CanteenFixture.h"
#include "Form16Helpers.h"
#include "TstCanteen.h"

#include "stock/CanteenClasses.h"
#include "stock/Unit16.h"

#include "platform/text/Dates.h"
#include "platform/text/Numbers.h"

#include <QLineEdit>
#include <QPushButton>
#include <QtTest>

using namespace Qt::StringLiterals;
using namespace stock::canteen;

namespace {

std::unique_ptr<cx::Program> program;
TForm16* form = nullptr;

void printAndSave()
{
    QTest::mouseClick(form->BitBtn6, Qt::LeftButton);
    QTest::mouseClick(form->BitBtn11, Qt::LeftButton);
}

// "name owed [ticked days]" of every month-book row, sorted.
QStringList monthBookRows()
{
    QStringList out;
    for (const MonthBookRow& r : program->monthBook()) {
        QStringList days;
        for (int d = 1; d <= 31; ++d)
            if (r.days[size_t(d - 1)])
                days << QString::number(d);
        out << r.name + u' ' + text::currToStr(r.montantG) + u" ["_s + days.join(u',') + u']';
    }
    out.sort();
    return out;
}

// The day's Efective row: fed, credit, the ten tariffs it keeps, as stored.
QString storedDay(const QDate& day)
{
    QString sql = u"SELECT Nbr_elev || '/' || Montant_ouv"_s;
    for (int k = 1; k <= kClassCount; ++k)
        sql += u" || '/' || IFNULL(Tarif_"_s + QString::number(k) + u", '-')"_s;
    return program->scalar(sql + u" FROM Efective WHERE Date = '"_s + day.toString(u"yyyy-MM-dd"_s) + u" 00:00:00'"_s)
        .toString();
}

// The day's entry: guests of the sector at lunch, or a teacher at the common table with lunch.
void enterDay(bool guests, int count)
{
    if (guests) {
        cx::runStep(form, u"Edit41="_s + QString::number(count));
        return;
    }
    cx::clickCell(form, 1, u"check1"_s);
    cx::clickCell(form, 1, u"Déjener"_s);
}

} // namespace

void TstForm16Tariffs::init()
{
    program = std::make_unique<cx::Program>();
    cx::setTariffs(*program, {{1, 3000}, {3, 300}, {4, 200}, {5, 50}, {6, 40}, {8, 60}});
    program->addEmployee(1, u"بن علي"_s, u"أحمد"_s, 11);
    program->addEmployee(2, u"مرابط"_s, u"يوسف"_s, 9, {{u"check1"_s, 1}, {u"forfitaire_int"_s, 1}});
    program->addArticle(u"خبز"_s, cx::bakery(), 15);
    for (int d = 0; d < 2; ++d)
        program->addExit(u"خبز"_s, cx::bakery(), text::today().addDays(d), 20);
    form = cx::openForm16();
}

void TstForm16Tariffs::cleanup()
{
    cx::closeForm16(form);
    form = nullptr;
    program.reset();
}

void TstForm16Tariffs::savedDayKeepsItsPrices_data()
{
    QTest::addColumn<bool>("guests"); // else a teacher by the meal
    QTest::addColumn<bool>("earlierVersion"); // the day saved without its tariffs
    QTest::addColumn<int>("k");               // the class whose tariff changes
    QTest::addColumn<QString>("was");
    QTest::addColumn<QString>("credit");      // the day's, as saved
    QTest::addColumn<QStringList>("book");    // after the day, then after the next one
    const QString flat = u"مرابط يوسف 9000 []"_s;
    const QStringList guests{u"ضيـــوف القطاع 120 [15]"_s, flat, u"ضيـــوف القطاع 1120 [15,16]"_s, flat};
    const QStringList member{u"بن علي أحمد 50 [15]"_s, flat, u"بن علي أحمد 1050 [15,16]"_s, flat};
    // The flat-rate subscriber's dinner (300.00) and two guests at 60.00, or the teacher at 50.00.
    QTest::newRow("guests") << true << false << 8 << u"60.00"_s << u"4200000"_s << guests;
    QTest::newRow("a member") << false << false << 5 << u"50.00"_s << u"3500000"_s << member;
    QTest::newRow("guests, a day of an earlier version") << true << true << 8 << u"60.00"_s << u"4200000"_s << guests;
    QTest::newRow("a member, a day of an earlier version")
        << false << true << 5 << u"50.00"_s << u"3500000"_s << member;
}

void TstForm16Tariffs::savedDayKeepsItsPrices()
{
    QFETCH(bool, guests);
    QFETCH(bool, earlierVersion);
    QFETCH(int, k);
    QFETCH(QString, was);
    QFETCH(QString, credit);
    QFETCH(QStringList, book);
    const QDate day = text::today();
    const QDate next = day.addDays(1);
    QLineEdit* tariff = form->edit(tariffField(k));

    enterDay(guests, 2);
    printAndSave();
    QCOMPARE(program->boxes.texts(), QStringList());
    QCOMPARE(monthBookRows(), book.mid(0, 2));
    QCOMPARE(storedDay(day).section(u'/', 1, 1), credit);
    QCOMPARE(storedDay(day).section(u'/', k + 1, k + 1), QString::number(qint64(was.toDouble() * 10000)));
    if (earlierVersion) {
        QString sql = u"UPDATE Efective SET Tarif_1 = NULL"_s;
        for (int c = 2; c <= kClassCount; ++c)
            sql += u", Tarif_"_s + QString::number(c) + u" = NULL"_s;
        program->exec(sql);
    }
    const QString savedDay = storedDay(day);

    // The tariff raised on the next day; back on the saved day, it shows the price it was saved
    // at, and saved again (Yes) it charges and credits as before.
    cx::pickDay(form, next);
    cx::runStep(form, u"tariff %1=1000"_s.arg(k));
    QCOMPARE(tariff->text(), u"1000.00"_s);
    cx::pickDay(form, day);
    QCOMPARE(tariff->text(), was);
    program->boxes.yes();
    printAndSave();
    QCOMPARE(program->boxes.shown().size(), 1); // the replace question
    QCOMPARE(monthBookRows(), book.mid(0, 2));
    QCOMPARE(storedDay(day).section(u'/', 0, 1), savedDay.section(u'/', 0, 1));
    if (!earlierVersion)
        QCOMPARE(storedDay(day), savedDay);

    // The next day, saved after the change, is priced at the new tariff; the saved day keeps
    // its own.
    program->boxes.clear();
    cx::pickDay(form, next);
    QCOMPARE(tariff->text(), u"1000.00"_s);
    enterDay(guests, 1);
    printAndSave();
    QCOMPARE(program->boxes.texts(), QStringList());
    QCOMPARE(monthBookRows(), book.mid(2, 2));
    QVERIFY2(storedDay(next).section(u'/', k + 1, k + 1) == u"10000000"_s, qPrintable(storedDay(next)));
    cx::pickDay(form, day);
    QCOMPARE(tariff->text(), was);
}
