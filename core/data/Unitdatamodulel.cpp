// The data module's components: connections, table objects in component order, data sources,
// links, orders and options.
#include "core/data/Unitdatamodulel.h"

#include "core/data/Schema.h"

#include <QDir>
#include <QtDebug>

// Points at the first module constructed. The constructor sets it only while it is null, and the
// destructor clears it only when it still points at the instance being destroyed.
TDataModule1* DataModule1 = nullptr;

namespace coredata {

namespace {

// Table names with accents, such as "Employé", are passed as UTF-8 literals, so they go through
// fromUtf8. The object names are plain ASCII and use fromLatin1.
QString u(const char* utf8)
{
    return QString::fromUtf8(utf8);
}

} // namespace

// The default handlers are set before createComponents so the connections' notice handlers have a
// target from the start. message reads notify on each call, so a handler assigned later replaces
// the qWarning default for those notices too.
TDataModule1::TDataModule1(const QString& programDir, QObject* parent) : QObject(parent), folder(programDir)
{
    setObjectName(QStringLiteral("DataModule1"));
    notify = [](const QString& text) { qWarning().noquote() << text; };
    showError = [](const text::Error& e) { qWarning().noquote() << e.message(); };
    createComponents();
    bindHandlers();
    if (!DataModule1)
        DataModule1 = this;
}

TDataModule1::~TDataModule1()
{
    // Closes the table objects in component order, which is also the order they are opened in.
    for (db::TableObject* t : components)
        t->Close();
    if (DataModule1 == this)
        DataModule1 = nullptr;
}

QString TDataModule1::mainDatabasePath() const
{
    return QDir(folder).filePath(QStringLiteral("Ledgora.mdb"));
}
QString TDataModule1::updateDatabasePath() const
{
    return QDir(folder).filePath(QStringLiteral("Ledgora_Maj.mdb"));
}

db::TableObject* TDataModule1::tableObject(const QString& name) const
{
    // Linear search by object name that returns the first match, or nullptr. Connections and data
    // sources are never found, since only table objects are in components.
    for (db::TableObject* t : components)
        if (t->objectName() == name)
            return t;
    return nullptr;
}

void TDataModule1::message(const QString& text) const
{
    // An empty handler drops the text silently. The same holds for showError in error().
    if (notify)
        notify(text);
}

void TDataModule1::error(const text::Error& e) const
{
    if (showError)
        showError(e);
}

void TDataModule1::createComponents()
{
    // Connection 1 holds the main file, connection 2 the update file and connection 3 an archive
    // copy; the later make calls pick among them.
    ADOconnection1 = new db::Connection(this);
    ADOconnection1->setObjectName(QStringLiteral("ADOconnection1"));
    ADOconnection2 = new db::Connection(this);
    ADOconnection2->setObjectName(QStringLiteral("ADOconnection2"));
    ADOConnection3 = new db::Connection(this);
    ADOConnection3->setObjectName(QStringLiteral("ADOConnection3"));
    // A value of the file that reads as empty is told as the start's other messages are.
    for (db::Connection* c : {ADOconnection1, ADOconnection2, ADOConnection3})
        c->setNoticeHandler([this](const QString& text) { message(text); });

    // One table object with its data source; declared fields from the schema.
    auto make = [this](db::TableObject*& object, const char* name, const db::TableDef* def,
                       db::DataSource*& source, int sourceNumber, db::Connection* connection) {
        // Each call appends the object to components, so the order of the calls below is the
        // component order. With a null def no declared fields are set and the table keeps its
        // columns as they are.
        object = new db::TableObject(this);
        object->setObjectName(QString::fromLatin1(name));
        object->setConnection(connection);
        if (def)
            object->setTableDef(*def);
        source = new db::DataSource(this);
        // The source name comes from its number, so 48 gives "DataSource48".
        source->setObjectName(QStringLiteral("DataSource") + QString::number(sourceNumber));
        source->setDataSet(object);
        components.push_back(object);
    };
    auto main = [&](db::TableObject*& object, const char* name, const char* table, db::DataSource*& source,
                    int sourceNumber) {
        // Binds a schema table, looked up by its name, to the main connection.
        make(object, name, &schema::table(u(table)), source, sourceNumber, ADOconnection1);
    };

    main(ADOTable2, "ADOTable2", "Fonction", DataSource2, 2);
    main(ADOTable3, "ADOTable3", "conjoin", DataSource3, 3);
    main(ADOTable4, "ADOTable4", "S_famil", DataSource4, 4);
    main(ADOTable1, "ADOTable1", "Employé", DataSource1, 1);
    main(ADOTable5, "ADOTable5", "Etablissement", DataSource5, 5);
    main(Nomen, "Nomen", "Noménation", DataSource6, 6);
    main(Irg, "Irg", "IRG", DataSource7, 7);
    main(P_doc, "P_doc", "Prime_Doc", DataSource8, 8);
    main(P_qualif, "P_qualif", "Prime_Qualif", DataSource9, 9);
    main(P_for, "P_for", "Prime_For", DataSource10, 10);
    main(Bareme, "Bareme", "Baréme", DataSource11, 11);
    main(alocation, "alocation", "alocation", DataSource12, 12);
    main(ATS, "ATS", "ATS", DataSource13, 13);
    main(Bon_L, "Bon_L", "Bon_L", DataSource14, 14);
    main(Bon_ligne, "Bon_ligne", "Bon_Ligne", DataSource15, 15);
    main(Fourn, "Fourn", "Fourn", DataSource16, 16);
    main(Bon_sort, "Bon_sort", "Bon_Sort", DataSource18, 18);
    main(Bon_sort_ligne, "Bon_sort_ligne", "Bon_Sort_Ligne", DataSource19, 19);
    main(Bon_sort_ligne2, "Bon_sort_ligne2", "Bon_Sort_ligne2", DataSource20, 20);
    main(Fiche_S, "Fiche_S", "Fiche_stock", DataSource21, 21);
    main(Efective, "Efective", "Efective", DataSource22, 22);
    // Stock takes DataSource17 but is made after Efective (22), so source numbers do not follow
    // component order.
    main(Stock, "Stock", "Stock", DataSource17, 17);
    main(Solde_31_12, "Solde_31_12", "Solde_31_12", DataSource23, 23);
    main(Recette, "Recette", "Recette", DataSource24, 24);
    main(Depense, "Depense", "Dépense", DataSource25, 25);
    main(Depense_T, "Depense_T", "Depense_T", DataSource26, 26);
    main(Mot_passe, "Mot_passe", "mot_passe", DataSource27, 27);
    main(Mondat, "Mondat", "Mondat", DataSource28, 28);
    main(Facture, "Facture", "Facture", DataSource29, 29);
    main(Etat_Rap, "Etat_Rap", "Etat_Rap_31_12", DataSource30, 30);
    main(Stock31_12, "Stock31_12", "Stock 31-12", DataSource31, 31);
    main(Bareme2023, "Bareme2023", "Baréme2", DataSource32, 32);
    main(Bareme2020, "Bareme2020", "Baréme3", DataSource33, 33);
    main(Prix_table_com, "Prix_table_com", "prix_table_com", DataSource34, 34);
    main(Table_com, "Table_com", "table_com", DataSource35, 35);
    main(Table_com_an, "Table_com_an", "table_com1", DataSource36, 36);
    main(chapitre, "chapitre", "Chapitre", DataSource37, 37);
    main(article, "article", "Article", DataSource38, 38);
    main(article_sup, "article_sup", "Article1", DataSource39, 39);
    main(chapitre_sup, "chapitre_sup", "Chapitre1", DataSource40, 40);
    main(Chap_recette, "Chap_recette", "chap_recette", DataSource41, 41);
    main(art_recette, "art_recette", "article_recette", DataSource42, 42);
    main(Resto, "Resto", "Restoration", DataSource43, 43);
    main(Bareme2024, "Bareme2024", "Baréme4", DataSource44, 44);
    main(Group_Art, "Group_Art", "Group_Art", DataSource45, 45);
    main(Rest_recouv, "Rest_recouv", "Rest_recouv", DataSource46, 46);
    // Compt_F takes its definition from schema::comptF() rather than from a table name.
    make(Compt_F, "Compt_F", &schema::comptF(), DataSource47, 47, ADOconnection1);
    // The update file's job titles: no declared fields, the columns as they are.
    make(ADOTable6, "ADOTable6", nullptr, DataSource48, 48, ADOconnection2);
    // With no definition to name it, the update file's table is named directly.
    ADOTable6->setTableName(QStringLiteral("Fonction"));
    main(ADOTableHSP, "ADOTableHSP", "HSP", DataSource49, 49);
    // Archive copies may carry other numeric types and text sizes.
    make(Raproch_Arch, "Raproch_Arch", &schema::table(QStringLiteral("Depense_T")), DataSource50, 50,
         ADOConnection3);
    make(Stock_Arch, "Stock_Arch", &schema::table(QStringLiteral("Stock")), DataSource51, 51, ADOConnection3);
    make(Employ_Arch, "Employ_Arch", &schema::table(u("Employé")), DataSource52, 52, ADOConnection3);
    // Only the three archive objects get tolerant fields; the main-file objects keep strict
    // typing.
    for (db::TableObject* t : {Raproch_Arch, Stock_Arch, Employ_Arch})
        t->setTolerantFields(true);

    // Links: the detail shows the rows whose link fields equal the master's current row.
    auto link = [](db::TableObject* detail, db::DataSource* master, const QString& fields) {
        // The same field list serves as index and master fields, so the detail's index matches the
        // master's key. Several fields are separated by ';', as in "Branche;N°_chap".
        detail->setMasterSource(master);
        detail->setIndexFieldNames(fields);
        detail->setMasterFields(fields);
    };
    const QString employeeNumber = QStringLiteral("N°");
    link(ADOTable3, DataSource1, employeeNumber);
    link(ADOTable4, DataSource1, employeeNumber);
    link(Nomen, DataSource1, QStringLiteral("Code"));
    link(P_doc, DataSource1, QStringLiteral("Categ"));
    link(P_qualif, DataSource1, QStringLiteral("Categ"));
    link(P_for, DataSource1, QStringLiteral("Categ"));
    link(Bon_ligne, DataSource14, QStringLiteral("N°_BL"));
    link(Bon_sort_ligne, DataSource18, QStringLiteral("N°_BS"));
    link(Facture, DataSource28, QStringLiteral("N°"));
    link(article, DataSource37, QStringLiteral("Branche;N°_chap"));
    link(article_sup, DataSource40, QStringLiteral("Branche;N°_chap"));
    link(art_recette, DataSource41, QStringLiteral("N°_Br;N°_chap"));
    link(Group_Art, DataSource42, QStringLiteral("N°"));

    // These three objects get an index order without a master link.
    Bon_L->setIndexFieldNames(QStringLiteral("N°_BL"));
    Bon_sort->setIndexFieldNames(QStringLiteral("N°_BS"));
    Table_com_an->setIndexFieldNames(QStringLiteral("Date"));

    // Every job title shows until a window sets a filter.
    ADOTable2->setFilter(QString());
    // The filter text is empty while filtering is switched on.
    ADOTable2->setFiltered(true);
    // Facture is capped at five records, Fiche_S at 2000000000, and Fiche_S's calculated fields
    // are not computed automatically.
    Facture->setMaxRecords(5);
    Fiche_S->setMaxRecords(2000000000);
    Fiche_S->setAutoCalcFields(false);
}

} // namespace coredata
