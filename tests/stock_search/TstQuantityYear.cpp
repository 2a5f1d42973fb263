// A school year of deliveries and issues typed into the voucher windows in the quantities a
// canteen weighs (0.01, 1.5, 2.35 kg ...), a line changed or deleted now and then, over stocks
// carried with one to four decimals (53.5, 20.01, 12.375, 7.0625 ...); then the daily sheet of
// every canteen day printed from the canteen day window, the card of every article, the
// consumption and supply summaries and the stock documents from the stock search, and the
// transfer to the new year. After every step the file holds its figures exactly: no stored
// quantity carries more than its decimals (each compared in SQL with its own rounding), and each
// article's stock is its carried-over quantity plus its entries less its exits, counted here in
// ten-thousandths; every sheet's rows are that count for their day, and its total the sum of its
// rows.
#include "SearchFixture.h"
#include "StockYear.h"
#include "TstStockYear.h"

#include "stock/StockRules.h"
#include "stock/StockTransfer.h"
#include "stock/Unit13.h"
#include "stock/Unit14.h"
#include "stock/Unit15.h"
#include "stock/Unit16.h"

#include "platform/db/Statement.h"
#include "platform/db/TableObject.h"
#include "platform/report/Capture.h"
#include "platform/text/Dates.h"
#include "platform/ui/Boxes.h"
#include "platform/ui/DBGrid.h"
#include "platform/ui/DatePicker.h"
#include "tests/common/GivenTexts.h"
#include "tests/common/Series.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRandomGenerator>
#include <QTest>
#include <QToolButton>
#include <span>

using namespace Qt::StringLiterals;
using giventexts::given;
using report::Capture;

namespace {

// What a bursar weighs and counts: hundredths of a kilogram, a litre or a piece.
const QString kDelivered[] = {u"0.01"_s, u"1.5"_s,  u"2.35"_s, u"0.25"_s, u"12.75"_s, u"3.1"_s,
                              u"0.05"_s, u"7.07"_s, u"25.5"_s, u"40"_s,   u"0.1"_s,   u"0.2"_s};
const QString kIssued[] = {u"0.01"_s, u"1.5"_s,  u"2.35"_s, u"0.25"_s, u"0.5"_s, u"3.1"_s,
                           u"0.05"_s, u"1.01"_s, u"2.2"_s,  u"0.75"_s, u"0.1"_s, u"0.2"_s};

class Year
{
public:
    Year(fx::Program& p, quint32 seed) : p(p), random(seed) {}

    fx::Program& p;
    QRandomGenerator random;
    std::vector<QDate> days;

    template <size_t N> QString pickOf(const QString (&figures)[N], qint64 atMost = -1)
    {
        std::vector<QString> fit;
        for (const QString& f : figures)
            if (atMost < 0 || yx::tenThousandths(f) <= atMost)
                fit.push_back(f);
        return fit.empty() ? QString() : fit[size_t(random.bounded(int(fit.size())))];
    }

    // The boxes a step showed, then forgotten; the step's own questions answered Yes.
    QString shown(const QStringList& expected)
    {
        const QStringList texts = p.boxes.texts();
        p.boxes.clear();
        return texts == expected ? QString() : u" shown: "_s + texts.join(u" | "_s);
    }

    QString finish(TVoucherForm& w)
    {
        p.boxes.yes();
        fx::click(w.BitBtn4);
        const QString boxes = shown({given(u"finishQuestion"_s)});
        w.close();
        return boxes;
    }

    // An entry voucher of one supplier dated `day`, its lines typed into the window.
    QString deliver(const QDate& day)
    {
        const yx::Article& first = yx::articles()[size_t(random.bounded(int(yx::articles().size())))];
        QStringList did{u"entry "_s + day.toString(u"dd-MM"_s)};
        TForm13& w = fx::open(Form13);
        fx::click(w.ToolButton9);
        fx::enter(first.supplier);
        sx::typeDate(w.DateTimePicker1, day);
        fx::key(Qt::Key_Return);
        fx::key(Qt::Key_Return); // Enter on the save button saves the header
        for (const yx::Article& a : yx::articles()) {
            if (a.supplier != first.supplier || (&a != &first && random.bounded(2) == 0))
                continue;
            const QString quantity = pickOf(kDelivered);
            fx::recordLine({a.name, a.price, quantity});
            did << a.name + u' ' + quantity;
        }
        return did.join(u", "_s) + shown({}) + finish(w);
    }

    // An exit voucher dated `day`: up to four articles in stock, each at most what it holds.
    QString issue(const QDate& day)
    {
        QStringList did{u"exit "_s + day.toString(u"dd-MM"_s)};
        TForm14& w = fx::open(Form14);
        fx::click(w.ToolButton9);
        sx::typeDate(w.DateTimePicker1, day);
        fx::key(Qt::Key_Return);
        fx::type(yx::kReceiver);
        fx::key(Qt::Key_Return);
        fx::key(Qt::Key_Return);
        const std::map<QString, qint64> held = yx::stockHeld(p.conn());
        for (const yx::Article& a : yx::articles()) {
            if (random.bounded(7) >= 4)
                continue;
            const QString quantity = pickOf(kIssued, held.at(a.name));
            if (quantity.isEmpty())
                continue;
            fx::recordLine({a.name, quantity, u"المطعم"_s});
            did << a.name + u' ' + quantity;
        }
        return did.join(u", "_s) + shown({}) + finish(w);
    }

    // A line of the voucher shown in the window changed: an entry line takes more or less (never
    // more than the stock can give back), an exit line less or more (never more than there is).
    QString change(bool entry)
    {
        TVoucherForm& w = entry ? static_cast<TVoucherForm&>(fx::open(Form13)) : fx::open(Form14);
        const int rows = fx::gridRows(w.DBGrid1);
        if (rows == 0) {
            w.close();
            return u"change (no line)"_s;
        }
        fx::clickRow(w.DBGrid1, random.bounded(rows));
        db::TableObject& lines = entry ? *p.dm().Bon_ligne : *p.dm().Bon_sort_ligne;
        const QString name = lines.FieldByName(u"Désignation"_s)->AsString();
        const qint64 old = lines.FieldByName(u"Quantite"_s)->AsQuantity().raw();
        const qint64 held = yx::stockHeld(p.conn()).at(name);
        std::vector<QString> fit;
        for (const QString& q : entry ? std::span<const QString>(kDelivered) : std::span<const QString>(kIssued))
            if (entry ? held - old + yx::tenThousandths(q) >= 0 : yx::tenThousandths(q) <= held + old)
                fit.push_back(q);
        if (fit.empty()) {
            w.close();
            return u"change (nothing fits)"_s;
        }
        const QString quantity = fit[size_t(random.bounded(int(fit.size())))];
        fx::click(w.ToolButton16);
        fx::selectAll();
        fx::type(quantity);
        fx::click(w.BitBtn3);
        return u"change "_s + name + u" to "_s + quantity + shown({}) + finish(w);
    }

    QString deleteExitLine()
    {
        TForm14& w = fx::open(Form14);
        const int rows = fx::gridRows(w.DBGrid1);
        QString did = u"delete an exit line (none)"_s;
        if (rows > 0) {
            fx::clickRow(w.DBGrid1, random.bounded(rows));
            did = u"delete an exit line of "_s + p.dm().Bon_sort_ligne->FieldByName(u"Désignation"_s)->AsString();
            p.boxes.yes();
            fx::click(w.ToolButton18);
            did += shown({given(u"deleteLineQuestion"_s)});
        }
        w.close();
        return did;
    }

    QString broken()
    {
        if (!p.boxes.texts().isEmpty())
            return u"a box left unanswered: "_s + p.boxes.texts().join(u" | "_s);
        if (const QString hair = yx::storedBeyondItsDecimals(p.conn()); !hair.isEmpty())
            return hair;
        const std::map<QString, qint64> held = yx::stockHeld(p.conn());
        for (const auto& [name, expected] : yx::movedStock(p.conn(), QDate(9999, 1, 1)))
            if (held.at(name) != expected.rest())
                return name + u" holds "_s + QString::number(held.at(name)) + u" ten-thousandths, its lines say "_s +
                       QString::number(expected.rest());
        return {};
    }
};

// The daily sheet of `day` printed from the canteen day window: its work rows are the day's
// figures counted from the lines, its total the sum of its rows.
void printDay(fx::Program& p, TForm16& form, const QDate& day)
{
    sx::typeDate(form.DateTimePicker1, day);
    // The count typed for the day printed before, never saved, is asked about as the day changes
    // (the question's answer left to its default: dropped).
    const QStringList asked = p.boxes.texts();
    QVERIFY2(asked.isEmpty() || asked == QStringList{u"البيانات المدخلة لم تسجل بعد، أتريد تسجيلها قبل الخروج؟"_s},
             qPrintable(asked.join(u" | "_s)));
    p.boxes.clear();
    form.Edit34->setFocus();
    form.Edit34->selectAll();
    QTest::keyClicks(form.Edit34, u"120"_s);
    Capture::clear();
    QTest::mouseClick(form.BitBtn6, Qt::LeftButton);
    QVERIFY2(p.boxes.texts().isEmpty(), qPrintable(day.toString() + u": "_s + p.boxes.texts().join(u" | "_s)));
    QCOMPARE(Capture::documents().size(), size_t(1));
    const std::map<QString, yx::DayFigures> expected = yx::movedStock(p.conn(), day);
    qint64 rows = 0, total = 0;
    db::Statement st(p.conn(), u"SELECT \"Désignation\", round(\"Quantite_L\" * 10000), round(\"Reste_31_12\" * 10000), "
                               u"round(\"Total_S\" * 10000), round(\"Quantite_S\" * 10000), round(\"Reste\" * 10000), "
                               u"\"Total\" FROM \"Fiche_stock\""_s);
    while (st.step()) {
        ++rows;
        const yx::DayFigures& e = expected.at(st.textValue(0));
        const QString got = u"%1 +%2 =%3 -%4 =%5"_s.arg(st.int64(1)).arg(st.int64(2)).arg(st.int64(3)).arg(st.int64(4)).arg(st.int64(5));
        const QString want = u"%1 +%2 =%3 -%4 =%5"_s.arg(e.before).arg(e.in).arg(e.before + e.in).arg(e.out).arg(e.rest());
        QCOMPARE(st.textValue(0) + u": "_s + got, st.textValue(0) + u": "_s + want);
        total += st.int64(6);
    }
    QCOMPARE(rows, qint64(yx::articles().size()));
    QCOMPARE(yx::cents(Capture::documents().front().texts(u"Memo101"_s).value(0)), total / 100);
}

} // namespace

void TstQuantityYear::cleanup()
{
    yx::stop();
}

void TstQuantityYear::yearOfDecimalQuantities()
{
    text::TodayOverride today(yx::kToday);
    fx::Program& p = yx::start();
    // Stocks carried with one to four decimals, as a file of an earlier version or a correction of
    // the 31-12 stock leaves them: every movement keeps them to the ten-thousandth.
    for (const auto& [name, quantity] : {std::pair{u"عدس"_s, 12.375}, std::pair{u"زيت المائدة"_s, 7.0625},
                                         std::pair{u"بطاطا"_s, 100.2575}})
        for (const QString& table : {u"Stock"_s, u"Stock 31-12"_s})
            db::Statement(p.conn(), u"UPDATE \"%1\" SET \"Quantite\" = ? WHERE \"Désignation\" = ?"_s.arg(table))
                .bind(1, quantity)
                .bind(2, name)
                .exec();
    p.reopenAll();
    Capture::enable(p.captures.path(), false);
    Year year(p, 74);
    for (QDate d(2025, 9, 7); d < QDate(2026, 7, 1); d = d.addDays(1 + year.random.bounded(3)))
        if (d.dayOfWeek() != 5 && d.dayOfWeek() != 6)
            year.days.push_back(d);

    // The year's vouchers, day by day.
    size_t next = 0;
    const bool held = testseries::run(
        int(year.days.size()) * 3,
        [&]() -> QString {
            const QDate day = year.days[std::min(next / 3, year.days.size() - 1)];
            const size_t part = next++ % 3;
            if (part == 0)
                return year.deliver(day);
            if (part == 1)
                return year.issue(day);
            const int pick = int(year.random.bounded(10));
            if (pick < 3)
                return year.change(pick == 0);
            if (pick == 3)
                return year.deleteExitLine();
            return u"nothing"_s;
        },
        [&] { return year.broken(); });
    if (!held)
        return;

    // The daily sheet of every canteen day.
    Form16 = new TForm16;
    Form16->resize(1366, 740);
    fx::showWindow(Form16);
    for (const QDate& day : year.days) {
        printDay(p, *Form16, day);
        if (QTest::currentTestFailed())
            return;
    }
    QCOMPARE(year.broken(), QString());
    delete Form16;
    Form16 = nullptr;

    // The card of every article: its last balance is the stock; then the summaries and lists.
    TForm15& w = fx::open(Form15);
    sx::toggle(w.RadioButton4);
    fx::click(w.BitBtn1);
    const std::map<QString, qint64> stock = yx::stockHeld(p.conn());
    for (const yx::Article& a : yx::articles()) {
        sx::pick(w.ComboBox1, a.name);
        db::Statement last(p.conn(), u"SELECT round(\"Reste\" * 10000) FROM \"Fiche_stock\" ORDER BY rowid DESC LIMIT 1"_s);
        QVERIFY(last.step());
        QCOMPARE(last.int64(0), stock.at(a.name));
        Capture::clear();
        fx::click(w.BitBtn5);
        QCOMPARE(p.boxes.texts(), QStringList());
        QCOMPARE(Capture::documents().size(), size_t(1));
        QCOMPARE(yx::storedBeyondItsDecimals(p.conn()), QString());
    }
    std::map<QString, qint64> issued;
    {
        db::Statement st(p.conn(), u"SELECT \"Désignation\", SUM(round(\"Quantite\" * 10000)) FROM \"Bon_Sort_Ligne\" "
                                   u"GROUP BY \"Désignation\""_s);
        while (st.step())
            issued[st.textValue(0)] = st.int64(1);
    }
    for (QRadioButton* view : {w.RadioButton2, w.RadioButton3, w.RadioButton1, w.RadioButton4}) {
        sx::toggle(view);
        if (view == w.RadioButton2) {
            // What left the store, per article: the sum of its exit lines.
            db::Statement st(p.conn(), u"SELECT \"Désignation\", round(\"Quantite\" * 10000) FROM \"Bon_Sort_ligne2\""_s);
            int rows = 0;
            while (st.step()) {
                ++rows;
                QCOMPARE(st.int64(1), issued.at(st.textValue(0)));
            }
            QVERIFY(rows > 0);
        }
        Capture::clear();
        fx::click(w.BitBtn5);
        QCOMPARE(p.boxes.texts(), QStringList());
        QCOMPARE(Capture::documents().size(), size_t(1));
        QCOMPARE(yx::storedBeyondItsDecimals(p.conn()), QString());
    }
    w.close();

    // The transfer to the new year, as the main window's tool button runs it.
    p.boxes.yes();
    QVERIFY(stock::TransferStockToNewYear(p.dm(), ui::askDestructive(stock::transferQuestion()), true));
    QCOMPARE(p.boxes.texts(), QStringList{stock::transferQuestion()});
    p.boxes.clear();
    QCOMPARE(yx::storedBeyondItsDecimals(p.conn()), QString());
    QCOMPARE(yx::carriedEqualsStock(p.conn()), QString());
    // The first sheet of the new year starts from what was carried.
    Form16 = new TForm16;
    Form16->resize(1366, 740);
    fx::showWindow(Form16);
    printDay(p, *Form16, QDate(2026, 9, 6));
}
