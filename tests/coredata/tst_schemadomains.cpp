// The domains declared beside the schema: every figure column of the program's tables has one,
// of its type's kind and named for the user; a row the program begins (zeros, the zero date,
// empty texts) starts inside them, except where a domain says "above zero" on purpose; the
// shipped data lies inside them, and a data file holding a figure outside is refused whole.
#include "Fixture.h"

#include "core/data/Schema.h"

#include "platform/db/Domain.h"
#include "platform/db/Value.h"
#include "platform/text/Dates.h"

#include <QDir>
#include <QFile>
#include <QTest>

using namespace Qt::StringLiterals;
using db::Domain;
using db::FieldType;

namespace {

std::vector<const db::TableDef*> everyTable()
{
    std::vector<const db::TableDef*> out;
    for (const db::TableDef& t : coredata::schema::mainTables())
        out.push_back(&t);
    out.push_back(&coredata::schema::updateFonction());
    return out;
}

bool isFigure(FieldType type)
{
    switch (type) {
    case FieldType::Int16:
    case FieldType::Int32:
    case FieldType::Double:
    case FieldType::Quantity:
    case FieldType::Currency:
    case FieldType::DateTime:
        return true;
    default:
        return false;
    }
}

// The value a new row of the program starts with (the insertion defaults).
db::Value startValue(FieldType type)
{
    switch (type) {
    case FieldType::DateTime:
        return text::zeroDateTime();
    case FieldType::Currency:
        return db::currencyValue({});
    case FieldType::Double:
    case FieldType::Quantity:
        return 0.0;
    case FieldType::Text:
    case FieldType::Memo:
        return QString();
    default:
        return 0;
    }
}

} // namespace

class TstSchemaDomains : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void everyFigureColumnHasADomain()
    {
        QStringList missing, wrongKind;
        int figures = 0;
        for (const db::TableDef* t : everyTable()) {
            for (const db::FieldDef& f : t->fields) {
                if (f.calculated || !isFigure(f.type))
                    continue;
                ++figures;
                const QString name = t->name + u'.' + f.name;
                const Domain& d = f.domain;
                if (!d.declared() || d.label.isEmpty()) {
                    missing << name;
                    continue;
                }
                const bool date = f.type == FieldType::DateTime;
                const bool fits = date ? d.kind == Domain::Kind::Date
                                       : d.kind == Domain::Kind::Number || d.kind == Domain::Kind::Money;
                // A whole column keeps no decimals.
                const bool whole = f.type == FieldType::Int16 || f.type == FieldType::Int32;
                if (!fits || (whole && d.decimals != 0) || d.least > d.most)
                    wrongKind << name;
            }
        }
        QVERIFY(figures > 200);
        QVERIFY2(missing.isEmpty(), qPrintable(u"figure columns without a domain: "_s + missing.join(u", "_s)));
        QVERIFY2(wrongKind.isEmpty(), qPrintable(u"domains not of their column's kind: "_s + wrongKind.join(u", "_s)));
    }

    // Every quantity of goods is held at four decimals by its column's type, whatever table it is
    // copied or summed into.
    void quantitiesHaveTheQuantityType()
    {
        QStringList notQuantities;
        int quantities = 0;
        for (const db::TableDef* t : everyTable())
            for (const db::FieldDef& f : t->fields)
                if (f.name.startsWith(u"Quantite"_s) || (t->name == u"Fiche_stock"_s && f.name.startsWith(u"Reste"_s))) {
                    ++quantities;
                    if (f.type != FieldType::Quantity)
                        notQuantities << t->name + u'.' + f.name;
                }
        QCOMPARE(quantities, 9);
        QVERIFY2(notQuantities.isEmpty(), qPrintable(notQuantities.join(u", "_s)));
    }

    // The texts that hold a figure: the birth date, and the designations that must be words.
    void textFiguresHaveTheirDomain()
    {
        const auto kindOf = [](const QString& table, const QString& column) {
            return coredata::schema::field(table, column).domain.kind;
        };
        QCOMPARE(kindOf(u"Employé"_s, u"Date_N"_s), Domain::Kind::DateText);
        for (const QString& table : {u"Stock"_s, u"Bon_Ligne"_s, u"Bon_Sort_Ligne"_s, u"Stock 31-12"_s})
            QCOMPARE(kindOf(table, u"Désignation"_s), Domain::Kind::Words);
    }

    // A row begun by the program with the insertion defaults can be stored, save where a figure
    // must be given first.
    void aBegunRowStartsInside()
    {
        const QStringList givenFirst = {
            u"Employé.Categ"_s,        u"Mondat.Montant"_s,   u"Recette.Montant"_s, u"Dépense.Montant"_s,
            u"Bon_Ligne.Quantite"_s,   u"Bon_Ligne.Prix_U"_s, u"Bon_Sort_Ligne.Quantite"_s, u"Stock.Prix"_s,
        };
        QStringList refused;
        for (const db::TableDef* t : everyTable())
            for (const db::FieldDef& f : t->fields)
                if (!f.calculated && f.domain.declared() && !db::domainRefusal(f, startValue(f.type)).isEmpty())
                    refused << t->name + u'.' + f.name;
        refused.sort();
        QStringList expected = givenFirst;
        expected.sort();
        QCOMPARE(refused, expected);
    }

    // Every row of the shipped data lies inside its domains (the builder checks each value it
    // loads); a data file with one figure outside makes no database at all.
    void dataFilesInsideTheirDomains()
    {
        fixture::Program shipped;
        shipped.build(fixture::sourceDir() + u"/data"_s);
        QVERIFY(QFile::exists(shipped.folder() + u"/Ledgora.mdb"_s));

        QTemporaryDir scratch;
        const QString data = fixture::minimalDataDir(scratch);
        QDir().mkpath(data + u"/tables"_s);
        QFile irg(data + u"/tables/IRG.csv"_s);
        QVERIFY(irg.open(QIODevice::WriteOnly));
        irg.write("Montant,IRG\r\n10000,0\r\n20000,-150\r\n");
        irg.close();
        fixture::Program broken;
        try {
            broken.build(data);
            QFAIL("built");
        } catch (const text::Error& e) {
            QVERIFY2(e.message().contains(u"-150"_s), qPrintable(e.message()));
        }
        QVERIFY(!QFile::exists(broken.folder() + u"/Ledgora.mdb"_s));
    }
};

std::unique_ptr<QObject> makeTstSchemaDomains()
{
    return std::make_unique<TstSchemaDomains>();
}

#include "tst_schemadomains.moc"
