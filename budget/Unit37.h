#pragma once
// The meals editor: the four meal sub-articles, typed in place, whose sums become the meals
// article (N° 23) of the expenditure with each amount confirmed; closing writes nothing. Shown
// beside the estimates window.
#include "platform/ui/Form.h"

#include <memory>

class QKeyEvent;
class QLabel;
class QLineEdit;
class QPushButton;

namespace Ui {
class TForm37;
}
namespace ui {
class DBGrid;
}

class TForm29;

class TForm37 : public ui::Form
{
    Q_OBJECT

public:
    explicit TForm37(QWidget* parent = nullptr);
    ~TForm37() override;

    // Shown beside the estimates window; the meals article's total as it showed it is kept.
    void openBeside(TForm29* opener);

    QLabel* Label1;
    ui::DBGrid* DBGrid5;
    QLineEdit* Edit1; // hidden: the meals article's total when the editor opened
    QLineEdit* Edit2; // running sum of the sub-articles' Total
    QPushButton* BitBtn3;

    void DBGrid5CellClick(const QString& fieldName);
    void DBGrid5KeyPress(QKeyEvent* key);
    void BitBtn3Click();

protected:
    void FormActivate() override;
    bool FormCloseQuery() override;

private:
    // Edit2: the sub-articles' Total as stored.
    void showRunningSum();
    // The estimates window shows the meals article, its chapter and the totals as stored.
    void showInEstimates();

    std::unique_ptr<Ui::TForm37> form;
    bool opening = false;
};

extern TForm37* Form37;
