#include "accounting/Unit20.h"

#include "ui_Unit20.h"

#include "accounting/Reconciliation.h"
#include "accounting/Situation.h"
#include "accounting/Unit18.h"

#include "core/data/Unitdatamodulel.h"
#include "platform/db/Field.h"
#include "platform/db/FilterBuilder.h"
#include "platform/db/TableObject.h"
#include "platform/media/Sounds.h"
#include "platform/text/Dates.h"
#include "platform/text/Numbers.h"
#include "platform/ui/Activation.h"
#include "platform/ui/Boxes.h"
#include "platform/ui/Controls.h"
#include "platform/ui/DBGrid.h"

#include <QInputEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include <utility>

using namespace Qt::StringLiterals;

TForm20* Form20 = nullptr;

void initAccountingResources(); // Unit18.cpp

TForm20::TForm20(QWidget* parent)
    : ui::Form(parent), frxReport1((initAccountingResources(), u":/accounting/Unit20_frxReport1.xml"_s)),
      form(std::make_unique<Ui::TForm20>())
{
    form->setupUi(this);
    setObjectName(u"Form20"_s);
    DBGrid1 = form->DBGrid1;
    Edit2 = form->Edit2, Edit14 = form->Edit14, Edit1 = form->Edit1, Edit3 = form->Edit3;
    Edit5 = form->Edit5, Edit7 = form->Edit7, Edit4 = form->Edit4, Edit6 = form->Edit6;
    BitBtn2 = form->BitBtn2, BitBtn5 = form->BitBtn5, BitBtn4 = form->BitBtn4;
    wireControls();
}

TForm20::~TForm20() = default;

void TForm20::wireControls()
{
    DBGrid1->addColumns({
        {u"Check", u"تحيين", 45, Qt::AlignCenter},
        {u"Date", u"التاريخ", 90, Qt::AlignCenter},
        {u"N°_Quit", u"رقم الوصل", 80, Qt::AlignCenter},
        {u"N°_Cheq", u"رقم الصك", 80, Qt::AlignCenter},
        {u"Nom", u"اسم المستفيد", 250, Qt::AlignRight | Qt::AlignVCenter},
        {u"Montant_D", u"مبلغ النفقة", 120, Qt::AlignLeft | Qt::AlignVCenter},
        {u"Montant_R", u"مبلغ الإيراد", 120, Qt::AlignLeft | Qt::AlignVCenter},
    });
    DBGrid1->column(0).visible = false;
    DBGrid1->columnsChanged();
    // The click rule flips the tick together with the operations it moves.
    DBGrid1->tickToggles = false;

    ui::on(BitBtn2, &QPushButton::clicked, this, [this] { BitBtn2Click(); });
    ui::on(BitBtn5, &QPushButton::clicked, this, [this] { BitBtn5Click(); });
    ui::on(BitBtn4, &QPushButton::clicked, this, [this] { close(); });
    ui::on(DBGrid1, &ui::DBGrid::CellClick, this, [this](const QString& f) { DBGrid1CellClick(f); });
    DBGrid1->viewport()->installEventFilter(this);

    // Change rules between the hidden figures and their shown forms.
    ui::onEditChange(Edit14, this, [this] {
        Edit1->setText(accounting::treasuryAccountBalance(Edit2->text(), Edit14->text()));
        Edit7->setText(text::formatCurrency(u"#,##0.00"_s, text::strToCurr(Edit14->text())));
        ui::uncheckRadio(Form18->RadioButton2);
    });
    ui::onEditChange(Edit1, this, [this] {
        Edit3->setText(accounting::reconciliationDifference(Edit1->text(), Edit2->text()));
        if (!Edit1->text().isEmpty())
            Edit4->setText(text::formatCurrency(u"#,##0.00"_s, text::strToCurr(Edit1->text())));
    });
    ui::onEditChange(Edit2, this, [this] {
        Edit5->setText(text::formatCurrency(u"#,##0.00"_s, text::strToCurr(Edit2->text())));
    });
    ui::onEditChange(Edit3, this, [this] {
        Edit6->setText(text::formatCurrency(u"#,##0.00"_s, text::strToCurr(Edit3->text())));
    });
}

void TForm20::FormActivate()
{
    TDataModule1& dm = *DataModule1;
    dm.DataSource26->setEnabled(true);
    DBGrid1->setDataSource(dm.DataSource26);
    media::PlayOpenSound();
    // Written anew as a click in the grid brings the window forward, the lines moved under that
    // click: it ticks nothing.
    const bool rewritten = countAfresh().rewritten;
    rewrittenUnderPress = rewritten ? ui::Activation::instance().turningPress() : 0;
}

bool TForm20::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == DBGrid1->viewport() &&
        (event->type() == QEvent::MouseButtonPress || event->type() == QEvent::MouseButtonDblClick)) {
        const quint64 press = static_cast<QInputEvent*>(event)->timestamp();
        pressOnRewrittenLines = press != 0 && press == std::exchange(rewrittenUnderPress, 0);
    }
    return ui::Form::eventFilter(watched, event);
}

accounting::ReconciliationFigures TForm20::countAfresh()
{
    // What was recorded beside the window since (an entry or a transfer, a correction) counts:
    // B, U and the lines as the file holds them at the situation date.
    accounting::ReconciliationFigures f = accounting::refreshReconciliation(*DataModule1, Form18->situationDate());
    Edit2->setText(text::formatCurrency(u"#0.00"_s, f.book));
    Edit14->setText(text::formatCurrency(u"#0.00"_s, f.uncleared));
    Edit1->setText(text::formatCurrency(u"#0.00"_s, f.book + f.uncleared));
    return f;
}

void TForm20::FormClose()
{
    media::PlayCloseSound();
}

void TForm20::BitBtn2Click()
{
    DBGrid1->column(0).visible = !DBGrid1->column(0).visible;
    DBGrid1->columnsChanged();
}

void TForm20::DBGrid1CellClick(const QString& fieldName)
{
    const bool linesMovedUnderThePress = std::exchange(pressOnRewrittenLines, false);
    if (fieldName.compare(u"Check"_s, Qt::CaseInsensitive) != 0 || linesMovedUnderThePress)
        return;
    db::TableObject& work = *DataModule1->Depense_T;
    const qint64 clicked = work.currentKey();
    if (const accounting::ReconciliationFigures f = countAfresh(); f.rewritten) {
        // The lines were written anew: the one clicked is ticked only if it still stands for the
        // same rows; one that changed beside the window waits to be clicked again as it now shows.
        const auto kept = f.keptLines.constFind(clicked);
        if (kept == f.keptLines.constEnd() || !work.gotoKey(kept.value()))
            return;
    }
    // U as the window holds it; an empty box flips the tick only.
    std::optional<text::Currency> u;
    if (!Edit14->text().isEmpty())
        u = text::strToCurr(Edit14->text());
    const std::optional<text::Currency> after = accounting::toggleReconciledItem(*DataModule1, u);
    if (after)
        Edit14->setText(text::formatCurrency(u"#0.00"_s, *after));
}

void TForm20::BitBtn5Click()
{
    if (Edit1->text().isEmpty()) {
        ui::showWarning(accounting::missingFieldsMessage());
        return;
    }
    // The statement prints what the file holds now.
    countAfresh();
    TDataModule1& dm = *DataModule1;
    db::TableObject& work = *dm.Depense_T;
    // Only the items not ticked print; the filter holds until the preview closes.
    struct PrintFilter
    {
        db::TableObject& t;
        ~PrintFilter() { t.setFiltered(false); }
    } filter{work};
    work.setFilter(db::FilterBuilder().where(u"Check"_s, u"="_s, false).text());
    work.setFiltered(true);

    const QDate date = Form18->situationDate();
    const QString day = text::formatDate(u"yyyy-mm-dd"_s, date);
    const auto amount = [](const QString& x) {
        return text::formatCurrency(u"#,##0.00"_s, text::strToCurr(x));
    };
    frxReport1.resetCodeFilled();
    frxReport1.setText(u"memo8"_s, u" حرر بـ "_s + dm.ADOTable5->FieldByName(u"Commune"_s)->AsString() +
                                       u" في: "_s + day);
    frxReport1.setText(u"memo19"_s, amount(Edit1->text()));
    frxReport1.setText(u"memo20"_s, amount(Edit2->text()));
    frxReport1.setText(u"memo37"_s, amount(Edit3->text()));
    frxReport1.setText(u"memo31"_s, day);
    frxReport1.showPreview();
}
