#pragma once
// The revenue sub-line editor: the sub-lines of one revenue article, typed in place. Each amount
// confirmed by Enter stores its sub-line, the article from the sums of its sub-lines and the
// article's chapter in one step; closing writes nothing. It keeps to the article it was opened
// on, whatever the estimates window shows meanwhile.
#include "platform/ui/Form.h"

#include <memory>

class QKeyEvent;
class QLabel;
class QLineEdit;
class QPushButton;

namespace Ui {
class TForm38;
}
namespace ui {
class DBGrid;
}

class TForm29;
namespace budget {
struct RevenueArticleResult;
}

class TForm38 : public ui::Form
{
    Q_OBJECT

public:
    explicit TForm38(QWidget* parent = nullptr);
    ~TForm38() override;

    // Shows the sub-lines of revenue article N° `article` beside the estimates window.
    void openFor(int article, TForm29* opener);
    int article() const { return pinned; }

    ui::DBGrid* DBGrid5;
    QLineEdit* Edit1;                                      // hidden: the article's total when opened
    QLineEdit *Edit2, *Edit3, *Edit4, *Edit5, *Edit6;      // running sums
    QLineEdit *Edit10, *Edit11, *Edit12, *Edit13, *Edit14; // hidden: the row before the typing
    QPushButton* BitBtn3;

    void DBGrid5CellClick(const QString& fieldName);
    void DBGrid5KeyDown(QKeyEvent* key);
    void DBGrid5KeyPress(QKeyEvent* key);
    void BitBtn3Click();

protected:
    void FormActivate() override;
    bool FormCloseQuery() override;

private:
    // Edit2 to Edit6: the sums of the article's sub-lines as stored.
    void showRunningSums();
    // The estimates window's displays after a confirmed amount: its totals as stored, the
    // article and its chapter while it shows them.
    void showInEstimates(const budget::RevenueArticleResult& stored);
    void rememberRow();
    void pin(int article);
    void unpin();

    std::unique_ptr<Ui::TForm38> form;
    int pinned = 0;
    bool opening = false;
};

extern TForm38* Form38;
