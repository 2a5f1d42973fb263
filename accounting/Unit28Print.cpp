// The documents of the payment orders window: the payment order of each marked order and the
// transfer requests of model 1 and model 2 for the marked orders of one cheque.
#include "accounting/Unit28.h"

#include "platform/text/AmountInFrenchWords.h"
#include "accounting/PaymentDocuments.h"

#include "platform/text/AmountInArabicWords.h"
#include "core/data/ModeFlags.h"
#include "core/data/Unitdatamodulel.h"
#include "platform/db/Field.h"
#include "platform/db/Readers.h"
#include "platform/db/TableObject.h"
#include "platform/text/Dates.h"
#include "platform/text/Numbers.h"
#include "platform/ui/Boxes.h"
#include "platform/ui/Controls.h"
#include "platform/ui/DataControls.h"
#include "platform/ui/DatePicker.h"

#include <QLineEdit>
#include <QRadioButton>

using namespace Qt::StringLiterals;
namespace orders = accounting::orders;
using coredata::Modes;

namespace {

text::Currency amountOf(db::TableObject& t, const QString& field)
{
    return t.FieldByName(field)->AsCurrency();
}

QString institution(const QString& field)
{
    db::TableObject& e = *DataModule1->ADOTable5;
    return e.Active() && !e.IsEmpty() ? e.FieldByName(field)->AsString() : QString();
}

} // namespace

void TForm28::bindReports()
{
    // Each page carries the order the band prints: the report walks the orders themselves.
    frxReport1.onBeforePrint(u"MasterData1"_s, [this] {
        db::TableObject& t = *DataModule1->Mondat;
        const text::Currency gross = amountOf(t, u"Montant"_s);
        const text::Currency withheld = amountOf(t, u"Montant_R"_s);
        frxReport1.setText(u"Memo245"_s, text::AmountInArabicWords(gross));
        const orders::ModeAmounts m =
            orders::amountsByMode(t.FieldByName(u"Op"_s)->AsString(), gross, withheld);
        frxReport1.setText(u"Memo240"_s, m.treasury);
        frxReport1.setText(u"Memo241"_s, m.internal);
        frxReport1.setText(u"Memo242"_s, m.cash);
        frxReport1.setText(u"Memo35"_s, m.secondCreditor);
        frxReport1.setText(u"Memo34"_s, m.withheld);
        const orders::ChapterBoxes boxes = orders::chapterBoxes(t.FieldByName(u"Chap"_s)->AsString());
        frxReport1.setText(u"Memo208"_s, boxes.section);
        frxReport1.setText(u"Memo201"_s, boxes.chapter);
        frxReport1.setText(u"Memo251"_s, text::AmountInArabicWords(gross - withheld));
    });

    // The request total afresh at each preparation (page set-up prepares again).
    const auto requestStart = [this](report::Report& report, bool model2) {
        DataModule1->Fourn->RefreshCalcFields();
        Edit3->setText(u"0"_s);
        const text::Currency total = orders::requestTotal(*DataModule1->Mondat);
        Edit3->setText(text::formatCurrency(u"#0.00"_s, total));
        report.setText(u"Memo99"_s, u"أوقف هذا الكشف عند مبلغ إجمالي قدره : "_s + text::AmountInArabicWords(total));
        if (model2)
            report.setText(u"Memo16"_s, u" بمبلغ قدره : "_s + text::formatCurrency(u"#,##0.00"_s, total) +
                                            u" دج  لفائدة المجموعة الدائنة في الجدول أدناه  "_s);
    };
    frxReport2.onStart([this, requestStart] { requestStart(frxReport2, false); });
    frxReport5.onStart([this, requestStart] { requestStart(frxReport5, true); });

    // One notice per supplier: the French amount and the three rows of boxes.
    frxReport2.onBeforePrint(u"MasterData2"_s, [this] {
        db::TableObject& f = *DataModule1->Fourn;
        frxReport2.setText(u"Memo102"_s, text::AmountInFrenchWords(amountOf(f, u"Montant_G"_s)));
        const orders::NoticeBoxes b = orders::noticeBoxes(
            institution(u"RIB"_s), f.FieldByName(u"NIF"_s)->AsString(), f.FieldByName(u"RIB"_s)->AsString());
        for (int p = 1; p <= 20; ++p) {
            frxReport2.setText(orders::institutionBox(p), b.institution[size_t(p - 1)]);
            frxReport2.setText(orders::supplierBox(p), b.supplier[size_t(p - 1)]);
            if (p <= 15)
                frxReport2.setText(orders::nifBox(p), b.nif[size_t(p - 1)]);
        }
    });
    // The documents of the supplier's marked orders among those shown, in the grid's order.
    frxReport5.onBeforePrint(u"MasterData2"_s, [this] {
        const QString supplier = DataModule1->Fourn->FieldByName(u"Fourn"_s)->AsString();
        frxReport5.setText(u"Memo18"_s, DataModule1->supplierOrders(supplier).documents);
    });
}

void TForm28::BitBtn5Click()
{
    Edit2->setText(u"0"_s);
    Edit3->setText(u"0"_s);
    // Every document here is made of the marked orders: with none marked there is nothing to
    // print, not even a blank page.
    if ((RadioButton1->isChecked() || RadioButton2->isChecked() || RadioButton3->isChecked()) &&
        !orders::anyMarked(*DataModule1->Mondat)) {
        ui::showWarning(orders::noOrderMarkedMessage());
        return;
    }
    if (RadioButton1->isChecked())
        printPaymentOrders();
    else if (RadioButton2->isChecked())
        printRequest(frxReport2);
    else if (RadioButton3->isChecked())
        printRequest(frxReport5);
}

void TForm28::printPaymentOrders()
{
    TDataModule1& dm = *DataModule1;
    db::TableObject& fourn = *dm.Fourn;
    // The supplier follows the order being printed.
    fourn.setFiltered(false);
    fourn.setFilter(QString());
    fourn.Close();
    fourn.setMasterSource(dm.DataSource28);
    fourn.setMasterFields(u"Fourn"_s);
    fourn.setIndexFieldNames(u"Fourn"_s);
    fourn.Open();
    Modes.PaymentListMode = false;
    const auto unlink = [&fourn] {
        fourn.Close();
        fourn.setMasterSource(nullptr);
        fourn.setMasterFields(QString());
        fourn.setIndexFieldNames(QString());
        fourn.Open();
    };
    const qint64 key = dm.Mondat->currentKey();
    try {
        frxReport1.resetCodeFilled();
        frxReport1.showPreview();
    } catch (...) {
        unlink();
        dm.Mondat->gotoKey(key);
        throw;
    }
    unlink();
    dm.Mondat->gotoKey(key);
    ShowCurrentOrder();
}

void TForm28::printRequest(report::Report& report)
{
    TDataModule1& dm = *DataModule1;
    db::TableObject& t = *dm.Mondat;
    // The grid does not follow; the heading's cheque is the first marked order's.
    const qint64 key = t.currentKey();
    t.DisableControls();
    const int first = orders::firstMarkedRow(t);
    if (first >= 0)
        t.setRecNo(first + 1);
    Modes.PaymentListMode = true;
    const auto release = [&] {
        Modes.PaymentListMode = false;
        dm.Fourn->RefreshCalcFields();
        t.gotoKey(key);
        t.EnableControls();
    };
    try {
        report.resetCodeFilled();
        report.setText(u"Memo103"_s, u" حرر بـ "_s + institution(u"Commune"_s) + u" في: "_s +
                                         text::dateToStr(DateTimePicker2->date()));
        // No supplier to pay: no sheet of notices.
        bool anyNotice = false;
        db::ViewReader suppliers(*dm.Fourn);
        while (!anyNotice && suppliers.next())
            anyNotice = dm.supplierOrders(db::toText(suppliers.value(u"Fourn"_s))).net > text::Currency();
        report.setPageVisible(u"Page2"_s, anyNotice);
        report.showPreview();
    } catch (...) {
        release();
        throw;
    }
    release();
    ShowCurrentOrder();
}
