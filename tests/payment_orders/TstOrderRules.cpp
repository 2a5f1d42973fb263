// The rules of the payment orders without the window: the credit an order may draw on,
// numbering over the whole table, the imputation boxes, the amounts by payment mode, the
// character boxes of a notice and the values sent to the expense entry.
#include "Orders.h"
#include "TstOrders.h"

#include "accounting/OperationNames.h"
#include "accounting/PaymentDocuments.h"
#include "accounting/PaymentOrders.h"

#include "platform/db/Field.h"
#include "platform/db/TableObject.h"
#include "platform/text/Error.h"
#include "tests/common/GivenTexts.h"

#include <QtTest>

using namespace Qt::StringLiterals;
namespace orders = accounting::orders;
using giventexts::given;
using orders_fixture::Order;

namespace {

std::unique_ptr<orders_fixture::Bench> b;
const QString kCh1 = u"ف1-ب1"_s;
const QString kCh7 = u"ف1-ب7"_s;

} // namespace

void TstOrderRules::init()
{
    // Only the cases that read the tables build a program folder.
    const QByteArray name(QTest::currentTestFunction());
    if (name == "creditJudgement" || name == "creditFromTheTables" || name == "numbering")
        b = std::make_unique<orders_fixture::Bench>();
}

void TstOrderRules::cleanup()
{
    b.reset();
}

// The credit of ف1-ب1 article 1, what its orders already commit (of which `own` is the order
// being changed) and the amount typed: accepted, or refused naming what remains.
void TstOrderRules::creditJudgement_data()
{
    QTest::addColumn<double>("credit");
    QTest::addColumn<double>("committed");
    QTest::addColumn<double>("own");
    QTest::addColumn<double>("amount");
    QTest::addColumn<QString>("remaining"); // empty: accepted
    QTest::newRow("add within") << 1000.0 << 600.0 << 0.0 << 399.99 << QString();
    QTest::newRow("add at the credit") << 1000.0 << 600.0 << 0.0 << 400.0 << QString();
    QTest::newRow("add above") << 1000.0 << 600.0 << 0.0 << 400.01 << u"400.00"_s;
    QTest::newRow("change, own amount again") << 1000.0 << 1000.0 << 400.0 << 400.0 << QString();
    QTest::newRow("change, a centime above") << 1000.0 << 1000.0 << 400.0 << 400.01 << u"400.00"_s;
    QTest::newRow("no credit at all") << 0.0 << 250.0 << 0.0 << 1.0 << u"-250.00"_s;
    // Decimal sums do not refuse by a binary rounding hair; a credit is compared to its fourth
    // decimal.
    QTest::newRow("0.1 + 0.2 against 0.3") << 0.3 << 0.1 << 0.0 << 0.2 << QString();
    QTest::newRow("a credit a ten-thousandth short") << 999.9999 << 0.0 << 0.0 << 1000.0 << u"1,000.00"_s;
    QTest::newRow("a credit a ten-thousandth over") << 1000.0001 << 0.0 << 0.0 << 1000.0 << QString();
    QTest::newRow("large amounts, a centime above") << 98765432.1 << 98765432.09 << 0.0 << 0.02 << u"0.01"_s;
    // An article already short (orders of an earlier version above its credit): an order that
    // lowers what it spends is taken, one that raises it is not.
    QTest::newRow("short article, order lowered") << 100.0 << 500.0 << 300.0 << 250.0 << QString();
    QTest::newRow("short article, order raised") << 100.0 << 500.0 << 300.0 << 300.01 << u"-100.00"_s;
}

void TstOrderRules::creditJudgement()
{
    QFETCH(double, credit);
    QFETCH(double, committed);
    QFETCH(double, own);
    QFETCH(double, amount);
    QFETCH(QString, remaining);
    b->credit(kCh1, u"1"_s, credit);
    if (committed > own)
        b->order({1, kCh1, u"1"_s, u"A"_s, committed - own});
    std::optional<qint64> changed;
    if (own > 0)
        changed = b->order({2, kCh1, u"1"_s, u"B"_s, own});
    const orders::CreditCheck c = orders::checkCredit(*b->dm().ADOconnection1, kCh1, u"1"_s,
                                                      text::Currency::fromDouble(amount), changed);
    QCOMPARE(c.committed, text::Currency::fromDouble(committed));
    QCOMPARE(c.refusal, remaining.isEmpty() ? QString() : given(u"creditTooLow"_s, remaining));
}

void TstOrderRules::creditFromTheTables()
{
    const auto C = [](double x) { return text::Currency::fromDouble(x); };
    TDataModule1& dm = b->dm();
    db::Connection& conn = *dm.ADOconnection1;
    b->credit(kCh1, u"1"_s, 1000);
    b->credit(kCh7, u"1"_s, 300);
    b->order({1, kCh1, u"1"_s, u"A"_s, 400});
    b->order({2, kCh1, u"1"_s, u"B"_s, 600});
    const qint64 other = b->order({3, kCh7, u"1"_s, u"A"_s, 250});
    b->order({4, kCh1, u"2"_s, u"A"_s, 999}); // another article of the chapter

    // Committed over the whole table, whatever the orders' table object shows, and the
    // article table object left as it stands.
    dm.Mondat->setFilter(u"[N°] = 3"_s);
    dm.Mondat->setFiltered(true);
    db::TableObject& art = *dm.article;
    art.setFilter(u"[Branche] = '1'"_s);
    art.setFiltered(true);
    const QString index = art.IndexFieldNames();
    db::DataSource* master = art.MasterSource();
    orders::CreditCheck c = orders::checkCredit(conn, kCh1, u"1"_s, C(0.01), std::nullopt);
    QCOMPARE(c.committed, C(1000));
    QCOMPARE(c.refusal, given(u"creditTooLow"_s, u"0.00"_s));
    QCOMPARE(art.Filter(), u"[Branche] = '1'"_s);
    QVERIFY(art.Filtered());
    QCOMPARE(art.IndexFieldNames(), index);
    QCOMPARE(art.MasterSource(), master);

    // Order 3 moved onto the full article: its stored 250 is elsewhere and is not subtracted.
    c = orders::checkCredit(conn, kCh1, u"1"_s, C(1), other);
    QCOMPARE(c.refusal, given(u"creditTooLow"_s, u"0.00"_s));
    // An article with no row: credit 0, remaining 0 minus what it already carries; a quote in
    // the typed chapter is an ordinary character.
    QCOMPARE(orders::checkCredit(conn, kCh1, u"9"_s, C(1), std::nullopt).refusal,
             given(u"creditTooLow"_s, u"0.00"_s));
    QCOMPARE(orders::checkCredit(conn, u"ف1-ب1' or '1'='1"_s, u"1"_s, C(1), std::nullopt).refusal,
             given(u"creditTooLow"_s, u"0.00"_s));
    QCOMPARE(orders::checkCredit(conn, kCh1, u"2"_s, C(1), std::nullopt).refusal,
             given(u"creditTooLow"_s, u"-999.00"_s));
    // The off-budget chapters draw on nothing.
    for (int i = 0; i < 3; ++i)
        QVERIFY(orders::checkCredit(conn, accounting::names::offBudget(i), u"/"_s, C(1e9), std::nullopt)
                    .refusal.isEmpty());

    // A negative order of an earlier version gave ف1-ب1 article 1 room for 400 more: moving it
    // to an off-budget chapter would leave that article short, and says so.
    const qint64 negative = b->order({5, kCh1, u"1"_s, u"A"_s, -500});
    b->order({6, kCh1, u"1"_s, u"A"_s, 400});
    c = orders::checkCredit(conn, accounting::names::offBudget(1), u"/"_s, C(10), negative);
    QCOMPARE(c.refusal, given(u"ordersAboveCredit"_s, u"1"_s, kCh1, u"1,400.00"_s, u"1,000.00"_s));
}

void TstOrderRules::numbering()
{
    db::Connection& conn = *b->dm().ADOconnection1;
    QCOMPARE(orders::proposedNumber(conn), 1);
    b->order({7, kCh1, u"1"_s, u"A"_s, 1});
    b->order({3, kCh1, u"1"_s, u"A"_s, 1});
    db::TableObject& m = *b->dm().Mondat;
    m.setIndexFieldNames(u"N° DESC"_s);
    m.setFilter(u"[N°] = 3"_s);
    m.setFiltered(true);
    QCOMPARE(orders::proposedNumber(conn), 8);
    QVERIFY(orders::numberUsed(conn, 7));
    QVERIFY(!orders::numberUsed(conn, 8));
}

void TstOrderRules::chapterBoxes_data()
{
    QTest::addColumn<QString>("chapter");
    QTest::addColumn<QString>("section");
    QTest::addColumn<QString>("box");
    for (int i = 1; i <= 16; ++i)
        QTest::addRow("ف1-ب%d", i) << u"ف1-ب"_s + QString::number(i) << u"الأول"_s
                                   << QStringLiteral("%1").arg(i, 2, 10, QLatin1Char('0'));
    QTest::newRow("ف2-باب وحيد") << u"ف2-باب وحيد"_s << u"الثاني"_s << u"باب وحيد"_s;
    QTest::newRow("ف3-باب وحيد") << u"ف3-باب وحيد"_s << u"الثالث"_s << u"باب وحيد"_s;
    QTest::newRow("ف3-ب1") << u"ف3-ب1"_s << u"الثالث"_s << u"01"_s;
    QTest::newRow("ف3-ب2") << u"ف3-ب2"_s << u"الثالث"_s << u"02"_s;
    QTest::newRow("511") << u"الباب 511"_s << u"خ.م"_s << u"511"_s;
    QTest::newRow("512") << u"الباب 512"_s << u"خ.م"_s << u"512"_s;
    QTest::newRow("513") << u"الباب 513"_s << u"خ.م"_s << u"513"_s;
    QTest::newRow("unknown") << u"ف1-ب17"_s << QString() << QString();
    QTest::newRow("padded") << u"ف1-ب07"_s << QString() << QString();
    QTest::newRow("empty") << QString() << QString() << QString();
}

void TstOrderRules::chapterBoxes()
{
    QFETCH(QString, chapter);
    QFETCH(QString, section);
    QFETCH(QString, box);
    const orders::ChapterBoxes c = orders::chapterBoxes(chapter);
    QCOMPARE(c.section, section);
    QCOMPARE(c.chapter, box);
}

void TstOrderRules::amountsByMode_data()
{
    QTest::addColumn<QString>("mode");
    QTest::addColumn<double>("withheld");
    QTest::addColumn<QStringList>("boxes"); // treasury, internal, cash, second creditor, withheld
    const QString manager = u"المــسيــــــر المــــالي"_s;
    QTest::newRow("treasury, withheld") << accounting::names::treasury() << 500.0
                                        << QStringList{u"12,000.00"_s, {}, {}, manager, u"500.00"_s};
    QTest::newRow("treasury, nothing withheld")
        << accounting::names::treasury() << 0.0 << QStringList{u"12,500.00"_s, {}, {}, {}, {}};
    QTest::newRow("internal") << accounting::names::internal() << 500.0
                              << QStringList{{}, u"12,000.00"_s, {}, {}, {}};
    QTest::newRow("cash") << accounting::names::cash() << 500.0
                          << QStringList{{}, {}, u"12,000.00"_s, {}, {}};
    QTest::newRow("cash without elongation") << u"نقدا"_s << 500.0 << QStringList{{}, {}, {}, {}, {}};
}

void TstOrderRules::amountsByMode()
{
    QFETCH(QString, mode);
    QFETCH(double, withheld);
    QFETCH(QStringList, boxes);
    const orders::ModeAmounts m =
        orders::amountsByMode(mode, text::Currency::fromUnits(12500), text::Currency::fromDouble(withheld));
    QCOMPARE((QStringList{m.treasury, m.internal, m.cash, m.secondCreditor, m.withheld}), boxes);
}

void TstOrderRules::noticeBoxes_data()
{
    QTest::addColumn<QString>("institution");
    QTest::addColumn<QString>("nif");
    QTest::addColumn<QString>("supplier");
    QTest::addColumn<QString>("institutionBoxes");
    QTest::addColumn<QString>("nifBoxes");
    QTest::addColumn<QString>("supplierBoxes");
    // Each row of boxes as one text, an empty box as ".".
    QTest::newRow("twenty characters")
        << u"00799999000123456789"_s << u"000916001234567"_s << u"00400123456789012345"_s
        << u"00799999000123456789"_s << u"000916001234567"_s << u"00400123456789012345"_s;
    QTest::newRow("empty institution RIB")
        << QString() << u"123"_s << u"0040012345"_s << u"0..................."_s << u"123............"_s
        << u"0040012345.........."_s;
    QTest::newRow("supplier without RIB or NIF")
        << u"00799999000123456789"_s << QString() << QString() << u"00799999000123456789"_s
        << u"..............."_s << u"...................."_s;
    QTest::newRow("supplier with a NIF but no RIB")
        << u"00799999000123456789"_s << u"000916001234567"_s << QString() << u"00799999000123456789"_s
        << u"..............."_s << u"...................."_s;
    QTest::newRow("supplier with a RIB but no NIF")
        << u"00799999000123456789"_s << QString() << u"0040012345"_s << u"00799999000123456789"_s
        << u"0.............."_s << u"0040012345.........."_s;
    QTest::newRow("NIF longer than its boxes, short RIB")
        << u"12"_s << u"1234567890123456789"_s << u"9"_s << u"12.................."_s << u"123456789012345"_s
        << u"9..................."_s;
}

void TstOrderRules::noticeBoxes()
{
    QFETCH(QString, institution);
    QFETCH(QString, nif);
    QFETCH(QString, supplier);
    QFETCH(QString, institutionBoxes);
    QFETCH(QString, nifBoxes);
    QFETCH(QString, supplierBoxes);
    const orders::NoticeBoxes n = orders::noticeBoxes(institution, nif, supplier);
    const auto row = [](const auto& boxes) {
        QString out;
        for (const QString& box : boxes)
            out += box.isEmpty() ? u"."_s : box;
        return out;
    };
    QCOMPARE(row(n.institution), institutionBoxes);
    QCOMPARE(row(n.nif), nifBoxes);
    QCOMPARE(row(n.supplier), supplierBoxes);
    QCOMPARE(orders::institutionBox(1), u"Memo18"_s);
    QCOMPARE(orders::institutionBox(11), u"Memo28"_s);
    QCOMPARE(orders::institutionBox(12), u"Memo40"_s);
    QCOMPARE(orders::institutionBox(20), u"Memo48"_s);
    QCOMPARE(orders::nifBox(15), u"Memo64"_s);
    QCOMPARE(orders::supplierBox(1), u"Memo71"_s);
    QCOMPARE(orders::supplierBox(20), u"Memo90"_s);
}

void TstOrderRules::sentValuesAndNumbers()
{
    orders::OrderTexts t;
    t.number = u"15"_s;
    t.chapter = kCh7;
    t.amount = u"1000.10"_s;
    t.withheld = u"100.05"_s;
    t.cheque = u"C-'9"_s;
    t.date = QDate(2025, 3, 12);
    t.mode = accounting::names::treasury();
    const accounting::ExpenseEntry e = orders::expenseOf(t);
    QCOMPARE(e.amount, u"900.05"_s);
    QCOMPARE(e.cheque, u"C-'9"_s);
    QCOMPARE(e.date, QDate(2025, 3, 12));
    QCOMPARE(e.type, accounting::names::treasury());
    QCOMPARE(e.chapter, kCh7);
    QCOMPARE(e.order, u"15"_s);
    QCOMPARE(e.payee, u"أمين الخزينة"_s);

    t.count = u"2"_s;
    const orders::OrderValues v = orders::parseOrder(t);
    QCOMPARE(v.number, 15);
    QCOMPARE(v.amount, text::Currency::fromRaw(10001000));
    QCOMPARE(v.withheld, text::Currency::fromRaw(1000500));
    QCOMPARE(v.count, 2);
    for (const auto& [field, bad] :
         {std::pair{&orders::OrderTexts::number, u"1a"_s}, std::pair{&orders::OrderTexts::amount, u"12,5x"_s},
          std::pair{&orders::OrderTexts::withheld, QString()},
          std::pair{&orders::OrderTexts::count, u"deux"_s}}) {
        orders::OrderTexts wrong = t;
        wrong.*field = bad;
        QVERIFY_THROWS_EXCEPTION(text::ConversionError, orders::parseOrder(wrong));
    }
    // An amount with a third decimal is refused with the money boxes' message.
    for (const auto field : {&orders::OrderTexts::amount, &orders::OrderTexts::withheld}) {
        orders::OrderTexts wrong = t;
        wrong.*field = u"100.055"_s;
        try {
            orders::parseOrder(wrong);
            QFAIL("a third decimal accepted");
        } catch (const text::ConversionError&) {
            QFAIL("read as no number");
        } catch (const text::Error& e) {
            QCOMPARE(e.message(), u"لا يقبل المبلغ أكثر من رقمين بعد الفاصلة : 100.055"_s);
        }
    }
}
