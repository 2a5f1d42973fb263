// Documents of the situation window: the nine-page financial situation with the monthly
// statement for the treasury, and the daily cash report.
#include "accounting/DailyCash.h"
#include "accounting/SituationDocument.h"
#include "accounting/TreasuryStatement.h"
#include "accounting/Unit18.h"

#include "core/data/Unitdatamodulel.h"
#include "platform/db/Field.h"
#include "platform/db/TableObject.h"
#include "platform/ui/Controls.h"

#include <QLineEdit>
#include <QRadioButton>

using namespace Qt::StringLiterals;

namespace {

void fill(report::Report& report, const accounting::ObjectTexts& texts)
{
    for (const auto& [name, text] : texts)
        report.setText(name, text);
}

std::array<text::Currency, 3> carriedOffBudget(db::TableObject& solde)
{
    std::array<text::Currency, 3> h{};
    if (solde.Active() && solde.viewCount() > 0)
        for (int i = 0; i < 3; ++i)
            h[size_t(i)] = solde.FieldByName(u"HSB_31_12_51"_s + QString::number(i + 1))->AsCurrency();
    return h;
}

// The account totals of the data module are kept as numbers: in dinars and centimes here.
text::Currency money(double total)
{
    return text::Currency::fromDouble(total);
}

// The expenditure articles released from their chapter, with no filter, while the document is
// prepared and shown; linked again to their chapter and reopened on every path.
class ArticlesReleased
{
public:
    explicit ArticlesReleased(TDataModule1& data) : dm(data)
    {
        db::TableObject& article = *dm.article;
        article.setFilter(QString());
        article.setIndexFieldNames(QString());
        article.setMasterFields(QString());
    }
    ~ArticlesReleased()
    {
        try {
            const QString link = u"Branche;N°_chap"_s;
            db::TableObject& article = *dm.article;
            article.setFilter(QString());
            article.setMasterSource(dm.DataSource37);
            article.setIndexFieldNames(link);
            article.setMasterFields(link);
            for (db::TableObject* t : {dm.article, dm.chapitre}) {
                t->Close();
                t->Open();
            }
        } catch (...) {
        }
    }
    ArticlesReleased(const ArticlesReleased&) = delete;
    ArticlesReleased& operator=(const ArticlesReleased&) = delete;

private:
    TDataModule1& dm;
};

} // namespace

void TForm18::BitBtn5Click()
{
    TDataModule1& dm = *DataModule1;
    frxReport1.setVariable(u"Date_Pic"_s, situationDate());
    dm.Compt_F->Close();
    dm.Compt_F->Open();
    // The first three pages always print the figures of the moment.
    if (!RadioButton1->isChecked())
        computeSituationSums();
    if (!dm.Solde_31_12->Active())
        dm.Solde_31_12->Open();

    accounting::SituationFigures f;
    f.date = situationDate();
    f.e2 = Edit2->text();
    f.e3 = Edit3->text();
    f.e4 = Edit4->text();
    f.e5 = Edit5->text();
    f.e13 = Edit13->text();
    f.e14 = Edit14->text();
    f.chapters = accounting::chapterSums(*dm.Recette, *dm.Depense);
    f.carriedOffBudget = carriedOffBudget(*dm.Solde_31_12);
    f.commune = dm.ADOTable5->FieldByName(u"Commune"_s)->AsString();
    const accounting::ObjectTexts pages = accounting::situationTexts(f);

    ArticlesReleased released(dm);
    const coredata::AccountTotals totals = dm.accountTotals();
    accounting::StatementInputs in;
    in.cash = money(totals.ESP);
    in.treasury = money(totals.CCT);
    in.carriedOffBudget = f.carriedOffBudget;
    const accounting::TreasuryStatement statement =
        accounting::treasuryStatement(*dm.Recette, *dm.Depense, *dm.article, in);

    frxReport1.resetCodeFilled();
    fill(frxReport1, pages);
    fill(frxReport1, accounting::statementTexts(statement));
    frxReport1.showPreview();
}

void TForm18::RadioButton5Click()
{
    TDataModule1& dm = *DataModule1;
    for (db::TableObject* t : {dm.Solde_31_12, dm.Compt_F}) {
        t->Close();
        t->Open();
    }
    frxReport2.setVariable(u"Date_Pic"_s, situationDate());
    // The paid orders list in order number; the order stays after the report.
    db::TableObject& depense = *dm.Depense;
    depense.DisableControls();
    depense.setIndexFieldNames(u"N°_Mond"_s);
    depense.EnableControls();

    const std::array<text::Currency, 3> h = carriedOffBudget(*dm.Solde_31_12);
    const coredata::AccountTotals totals = dm.accountTotals();
    const accounting::DailyCash day = accounting::dailyCash(*dm.Recette, depense, situationDate(),
                                                            h[0] + h[1] + h[2], money(totals.ESP), money(totals.CCT));
    frxReport2.resetCodeFilled();
    fill(frxReport2, accounting::dailyCashTexts(day));
    frxReport2.setVisible(u"Remark"_s, day.hasTransfer);
    try {
        frxReport2.showPreview();
    } catch (...) {
        ui::uncheckRadio(RadioButton5);
        throw;
    }
    ui::uncheckRadio(RadioButton5); // the option can be clicked again
}
