// The exit voucher the receiver signs, for the shown voucher.
#include "stock/Unit14.h"
#include "stock/VoucherRules.h"

#include "core/data/Unitdatamodulel.h"
#include "platform/db/Field.h"
#include "platform/db/TableObject.h"
#include "platform/text/Dates.h"
#include "platform/ui/Controls.h"
#include "platform/ui/DatePicker.h"

#include <QComboBox>
#include <QTime>

using namespace Qt::StringLiterals;

// Nothing is printed while there is no shown voucher. The receiver's record is looked up by the
// text in ComboBox3, and that same text is passed on with it.
void TForm14::BitBtn5Click()
{
    if (headers().IsEmpty())
        return;
    const QString receiver = ComboBox3->currentText();
    TDataModule1& d = *DataModule1;

    frxReport1.resetCodeFilled();
    frxReport1.setText(u"Memo2"_s,
                       stock::exitAttestation(stock::findReceiver(*d.ADOconnection1, receiver), receiver));
    frxReport1.setText(u"memo35"_s, text::schoolYear(text::today()));
    frxReport1.setText(u"memo34"_s, text::issueLine(d.ADOTable5->FieldByName(u"Commune"_s)->AsString(),
                                                    DateTimePicker2->date()));
    // The report's current moment joins text::today() with the clock's time of day.
    frxReport1.setNow(QDateTime(text::today(), QTime::currentTime()));
    // Lives until this method returns, so it is built with the shown voucher's number before the
    // preview opens and is destroyed only after showPreview returns.
    OneVoucherShown shown(*this, shownVoucherNumber());
    frxReport1.showPreview();
}
