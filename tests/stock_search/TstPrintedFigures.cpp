// A school whose file holds quantities of one to four decimals (as an earlier version stored
// them), deliveries whose values fall on half centimes, canteen days of half-centime credits and
// consumptions, and a month book whose tariff changed within the month. Every stock and canteen
// document it prints, from its window, is read back on its page model and checked by the
// printed-figure rule: rows multiply, totals sum and differences subtract as printed.
#include "SearchFixture.h"
#include "StockYear.h"
#include "TstStockYear.h"

#include "stock/CanteenClasses.h"
#include "stock/StockRules.h"
#include "stock/Unit13.h"
#include "stock/Unit14.h"
#include "stock/Unit15.h"
#include "stock/Unit16.h"
#include "stock/Unit17.h"
#include "stock/Unit36.h"

#include "platform/db/Statement.h"
#include "platform/report/Capture.h"
#include "platform/text/Dates.h"
#include "platform/ui/DatePicker.h"
#include "tests/common/PrintedFigures.h"

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <algorithm>

using namespace Qt::StringLiterals;
using report::Capture;

namespace {

const QDate kToday(2026, 3, 15);
const QString kHidab = u"شركة الهضاب"_s;
const QString kLentils = u"عدس"_s;
const QString kMutton = u"لحم غنم"_s;
const QString kPotatoes = u"بطاطا"_s;
const QString kBread = u"خبز عادي"_s;
const QString kTomatoes = u"طماطم"_s;
const QString kOil = u"زيت المائدة"_s;
const QString kChicken = u"دجاج"_s;

qint64 raw(double x)
{
    return qRound64(x * 10000);
}

QString stamp(const QDate& d)
{
    return d.toString(u"yyyy-MM-dd 00:00:00"_s);
}

void entryLine(fx::Program& p, int voucher, const QDate& date, const QString& name, double quantity, double price)
{
    const auto a = stock::findArticle(p.conn(), name);
    p.insert(u"Bon_Ligne"_s, {{u"N°_BL"_s, voucher},
                              {u"Désignation"_s, name},
                              {u"Categ"_s, a->categ},
                              {u"Ref"_s, a->ref},
                              {u"N°"_s, a->number},
                              {u"Date_BL"_s, QDateTime(date, QTime(0, 0))},
                              {u"Quantite"_s, quantity},
                              {u"Prix_U"_s, raw(price)}});
}

void exitLine(fx::Program& p, int voucher, const QDate& date, const QString& name, double quantity)
{
    const auto a = stock::findArticle(p.conn(), name);
    p.insert(u"Bon_Sort_Ligne"_s, {{u"N°_BS"_s, voucher},
                                   {u"Désignation"_s, name},
                                   {u"Categ"_s, a->categ},
                                   {u"Ref"_s, a->ref},
                                   {u"Date_BS"_s, QDateTime(date, QTime(0, 0))},
                                   {u"Quantite"_s, quantity},
                                   {u"Dist"_s, u"المطعم"_s}});
}

// A canteen day as its save stores it: the ten head counts, the credit and the consumption.
void canteenDay(fx::Program& p, const QDate& date, const std::array<int, 10>& counts, double credit,
                double consumption)
{
    fx::Row row{{u"Date"_s, stamp(date)}, {u"Montant_ouv"_s, raw(credit)}, {u"Montant_cons"_s, raw(consumption)},
                {u"Petit_déj"_s, 0},      {u"Déjener"_s, 0},           {u"Diner"_s, 0},
                {u"Check"_s, 0}};
    int fed = 0;
    for (int k = 1; k <= stock::canteen::kClassCount; ++k) {
        row.emplace_back(stock::canteen::efectiveColumn(k), counts[size_t(k - 1)]);
        fed += counts[size_t(k - 1)];
    }
    row.emplace_back(u"Nbr_elev"_s, fed);
    p.insert(u"Efective"_s, row);
}

// A month-book row of March 2026 and what each of its days posted: {day, price, charged}.
struct Posted
{
    int day;
    double price, charged;
};
void bookRow(fx::Program& p, const QString& name, int num, double price, bool flatRate, double paid,
             const std::vector<Posted>& days)
{
    fx::Row row{{u"Date"_s, stamp(QDate(2026, 3, days.empty() ? 1 : days.front().day))},
                {u"Nom_Prénom"_s, name},
                {u"Num"_s, num},
                {u"Fonction"_s, u"مساعد تربوي"_s},
                {u"Montant"_s, raw(price)},
                {u"Check"_s, flatRate ? 1 : 0},
                {u"Mois"_s, 3},
                {u"Montant_G"_s, 0},
                {u"Vers"_s, raw(paid)},
                {u"Reste"_s, 0}};
    for (int d = 1; d <= 31; ++d)
        row.emplace_back(QString::number(d),
                         std::any_of(days.begin(), days.end(), [d](const Posted& x) { return x.day == d; }) ? 1 : 0);
    p.insert(u"table_com1"_s, row);
    for (const Posted& d : days)
        p.insert(u"table_com_jour"_s, {{u"Date"_s, stamp(QDate(2026, 3, d.day))},
                                       {u"Num"_s, num},
                                       {u"Nom_prénom"_s, name},
                                       {u"Fonction"_s, u"مساعد تربوي"_s},
                                       {u"Montant"_s, raw(d.price)},
                                       {u"Montant_G"_s, raw(d.charged)},
                                       {u"Check"_s, 0},
                                       {u"Petit déj"_s, 0},
                                       {u"Déjener"_s, 1},
                                       {u"Diner"_s, 0},
                                       {u"Jour"_s, 1}});
}

fx::Program& printingSchool()
{
    fx::Program& p = yx::start();
    // Stocks and carried-over quantities of one to four decimals.
    const struct
    {
        QString name;
        double carried, held;
    } quantities[] = {{kBread, 53.5, 55.1},   {kMutton, 20.013, 17.6325}, {kChicken, 0, 3.1},
                      {kLentils, 12.3456, 14.4}, {kOil, 7.07, 7.57},       {kPotatoes, 100.25, 102.62},
                      {kTomatoes, 0.05, 0.175}};
    for (const auto& q : quantities) {
        db::Statement(p.conn(), u"UPDATE \"Stock\" SET \"Quantite\" = ? WHERE \"Désignation\" = ?"_s)
            .bind(1, q.held)
            .bind(2, q.name)
            .exec();
        db::Statement(p.conn(), u"UPDATE \"Stock 31-12\" SET \"Quantite\" = ? WHERE \"Désignation\" = ?"_s)
            .bind(1, q.carried)
            .bind(2, q.name)
            .exec();
    }
    // Deliveries whose values fall on half centimes (0.5 × 114.25 = 57.125).
    // (The voucher windows open on the latest voucher: the one whose documents are read below.)
    p.addEntryVoucher(1, QDate(2026, 2, 2), kHidab);
    entryLine(p, 1, QDate(2026, 2, 2), kLentils, 2.3456, 210.35);
    entryLine(p, 1, QDate(2026, 2, 2), kChicken, 3.1, 430);
    p.addEntryVoucher(2, QDate(2026, 3, 10), kHidab);
    entryLine(p, 2, QDate(2026, 3, 10), kLentils, 1.234, 114.50);
    entryLine(p, 2, QDate(2026, 3, 10), kOil, 0.5, 114.25);
    entryLine(p, 2, QDate(2026, 3, 10), kPotatoes, 2.5, 12.25);
    entryLine(p, 2, QDate(2026, 3, 10), kMutton, 0.756, 1850.50);
    entryLine(p, 2, QDate(2026, 3, 10), kBread, 1.5, 15);
    entryLine(p, 2, QDate(2026, 3, 10), kTomatoes, 0.125, 90);
    p.addExitVoucher(1, QDate(2026, 2, 10), yx::kReceiver);
    exitLine(p, 1, QDate(2026, 2, 10), kMutton, 2.5);
    exitLine(p, 1, QDate(2026, 2, 10), kLentils, 0.25);
    p.addExitVoucher(2, QDate(2026, 3, 10), yx::kReceiver);
    exitLine(p, 2, QDate(2026, 3, 10), kPotatoes, 0.13);
    exitLine(p, 2, QDate(2026, 3, 10), kBread, 1.5);
    exitLine(p, 2, QDate(2026, 3, 10), kLentils, 0.1234);
    exitLine(p, 2, QDate(2026, 3, 10), kTomatoes, 0.125);

    // Canteen days whose credits and consumptions hold half centimes.
    canteenDay(p, QDate(2026, 2, 10), {60, 20, 2, 1, 3, 1, 0, 1, 1, 0}, 12345.125, 10000.005);
    canteenDay(p, QDate(2026, 2, 11), {58, 21, 2, 1, 2, 1, 1, 0, 0, 1}, 8000.375, 9000.125);
    canteenDay(p, QDate(2026, 3, 10), {61, 19, 1, 1, 3, 2, 0, 3, 0, 0}, 7000.505, 6500.995);
    // The month book of March: a member whose price changed on the 9th, the sector's guests of
    // the 10th (three at 12.125), a flat-rate subscriber.
    bookRow(p, u"بوزيد كريم"_s, 7, 37.25, false, 50.125,
            {{2, 37.25, 37.25}, {3, 37.25, 37.25}, {4, 37.25, 37.25}, {9, 40, 40}, {10, 40, 40}});
    bookRow(p, stock::canteen::classCaption(8), 0, 12.125, false, 0, {{10, 12.125, 36.375}});
    bookRow(p, u"سالمي ليلى"_s, 9, 1200, true, 1000, {});
    p.reopenAll();
    return p;
}

// Clicked, and the document it made recorded; an input box answered with a number first.
void print(fx::Program& p, QAbstractButton* button, bool asksNumber = false)
{
    const size_t before = Capture::documents().size();
    if (asksNumber)
        p.boxes.input(u"7"_s);
    QTest::mouseClick(button, Qt::LeftButton);
    QVERIFY2(Capture::documents().size() == before + 1,
             qPrintable(button->window()->objectName() + u"."_s + button->objectName() + u" after "_s + QString::number(before) + u": "_s + p.boxes.texts().join(u" | "_s)));
    p.boxes.clear();
}

} // namespace

void TstPrintedFigures::cleanup()
{
    delete Form17;
    Form17 = nullptr;
    delete Form36;
    Form36 = nullptr;
    yx::stop();
}

void TstPrintedFigures::everyDocumentAddsAsPrinted()
{
    text::TodayOverride today(kToday);
    fx::Program& p = printingSchool();
    // Pictures of the documents, to look at, when asked for.
    const QString keep = qEnvironmentVariable("QASREL_KEEP_PAGES");
    Capture::enable(p.captures.path(), !keep.isEmpty());

    // The entry voucher's invoice and the exit voucher.
    TForm13& entry = fx::open(Form13);
    print(p, entry.BitBtn5, true);
    QCOMPARE(Capture::documents().back().texts(u"frxDBDataset19Quantite"_s),
             (QStringList{u"1.234 "_s, u"0.5 "_s, u"2.5 "_s, u"0.756 "_s, u"1.5 "_s, u"0.125 "_s}));
    QCOMPARE(Capture::documents().back().texts(u"frxDBDataset19Prix_U1"_s),
             (QStringList{u"141.29"_s, u"57.13"_s, u"30.63"_s, u"1,398.98"_s, u"22.50"_s, u"11.25"_s}));
    entry.close();
    TForm14& exit = fx::open(Form14);
    print(p, exit.BitBtn5);
    QCOMPARE(Capture::documents().back().texts(u"frxDBDataset14Quantite"_s), (QStringList{u"0.13 "_s, u"1.5 "_s, u"0.1234 "_s, u"0.125 "_s}));
    exit.close();

    // The stock search: lists, summaries, invoices and every card.
    TForm15& w = fx::open(Form15);
    for (QRadioButton* view : {w.RadioButton1, w.RadioButton4, w.RadioButton2, w.RadioButton3}) {
        sx::toggle(view);
        print(p, w.BitBtn5);
    }
    sx::toggle(w.CheckBox5); // one entry voucher's invoice
    print(p, w.BitBtn5, true);
    sx::toggle(w.CheckBox5);
    sx::toggle(w.CheckBox4); // the invoice over the supply summary
    sx::pick(w.ComboBox4, kHidab);
    print(p, w.BitBtn5, true);
    w.close();
    fx::open(Form15);
    sx::toggle(w.CheckBox6); // the detailed invoice of February and March
    sx::typeDate(w.DateTimePicker2, QDate(2026, 2, 1));
    sx::typeDate(w.DateTimePicker3, QDate(2026, 3, 31));
    sx::toggle(w.CheckBox7);
    sx::toggle(w.RadioButton3);
    sx::toggle(w.CheckBox4);
    sx::pick(w.ComboBox4, kHidab);
    print(p, w.BitBtn5, true);
    w.close();
    fx::open(Form15);
    sx::toggle(w.RadioButton2); // the exit voucher of the consumption view
    sx::toggle(w.CheckBox5);
    print(p, w.BitBtn5);
    w.close();
    fx::open(Form15);
    sx::toggle(w.RadioButton4);
    fx::click(w.BitBtn1);
    for (const yx::Article& a : yx::articles()) {
        sx::pick(w.ComboBox1, a.name);
        print(p, w.BitBtn5);
    }
    w.close();

    // The daily sheet of 10 March.
    Form16 = new TForm16;
    Form16->resize(1366, 740);
    fx::showWindow(Form16);
    sx::typeDate(Form16->DateTimePicker1, QDate(2026, 3, 10));
    Form16->Edit34->setFocus();
    QTest::keyClicks(Form16->Edit34, u"80"_s);
    print(p, Form16->BitBtn6);
    delete Form16;
    Form16 = nullptr;

    // The cost-price sheets of February and of February to March: the pickers open on March,
    // a month back with the arrow key.
    Form17 = new TForm17;
    fx::showWindow(Form17);
    const auto monthBack = [](ui::DatePicker* picker) {
        picker->setFocus();
        QTest::keyClick(picker, Qt::Key_Down);
        QCOMPARE(picker->date().month(), 2);
    };
    monthBack(Form17->DateTimePicker1);
    print(p, Form17->BitBtn3);
    sx::toggle(Form17->RadioButton2);
    monthBack(Form17->DateTimePicker2);
    print(p, Form17->BitBtn3);
    Form17->close();

    // The month book of March.
    Form36 = new TForm36;
    fx::showWindow(Form36);
    print(p, Form36->BitBtn6);
    Form36->close();

    // Every document, by the one rule.
    QStringList faults;
    QSet<QString> kinds;
    int n = 0;
    for (const report::CapturedDocument& d : Capture::documents()) {
        if (!keep.isEmpty())
            QFile::copy(d.pdfPath, QDir(keep).filePath(u"%1_%2.pdf"_s.arg(++n, 2, 10, QChar(u'0')).arg(d.document.name)));
        const printedfigures::Outcome o = printedfigures::check(d);
        for (const QString& f : o.faults)
            faults << d.document.name + u": "_s + f;
        if (o.checks > 0)
            kinds << d.document.name;
    }
    QVERIFY2(faults.isEmpty(), qPrintable(faults.join(u'\n')));
    QCOMPARE(kinds, (QSet<QString>{u"EntryInvoice"_s, u"StockDocuments"_s, u"StockCard"_s,
                                   u"DailyConsumptionSheet"_s, u"CostPriceSheets"_s, u"CommonTableMonthBook"_s}));
}
