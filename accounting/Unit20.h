#pragma once
// The reconciliation window, beside the situation window: the treasury items not yet cleared,
// ticked off against the treasury's statement, the book balance, the uncleared difference and
// the balance the treasury account should show, and the printed reconciliation statement.
#include "accounting/Reconciliation.h"
#include "platform/report/Report.h"
#include "platform/ui/Form.h"

#include <memory>

class QLineEdit;
class QPushButton;

namespace Ui {
class TForm20;
}

namespace ui {
class DBGrid;
}

class TForm20 : public ui::Form
{
    Q_OBJECT

public:
    explicit TForm20(QWidget* parent = nullptr);
    ~TForm20() override;

    ui::DBGrid* DBGrid1;
    // Hidden figures: B (book balance), U (uncleared difference), T (treasury account), T - B.
    QLineEdit *Edit2, *Edit14, *Edit1, *Edit3;
    // Their shown forms.
    QLineEdit *Edit5, *Edit7, *Edit4, *Edit6;
    QPushButton *BitBtn2, *BitBtn5, *BitBtn4;

    report::Report frxReport1; // "حالة المقاربة لحساب الخزينة"

    void BitBtn2Click(); // show or hide the tick column
    void BitBtn5Click(); // print
    // A click in the tick column: the grid has flipped the item's tick.
    void DBGrid1CellClick(const QString& fieldName);

protected:
    void FormActivate() override;
    // B, U and T, with the lines, counted afresh from the file at the situation date.
    accounting::ReconciliationFigures countAfresh();
    bool eventFilter(QObject* watched, QEvent* event) override;
    void FormClose() override;

private:
    void wireControls();
    // The activation wrote the lines anew for a press that brought the window forward (its
    // timestamp): that press lands on lines the bursar had not seen, and its click ticks nothing.
    quint64 rewrittenUnderPress = 0;
    bool pressOnRewrittenLines = false;

    std::unique_ptr<Ui::TForm20> form;
};

extern TForm20* Form20;
