/*
 * Builds the canteen cost-price sheet and shows it as a report preview, either for one month
 * (first radio button, first picker) or for a span of months (second radio button, second and
 * third pickers). On activation it reopens five tables and sets every picker to today. The print
 * button reads every input through the connection, writes the chosen sheet back, reopens the
 * tables the report reads, then fills the report's texts, colour, variables and page visibility.
 * Closing leaves Efective reopened and unfiltered.
 */
#include "stock/Unit17.h"

#include "ui_Unit17.h"

#include "stock/CanteenDayTables.h"
#include "stock/CostPrice.h"

#include "core/data/Unitdatamodulel.h"
#include "platform/db/TableObject.h"
#include "platform/media/Sounds.h"
#include "platform/text/Dates.h"
#include "platform/ui/Controls.h"
#include "platform/ui/DatePicker.h"

#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QScopeGuard>

using namespace Qt::StringLiterals;
using namespace stock::canteen;

TForm17* Form17 = nullptr;

// Q_INIT_RESOURCE has to be expanded outside any namespace, so the registration sits in this
// file-scope function.
static void initCostPriceResources()
{
    Q_INIT_RESOURCE(canteen_reports);
}

namespace {

// Called from the member initializer, so the embedded resource is registered before frxReport1
// opens its template path.
QString costPriceTemplate()
{
    initCostPriceResources();
    return u":/stock/Unit17_frxReport1.xml"_s;
}

} // namespace

TForm17::TForm17(QWidget* parent)
    : ui::Form(parent), frxReport1(costPriceTemplate()), form(std::make_unique<Ui::TForm17>())
{
    form->setupUi(this);
    setObjectName(u"Form17"_s);
    RadioButton1 = form->RadioButton1, RadioButton2 = form->RadioButton2;
    DateTimePicker1 = form->DateTimePicker1, DateTimePicker2 = form->DateTimePicker2;
    DateTimePicker3 = form->DateTimePicker3;
    BitBtn3 = form->BitBtn3, BitBtn2 = form->BitBtn2, ProgressBar1 = form->ProgressBar1;

    // Each radio button enables only the pickers its own sheet uses.
    ui::onRadioClick(RadioButton1, this, [this] { RadioButton1Click(); });
    ui::onRadioClick(RadioButton2, this, [this] { RadioButton2Click(); });
    ui::on(BitBtn3, &QPushButton::clicked, this, [this] { BitBtn3Click(); });
    ui::on(BitBtn2, &QPushButton::clicked, this, [this] { BitBtn2Click(); });
    adjustSize();
}

TForm17::~TForm17() = default;

// The five tables are closed and reopened so the sheet starts from what is stored now.
void TForm17::FormActivate()
{
    TDataModule1& dm = *DataModule1;
    for (db::TableObject* t : {dm.Stock, dm.Fiche_S, dm.Bon_sort, dm.Bon_sort_ligne, dm.Efective}) {
        t->Close();
        t->Open();
    }
    media::PlayOpenSound();
    for (ui::DatePicker* p : {DateTimePicker1, DateTimePicker2, DateTimePicker3})
        p->setDate(text::today());
}

void TForm17::RadioButton1Click()
{
    DateTimePicker1->setEnabled(true);
    DateTimePicker2->setEnabled(false);
    DateTimePicker3->setEnabled(false);
}

void TForm17::RadioButton2Click()
{
    DateTimePicker1->setEnabled(false);
    DateTimePicker2->setEnabled(true);
    DateTimePicker3->setEnabled(true);
}

void TForm17::BitBtn2Click()
{
    close();
}

// Always allows the window to close.
bool TForm17::FormCloseQuery()
{
    db::TableObject& efective = *DataModule1->Efective;
    efective.Close();
    efective.Open();
    efective.setFiltered(false);
    media::PlayCloseSound();
    return true;
}

void TForm17::BitBtn3Click()
{
    TDataModule1& dm = *DataModule1;
    db::Connection& conn = *dm.ADOconnection1;
    const PrintedTablesBack tablesBack(dm, {dm.Efective});
    // Whichever way the method leaves, by a return or by a throw, the bar drops back to zero.
    const auto barBack = qScopeGuard([this] { ProgressBar1->setValue(0); });
    // Three steps: 1 while the inputs are read, 2 while the sheet is computed and written, 3 while
    // the report is filled.
    ProgressBar1->setMinimum(0);
    ProgressBar1->setMaximum(3);
    ProgressBar1->setValue(1);
    // Everything is read and checked before anything is written.
    const CostPriceInputs in = readCostPriceInputs(conn);
    ProgressBar1->setValue(2);

    SheetTexts texts;
    const bool monthly = RadioButton1->isChecked();
    if (monthly) {
        const MonthSheet sheet = monthSheet(DateTimePicker1->date(), in);
        writeMonthSheet(conn, sheet);
        texts = sheet.sheet;
    } else {
        const PeriodSheet sheet = periodSheet(DateTimePicker2->date(), DateTimePicker3->date(), in);
        writePeriodSheet(conn, sheet);
        texts = sheet.sheet;
        // After the period write, Fiche_S is left unfiltered, in its natural order, and reopened.
        dm.Fiche_S->setFiltered(false);
        dm.Fiche_S->setIndexFieldNames(QString());
        dm.Fiche_S->Close();
        dm.Fiche_S->Open();
    }
    ProgressBar1->setValue(3);
    db::TableObject& efective = *dm.Efective;
    efective.setFiltered(false);
    efective.setIndexFieldNames(u"Date"_s);
    efective.Close();
    efective.Open();

    frxReport1.resetCodeFilled();
    for (const auto& [object, value] : texts.texts)
        frxReport1.setText(object, value);
    // An unset costGreen leaves the cost text's colour as the template has it; true paints it
    // green, false red.
    if (texts.costGreen)
        frxReport1.setFontColor(texts.costObject, *texts.costGreen ? QColor(0, 0x80, 0) : QColor(Qt::red));
    frxReport1.setVariable(u"PupilDayTariff"_s, texts.pupilDayTariff);
    frxReport1.setVariable(u"MonthCreditPerFed"_s, texts.creditPerFed);
    // Exactly one of the two pages is visible: Page1 for the month, Page2 for the period.
    frxReport1.setPageVisible(u"Page1"_s, monthly);
    frxReport1.setPageVisible(u"Page2"_s, !monthly);
    frxReport1.showPreview();
}
