#pragma once
// The budget estimates window: the year's revenue and expenditure by section, chapter and
// article, with their totals and difference. Expenditure articles are typed in place; the
// meals article and the revenue articles through their sub-article editors (Form37, Form38).
// It prints the two estimate lists and the budget, opens the cover (Form39) and deletes the
// estimates. Computations live in the budget's plain code; the handlers read the controls,
// call it and show the results.
#include "platform/report/Report.h"
#include "platform/text/Currency.h"
#include "platform/ui/Form.h"

#include <memory>

class QCheckBox;
class QKeyEvent;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QRadioButton;
class QToolBar;
class QToolButton;

namespace Ui {
class TForm29;
}
namespace ui {
class DBGrid;
}

// Set when the window opens the meals editor (Form37) or the revenue sub-line editor (Form38);
// while either is set, the next activation is the return from that editor.
extern bool MealsSubArticlesMode;
extern bool RevenueSubLinesMode;

class TForm29 : public ui::Form
{
    Q_OBJECT

public:
    explicit TForm29(QWidget* parent = nullptr);
    ~TForm29() override;

    QLabel* Label1;
    QRadioButton *RadioButton1, *RadioButton2, *RadioButton3, *RadioButton4, *RadioButton5;
    QToolBar* ToolBar1;
    QToolButton *ToolButton1, *ToolButton2, *ToolButton9, *ToolButton15;
    ui::DBGrid *DBGrid1, *DBGrid2, *DBGrid3, *DBGrid4;
    // Value/display pairs: the hidden field holds "#0.00" and every calculation reads it; the
    // visible one shows "#,##0.00". Edit4 to Edit6 are hidden working fields.
    QLineEdit *Edit1, *Edit2, *Edit3, *Edit4, *Edit5, *Edit6, *Edit11, *Edit22, *Edit33;
    QLineEdit *Memo1, *Memo6, *Memo7, *Memo11, *Memo66, *Memo77;
    QLineEdit *Memo2, *Memo4, *Memo5; // section, chapter and article titles
    QProgressBar *ProgressBar1, *ProgressBar2;
    QPushButton *BitBtn1, *BitBtn2, *BitBtn3, *BitBtn4, *BitBtn5, *BitBtn6, *BitBtn7;
    QCheckBox* CheckBox1;

    report::Report frxReport1; // the printed budget
    report::Report frxReport2; // the expenditure estimate list
    report::Report frxReport3; // the revenue estimate list

    // The pairs: `hidden` takes "#0.00", `shown` "#,##0.00".
    static void setPair(QLineEdit* hidden, QLineEdit* shown, text::Currency value);
    // The value of a hidden field; an empty field reads 0, a text that is no number throws.
    static text::Currency valueOf(const QLineEdit* hidden);
    // The difference in red when it is not zero, in green when it is.
    void recolourDifference();
    bool revenueView() const;
    // The expenditure article grid goes to cell editing (the meals editor's exit button).
    void articleGridToCellEditing();
    // The totals shown from the chapters as stored (re-read by the caller): the revenue and
    // expenditure totals and their difference, and in the expenditure view the section shown
    // and its current chapter.
    void showStoredTotals();

    // Handlers, named as the window's events.
    void RadioButton1Click();
    void RadioButton2Click();
    void RadioButton3Click();
    void RadioButton4Click();
    void RadioButton5Click();
    void ToolButton1Click();
    void ToolButton2Click();
    void ToolButton9Click();
    void ToolButton15Click();
    void DBGrid1CellClick(const QString& fieldName);
    void DBGrid1KeyDown(QKeyEvent* key);
    void DBGrid1KeyPress(QKeyEvent* key);
    void DBGrid1Exit();
    void DBGrid2CellClick();
    void DBGrid3CellClick();
    void DBGrid4CellClick();
    void DBGrid4Exit();
    void BitBtn1Click();
    void BitBtn2Click();
    void BitBtn3Click();
    void BitBtn5Click();
    void BitBtn6Click();
    void BitBtn7Click();
    void CheckBox1Click();

protected:
    void FormActivate() override;
    bool FormCloseQuery() override;

private:
    void wireControls();
    void prepare();
    void chooseSection(const QString& section);
    void expenditureChapterDisplay();
    void revenueChapterDisplay();
    void expenditureArticleDisplay();
    void revenueArticleDisplay();
    void leaveEntryMode(ui::DBGrid* unfocusedSelection);
    void clearDisplays();
    void removeFilters();
    bool articleGridFocused(ui::DBGrid* grid) const;
    bool currentIsMealsArticle() const;
    void confirmAmount();

    std::unique_ptr<Ui::TForm29> form;
};

extern TForm29* Form29;
