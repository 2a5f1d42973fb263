// A saved day keeps the prices it was saved at: a tariff changed since counts from the days saved
// after it, and saving the day again charges and credits it as before.
#include "CanteenFixture.h"
#include "Form16Helpers.h"
#include "TstCanteen.h"

#include "core/data/Schema.h"
#include "stock/CanteenClasses.h"
#include "stock/Unit16.h"
#include "stock/Unit17.h"

#include "platform/db/Statement.h"
#include "platform/text/Dates.h"
#include "platform/text/Numbers.h"
#include "platform/ui/DatePicker.h"

#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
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

void TstForm16Tariffs::fourDecimalsChargedAsStored_data()
{
    QTest::addColumn<int>("k");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("who");    // whose posting is priced at it
    QTest::addColumn<QString>("cost");   // the class's cost shown
    QTest::addColumn<QString>("credit"); // the day's, as stored
    QTest::addColumn<QString>("owed");   // the month-book row's charge, as stored
    // Ten teachers' lunches, one of them the teacher at the common table: 10 × 91.2345 =
    // 912.345 (at 91.23, 912.30); with the subscriber's 300.00.
    QTest::newRow("a teacher by the meal") << 5 << u"91.2345"_s << u"بن علي أحمد"_s << u"912.35"_s
                                           << u"12123500"_s << u"912345"_s;
    // Three guests at 60.125 = 180.375.
    QTest::newRow("guests of the sector") << 8 << u"60.125"_s << u"ضيـــوف القطاع"_s << u"180.38"_s
                                          << u"4803800"_s << u"1803800"_s;
    // The subscriber's flat rate: 30 days at 300.0005 = 9,000.015.
    QTest::newRow("the internal flat rate") << 3 << u"300.0005"_s << u"مرابط يوسف"_s << u"300.00"_s
                                            << u"3000000"_s << u"90000150"_s;
}

// A tariff stored with four decimals is shown, reckoned and charged with all of them: the field
// holds it as stored, the class's cost and the credit are worked out from it, and the day keeps
// it with its postings and month-book charges.
void TstForm16Tariffs::fourDecimalsChargedAsStored()
{
    QFETCH(int, k);
    QFETCH(QString, typed);
    QFETCH(QString, who);
    QFETCH(QString, cost);
    QFETCH(QString, credit);
    QFETCH(QString, owed);
    const QDate next = text::today().addDays(1);
    const qint64 raw = text::strToMoney(typed, 4).raw();

    cx::runStep(form, u"tariff %1="_s.arg(k) + typed);
    QCOMPARE(program->scalar(u"SELECT Montant FROM prix_table_com WHERE rowid = %1"_s.arg(k)).toLongLong(), raw);
    // The next day starts at the stored tariffs.
    cx::pickDay(form, next);
    QCOMPARE(form->edit(tariffField(k))->text(), typed);
    if (k == 5) {
        cx::runStep(form, u"Edit38=9"_s);
        enterDay(false, 0);
    } else if (k == 8) {
        enterDay(true, 3);
    }
    QCOMPARE(form->edit(costField(k))->text(), cost);
    printAndSave();
    QCOMPARE(program->boxes.texts(), QStringList());
    QCOMPARE(storedDay(next).section(u'/', 1, 1), credit);
    QCOMPARE(storedDay(next).section(u'/', k + 1, k + 1), QString::number(raw));
    QCOMPARE(program->scalar(u"SELECT Montant FROM table_com_jour WHERE Nom_prénom = '"_s + who + u"'"_s).toLongLong(),
             raw);
    QCOMPARE(program->scalar(u"SELECT Montant || '/' || Montant_G FROM table_com1 WHERE Nom_Prénom = '"_s + who + u"'"_s)
                 .toString(),
             QString::number(raw) + u'/' + owed);
}

namespace {

// Every row the query gives, its columns joined by "|", in its order.
QStringList rowsOf(const QString& sql)
{
    QStringList out;
    db::Statement st(program->conn(), sql);
    while (st.step()) {
        QStringList row;
        for (int c = 0; c < st.columnCount(); ++c)
            row << (st.isNull(c) ? u"-"_s : st.value(c).toString());
        out << row.join(u'|');
    }
    return out;
}

// The stored columns of a table, those named aside.
QString columnsOf(const QString& table, const QStringList& aside)
{
    QStringList columns;
    for (const db::FieldDef& f : coredata::schema::storedOnly(coredata::schema::table(table)).fields)
        if (!aside.contains(f.name) && !std::any_of(aside.begin(), aside.end(), [&f](const QString& a) {
                return a.endsWith(u'*') && f.name.startsWith(a.chopped(1));
            }))
            columns << db::quoteIdentifier(f.name);
    return columns.join(u',');
}

// What binds the money of the days: their rows (their tariffs aside, and the month sheet's mark),
// the month book, and what each day posted.
QStringList daysAsStored()
{
    return rowsOf(u"SELECT "_s + columnsOf(u"Efective"_s, {u"Check"_s, u"Tarif_*"_s}) +
                  u" FROM Efective ORDER BY Date"_s);
}
QStringList monthBookAsStored()
{
    return rowsOf(u"SELECT "_s + columnsOf(u"table_com1"_s, {}) + u" FROM table_com1 ORDER BY Nom_Prénom, Date"_s);
}
// What the day posted, the class of its members by the meal aside (an earlier version kept none).
QStringList postingsOf(const QDate& day)
{
    return rowsOf(u"SELECT "_s + columnsOf(u"table_com_jour"_s, {u"Classe"_s}) + u" FROM table_com_jour WHERE Date = '"_s +
                  day.toString(u"yyyy-MM-dd"_s) + u" 00:00:00' ORDER BY Nom_prénom"_s);
}
// The tariffs the day keeps, "k=amount" for the classes named.
QString tariffsOf(const QDate& day, const QList<int>& classes)
{
    QStringList out;
    for (int k : classes)
        out << QString::number(k) + u'=' +
                   text::formatCurrency(u"#0.00"_s, text::Currency::fromRaw(
                                                        program
                                                            ->scalar(u"SELECT Tarif_%1 FROM Efective WHERE Date = '"_s.arg(k) +
                                                                     day.toString(u"yyyy-MM-dd"_s) + u" 00:00:00'"_s)
                                                            .toLongLong()));
    return out.join(u' ');
}

// The month sheet of the picked month, then the period sheet of that month, printed from their
// window: every text of each, by object name, in printing order.
std::pair<QStringList, QStringList> costPriceSheets()
{
    auto* sheets = new TForm17;
    Form17 = sheets;
    sheets->resize(1366, 740);
    sheets->show();
    const auto textsOfLast = [] {
        QStringList out;
        for (const report::Item& it : report::Capture::documents().back().document.sheets.front().items)
            if (it.kind == report::Item::Text)
                out << it.name + u'=' + it.text;
        return out;
    };
    QTest::mouseClick(sheets->BitBtn3, Qt::LeftButton);
    const QStringList month = textsOfLast();
    sheets->RadioButton2->click();
    QTest::mouseClick(sheets->BitBtn3, Qt::LeftButton);
    const QStringList period = textsOfLast();
    delete sheets;
    Form17 = nullptr;
    return {month, period};
}

} // namespace

// Days saved by an earlier version that kept no tariffs with its days: with their postings, one
// whose postings were not kept, one with a member whose category changed since, one saved before
// the tariffs of its classes were raised. The start prices each from what it stored; after the
// tariffs are raised every day opens and is saved again through the window, and its rows, credit
// and month-book charges are what they were; the cost-price sheets print the same figures.
void TstForm16Tariffs::earlierVersionDaysKeepTheirMoney()
{
    const QDate a(2025, 12, 1), b(2025, 12, 2), c(2025, 12, 3), d(2025, 12, 4);
    cx::setTariffs(*program, {{1, 3000}, {2, 1500}, {3, 300}, {4, 200}, {5, 50}, {6, 40}, {7, 70}, {8, 60},
                              {9, 90}, {10, 100}});
    program->addEmployee(3, u"سعيدي"_s, u"كريم"_s, 5);
    for (const QDate& day : {a, b, c, d})
        program->addExit(u"خبز"_s, cx::bakery(), day, 10);
    cx::closeForm16(form);
    form = cx::openForm16();

    // The days as the earlier version saved them.
    const auto credit = [](const QDate& day) { return storedDay(day).section(u'/', 1, 1); };
    // Boarders, half-boarders, the flat-rate subscriber, a teacher by the meal, two guests.
    cx::pickDay(form, a);
    for (const QString& step : {u"Edit1=10"_s, u"Edit34=10"_s, u"Edit44=10"_s, u"Edit35=20"_s, u"Edit41=2"_s})
        cx::runStep(form, step);
    enterDay(false, 0);
    printAndSave();
    QCOMPARE(credit(a), u"44700000"_s); // 3,000 + 1,000 + 300 + 50 + 120
    // Boarders, the subscriber, the teacher and the guests: its postings are not kept.
    cx::pickDay(form, b);
    for (const QString& step : {u"Edit1=10"_s, u"Edit34=10"_s, u"Edit44=10"_s, u"Edit41=2"_s})
        cx::runStep(form, step);
    enterDay(false, 0);
    printAndSave();
    QCOMPARE(credit(b), u"34700000"_s);
    // Six teachers counted without members, and a member of category 5 at 40.00 who is a
    // teacher now.
    cx::pickDay(form, c);
    cx::runStep(form, u"Edit38=6"_s);
    cx::clickCell(form, 3, u"check1"_s);
    cx::clickCell(form, 3, u"Déjener"_s);
    printAndSave();
    QCOMPARE(credit(c), u"6400000"_s); // 300 + 40 + 300
    // External assistants and staff of categories 7-10 counted without members, at 200.00 and
    // 70.00, raised to 220.00 and 77.00 before the upgrade.
    cx::pickDay(form, d);
    cx::runStep(form, u"Edit37=3"_s);
    cx::runStep(form, u"Edit40=5"_s);
    printAndSave();
    QCOMPARE(credit(d), u"12500000"_s); // 600 + 350 + 300
    QCOMPARE(program->boxes.texts(), QStringList());
    cx::closeForm16(form);
    form = nullptr;
    cx::setTariffs(*program, {{1, 3000}, {2, 1500}, {3, 300}, {4, 220}, {5, 50}, {6, 40}, {7, 77}, {8, 60},
                              {9, 90}, {10, 100}});
    program->exec(u"DELETE FROM table_com_jour WHERE Date = '2025-12-02 00:00:00'"_s);
    program->exec(u"UPDATE Employé SET Categ = 12 WHERE \"N°\" = 3"_s);
    program->toEarlierShape(u"Efective"_s, {u"Tarif_"_s});
    program->toEarlierShape(u"table_com_jour"_s, {u"Classe"_s});
    const QStringList days = daysAsStored();
    const QStringList book = monthBookAsStored();
    const std::map<QDate, QStringList> posted{{a, postingsOf(a)}, {c, postingsOf(c)}, {d, postingsOf(d)}};
    QVERIFY(postingsOf(b).isEmpty());

    // The start of this version prices each day from what it stored.
    program->restart();
    QCOMPARE(tariffsOf(a, {1, 2, 3, 5, 8}), u"1=3000.00 2=1500.00 3=300.00 5=50.00 8=60.00"_s);
    QCOMPARE(tariffsOf(b, {1, 3, 5, 8}), u"1=3000.00 3=300.00 5=50.00 8=60.00"_s);
    QCOMPARE(tariffsOf(c, {3, 5, 6}), u"3=300.00 5=50.00 6=40.00"_s);
    QCOMPARE(tariffsOf(d, {3, 4, 7}), u"3=300.00 4=200.00 7=70.00"_s);
    QCOMPARE(daysAsStored(), days);
    const QStringList storedTariffs = rowsOf(u"SELECT Date, "_s + columnsOf(u"Efective"_s, {}).section(u',', -10) +
                                             u" FROM Efective ORDER BY Date"_s);
    const auto [month, period] = costPriceSheets();
    QVERIFY(month.contains(u"Memo60=2,830.00"_s));  // 470 + 470 + 640 + 1,250
    QVERIFY(month.contains(u"Memo63=17,830.00"_s)); // 3,000 a month × 5 half-boarders + 2,830
    QVERIFY(period.contains(u"Memo155=2,830.00"_s));
    QVERIFY(period.contains(u"Memo156=17,830.00"_s));

    // The tariffs raised, through the window; every day opened and saved again.
    form = cx::openForm16();
    for (const QString& step : {u"tariff 1=3600"_s, u"tariff 2=1800"_s, u"tariff 4=250"_s, u"tariff 5=65"_s,
                                u"tariff 6=48"_s, u"tariff 7=84"_s, u"tariff 8=75"_s})
        cx::runStep(form, step);
    for (const QDate& day : {a, b, c, d}) {
        program->boxes.clear();
        cx::pickDay(form, day);
        program->boxes.yes();
        printAndSave();
        QCOMPARE(program->boxes.texts(), QStringList{replaceSavedDayQuestion(day)});
    }
    QCOMPARE(daysAsStored(), days);
    QCOMPARE(rowsOf(u"SELECT Date, "_s + columnsOf(u"Efective"_s, {}).section(u',', -10) +
                    u" FROM Efective ORDER BY Date"_s),
             storedTariffs);
    QCOMPARE(monthBookAsStored(), book);
    for (const auto& [day, rows] : posted)
        QCOMPARE(postingsOf(day), rows);
    // Each member by the meal is posted in the class the day counted him in: the one his price
    // was the tariff of, whatever his category is now.
    QCOMPARE(rowsOf(u"SELECT substr(Date, 1, 10) || ' ' || Num || ' ' || Classe FROM table_com_jour "
                    u"WHERE \"Check\" = 0 AND Num > 0 ORDER BY Date"_s),
             (QStringList{u"2025-12-01 1 5"_s, u"2025-12-02 1 5"_s, u"2025-12-03 3 6"_s}));
    // The day whose postings were not kept has them now, at what the month book charged it.
    QCOMPARE(rowsOf(u"SELECT Nom_prénom, Montant_G FROM table_com_jour WHERE Date = '2025-12-02 00:00:00' "
                    u"AND \"Check\" = 0 ORDER BY Nom_prénom"_s),
             (QStringList{u"بن علي أحمد|500000"_s, u"ضيـــوف القطاع|1200000"_s}));
    cx::closeForm16(form);
    form = nullptr;
    QCOMPARE(costPriceSheets(), std::pair(month, period));
}
