// Printing of the certificate window: every input checked first, the employee's month lines
// computed by the payroll engine and stored in `ATS` (kept as corrected in the correction
// mode), then the document with its attestations when an absence reason is chosen.
#include "payroll/CertificateRules.h"
#include "payroll/NomenCalcFields.h"
#include "payroll/PayrollData.h"
#include "payroll/SlipRules.h"
#include "payroll/Unit11.h"

#include "core/data/ModeFlags.h"
#include "core/data/Unitdatamodulel.h"
#include "platform/db/Field.h"
#include "platform/db/TableObject.h"
#include "platform/ui/Boxes.h"
#include "platform/ui/Controls.h"
#include "platform/ui/DBGrid.h"
#include "platform/ui/DatePicker.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QRadioButton>

using namespace Qt::StringLiterals;
using coredata::Modes;
namespace rules = payroll::certificates;

namespace {

QStringList itemsOf(const QComboBox* list)
{
    QStringList items;
    for (int i = 0; i < list->count(); ++i)
        items << list->itemText(i);
    return items;
}

} // namespace

void TForm11::BitBtn3Click()
{
    // Nothing is computed, written or shown unless every field the print reads is sound.
    rules::PrintForm fields;
    fields.year = Edit2->text();
    fields.monthFrom = ComboBox6->currentIndex();
    fields.monthTo = ComboBox2->currentIndex();
    fields.day = ComboBox1->currentText();
    fields.dayChosen = ComboBox1->currentIndex() >= 0;
    fields.reasonChosen = ComboBox3->currentIndex() >= 0;
    fields.startDate = Edit6->text();
    const rules::PrintInputs inputs = rules::checkPrintInputs(fields);
    // The attestations never print a period that ends before it starts.
    if (fields.reasonChosen) {
        const QString inverted =
            rules::invertedPeriodMessage(DateTimePicker3->date(), DateTimePicker4->date(), inputs.startDate);
        if (!inverted.isEmpty()) {
            ui::showWarning(inverted);
            return;
        }
    }

    TDataModule1& dm = *DataModule1;
    db::TableObject& employe = *dm.ADOTable1;
    db::TableObject& ats = *dm.ATS;
    // Lines being corrected are stored as they stand.
    DBGrid2->commitEditor();
    if (ats.State() != db::TableObject::DataSetState::Browse)
        ats.Post();

    bool isNumber = false;
    const int number = Edit5->text().toInt(&isNumber);
    if (!isNumber || !employe.Locate(u"N°"_s, number))
        return;

    payroll::CertificateChoices c;
    c.model = RadioButton2->isChecked() ? 1 : RadioButton3->isChecked() ? 2 : 0;
    c.year = inputs.numbers.year;
    c.yearText = Edit2->text();
    c.monthFrom = inputs.numbers.monthFrom;
    c.monthTo = inputs.numbers.monthTo;
    c.firstYearMonths = itemsOf(ComboBox6);
    c.nextYearMonths = itemsOf(ComboBox2);
    c.lastMonthDays = inputs.numbers.lastMonthDays;
    c.lastMonthDaysText = ComboBox1->currentText();
    if (fields.reasonChosen)
        c.absenceReason = ComboBox3->currentText();
    c.absenceInLastMonth = CheckBox1->isChecked();
    c.lastDayWorked = DateTimePicker3->date();
    c.workResumed = DateTimePicker4->date();
    payroll::Context job;
    job.certificate = c;
    job.atsRowCount = ats.RecordCount();
    engine().setJobInputs(job);

    Edit5->setText(employe.FieldByName(u"N°"_s)->AsString());
    Edit3->setText(QString::number(ComboBox6->currentIndex()));
    Edit4->setText(QString::number(ComboBox2->currentIndex()));
    Modes.AtsMonthFrom = inputs.numbers.monthFrom;
    Modes.AtsMonthTo = inputs.numbers.monthTo;
    Modes.AtsMode = true;

    // The engine runs the passes the period needs, then the certificate computation.
    const payroll::Employee employee = payroll::readEmployee(employe, engine().data().spouseJobs);
    const payroll::PayResult& result = engine().resultFor(employee);
    // A month whose salary grid has no row for the employee's category would print 0.00: the
    // pay slip's own warning, and no line written, nothing printed.
    if (result.categoryMissing) {
        const QString name = employe.FieldByName(u"Nom"_s)->AsString() + u"  "_s +
                             employe.FieldByName(u"Prénom"_s)->AsString();
        ui::showWarning(payroll::slips::outsideGridMessage({{employee.number, name, employee.categ}}));
        return;
    }
    if (!Modes.AtsCorrectionMode && result.atsRefilled)
        payroll::writeAtsRows(ats, result.atsRows);
    printedEmployee = number;
    refreshCorrectButton();

    frxReport1.resetCodeFilled();
    const bool reason = fields.reasonChosen;
    frxReport1.setPageVisible(u"Page3"_s, reason);
    frxReport1.setPageVisible(u"Page4"_s, reason);
    frxReport1.setText(u"memo66"_s,
                       CheckBox1->isChecked() ? rules::documentDate(DateTimePicker3->date()) : QString());
    frxReport1.setText(u"memo67"_s,
                       CheckBox2->isChecked() ? rules::documentDate(DateTimePicker4->date()) : QString());
    if (reason) {
        frxReport1.setText(u"memo98"_s,
                           rules::unpaidPeriod(DateTimePicker3->date(), DateTimePicker4->date()));
        frxReport1.setText(u"memo99"_s,
                           rules::unbrokenServicePeriod(inputs.startDate, DateTimePicker3->date()));
    }
    ats.First();
    frxReport1.showPreview();

    if (employe.Locate(u"N°"_s, number)) {
        Edit1->setText(employe.FieldByName(u"Nom"_s)->AsString() + u" "_s +
                       employe.FieldByName(u"Prénom"_s)->AsString());
        Edit5->setText(employe.FieldByName(u"N°"_s)->AsString());
    }
}
