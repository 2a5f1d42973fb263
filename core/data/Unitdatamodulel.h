#pragma once
// The data module: the three connections, every table object of the program with its data
// source, links, calculated fields and insertion defaults, and the start-up that brings the
// database files into the shape the program expects. One instance, `DataModule1`.
//
// Messages never appear as boxes here: `notify` receives the texts of the start (a table that
// fails to open, HSP creation) and the notices of the connections (a stored value that reads
// as empty, named once by table, row key and column), `showError` the error that ends the start (the window layer binds
// both to its boxes; by default they go to qWarning).
#include "core/data/ProgramSettings.h"

#include "platform/db/Connection.h"
#include "platform/db/DataSource.h"
#include "platform/db/TableObject.h"
#include "platform/text/Currency.h"
#include "platform/text/Error.h"

#include <QObject>
#include <QString>
#include <functional>
#include <optional>
#include <vector>

namespace coredata {

// Account totals that Compt_F shows on each of its rows; computable with no Facture row.
struct AccountTotals
{
    double Sold_31_12 = 0;  // always 0
    double Recette = 0;     // budget revenues: chapters other than the transfer and 511-513
    double Depence = 0;     // budget expenses, same chapters
    double CCT = 0;         // treasury balance: CCT_31_12 + receipts - payments
    double ESP = 0;         // cash balance: ESP_31_12 + receipts - payments
    double Recett_CCt = 0;  // treasury receipts
    double Depence_CCT = 0; // treasury payments
};

// Off-budget sums that Solde_31_12 shows.
struct OffBudgetSums
{
    double recette[3] = {0, 0, 0}; // chapters "الباب 511", "الباب 512", "الباب 513"
    double depence[3] = {0, 0, 0};
};

// A supplier's chosen payment orders: net total and their documents, each after a blank.
struct SupplierOrders
{
    text::Currency net;
    QString documents;
};

class TDataModule1 : public QObject
{
    Q_OBJECT
public:
    // programDir: the folder of the program file, where the databases and settings.ini live.
    explicit TDataModule1(const QString& programDir, QObject* parent = nullptr);
    ~TDataModule1() override;

    // The creation handler: key change once, connections, HSP, upgrades, then every table object.
    // Errors are reported through notify / showError; it never throws.
    void DataModuleCreate();
    // The creation handler in two parts, for a start that shows its first window before the
    // table objects are open (the sign-in reads its tables through the connection): every step
    // before the table objects (false when an error ended the start there), then the opening of
    // the table objects as separate steps, one per table object in their order (the main
    // connection's, then the update connection's), each reporting its failure as the start
    // does; the last completes the start. No step when the first part did not end well.
    bool startBeforeTables();
    std::vector<std::function<void()>> tableOpeningSteps();
    // True when the last start went through every step.
    bool startCompleted() const { return completed; }

    std::function<void(const QString&)> notify;
    std::function<void(const text::Error&)> showError;
    // The payroll engine's calculated fields of Noménation; set by the payroll code.
    std::function<void(db::TableObject&)> nomenCalcFields;
    // What the subsystems make of the rows of a file of an earlier version once the start has
    // given it the columns that keep them (the canteen days' prices, worked out from what each
    // day stored): run by the start's upgrade, in that order, before any table object opens. The
    // program sets them before its start.
    std::vector<std::function<void(db::Connection&)>> rowUpgrades;

    QString programDir() const { return folder; }
    QString mainDatabasePath() const;
    QString updateDatabasePath() const;
    ProgramSettings settings() const { return ProgramSettings(folder); }

    // --- start-up steps ---------------------------------------------------------------------------
    void MigrateDatabasePassword();
    // Changes the file from the former key to the current one: the change is made on a copy
    // beside it, believed only once the copy opens with the current key and passes the
    // integrity check, and then put in place of the file (synced, renamed). On any failure
    // (throws) the file is as it was, on the former key.
    void ChangeDatabasePassword(db::Connection& connection, const QString& path, const QString& former,
                                const QString& current);
    void CreateHSPTableIfNotExists();
    bool TableExists(db::Connection& connection, const QString& tableName);
    // Adds the missing columns and tables, retypes an integer Code_Ord as text keeping its
    // values, runs the row upgrades, and turns clear sign-in passwords into salted hashes.
    void UpgradeSchema();
    void OpenTablesLedgora();
    void OpenTablesLedgoraAmj();

    // --- calculated fields ------------------------------------------------------------------------
    void RowNumberCalcFields(db::TableObject& table, const QString& field);
    void ADOTable1CalcFields(db::TableObject& table);
    void FournCalcFields(db::TableObject& table);
    void MondatCalcFields(db::TableObject& table);
    void Solde_31_12CalcFields(db::TableObject& table);
    void Compt_FCalcFields(db::TableObject& table);
    // Independent reads over the current views of Mondat, Recette, Dépense and Solde_31_12:
    // no cursor moves (tables are opened when closed).
    SupplierOrders supplierOrders(const QString& supplier);
    OffBudgetSums offBudgetSums();
    AccountTotals accountTotals();

    // --- insertion defaults -----------------------------------------------------------------------
    // Empty fields become "", 0, the zero date or false; non-empty fields (detail links) are kept.
    static void CommonAfterInsert(db::TableObject& table);
    void ADOTable1AfterInsert(db::TableObject& table);
    void ADOTable3AfterInsert(db::TableObject& table);

    // --- sign-in password ------------------------------------------------------------------------
    // True when the typed password matches a stored hash in Encien_m_p of mot_passe (the sign-in's
    // search, with hashes in place of clear values). Reads without moving Mot_passe.
    bool SignInPasswordMatches(const QString& typed);
    // The current row of Mot_passe (a new one when it is empty) takes the salted hash of the new
    // password in Encien_m_p and Nouv_m_p. Throws text::Error for an empty password.
    void SetSignInPassword(const QString& newPassword);

    // Table objects in component order (the order they are opened in).
    const std::vector<db::TableObject*>& tableObjects() const { return components; }
    db::TableObject* tableObject(const QString& name) const;

    // --- connections ------------------------------------------------------------------------------
    db::Connection* ADOconnection1 = nullptr; // Ledgora.mdb
    db::Connection* ADOconnection2 = nullptr; // Ledgora_Maj.mdb
    db::Connection* ADOConnection3 = nullptr; // an archive copy, opened by the restore window

    // --- table objects, in component order ----------------------------------------------------------
    db::TableObject* ADOTable2 = nullptr;       // Fonction
    db::TableObject* ADOTable3 = nullptr;       // conjoin
    db::TableObject* ADOTable4 = nullptr;       // S_famil
    db::TableObject* ADOTable1 = nullptr;       // Employé
    db::TableObject* ADOTable5 = nullptr;       // Etablissement
    db::TableObject* Nomen = nullptr;           // Noménation
    db::TableObject* Irg = nullptr;             // IRG
    db::TableObject* P_doc = nullptr;           // Prime_Doc
    db::TableObject* P_qualif = nullptr;        // Prime_Qualif
    db::TableObject* P_for = nullptr;           // Prime_For
    db::TableObject* Bareme = nullptr;          // Baréme
    db::TableObject* alocation = nullptr;       // alocation
    db::TableObject* ATS = nullptr;             // ATS
    db::TableObject* Bon_L = nullptr;           // Bon_L
    db::TableObject* Bon_ligne = nullptr;       // Bon_Ligne
    db::TableObject* Fourn = nullptr;           // Fourn
    db::TableObject* Bon_sort = nullptr;        // Bon_Sort
    db::TableObject* Bon_sort_ligne = nullptr;  // Bon_Sort_Ligne
    db::TableObject* Bon_sort_ligne2 = nullptr; // Bon_Sort_ligne2
    db::TableObject* Fiche_S = nullptr;         // Fiche_stock
    db::TableObject* Efective = nullptr;        // Efective
    db::TableObject* Stock = nullptr;           // Stock
    db::TableObject* Solde_31_12 = nullptr;     // Solde_31_12
    db::TableObject* Recette = nullptr;         // Recette
    db::TableObject* Depense = nullptr;         // Dépense
    db::TableObject* Depense_T = nullptr;       // Depense_T
    db::TableObject* Mot_passe = nullptr;       // mot_passe
    db::TableObject* Mondat = nullptr;          // Mondat
    db::TableObject* Facture = nullptr;         // Facture, the orders' invoices (at most 5)
    db::TableObject* Etat_Rap = nullptr;        // Etat_Rap_31_12
    db::TableObject* Stock31_12 = nullptr;      // Stock 31-12
    db::TableObject* Bareme2023 = nullptr;      // Baréme2
    db::TableObject* Bareme2020 = nullptr;      // Baréme3
    db::TableObject* Prix_table_com = nullptr;  // prix_table_com
    db::TableObject* Table_com = nullptr;       // table_com
    db::TableObject* Table_com_an = nullptr;    // table_com1
    db::TableObject* chapitre = nullptr;        // Chapitre
    db::TableObject* article = nullptr;         // Article
    db::TableObject* article_sup = nullptr;     // Article1
    db::TableObject* chapitre_sup = nullptr;    // Chapitre1
    db::TableObject* Chap_recette = nullptr;    // chap_recette
    db::TableObject* art_recette = nullptr;     // article_recette
    db::TableObject* Resto = nullptr;           // Restoration
    db::TableObject* Bareme2024 = nullptr;      // Baréme4
    db::TableObject* Group_Art = nullptr;       // Group_Art
    db::TableObject* Rest_recouv = nullptr;     // Rest_recouv
    db::TableObject* Compt_F = nullptr;         // Facture, whole table, with the account totals
    db::TableObject* ADOTable6 = nullptr;       // Fonction of Ledgora_Maj.mdb, columns as they are
    db::TableObject* ADOTableHSP = nullptr;     // HSP
    db::TableObject* Raproch_Arch = nullptr;    // Depense_T of the archive copy
    db::TableObject* Stock_Arch = nullptr;      // Stock of the archive copy
    db::TableObject* Employ_Arch = nullptr;     // Employé of the archive copy

    // --- data sources -------------------------------------------------------------------------------
    db::DataSource *DataSource1 = nullptr, *DataSource2 = nullptr, *DataSource3 = nullptr,
                   *DataSource4 = nullptr, *DataSource5 = nullptr, *DataSource6 = nullptr,
                   *DataSource7 = nullptr, *DataSource8 = nullptr, *DataSource9 = nullptr,
                   *DataSource10 = nullptr, *DataSource11 = nullptr, *DataSource12 = nullptr,
                   *DataSource13 = nullptr, *DataSource14 = nullptr, *DataSource15 = nullptr,
                   *DataSource16 = nullptr, *DataSource17 = nullptr, *DataSource18 = nullptr,
                   *DataSource19 = nullptr, *DataSource20 = nullptr, *DataSource21 = nullptr,
                   *DataSource22 = nullptr, *DataSource23 = nullptr, *DataSource24 = nullptr,
                   *DataSource25 = nullptr, *DataSource26 = nullptr, *DataSource27 = nullptr,
                   *DataSource28 = nullptr, *DataSource29 = nullptr, *DataSource30 = nullptr,
                   *DataSource31 = nullptr, *DataSource32 = nullptr, *DataSource33 = nullptr,
                   *DataSource34 = nullptr, *DataSource35 = nullptr, *DataSource36 = nullptr,
                   *DataSource37 = nullptr, *DataSource38 = nullptr, *DataSource39 = nullptr,
                   *DataSource40 = nullptr, *DataSource41 = nullptr, *DataSource42 = nullptr,
                   *DataSource43 = nullptr, *DataSource44 = nullptr, *DataSource45 = nullptr,
                   *DataSource46 = nullptr, *DataSource47 = nullptr, *DataSource48 = nullptr,
                   *DataSource49 = nullptr, *DataSource50 = nullptr, *DataSource51 = nullptr,
                   *DataSource52 = nullptr;

private:
    void createComponents();
    void bindHandlers();
    void openTables(db::Connection* connection);
    void openTableObject(db::TableObject& t);
    void rebuildEtablissement(const std::vector<db::ColumnInfo>& oldColumns);
    void migrateSignInPasswords();
    void message(const QString& text) const;
    void error(const text::Error& e) const;

    QString folder;
    // Why this start's key change failed: told instead of the key that then fails to open the
    // file, since the cause (a full disk, a read-only folder) is what the user can act on.
    std::optional<text::Error> keyChangeFailure;
    bool completed = false;
    bool readyForTables = false; // startBeforeTables ended well; the table objects wait
    std::vector<db::TableObject*> components;
};

} // namespace coredata

using coredata::TDataModule1;
extern TDataModule1* DataModule1;
