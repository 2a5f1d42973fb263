#include "budget/Unit38.h"

#include "ui_Unit38.h"

#include "budget/BudgetRules.h"
#include "budget/EstimateJobs.h"
#include "budget/Unit29.h"

#include "core/data/Unitdatamodulel.h"
#include "platform/db/DataSource.h"
#include "platform/db/Field.h"
#include "platform/db/FilterBuilder.h"
#include "platform/db/Readers.h"
#include "platform/db/TableObject.h"
#include "platform/media/Sounds.h"
#include "platform/text/Numbers.h"
#include "platform/ui/Boxes.h"
#include "platform/ui/DBGrid.h"
#include "platform/ui/Guarded.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <array>

using namespace Qt::StringLiterals;
using text::Currency;

TForm38* Form38 = nullptr;

namespace {

const QStringList& sumColumns()
{
    static const QStringList columns{u"Montant"_s, u"Montant+"_s, u"Montant-"_s, u"Total"_s,
                                     u"Droit_Const"_s};
    return columns;
}

} // namespace

TForm38::TForm38(QWidget* parent) : ui::Form(parent), form(std::make_unique<Ui::TForm38>())
{
    form->setupUi(this);
    setObjectName(u"Form38"_s);
    DBGrid5 = form->DBGrid5, Edit1 = form->Edit1;
    Edit2 = form->Edit2, Edit3 = form->Edit3, Edit4 = form->Edit4, Edit5 = form->Edit5, Edit6 = form->Edit6;
    Edit10 = form->Edit10, Edit11 = form->Edit11, Edit12 = form->Edit12, Edit13 = form->Edit13;
    Edit14 = form->Edit14, BitBtn3 = form->BitBtn3;
    const std::pair<QString, QString> columns[] = {
        {u"Nom_Art"_s, u"عنوان المــــــادة"_s}, {u"Montant"_s, u"الإيرادات الأولية"_s},
        {u"Montant+"_s, u"بالزيادة(+)"_s},       {u"Montant-"_s, u"بالنقصان"_s},
        {u"Total"_s, u"الإيرادات المعدلة"_s},    {u"Droit_Const"_s, u"الحقوق المثبتة"_s}};
    for (const auto& [name, title] : columns)
        DBGrid5->addColumn(name, title, name == u"Nom_Art"_s ? 440 : 115).readOnly =
            !budget::isTypedSubLineColumn(name);
    DBGrid5->columnsChanged();
    // An amount is stored by Enter alone, with the row's rule; one left unconfirmed is dropped.
    DBGrid5->confirmWithEnter = true;
    DBGrid5->onDrawCell = [this](const ui::GridRow& row, const ui::GridColumn& column, ui::CellStyle& style) {
        style.foreground = row.isCurrent() && column.fieldName == DBGrid5->selectedField() ? QColor(255, 0, 0)
                                                                                           : QColor(0, 0, 0);
    };
    ui::on(DBGrid5, &ui::DBGrid::CellClick, this, [this](const QString& f) { DBGrid5CellClick(f); });
    ui::on(DBGrid5, &ui::DBGrid::KeyDown, this, [this](QKeyEvent* e) {
        DBGrid5KeyDown(e);
        DBGrid5KeyPress(e);
    });
    ui::on(BitBtn3, &QPushButton::clicked, this, [this] { BitBtn3Click(); });
}

TForm38::~TForm38() = default;

void TForm38::openFor(int article, TForm29* opener)
{
    pin(article);
    opening = true;
    DBGrid5->setDataSource(DataModule1->DataSource45);
    showBeside(opener);
}

// The sub-lines of the article, held apart from the estimates window's current article.
void TForm38::pin(int article)
{
    pinned = article;
    db::TableObject& lines = *DataModule1->Group_Art;
    lines.setIndexFieldNames(QString());
    lines.setMasterFields(QString());
    lines.setMasterSource(nullptr);
    lines.setFilter(db::FilterBuilder().where(u"N°"_s, u"="_s, article).text());
    lines.setFiltered(true);
}

void TForm38::unpin()
{
    TDataModule1& dm = *DataModule1;
    db::TableObject& lines = *dm.Group_Art;
    lines.setFiltered(false);
    lines.setFilter(QString());
    lines.setMasterSource(dm.DataSource42);
    lines.setIndexFieldNames(u"N°"_s);
    lines.setMasterFields(u"N°"_s);
}

void TForm38::rememberRow()
{
    db::TableObject& lines = *DataModule1->Group_Art;
    QLineEdit* const fields[] = {Edit10, Edit11, Edit12, Edit13, Edit14};
    for (int i = 0; i < 5; ++i)
        fields[i]->setText(lines.IsEmpty() ? QString() : lines.FieldByName(sumColumns()[i])->AsString());
}

void TForm38::FormActivate()
{
    if (opening) {
        Edit1->setText(Form29->Edit3->text().isEmpty() ? u"0.00"_s : Form29->Edit3->text());
        opening = false;
    }
    showRunningSums();
    // What the user types next goes into the Montant cell, at every showing.
    DBGrid5->setFocus();
    DBGrid5->setSelectedField(u"Montant"_s);
    DBGrid5->setEditing(true);
    rememberRow();
    media::PlayOpenSound();
}

void TForm38::showRunningSums()
{
    std::array<Currency, 5> sums{};
    for (db::ViewReader r(*DataModule1->Group_Art); r.next();)
        for (size_t i = 0; i < sums.size(); ++i)
            sums[i] += db::toCurrency(r.value(sumColumns()[qsizetype(i)]));
    QLineEdit* const totals[] = {Edit2, Edit3, Edit4, Edit5, Edit6};
    for (size_t i = 0; i < sums.size(); ++i)
        totals[i]->setText(text::formatCurrency(u"#0.00"_s, sums[i]));
}

void TForm38::DBGrid5CellClick(const QString& fieldName)
{
    // The typed columns take typing wherever the current cell came from (a click, the keys,
    // Enter); the others are read-only.
    DBGrid5->setEditing(true);
    if (budget::isTypedSubLineColumn(fieldName))
        rememberRow();
}

void TForm38::DBGrid5KeyDown(QKeyEvent* key)
{
    // Enter keeps the row as it was before the typing; any other key starts afresh.
    if (key->key() != Qt::Key_Return && key->key() != Qt::Key_Enter)
        rememberRow();
}

void TForm38::DBGrid5KeyPress(QKeyEvent* key)
{
    if (key->key() != Qt::Key_Return && key->key() != Qt::Key_Enter)
        return;
    const QString column = DBGrid5->selectedField();
    TDataModule1& dm = *DataModule1;
    db::TableObject& lines = *dm.Group_Art;
    if (!budget::isTypedSubLineColumn(column) || lines.IsEmpty())
        return;
    budget::SubLineAmounts l = budget::readSubLine(lines);
    budget::applySubLineRule(l, column.compare(u"Droit_Const"_s, Qt::CaseInsensitive) == 0);
    // The sub-line, its article from all of its sub-lines and the article's chapter are stored
    // together, through the one check of the estimates.
    QString refusal;
    budget::RevenueArticleResult stored;
    {
        budget::EstimateStep step(*dm.ADOconnection1);
        // Its rights follow its total: a total below zero is refused as the credit it is, before
        // the rights' own bounds are met.
        refusal = step.refusalWith(lines.TableName(), lines.currentKey(),
                                   lines.FieldByName(u"Nom_Art"_s)->AsString(), {{u"Total"_s, l.total}});
        if (refusal.isEmpty()) {
            if (lines.State() == db::TableObject::DataSetState::Browse)
                lines.Edit();
            budget::writeSubLine(lines, l);
            lines.Post();
            stored = budget::rewriteRevenueArticle(*dm.ADOconnection1, pinned);
            refusal = step.commit();
        } else {
            lines.Cancel(); // the row as stored, never posted later with the refused amount
        }
    }
    if (!refusal.isEmpty()) {
        ui::showMessage(refusal);
        // The typed amount waits in its cell to be mended.
        DBGrid5->refuseTyped();
        return;
    }
    showRunningSums();
    rememberRow();
    showInEstimates(stored);
}

void TForm38::showInEstimates(const budget::RevenueArticleResult& stored)
{
    // The estimates window shows the totals as stored, and the article and its chapter while it
    // shows this article.
    TDataModule1& dm = *DataModule1;
    for (db::TableObject* t : {dm.Chap_recette, dm.art_recette})
        if (t->Active() && t->State() == db::TableObject::DataSetState::Browse)
            t->Requery();
    TForm29& f = *Form29;
    f.showStoredTotals();
    if (f.revenueView())
        TForm29::setPair(f.Edit1, f.Edit11, TForm29::valueOf(f.Memo1));
    db::TableObject& articles = *dm.art_recette;
    if (articles.Active() && !articles.IsEmpty() && articles.FieldByName(u"N°"_s)->AsInteger() == pinned) {
        TForm29::setPair(f.Edit2, f.Edit22, stored.chapterMontant);
        TForm29::setPair(f.Edit3, f.Edit33, stored.article.total);
    }
    Edit1->setText(text::formatCurrency(u"#0.00"_s, stored.article.total));
}

void TForm38::BitBtn3Click()
{
    DBGrid5->setEditing(true);
    close();
}

bool TForm38::FormCloseQuery()
{
    // Every amount confirmed was stored with its article and chapter: closing writes nothing,
    // and an article whose sub-lines disagree with it keeps what it holds.
    unpin();
    media::PlayCloseSound();
    return true;
}
