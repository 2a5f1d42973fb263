/*
 * Backs the entry and exit voucher windows with look-ups and filter text. designationOnVoucher and
 * receiverNames walk a table object's view through a ViewReader. findSupplier, findReceiver and
 * voucherNumberInUse query the connection directly, with a filter string, a row predicate or a row
 * count. exitAttestation turns a found Receiver, or the receiver's raw text, into the attestation
 * string. voucherFilter builds the text that narrows a table to one voucher number.
 */
#include "stock/VoucherRules.h"

#include "platform/db/FilterBuilder.h"
#include "platform/db/Readers.h"
#include "platform/db/TableObject.h"

using namespace Qt::StringLiterals;

namespace stock {

bool designationOnVoucher(db::TableObject& lines, const QString& linkField, qint64 number,
                          const QString& designation)
{
    // An inactive table object has no view to read, so the check answers false rather than opening
    // it.
    if (!lines.Active())
        return false;
    db::ViewReader r(lines);
    while (r.next()) {
        const db::Value link = r.value(linkField);
        // Null links are skipped before toInteger is called, so a line with no voucher link is
        // never compared with the number.
        if (!db::isNull(link) && db::toInteger(link) == number &&
            db::toText(r.value(u"Désignation"_s)) == designation)
            return true;
    }
    return false;
}

std::optional<Supplier> findSupplier(db::Connection& connection, const QString& supplier)
{
    // Only the first row whose Fourn matches is used; any duplicates after it are ignored.
    db::TableReader r(connection, u"Fourn"_s, db::FilterBuilder().where(u"Fourn"_s, u"="_s, supplier).text());
    if (!r.next())
        return std::nullopt;
    return Supplier{db::toText(r.value(u"Fourn"_s)), db::toText(r.value(u"Produit"_s)),
                    db::toDouble(r.value(u"TVA"_s)), db::toText(r.value(u"Titre"_s))};
}

QStringList receiverNames(db::TableObject& employe)
{
    QStringList names;
    if (!employe.Active())
        return names;
    db::ViewReader r(employe);
    while (r.next())
        names << db::toText(r.value(u"Nom"_s)) + u' ' + db::toText(r.value(u"Prénom"_s));
    return names;
}

std::optional<Receiver> findReceiver(db::Connection& connection, const QString& receiver)
{
    // The match is on the joined text Nom, one space, Prénom, the same form receiverNames builds,
    // so a name picked from that list finds its employee; the first such employee wins.
    db::TableReader r(connection, u"Employé"_s, [&](const db::TableReader& row) {
        return db::toText(row.value(u"Nom"_s)) + u' ' + db::toText(row.value(u"Prénom"_s)) == receiver;
    });
    if (!r.next())
        return std::nullopt;
    return Receiver{db::toText(r.value(u"Nom"_s)), db::toText(r.value(u"Prénom"_s)),
                    db::toText(r.value(u"Fonction"_s))};
}

QString exitAttestation(const std::optional<Receiver>& employee, const QString& receiver)
{
    // A found employee is shown with two spaces between Nom and Prénom, unlike the single space
    // used for matching; a receiver not found is shown as typed, with an empty job.
    const QString name = employee ? employee->nom + u"  "_s + employee->prenom : receiver;
    const QString job = employee ? employee->fonction : QString();
    return u"         أنــــا الممضـــي أسفلـــــــــه السيـــــــد  : "_s + name + u"         الوظيفة : "_s +
           job + u"\n أشهد بأنني استلمت الوسائل المذكورة في الجدول أدناه :"_s;
}

QString voucherFilter(const QString& numberField, qint64 number)
{
    return db::FilterBuilder().where(numberField, u"="_s, number).text();
}

bool voucherNumberInUse(db::Connection& connection, const QString& table, const QString& numberField,
                        qint64 number)
{
    // The count runs on the table itself, not on a view, so any row bearing the number makes it
    // taken.
    return db::countRows(connection, table, {{numberField, number}}) > 0;
}

} // namespace stock
