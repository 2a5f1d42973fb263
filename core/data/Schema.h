#pragma once
// The tables of Ledgora.mdb and of Ledgora_Maj.mdb, declared once. Each declaration lists the
// table's stored columns in column order, with the calculated fields of the table object that
// shows it in their place (they are marked `calculated` and never reach the DDL).
#include "platform/db/Schema.h"

#include <vector>

namespace coredata::schema {

// Every table of the main database (HSP included), in a fixed order.
const std::vector<db::TableDef>& mainTables();
// Tables that the data module makes at start when a file lacks them (files of earlier versions).
bool madeAtStart(const QString& table);
// Columns that the data module adds at start to a table of a file that lacks them (the schema
// upgrade of files of earlier versions).
bool addedAtStart(const QString& table, const QString& column);
// `Fonction` of the update database.
const db::TableDef& updateFonction();

// A table of the main database by its exact name; nullptr when there is none.
const db::TableDef* findTable(const QString& name);
// Same, throwing text::Error for an unknown name.
const db::TableDef& table(const QString& name);

// A stored column of the main database; throws text::Error for an unknown table or column.
const db::FieldDef& field(const QString& table, const QString& column);
// What a job that writes with statements of its own checks before it writes: each value inside
// its column's domain (db::Domain, declared with the column). Throws db::Error with the refusal.
void requireInDomain(const QString& table, const std::vector<std::pair<QString, QVariant>>& values);

// "تحويل": the chapter (Chapit) of the two rows, one in Recette and one in Dépense, of a transfer
// between the cash box and the treasury account, and of no other operation.
QString transferChapter();

// `Facture` as `Compt_F` shows it: the account totals as calculated fields around the stored ones.
const db::TableDef& comptF();

// The declaration without its calculated fields, as the file stores it.
db::TableDef storedOnly(const db::TableDef& table);
// CREATE TABLE and CREATE INDEX statements of a declaration (calculated fields left out).
QStringList createStatements(const db::TableDef& table);

// The main schema by area; together they make mainTables().
std::vector<db::TableDef> personnelTables();
std::vector<db::TableDef> stockTables();
std::vector<db::TableDef> budgetTables();
std::vector<db::TableDef> accountingTables();

} // namespace coredata::schema
