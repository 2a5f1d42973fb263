// The domain of a stored figure: what each kind takes and refuses, in the program's words; a post
// refuses a value outside and writes nothing, while a value a file already holds stays and the
// row's other columns can still be changed; a data-aware box or cell reads what is typed, an
// amount as printed ("1,500.00"), and refuses the rest before the field changes.
#include "Fixture.h"

#include "platform/db/Domain.h"
#include "platform/db/Error.h"
#include "platform/db/Statement.h"
#include "platform/text/Dates.h"
#include "tests/common/GivenTexts.h"

#include <QTest>

using namespace Qt::StringLiterals;
using db::Domain;
using db::FieldDef;
using db::FieldType;
using giventexts::given;
using text::Currency;

namespace {

FieldDef field(const QString& name, FieldType type, Domain domain, int size = 0)
{
    FieldDef f;
    f.name = name;
    f.type = type;
    f.size = size;
    f.domain = std::move(domain);
    return f;
}

Domain money(const QString& label, bool above = false)
{
    Domain d;
    d.kind = Domain::Kind::Money;
    d.most = Currency::fromUnits(1000000000000);
    d.decimals = 2;
    d.aboveLeast = above;
    d.label = label;
    return d;
}

Domain number(const QString& label, double least, double most, int decimals)
{
    Domain d;
    d.kind = Domain::Kind::Number;
    d.least = Currency::fromDouble(least);
    d.most = Currency::fromDouble(most);
    d.decimals = decimals;
    d.label = label;
    return d;
}

Domain ofKind(Domain::Kind kind, const QString& label)
{
    Domain d;
    d.kind = kind;
    d.label = label;
    return d;
}

// An order's row as the payment orders store it, each figure with its domain.
db::TableDef orders()
{
    db::TableDef t;
    t.name = u"Mondat"_s;
    t.fields = {
        field(u"N°_id"_s, FieldType::AutoInc, {}),
        field(u"Montant"_s, FieldType::Double, money(u"المبلغ"_s, true)),
        field(u"Montant_R"_s, FieldType::Double, money(u"المبلغ المحسوم"_s)),
        field(u"Prime_Rend"_s, FieldType::Double, number(u"النقطة"_s, 0, 40, 2)),
        field(u"Tot_doc"_s, FieldType::Int16, number(u"مجموع الوثائق"_s, 0, 99, 0)),
        field(u"Date_Cheq"_s, FieldType::DateTime, ofKind(Domain::Kind::Date, u"تاريخ الصك"_s)),
        field(u"Date_N"_s, FieldType::Text, ofKind(Domain::Kind::DateText, u"تاريخ الميلاد"_s), 40),
        field(u"Désignation"_s, FieldType::Text, ofKind(Domain::Kind::Words, u"التعيين"_s), 120),
        field(u"Obj"_s, FieldType::Text, {}, 255),
    };
    return t;
}

const db::FieldDef& fieldOf(const QString& name)
{
    static const db::TableDef def = orders();
    return *def.field(name);
}

QString amounts(bool above)
{
    return above ? given(u"domainAmountAbove"_s, u"0.00"_s, u"1,000,000,000,000.00"_s, given(u"domainTwoDecimals"_s))
                 : given(u"domainAmount"_s, u"0.00"_s, u"1,000,000,000,000.00"_s, given(u"domainTwoDecimals"_s));
}

QString refused(const QString& label, const QString& accepts, const QString& shown)
{
    return given(u"outsideDomain"_s, label, accepts, shown);
}

} // namespace

class TstDomains : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void valuesInsideAndOutside_data()
    {
        QTest::addColumn<QString>("column");
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<QString>("message"); // empty: taken
        const QString gross = amounts(true), withheld = amounts(false);
        const QString mark = given(u"domainNumber"_s, u"0"_s, u"40"_s, given(u"domainTwoDecimals"_s));
        const QString count = given(u"domainWhole"_s, u"0"_s, u"99"_s);
        const QString day = given(u"domainDate"_s), dayText = given(u"domainDateText"_s);
        const auto cur = [](double x) { return QVariant::fromValue(Currency::fromDouble(x)); };
        QTest::newRow("amount above zero") << u"Montant"_s << QVariant(0.01) << QString();
        QTest::newRow("amount of zero") << u"Montant"_s << QVariant(0.0) << refused(u"المبلغ"_s, gross, u"0"_s);
        QTest::newRow("withheld of zero") << u"Montant_R"_s << QVariant(0.0) << QString();
        QTest::newRow("withheld below zero") << u"Montant_R"_s << QVariant(-100.0)
                                             << refused(u"المبلغ المحسوم"_s, withheld, u"-100"_s);
        QTest::newRow("third decimal") << u"Montant_R"_s << QVariant(12.505)
                                       << refused(u"المبلغ المحسوم"_s, withheld, u"12.505"_s);
        QTest::newRow("a sum's binary hair") << u"Montant_R"_s << QVariant(0.1 + 0.2) << QString();
        QTest::newRow("largest amount") << u"Montant_R"_s << cur(1e12) << QString();
        QTest::newRow("beyond the largest") << u"Montant_R"_s << cur(1e12 + 0.01)
                                            << refused(u"المبلغ المحسوم"_s, withheld, u"1000000000000.01"_s);
        QTest::newRow("mark at its top") << u"Prime_Rend"_s << QVariant(40.0) << QString();
        QTest::newRow("mark beyond") << u"Prime_Rend"_s << QVariant(99.0) << refused(u"النقطة"_s, mark, u"99"_s);
        QTest::newRow("mark's third decimal") << u"Prime_Rend"_s << QVariant(7.333)
                                              << refused(u"النقطة"_s, mark, u"7.333"_s);
        QTest::newRow("count") << u"Tot_doc"_s << QVariant(3) << QString();
        QTest::newRow("count below zero") << u"Tot_doc"_s << QVariant(-1) << refused(u"مجموع الوثائق"_s, count, u"-1"_s);
        QTest::newRow("a day") << u"Date_Cheq"_s << QVariant(QDateTime(QDate(2026, 3, 15), QTime())) << QString();
        QTest::newRow("no date") << u"Date_Cheq"_s << QVariant(text::zeroDateTime()) << QString();
        QTest::newRow("year 2101") << u"Date_Cheq"_s << QVariant(QDateTime(QDate(2101, 1, 1), QTime()))
                                   << refused(u"تاريخ الصك"_s, day, u"01-01-2101"_s);
        QTest::newRow("birth date") << u"Date_N"_s << QVariant(u"15-03-1980"_s) << QString();
        QTest::newRow("birth date not given") << u"Date_N"_s << QVariant(u"  -  -    "_s) << QString();
        for (const char* bad : {"01-02-8080", "01-01-0202", "31-12-2202", "31-02-1980", "1980", "15-03-80"})
            QTest::addRow("birth date %s", bad) << u"Date_N"_s << QVariant(QString::fromLatin1(bad))
                                                << refused(u"تاريخ الميلاد"_s, dayText, QString::fromLatin1(bad));
        QTest::newRow("designation") << u"Désignation"_s << QVariant(u"زيت المائدة 5 لتر"_s) << QString();
        for (const QString& bad : {u"411"_s, u"516.75"_s, u"١٠٠"_s, u"12 / 5"_s})
            QTest::addRow("designation %s", qPrintable(bad))
                << u"Désignation"_s << QVariant(bad) << refused(u"التعيين"_s, given(u"domainWords"_s), bad);
        QTest::newRow("a text without domain") << u"Obj"_s << QVariant(u"411"_s) << QString();
    }

    void valuesInsideAndOutside()
    {
        QFETCH(QString, column);
        QFETCH(QVariant, value);
        QFETCH(QString, message);
        QCOMPARE(db::domainRefusal(fieldOf(column), value), message);
        QCOMPARE(db::domainRefusal(fieldOf(column), QVariant()), QString()); // no value: none refused
    }

    // A post writes nothing outside a domain, new row or changed one; a value the file holds as
    // it is (an earlier version's) does not stop a change of the row's other columns.
    void postRefusesOutsideAndKeepsWhatIsStored()
    {
        fixture::Db base;
        base.create(orders());
        base.insert(u"Mondat"_s, {u"Montant"_s, u"Montant_R"_s, u"Obj"_s}, {{500.0, 0.0, u"old"_s}});
        base.conn.exec(u"UPDATE \"Mondat\" SET \"Montant_R\" = -100"_s); // as an earlier version left it
        const auto t = base.open(orders());
        const auto row = [&base] {
            db::Statement st(base.conn, u"SELECT \"Montant\", \"Montant_R\", \"Obj\" FROM \"Mondat\""_s);
            QStringList out;
            while (st.step())
                out << st.textValue(0) + u'/' + st.textValue(1) + u'/' + st.textValue(2);
            return out;
        };

        t->Edit();
        t->FieldByName(u"Obj"_s)->setAsString(u"changed"_s);
        t->Post();
        QCOMPARE(row(), QStringList{u"500.0/-100.0/changed"_s});

        t->Edit();
        t->FieldByName(u"Montant_R"_s)->setAsFloat(-50);
        t->FieldByName(u"Obj"_s)->setAsString(u"again"_s);
        try {
            t->Post();
            QFAIL("posted");
        } catch (const db::Error& e) {
            QCOMPARE(e.message(), refused(u"المبلغ المحسوم"_s, amounts(false), u"-50"_s));
        }
        QCOMPARE(t->State(), db::TableObject::DataSetState::Edit); // the typing stays to be mended
        t->Cancel();

        t->Append();
        t->FieldByName(u"Montant"_s)->setAsFloat(0); // a new order begun at zero
        t->FieldByName(u"Obj"_s)->setAsString(u"new"_s);
        QVERIFY_THROWS_EXCEPTION(db::Error, t->Post());
        t->Cancel();
        QCOMPARE(row(), QStringList{u"500.0/-100.0/changed"_s});
    }

    // What a data-aware box or cell writes: an amount as typed or as printed, nothing else; a
    // figure outside its domain never reaches the field.
    void typedTexts_data()
    {
        QTest::addColumn<QString>("column");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("stored"); // the field's value after, as text
        QTest::addColumn<QString>("message"); // empty: taken
        QTest::newRow("printed amount") << u"Montant"_s << u"1,500.00"_s << u"1500"_s << QString();
        QTest::newRow("printed with centimes") << u"Montant"_s << u"1,250.50"_s << u"1250.5"_s << QString();
        QTest::newRow("plain amount") << u"Montant"_s << u" 1250.5 "_s << u"1250.5"_s << QString();
        for (const QString& bad : {u"1e3"_s, u"1,5"_s, u"abc"_s, u"١٥٠٠"_s, u"1 500"_s, u"1,50.00"_s})
            QTest::addRow("amount %s", qPrintable(bad))
                << u"Montant"_s << bad << u"7"_s << given(u"notAnAmount"_s, bad);
        QTest::newRow("amount's third decimal") << u"Montant"_s << u"12.505"_s << u"7"_s
                                                << given(u"moneyDecimals"_s, u"12.505"_s);
        QTest::newRow("amount of zero") << u"Montant"_s << u"0"_s << u"7"_s
                                        << refused(u"المبلغ"_s, amounts(true), u"0"_s);
        QTest::newRow("emptied") << u"Montant"_s << QString() << QString() << QString();
        const QString mark = given(u"domainNumber"_s, u"0"_s, u"40"_s, given(u"domainTwoDecimals"_s));
        QTest::newRow("mark") << u"Prime_Rend"_s << u"38.5"_s << u"38.5"_s << QString();
        QTest::newRow("mark beyond") << u"Prime_Rend"_s << u"99"_s << u"7"_s << refused(u"النقطة"_s, mark, u"99"_s);
        QTest::newRow("mark as exponent") << u"Prime_Rend"_s << u"4e1"_s << u"7"_s << refused(u"النقطة"_s, mark, u"4e1"_s);
        const QString count = given(u"domainWhole"_s, u"0"_s, u"99"_s);
        QTest::newRow("count with a letter") << u"Tot_doc"_s << u"3x"_s << u"7"_s
                                             << refused(u"مجموع الوثائق"_s, count, u"3x"_s);
        QTest::newRow("count with a point") << u"Tot_doc"_s << u"2.5"_s << u"7"_s
                                            << refused(u"مجموع الوثائق"_s, count, u"2.5"_s);
        QTest::newRow("designation of digits") << u"Désignation"_s << u"516.75"_s << u"7"_s
                                               << refused(u"التعيين"_s, given(u"domainWords"_s), u"516.75"_s);
    }

    void typedTexts()
    {
        QFETCH(QString, column);
        QFETCH(QString, typed);
        QFETCH(QString, stored);
        QFETCH(QString, message);
        fixture::Db base;
        base.create(orders());
        const auto t = base.open(orders());
        t->Append();
        db::Field* f = t->FieldByName(column);
        f->setAsString(u"7"_s);
        try {
            f->setEditText(typed);
            QVERIFY2(message.isEmpty(), "taken");
        } catch (const text::ConversionError& e) {
            QCOMPARE(e.message(), message);
        }
        QCOMPARE(f->AsString(), stored);
    }

    // A text set into a money field by any other road (a copied row, a window's own write) is
    // read as a typed amount is: as printed, and any text that is no amount refused in the
    // program's words, never with the toolkit's message nor read as an exponent. A value of the
    // program's own reckoning with more decimals is taken as given.
    void textsSetIntoMoney_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("stored"); // the field's value after, as text
        QTest::addColumn<QString>("message"); // empty: taken
        QTest::newRow("printed") << u"1,500.00"_s << u"1500"_s << QString();
        QTest::newRow("printed with centimes") << u"1,250.50"_s << u"1250.5"_s << QString();
        QTest::newRow("reckoned") << u"12.3456"_s << u"12.3456"_s << QString();
        for (const QString& bad : {u"1e3"_s, u"1,5"_s, u"abc"_s, u"١٥٠٠"_s})
            QTest::addRow("%s", qPrintable(bad)) << bad << u"7"_s << given(u"notAnAmount"_s, bad);
    }

    void textsSetIntoMoney()
    {
        QFETCH(QString, text);
        QFETCH(QString, stored);
        QFETCH(QString, message);
        fixture::Db base;
        base.create(orders());
        const auto t = base.open(orders());
        t->Append();
        db::Field* f = t->FieldByName(u"Montant"_s);
        f->setAsString(u"7"_s);
        try {
            f->setAsString(text);
            QVERIFY2(message.isEmpty(), "taken");
        } catch (const text::ConversionError& e) {
            QCOMPARE(e.message(), message);
        }
        QCOMPARE(f->AsString(), stored);
    }

    // A sum the program stores: refused where it would leave the column's domain, unless it
    // stood outside before and the step took it no farther; the message says what it would
    // become, whose it is and what the column takes.
    void sumsBeyondTheirColumn_data()
    {
        QTest::addColumn<QString>("column");
        QTest::addColumn<double>("after");
        QTest::addColumn<QVariant>("before"); // none: a new figure
        QTest::addColumn<QString>("shown");   // the sum as the refusal shows it; empty: taken
        const QVariant none;
        QTest::newRow("inside") << u"Montant_R"_s << 999999999999.99 << none << QString();
        QTest::newRow("at its largest") << u"Montant_R"_s << 1000000000000.0 << none << QString();
        QTest::newRow("a centime beyond") << u"Montant_R"_s << 1000000000000.01 << none << u"1,000,000,000,000.01"_s;
        QTest::newRow("two payments of a cheque")
            << u"Montant_R"_s << 1999999999998.0 << QVariant(999999999999.0) << u"1,999,999,999,998.00"_s;
        QTest::newRow("below zero") << u"Montant_R"_s << -100.0 << QVariant(24100.0) << u"-100.00"_s;
        QTest::newRow("a third decimal") << u"Montant_R"_s << 10.005 << none << u"10.005"_s;
        QTest::newRow("outside before, left as it was")
            << u"Montant_R"_s << 1999999999998.0 << QVariant(1999999999998.0) << QString();
        QTest::newRow("outside before, brought nearer")
            << u"Montant_R"_s << 1500000000000.0 << QVariant(1999999999998.0) << QString();
        QTest::newRow("outside before, taken farther")
            << u"Montant_R"_s << 2999999999997.0 << QVariant(1999999999998.0) << u"2,999,999,999,997.00"_s;
        QTest::newRow("below zero before, lowered") << u"Montant_R"_s << -200.0 << QVariant(-100.0) << u"-200.00"_s;
        QTest::newRow("below zero before, raised") << u"Montant_R"_s << -50.0 << QVariant(-100.0) << QString();
    }
    void sumsBeyondTheirColumn()
    {
        QFETCH(QString, column);
        QFETCH(double, after);
        QFETCH(QVariant, before);
        QFETCH(QString, shown);
        const FieldDef& f = fieldOf(column);
        const std::optional<Currency> was =
            before.isValid() ? std::optional<Currency>(Currency::fromDouble(before.toDouble())) : std::nullopt;
        const QString whose = u" للصك C-7"_s;
        const QString outside =
            shown.isEmpty() ? QString() : given(u"sumOutside"_s, u"المبلغ المحسوم"_s, whose, shown, amounts(false));
        QCOMPARE(db::sumOutside(f, Currency::fromDouble(after), was, whose), outside);
        QCOMPARE(db::sumRefusal(f, Currency::fromDouble(after), was, whose),
                 shown.isEmpty() ? QString() : given(u"sumRefused"_s, outside));

        // The same figure among others, found by its column and key.
        const db::SumFigure other{&fieldOf(u"Montant"_s), u"C-7"_s, QString(), Currency::fromDouble(1)};
        std::vector<db::SumFigure> then{other};
        if (was)
            then.push_back({&f, u"C-7"_s, whose, *was});
        const std::vector<db::SumFigure> now{other, {&f, u"C-7"_s, whose, Currency::fromDouble(after)}};
        QCOMPARE(db::sumsRefusal(then, now), shown.isEmpty() ? QString() : given(u"sumRefused"_s, outside));
    }
};

static const bool registered = registerDbTest<TstDomains>();

#include "tst_domains.moc"
