#pragma once
// The figures of the payment orders' documents: the amounts of one order by payment mode with
// its second creditor line, the section and chapter boxes of its imputation, the total of a
// transfer request, and the three rows of character boxes of a transfer notice.
#include "platform/text/Currency.h"

#include <QString>
#include <array>

namespace db {
class TableObject;
}

namespace accounting::orders {

// The creditor table of a payment order.
struct ModeAmounts
{
    QString treasury; // Memo240
    QString internal; // Memo241
    QString cash;     // Memo242
    QString secondCreditor; // Memo35: "المــسيــــــر المــــالي" for a treasury order with a withheld amount
    QString withheld; // Memo34: that withheld amount
};
// The net (gross − withheld, "#,##0.00") in the column of the payment mode (exact text); any
// other mode leaves all five empty.
ModeAmounts amountsByMode(const QString& mode, text::Currency gross, text::Currency withheld);

// Section box Memo208 and chapter box Memo201; both empty for a chapter outside the list.
struct ChapterBoxes
{
    QString section;
    QString chapter;
};
ChapterBoxes chapterBoxes(const QString& chapter);

// Sum of Montant − Montant_R over the marked orders the table object shows, exact in dinars and
// centimes, then brought to two decimals (halves away from zero). Moves no cursor.
text::Currency requestTotal(db::TableObject& mondat);
// The view row of the first marked order the table object shows; -1 when none is marked.
int firstMarkedRow(db::TableObject& mondat);

// The character boxes of a model 1 notice, position 1 first. Each row from its own text: the
// institution's RIB ("0" when empty), the supplier's NIF ("0" when empty), the supplier's RIB;
// positions beyond a text's length are empty; a NIF is cut at 15, a RIB at 20. A supplier
// without a RIB gets empty NIF and RIB boxes.
struct NoticeBoxes
{
    std::array<QString, 20> institution;
    std::array<QString, 15> nif;
    std::array<QString, 20> supplier;
};
NoticeBoxes noticeBoxes(const QString& institutionRib, const QString& nif, const QString& supplierRib);
// Names of the boxes at position p (1-based): Memo18…Memo28 then Memo40…Memo48; Memo50…Memo64;
// Memo71…Memo90.
QString institutionBox(int p);
QString nifBox(int p);
QString supplierBox(int p);

} // namespace accounting::orders
