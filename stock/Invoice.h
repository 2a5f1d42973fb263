#pragma once
// The supplier's invoice as the stock documents print it (the entry voucher's invoice and the
// invoices of the stock search): its three totals, the texts the code writes into the template
// (amount in words, invoice number, place and date) and the header block that moves up when the
// supplier has no heading.
#include "platform/text/Currency.h"
#include "platform/text/Quantity.h"

#include <QDate>
#include <QString>
#include <QStringList>

namespace db {
class TableObject;
}
namespace report {
class Report;
}

namespace stock::invoice {

// A row's amount as the invoice prints it: Quantite × Prix_U brought to cents, exactly (a half
// away from zero). The templates print and sum the same figure (Round(q * p, 2)), so that a
// printed total is the sum of the printed rows.
text::Currency lineAmount(text::Quantity quantity, text::Currency unitPrice);

// T (the sum of the rows' amounts), the tax T × TVA / 100 brought to cents, and T + tax,
// computed as the template's footer computes them: the total with tax is the sum of the two
// figures printed above it.
struct Totals
{
    text::Currency withoutTax;
    text::Currency tax;
    text::Currency withTax;
};
Totals totals(text::Currency linesTotal, double tvaPercent);

// Σ lineAmount(Quantite, Prix_U) over the rows a line table object shows, read without moving
// its cursor.
text::Currency linesTotal(db::TableObject& lines);

// "أوقفت هذه الفاتورة عند مبلغ : " + the amount in Arabic words. The entry voucher's invoice
// spells its total without tax, the stock search's invoices their total with all taxes.
QString amountLine(text::Currency amount);

// The input box that asks for the invoice number: caption, prompt and default (one blank).
QString numberCaption(); // "رقم الفاتورة"
QString numberPrompt();  // "أدخل رقم الفاتورة :"
QString numberDefault(); // " "
// "فاتـورة رقـم : " + the answer (the default when the box is cancelled).
QString numberLine(const QString& answer);

// "بـ : " + commune + " في : " + the date as "dd-mm-yyyy".
QString placeAndDateLine(const QString& commune, const QDate& date);

// The title band of an invoice: the heading box with the supplier's Titre and the eight header
// objects in printing order (place and date, supplier, address, register, tax number, account,
// invoice number, customer).
struct HeaderLayout
{
    QString band;
    QString heading;
    QStringList objects;
};
// Without a heading the box is hidden, the eight objects move to the tops 0, 25, 50, 75, 100,
// 125, 160 and 220 and the band is 250 high; with one the designed layout stands (the report
// is expected to be freshly reset, as every print does before filling it).
void applyHeaderLayout(report::Report& report, const HeaderLayout& layout, bool hasHeading);

} // namespace stock::invoice
