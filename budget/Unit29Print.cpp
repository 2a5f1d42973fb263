// The estimates window's documents and jobs: the two estimate lists, the printed budget with
// its seals, the cover window and the deletion of the estimates.
#include "budget/ChapterTotals.h"
#include "budget/EstimateJobs.h"
#include "budget/EstimateLists.h"
#include "budget/PrintedBudget.h"
#include "budget/Unit29.h"
#include "budget/Unit39.h"

#include "core/data/Unitdatamodulel.h"
#include "platform/db/DataSource.h"
#include "platform/db/Field.h"
#include "platform/db/Readers.h"
#include "platform/db/TableObject.h"
#include "platform/text/Dates.h"
#include "platform/ui/Boxes.h"

#include <QCheckBox>
#include <QLineEdit>

using namespace Qt::StringLiterals;
using text::Currency;

namespace {

// Closes and reopens each table in order, so it re-reads its stored rows.
void reopen(std::initializer_list<db::TableObject*> tables)
{
    for (db::TableObject* t : tables) {
        t->Close();
        t->Open();
    }
}

// A detail table back on its master, showing the master's rows again.
void relink(db::TableObject& detail, db::DataSource* master, const QString& fields)
{
    // The filter is cleared and the master link, index and master fields are set before the
    // reopen; the fields are separated by semicolons, e.g. "Branche;N°_chap" ties each article to
    // its section and chapter.
    detail.setFilter(QString());
    detail.setMasterSource(master);
    detail.setIndexFieldNames(fields);
    detail.setMasterFields(fields);
    detail.Close();
    detail.Open();
}

// Montant, Montant+, Montant- and Total, read as doubles in that order.
budget::ListLine listLine(const db::TableReader& r)
{
    return {db::toDouble(r.value(u"Montant"_s)), db::toDouble(r.value(u"Montant+"_s)),
            db::toDouble(r.value(u"Montant-"_s)), db::toDouble(r.value(u"Total"_s))};
}

int number(const db::TableReader& r, const QString& key = u"N°"_s)
{
    return int(db::toInteger(r.value(key)));
}

void fill(report::Report& report, const QMap<QString, QString>& cells)
{
    for (auto it = cells.cbegin(); it != cells.cend(); ++it)
        report.setText(it.key(), it.value());
}

// The issue line of the lists: "حرر بـ ", the commune, " يوم : ", the day of printing.
QString issueLine()
{
    // Without a school row the commune is left empty, and the line still carries the date.
    const db::TableObject& school = *DataModule1->ADOTable5;
    const QString commune =
        school.Active() && !school.IsEmpty() ? school.FieldByName(u"Commune"_s)->AsString() : QString();
    return u"حرر بـ "_s + commune + u" يوم : "_s + text::dateToStr(text::today());
}

} // namespace

// --- the estimate lists ---------------------------------------------------------------------------

void TForm29::BitBtn3Click()
{
    TDataModule1& dm = *DataModule1;
    db::Connection& c = *dm.ADOconnection1;
    // Articles are keyed by N°, so a repeated number keeps the last row read; meals rows keep
    // their table order.
    std::map<int, budget::ListLine> articles;
    for (db::TableReader r(c, dm.article->TableName()); r.next();)
        articles[number(r)] = listLine(r);
    std::vector<budget::ListLine> meals;
    for (db::TableReader r(c, dm.Resto->TableName()); r.next();)
        meals.push_back(listLine(r));

    frxReport2.resetCodeFilled();
    fill(frxReport2, budget::expenditureListCells(articles, meals));
    frxReport2.setText(u"Memo9"_s, issueLine());
    frxReport2.showPreview();
    // After the preview the article table is put back on DataSource37, keyed on Branche;N°_chap.
    relink(*dm.article, dm.DataSource37, u"Branche;N°_chap"_s);
}

void TForm29::BitBtn1Click()
{
    TDataModule1& dm = *DataModule1;
    std::map<int, budget::ListLine> lines;
    // Revenue group lines are keyed by N°_ind; a repeated value keeps the last row.
    for (db::TableReader r(*dm.ADOconnection1, dm.Group_Art->TableName()); r.next();)
        lines[number(r, u"N°_ind"_s)] = listLine(r);

    frxReport3.resetCodeFilled();
    fill(frxReport3, budget::revenueListCells(lines));
    frxReport3.showPreview();
    // Group_Art goes back on DataSource42, keyed on N°.
    relink(*dm.Group_Art, dm.DataSource42, u"N°"_s);
}

// --- the printed budget ---------------------------------------------------------------------------

void TForm29::CheckBox1Click()
{
    // Pictures 1 to 14 of the printed budget follow the check box.
    for (int i = 1; i <= 14; ++i)
        frxReport1.setVisible(u"Picture"_s + QString::number(i), CheckBox1->isChecked());
}

void TForm29::BitBtn2Click()
{
    TDataModule1& dm = *DataModule1;
    db::Connection& c = *dm.ADOconnection1;
    // Every chapter is recomputed, whatever section the window shows; its filter stays.
    budget::RecomputeExpenditureChapters(dm);

    frxReport1.resetCodeFilled();
    // The seal visibility is applied again after the reset.
    CheckBox1Click();
    db::TableObject& school = *dm.ADOTable5;
    const bool hasSchool = school.Active() && !school.IsEmpty();
    frxReport1.setText(u"Memo40"_s,
                       hasSchool ? school.FieldByName(u"Titre budjet"_s)->AsString() : QString());
    frxReport1.setText(u"Memo5"_s, hasSchool ? school.FieldByName(u"Article"_s)->AsString() : QString());

    // All four sources are enabled before the reopen, including the two that the last view switch
    // disabled.
    db::DataSource* const sources[] = {dm.DataSource38, dm.DataSource37, dm.DataSource41, dm.DataSource42};
    for (db::DataSource* s : sources)
        s->setEnabled(true);
    reopen({dm.Chap_recette, dm.art_recette, dm.chapitre, dm.article});
    budget::RecomputeChapterTotals(dm);
    // chapitre is reopened once more after the recomputation, so its rows carry the new totals.
    reopen({dm.chapitre});

    // Chapters read Montant and articles read Total; expenditure rows also read Montant_Autor or
    // Total_Autor; only expenditure articles read Code; the section comes from N°_Br for revenue
    // and Branche otherwise.
    auto rows = [&](const QString& table, bool chapter, bool revenue) {
        std::vector<budget::PrintedRow> out;
        for (db::TableReader r(c, table); r.next();) {
            budget::PrintedRow row;
            row.number = number(r);
            row.section = db::toText(r.value(revenue ? u"N°_Br"_s : u"Branche"_s));
            if (!chapter && !revenue)
                row.code = db::toText(r.value(u"Code"_s));
            row.amount = db::toCurrency(r.value(chapter ? u"Montant"_s : u"Total"_s));
            if (!revenue)
                row.autor = db::toCurrency(r.value(chapter ? u"Montant_Autor"_s : u"Total_Autor"_s));
            out.push_back(row);
        }
        return out;
    };
    budget::PrintedBudgetRows all;
    all.revenueChapters = rows(dm.Chap_recette->TableName(), true, true);
    all.chapters = rows(dm.chapitre->TableName(), true, false);
    all.revenueArticles = rows(dm.art_recette->TableName(), false, true);
    all.articles = rows(dm.article->TableName(), false, false);
    // Meals rows carry no section or code.
    for (db::TableReader r(c, dm.Resto->TableName()); r.next();) {
        budget::PrintedRow meal;
        meal.number = number(r);
        meal.amount = db::toCurrency(r.value(u"Total"_s));
        meal.autor = db::toCurrency(r.value(u"Total_Autor"_s));
        all.meals.push_back(meal);
    }
    const budget::PrintedBudget printed = budget::printedBudget(all);
    fill(frxReport1, printed.cells);
    frxReport1.setText(u"Memo35"_s, printed.memo35);
    frxReport1.setText(u"Memo37"_s, printed.memo37);
    frxReport1.setText(u"Memo36"_s, printed.memo36);
    frxReport1.showPreview();

    // Both article tables go back on their chapter sources, so the grids follow the chapters
    // again.
    relink(*dm.article, dm.DataSource37, u"Branche;N°_chap"_s);
    relink(*dm.art_recette, dm.DataSource41, u"N°_Br;N°_chap"_s);
    for (db::DataSource* s : sources)
        s->setEnabled(true);
}

// --- cover and deletions --------------------------------------------------------------------------

void TForm29::BitBtn7Click()
{
    Form39->showModal();
}

void TForm29::BitBtn5Click()
{
    // Nothing changes unless the user confirms; then the revenue total is zeroed and the
    // difference recomputed, e.g. an expenditure of 800.00 leaves −800.00.
    if (!ui::askDestructive(u"حذاري !..سيتم حذف جميع إيرادات الميزانية "_s))
        return;
    TDataModule1& dm = *DataModule1;
    Memo1->setText(u"0.00"_s);
    budget::deleteRevenueEstimates(*dm.ADOconnection1);
    setPair(Memo1, Memo11, valueOf(Memo1));
    setPair(Memo7, Memo77, valueOf(Memo1) - valueOf(Memo6));
    reopen({dm.Chap_recette, dm.art_recette, dm.Group_Art});
}

void TForm29::BitBtn6Click()
{
    TDataModule1& dm = *DataModule1;
    // The question says what stays (the payment orders charged to the articles) and what goes
    // with the estimates (the transfers).
    if (!ui::askDestructive(budget::deleteExpenditureQuestion(budget::expenditureLeft(*dm.ADOconnection1))))
        return;
    Memo6->setText(u"0.00"_s);
    budget::deleteExpenditureEstimates(*dm.ADOconnection1);
    setPair(Memo6, Memo66, valueOf(Memo6));
    setPair(Memo7, Memo77, valueOf(Memo1) - valueOf(Memo6));
    // The three tables are reopened so the grids no longer show the deleted rows.
    reopen({dm.chapitre, dm.article, dm.Resto});
}
