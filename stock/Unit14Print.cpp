// The exit voucher the receiver signs, for the shown voucher.
#include "stock/Unit14.h"
#include "stock/VoucherRules.h"

#include "core/data/Unitdatamodulel.h"
#include "platform/db/Field.h"
#include "platform/db/TableObject.h"
#include "platform/text/Dates.h"
#include "platform/ui/Controls.h"

#include <QComboBox>
#include <QTime>

using namespace Qt::StringLiterals;

namespace {

// While the voucher is prepared and shown the vouchers hold it alone; afterwards they are
// unfiltered and stand on it again, also after an error.
class VoucherScope
{
public:
    VoucherScope(db::TableObject& vouchers, qint64 number) : vouchers(vouchers), number(number)
    {
        vouchers.setFiltered(false);
        vouchers.setFilter(stock::voucherFilter(u"N°_BS"_s, number));
        vouchers.setFiltered(true);
    }
    ~VoucherScope()
    {
        try {
            vouchers.setFiltered(false);
            vouchers.Locate(u"N°_BS"_s, number);
        } catch (...) {
        }
    }
    VoucherScope(const VoucherScope&) = delete;
    VoucherScope& operator=(const VoucherScope&) = delete;

private:
    db::TableObject& vouchers;
    qint64 number;
};

} // namespace

void TForm14::BitBtn5Click()
{
    TDataModule1& d = *DataModule1;
    db::TableObject& vouchers = *d.Bon_sort;
    if (vouchers.IsEmpty())
        return;
    const qint64 number = vouchers.FieldByName(u"N°_BS"_s)->AsLargeInt();
    const QString receiver = ComboBox3->currentText();

    frxReport1.resetCodeFilled();
    frxReport1.setText(u"Memo2"_s,
                       stock::exitAttestation(stock::findReceiver(*d.ADOconnection1, receiver), receiver));
    frxReport1.setText(u"memo35"_s, text::schoolYear(text::today()));
    frxReport1.setText(u"memo34"_s, text::issueLine(d.ADOTable5->FieldByName(u"Commune"_s)->AsString(),
                                                    DateTimePicker2->date()));
    frxReport1.setNow(QDateTime(text::today(), QTime::currentTime()));
    VoucherScope scope(vouchers, number);
    frxReport1.showPreview();
}
