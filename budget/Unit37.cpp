#include "budget/Unit37.h"

#include "ui_Unit37.h"

#include "budget/BudgetRules.h"
#include "budget/ChapterTotals.h"
#include "budget/EstimateJobs.h"
#include "budget/Nomenclature.h"
#include "budget/Unit29.h"

#include "core/data/Unitdatamodulel.h"
#include "platform/db/DataSource.h"
#include "platform/db/Field.h"
#include "platform/db/Readers.h"
#include "platform/db/TableObject.h"
#include "platform/media/Sounds.h"
#include "platform/text/Numbers.h"
#include "platform/ui/Boxes.h"
#include "platform/ui/DBGrid.h"
#include "platform/ui/Guarded.h"

#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

using namespace Qt::StringLiterals;
using text::Currency;

TForm37* Form37 = nullptr;

TForm37::TForm37(QWidget* parent) : ui::Form(parent), form(std::make_unique<Ui::TForm37>())
{
    form->setupUi(this);
    setObjectName(u"Form37"_s);
    Label1 = form->Label1, DBGrid5 = form->DBGrid5, Edit1 = form->Edit1, Edit2 = form->Edit2;
    BitBtn3 = form->BitBtn3;
    const std::pair<QString, QString> columns[] = {
        {u"Nom_art"_s, u"عنوان المــــــادة"_s},  {u"Total_Autor"_s, u"رخص الالتزام"_s},
        {u"Montant"_s, u"الإعتماد الأولي"_s},     {u"Montant+"_s, u"بالزيادة(+)"_s},
        {u"Montant-"_s, u"بالنقصان"_s},           {u"Total"_s, u"الإعتماد المعدل"_s},
        {u"Budjet_Anul"_s, u"الإعتماد الملغى"_s}, {u"Budjet_Rest"_s, u"الإعتماد النهائي"_s}};
    for (const auto& [name, title] : columns)
        DBGrid5->addColumn(name, title, name == u"Nom_art"_s ? 300 : 85).readOnly =
            !budget::isTypedMealColumn(name);
    DBGrid5->columnsChanged();
    // An amount is stored by Enter alone, with the row's rule; one left unconfirmed is dropped.
    DBGrid5->confirmWithEnter = true;
    // The selected cell in red type.
    DBGrid5->onDrawCell = [this](const ui::GridRow& row, const ui::GridColumn& column, ui::CellStyle& style) {
        style.foreground = row.isCurrent() && column.fieldName == DBGrid5->selectedField() ? QColor(255, 0, 0)
                                                                                           : QColor(0, 0, 0);
    };
    ui::on(DBGrid5, &ui::DBGrid::CellClick, this, [this](const QString& f) { DBGrid5CellClick(f); });
    ui::on(DBGrid5, &ui::DBGrid::KeyDown, this, [this](QKeyEvent* e) { DBGrid5KeyPress(e); });
    ui::on(BitBtn3, &QPushButton::clicked, this, [this] { BitBtn3Click(); });
}

TForm37::~TForm37() = default;

void TForm37::openBeside(TForm29* opener)
{
    opening = true;
    DBGrid5->setDataSource(DataModule1->DataSource43);
    showBeside(opener);
}

void TForm37::FormActivate()
{
    // The meals article's total as the estimates window showed it when it opened the editor.
    if (opening) {
        Edit1->setText(Form29->Edit3->text().isEmpty() ? u"0.00"_s : Form29->Edit3->text());
        opening = false;
    }
    showRunningSum();
    // As in the sub-line editor, what the user types next goes into the Montant cell.
    DBGrid5->setFocus();
    DBGrid5->setSelectedField(u"Montant"_s);
    DBGrid5->setEditing(true);
    media::PlayOpenSound();
}

void TForm37::showRunningSum()
{
    TDataModule1& dm = *DataModule1;
    Edit2->setText(text::formatCurrency(u"#0.00"_s,
                                        db::sumCurrency(*dm.ADOconnection1, dm.Resto->TableName(), u"Total"_s)));
}

void TForm37::DBGrid5CellClick(const QString&)
{
    // The typed columns take typing wherever the current cell came from (a click, the keys,
    // Enter); the others are read-only.
    DBGrid5->setEditing(true);
}


void TForm37::DBGrid5KeyPress(QKeyEvent* key)
{
    if (key->key() != Qt::Key_Return && key->key() != Qt::Key_Enter)
        return;
    db::TableObject& meals = *DataModule1->Resto;
    if (!budget::isTypedMealColumn(DBGrid5->selectedField()) || meals.IsEmpty())
        return;
    budget::ArticleAmounts a = budget::readArticle(meals);
    budget::applyMealRule(a);
    // The meals article and its chapter follow the sub-article in the same step, which is
    // refused when the article would keep less credit than its payment orders spent.
    TDataModule1& dm = *DataModule1;
    QString refusal;
    {
        budget::EstimateStep step(*dm.ADOconnection1);
        if (meals.State() == db::TableObject::DataSetState::Browse)
            meals.Edit();
        budget::writeArticle(meals, a);
        meals.Post();
        budget::rewriteMealsArticle(*dm.ADOconnection1);
        budget::RecomputeExpenditureChapters(*dm.ADOconnection1);
        refusal = step.commit();
    }
    if (!refusal.isEmpty()) {
        ui::showMessage(refusal);
        // The typed amount waits in its cell to be mended.
        DBGrid5->refuseTyped();
        return;
    }
    showRunningSum();
    showInEstimates();
}

void TForm37::BitBtn3Click()
{
    Form29->articleGridToCellEditing();
    close();
}

bool TForm37::FormCloseQuery()
{
    // Every amount confirmed was stored with the meals article and its chapter: closing writes
    // nothing.
    showInEstimates();
    media::PlayCloseSound();
    return true;
}

void TForm37::showInEstimates()
{
    TDataModule1& dm = *DataModule1;
    for (db::TableObject* t : {dm.article, dm.chapitre})
        if (t->Active() && t->State() == db::TableObject::DataSetState::Browse)
            t->Requery();
    const Currency total = db::sumCurrency(*dm.ADOconnection1, dm.article->TableName(), u"Total"_s,
                                           {{u"N°"_s, budget::kMealsArticle}});
    TForm29& f = *Form29;
    const bool shown = dm.article->Active() && !dm.article->IsEmpty() &&
                       dm.article->FieldByName(u"N°"_s)->AsInteger() == budget::kMealsArticle;
    if (shown)
        TForm29::setPair(f.Edit3, f.Edit33, total);
    f.showStoredTotals();
    Edit1->setText(text::formatCurrency(u"#0.00"_s, total));
}
