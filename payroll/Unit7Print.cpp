// Printing of the pay-slip window: the pay slips (or yearly statements) and the quarterly
// bonus statements of the ticked employees, one employee per page.
#include "payroll/NomenCalcFields.h"
#include "payroll/PayrollData.h"
#include "payroll/PayrollInputs.h"
#include "payroll/SlipRules.h"
#include "payroll/Unit7.h"

#include "core/data/ModeFlags.h"
#include "core/data/Unitdatamodulel.h"
#include "platform/db/Field.h"
#include "platform/db/TableObject.h"
#include "platform/text/Dates.h"
#include "platform/text/Numbers.h"
#include "platform/ui/Boxes.h"
#include "platform/ui/Controls.h"
#include "platform/ui/DatePicker.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>

using namespace Qt::StringLiterals;
using coredata::Modes;

namespace {

payroll::Employee currentEmployee(payroll::NomenCalcFields& engine)
{
    return payroll::readEmployee(*DataModule1->ADOTable1, engine.data().spouseJobs);
}

// Restores the employee filter when a print ends, also after an error.
class FilterScope
{
public:
    explicit FilterScope(db::TableObject& t) : table(t), filter(t.Filter()), filtered(t.Filtered()) {}
    ~FilterScope()
    {
        try {
            if (restoreOff) {
                table.setFiltered(false);
            } else {
                table.setFilter(filter);
                table.setFiltered(filtered);
            }
        } catch (...) {
            table.setFiltered(false);
        }
    }
    FilterScope(const FilterScope&) = delete;
    FilterScope& operator=(const FilterScope&) = delete;
    bool restoreOff = false;

private:
    db::TableObject& table;
    QString filter;
    bool filtered;
};

} // namespace

void TForm7::bindReports()
{
    // Texts that follow the employee being printed: the report walks Employé itself, so the
    // current row of the table is that employee.
    frxReport1.onBeforePrint(u"MasterData1"_s, [this] { fillIndexLine(frxReport1); });
    frxReport1.onBeforePrint(u"DetailData1"_s, [this] {
        db::TableObject& nomen = *DataModule1->Nomen;
        const int id = nomen.FieldByName(u"N°"_s)->AsInteger();
        const payroll::ElementResult* r = engine().elementResult(currentEmployee(engine()), id);
        frxReport1.setText(u"Memo21"_s,
                           r && r->hidden ? QString() : nomen.FieldByName(u"Nomenation"_s)->AsString());
        frxReport1.setText(u"Memo1"_s, r ? r->baseText : QString());
        frxReport1.setText(u"Memo40"_s, r ? r->rateText : QString());
    });
    frxReport1.onBeforePrint(u"Footer1"_s, [this] {
        const payroll::PayResult& r = engine().resultFor(currentEmployee(engine()));
        frxReport1.setText(u"Memo8"_s, r.slip.gross);
        frxReport1.setText(u"Memo26"_s, r.slip.deductions);
        frxReport1.setText(u"Memo31"_s, r.slip.net);
    });

    frxReport2.onBeforePrint(u"MasterData1"_s, [this] {
        db::TableObject& employe = *DataModule1->ADOTable1;
        fillIndexLine(frxReport2);
        frxReport2.setText(u"Memo12"_s,
                           payroll::slips::bonusTitle(employe.FieldByName(u"T_Rend"_s)->AsString(),
                                                      text::yearOf(text::today())));
        frxReport2.setText(u"Memo44"_s,
                           payroll::slips::bonusDaysWorked(employe.FieldByName(u"Abs_Rend"_s)->value()));
    });
    frxReport2.onBeforePrint(u"Footer1"_s, [this] {
        const payroll::PayResult& r = engine().resultFor(currentEmployee(engine()));
        frxReport2.setText(u"Memo29"_s, r.bonus.bonus);
        frxReport2.setText(u"Memo8"_s, r.bonus.gross);
        frxReport2.setText(u"Memo26"_s, r.bonus.deductions);
        frxReport2.setText(u"Memo31"_s, r.bonus.net);
    });
}

void TForm7::fillIndexLine(report::Report& report)
{
    const payroll::Employee e = currentEmployee(engine());
    const payroll::PayResult& r = engine().resultFor(e);
    // Before any computation the month picker's date stands for the reference date.
    const QDate d = r.referenceDate.isValid() ? r.referenceDate : DateTimePicker1->date();
    report.setText(u"Memo46"_s,
                   text::intToStr(payroll::slips::gradeIndex(engine().data().tables, d, e.categ, e.echel)));
}

void TForm7::BitBtn1Click()
{
    db::TableObject& employe = *DataModule1->ADOTable1;
    if (employe.State() != db::TableObject::DataSetState::Browse &&
        employe.State() != db::TableObject::DataSetState::Inactive)
        employe.Post();
    if (!employe.Locate(u"check"_s, true)) {
        ui::showMessage(noSelectionMessage());
        return;
    }
    if (Modes.BonusStatementMode)
        printBonusStatements();
    else
        printPaySlips();
}

void TForm7::printPaySlips()
{
    // Every input is checked before the engine or the report starts.
    const payroll::slips::SlipDays days = payroll::slips::slipDays(ComboBox2->currentText());
    // The deduction in dinars and centimes, read as every typed amount ("1,500.00" as printed; a
    // third decimal, an exponent, letters refused), never below zero.
    const text::Currency otherDeduction = payroll::slips::otherDeduction(Edit3->text());
    const QString deductionText = Edit3->text().trimmed().isEmpty() ? QString() : text::currToStr(otherDeduction);
    const QString deduction = payroll::slips::otherDeductionCell(deductionText);
    const payroll::SlipInputs inputs = payroll::parseSlipInputs(ComboBox2->currentText(), deductionText);

    payroll::Context job;
    job.slipDate = DateTimePicker1->date();
    job.absenceDays = inputs.absenceDays;
    job.otherDeduction = inputs.otherDeduction;
    engine().setJobInputs(job);

    TDataModule1& dm = *DataModule1;
    dm.Nomen->Close();
    dm.Nomen->Open();

    frxReport1.resetCodeFilled();
    frxReport1.setText(u"Memo32"_s, days.absence);
    frxReport1.setText(u"Memo44"_s, days.worked);
    frxReport1.setText(u"Memo35"_s, deduction);
    frxReport1.setText(u"Memo34"_s,
                       text::issueLine(dm.ADOTable5->FieldByName(u"Commune"_s)->AsString(), text::today()));
    frxReport1.setText(u"Memo12"_s,
                       payroll::slips::slipTitle(DateTimePicker1->date(), CheckBox3->isChecked()));

    // The ticked employees are chosen before the report starts and stay chosen to its end.
    db::TableObject& employe = *dm.ADOTable1;
    FilterScope keep(employe);
    employe.setFilter(payroll::slips::tickedRowsFilter(employe));
    employe.setFiltered(true);
    if (!leaveOutUnpayable())
        return;
    // No slip pays less than nothing: a deduction above what a slip pays prints no slip.
    const QString beyond = payroll::slips::deductionBeyondPay(employe, engine(), otherDeduction);
    if (!beyond.isEmpty()) {
        ui::showMessage(beyond);
        return;
    }
    frxReport1.showPreview();
}

void TForm7::printBonusStatements()
{
    payroll::Context job;
    job.slipDate = DateTimePicker1->date();
    engine().setJobInputs(job);

    TDataModule1& dm = *DataModule1;
    dm.Nomen->Close();
    dm.Nomen->Open();

    frxReport2.resetCodeFilled();
    frxReport2.setText(u"Memo34"_s,
                       text::issueLine(dm.ADOTable5->FieldByName(u"Commune"_s)->AsString(), text::today()));

    db::TableObject& employe = *dm.ADOTable1;
    FilterScope keep(employe);
    keep.restoreOff = true; // the list shows every employee again after the statements
    employe.setFilter(payroll::slips::tickedRowsFilter(employe));
    employe.setFiltered(true);
    if (leaveOutUnpayable())
        frxReport2.showPreview();
}

bool TForm7::leaveOutUnpayable()
{
    db::TableObject& employe = *DataModule1->ADOTable1;
    const std::vector<payroll::slips::OutsideGrid> left = payroll::slips::outsideGrid(employe, engine());
    if (left.empty())
        return true;
    ui::showWarning(payroll::slips::outsideGridMessage(left));
    employe.setFilter(payroll::slips::withoutEmployees(employe.Filter(), left));
    employe.First();
    return !employe.IsEmpty();
}
