#pragma once
// The commitment register window, beside the execution window: the bursar picks a chapter code
// and an article number, and its button prints the article's register: its credits, then one
// line per payment order charged to it with the credit still available after each.
#include "budget/Execution.h"

#include "platform/report/Report.h"
#include "platform/ui/Form.h"

#include <memory>

class QComboBox;
class QLabel;
class QPushButton;

namespace Ui {
class TForm44;
}

class TForm44 : public ui::Form
{
    Q_OBJECT

public:
    explicit TForm44(QWidget* parent = nullptr);
    ~TForm44() override;

    QComboBox *ComboBox1, *ComboBox2;
    QLabel *Panel1, *Panel2;
    QPushButton* BitBtn4;

    report::Report frxReport1; // the register

    void BitBtn4Click();

private:
    // The chosen article's credit, running down line by line while the register is prepared.
    budget::AvailableCredit credit;
    text::Currency openedCredit;
    int registerLineNumber = 0;
    std::unique_ptr<Ui::TForm44> form;
};

extern TForm44* Form44;
