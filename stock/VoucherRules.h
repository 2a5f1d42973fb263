#pragma once
// Look-ups of the entry and exit voucher windows that need no window: a designation already on
// the shown voucher, a supplier's category, the receiver list and the employee a receiver names,
// and the filters that keep one voucher in view. Read without moving any window's cursor.
#include <QString>
#include <QStringList>
#include <optional>

namespace db {
class Connection;
class TableObject;
} // namespace db

namespace stock {

// True when a line of the view of `lines` bears `number` in `linkField` ("N°_BL", "N°_BS") and
// exactly that designation.
bool designationOnVoucher(db::TableObject& lines, const QString& linkField, qint64 number,
                          const QString& designation);

// The supplier whose Fourn equals `supplier` exactly: its category (Produit) and tax rate.
struct Supplier
{
    QString name;
    QString category;
    double tva = 0;
    QString heading; // Titre
};
std::optional<Supplier> findSupplier(db::Connection& connection, const QString& supplier);

// Nom + " " + Prénom of every employee in the view of `employe` (its order as it stands).
QStringList receiverNames(db::TableObject& employe);

// The employee whose Nom + " " + Prénom equals the receiver's text exactly.
struct Receiver
{
    QString nom;
    QString prenom;
    QString fonction;
};
std::optional<Receiver> findReceiver(db::Connection& connection, const QString& receiver);

// The exit voucher's attestation, two lines: the employee the receiver names (Nom, Prénom, job),
// or, for a receiver who is no employee, the receiver's own text and no job.
QString exitAttestation(const std::optional<Receiver>& employee, const QString& receiver);

// "N°_BL = 7": the one voucher of that number (numbers compared as numbers).
QString voucherFilter(const QString& numberField, qint64 number);

// Does a voucher of `table` ("Bon_L", "Bon_Sort") already bear this number in `numberField`?
bool voucherNumberInUse(db::Connection& connection, const QString& table, const QString& numberField,
                        qint64 number);

} // namespace stock
