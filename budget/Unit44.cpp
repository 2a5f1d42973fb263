/*
 * Prints the register of one article, chosen by chapter code and article number. The button looks
 * up the article and keeps its total as the opened credit. It then filters the article table to
 * that code and number under a state guard, sets the report variables and shows the preview. While
 * the report runs, onStart resets the running credit and the line count. Each DetailData1 band
 * then asks registerLine for its texts from the payment's amounts and order number and from that
 * credit.
 */
#include "budget/Unit44.h"

#include "ui_Unit44.h"

#include "budget/Unit34.h"

#include "core/data/Unitdatamodulel.h"
#include "platform/db/FilterBuilder.h"
#include "platform/db/StateGuard.h"
#include "platform/db/TableObject.h"
#include "platform/db/Value.h"
#include "platform/ui/Controls.h"
#include "platform/ui/DataControls.h"
#include "platform/ui/DatePicker.h"
#include "platform/ui/Guarded.h"

#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QStyle>

using namespace Qt::StringLiterals;

TForm44* Form44 = nullptr;

// Registers the resource bundle that holds the register's template.
static void initRegisterResources()
{
    Q_INIT_RESOURCE(budget_execution);
}

namespace {

const QColor kTeal(0, 128, 128);
const QColor kRed(255, 0, 0);

} // namespace

TForm44::TForm44(QWidget* parent)
    : ui::Form(parent), frxReport1([] {
          initRegisterResources();
          return u":/budget/Unit44_frxReport1.xml"_s;
      }()),
      form(std::make_unique<Ui::TForm44>())
{
    form->setupUi(this);
    setObjectName(u"Form44"_s);
    ComboBox1 = form->ComboBox1, ComboBox2 = form->ComboBox2;
    Panel1 = form->Panel1, Panel2 = form->Panel2;
    BitBtn4 = form->BitBtn4;
    BitBtn4->setIcon(style()->standardIcon(QStyle::SP_FileDialogContentsView));
    setWindowFlag(Qt::Tool); // a small tool window

    // Sixteen first-part codes followed by seven more, 23 entries in all. The chosen text is
    // matched against the Code field as it stands.
    for (int k = 1; k <= 16; ++k)
        ComboBox1->addItem(u"ف1-ب"_s + QString::number(k));
    ComboBox1->addItems({u"ف2-باب وحيد"_s, u"ف3-باب وحيد"_s, u"ف3-ب1"_s, u"ف3-ب2"_s, u"الباب 511"_s,
                         u"الباب 512"_s, u"الباب 513"_s});
    // A "/" entry and then 1 to 10. The chosen text is matched against N°_art as text.
    ComboBox2->addItem(u"/"_s);
    for (int k = 1; k <= 10; ++k)
        ComboBox2->addItem(QString::number(k));
    ComboBox1->setCurrentIndex(0);
    ComboBox2->setCurrentIndex(0);

    // The line's computed cells: the credit still available, red below zero, and the payment.
    frxReport1.onStart([this] {
        // Each run of the report starts from the opened credit and a zero count. Previewing again
        // therefore does not carry on from the last run's balance.
        credit.restart(openedCredit);
        registerLineNumber = 0;
    });
    frxReport1.onBeforePrint(u"DetailData1"_s, [this] {
        const budget::RegisterLine l = budget::registerLine(
            ++registerLineNumber, db::toCurrency(frxReport1.value(u"frxDBDataset45"_s, u"Montant_F"_s)),
            frxReport1.value(u"frxDBDataset45"_s, u"N°_Mond"_s).toLongLong(),
            db::toCurrency(frxReport1.value(u"frxDBDataset45"_s, u"Montant_D"_s)), credit);
        frxReport1.setText(u"Memo30"_s, QString::number(registerLineNumber));
        frxReport1.setText(u"Memo37"_s, l.available);
        frxReport1.setFontColor(u"Memo37"_s, l.negative ? kRed : kTeal);
        frxReport1.setText(u"Memo38"_s, l.paymentLine);
        frxReport1.setText(u"Memo39"_s, l.paymentOrder);
        frxReport1.setText(u"Memo40"_s, l.paymentAmount);
    });
    ui::on(BitBtn4, &QPushButton::clicked, this, [this] { BitBtn4Click(); });
}

TForm44::~TForm44() = default;

void TForm44::BitBtn4Click()
{
    TDataModule1& dm = *DataModule1;
    db::TableObject& articles = *dm.article;
    const QString code = ComboBox1->currentText();
    const QString number = ComboBox2->currentText();
    const QString filter =
        db::FilterBuilder().where(u"Code"_s, u"="_s, code).where(u"N°_art"_s, u"="_s, number).text();
    const budget::RegisterArticle chosen = budget::findRegisterArticle(dm, code, number);
    // Stored before the preview, because onStart copies it into credit when the report starts.
    openedCredit = chosen.totalG;
    {
        // The chosen article among all the articles, whatever chapter link the table carries;
        // the link, order and filter come back once the register has been shown.
        db::StateGuard link(articles);
        // Filtering stays off while the index, the master link and the filter text are changed. It
        // is switched on only once the new filter is in place.
        articles.setFiltered(false);
        articles.setIndexFieldNames(QString());
        articles.setMasterFields(QString());
        articles.setFilter(filter);
        articles.setFiltered(true);
        // Without an execution window, the date variable is an invalid QDate.
        frxReport1.setVariable(u"Date_Pic"_s, Form34 ? Form34->DateTimePicker1->date() : QDate());
        frxReport1.setVariable(u"Code"_s, code);
        frxReport1.setVariable(u"Bran"_s, chosen.branche);
        frxReport1.setVariable(u"Chap"_s, chosen.chapter);
        frxReport1.setVariable(u"Art"_s, number);
        frxReport1.setVariable(u"Nom"_s, chosen.name);
        frxReport1.showPreview();
    }
    // The register leaves its filter text on the articles, filtering off.
    articles.setFilter(filter);
    articles.setFiltered(false);
    // The expenditure table is left unfiltered after each register, whatever filter it had before.
    dm.Depense->setFiltered(false);
}
