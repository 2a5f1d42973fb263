#pragma once
// The financial and accounting situation window: the bursar corrects the opening balances,
// records revenues and expenses, watches the treasury and cash balances at the situation date,
// and opens the reconciliation, the off-budget accounts and the situation documents. Its
// situation date and balances are what the companion windows read. The rules live in the
// plain code of this folder (Situation, Reconciliation, RealizedRevenues, the documents).
#include "platform/report/Report.h"
#include "platform/ui/Form.h"

#include <QDate>
#include <memory>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace Ui {
class TForm18;
}

namespace ui {
class DBEdit;
class DatePicker;
class ScrollingNotice;
} // namespace ui

namespace accounting {
struct ExpenseEntry;
}

class TForm18 : public ui::Form
{
    Q_OBJECT

public:
    explicit TForm18(QWidget* parent = nullptr);
    ~TForm18() override;

    // --- what the companion windows read and drive ------------------------------------------
    QDate situationDate() const;
    QString treasuryBalance() const;     // Edit14, "#0.00"
    QString cashBalance() const;         // Edit13, "#0.00"
    QString unclearedDifference() const; // Edit9, "#0.00"
    // The main window's activation: the situation, receipt and cheque dates to that day.
    void setDates(const QDate& date);
    // A payment order taken over into the expense entry (nothing is saved).
    void fillExpense(const accounting::ExpenseEntry& entry);
    // Filters the operations at the situation date again and recomputes the balances, after a
    // companion window worked on the whole tables.
    void refreshBalances();
    // Runs ComputeSituationSums and ticks its selector, as a click on "الوضعية المالية" does.
    void computeSituationSums();

    ui::DatePicker* DateTimePicker1; // situation date
    ui::DBEdit *DBEdit1, *DBEdit2, *DBEdit3, *DBEdit4, *DBEdit5, *DBEdit6;
    QPushButton *BitBtn7, *BitBtn6;
    // revenue entry
    QLineEdit *Edit1, *Edit6;
    ui::DatePicker* DateTimePicker2;
    QComboBox *ComboBox1, *ComboBox6, *ComboBox4;
    QPushButton *BitBtn3, *BitBtn9;
    // expense entry
    QLineEdit *Edit7, *Edit8, *Edit10;
    ui::DatePicker* DateTimePicker3;
    QComboBox *ComboBox2, *ComboBox5, *ComboBox3;
    QPushButton *BitBtn8, *BitBtn1, *BitBtn10;
    // balances and the hidden figures
    QLineEdit *Edit14, *Edit13, *Edit9, *Edit2, *Edit3, *Edit4, *Edit5;
    QPushButton* BitBtn2;
    QRadioButton *RadioButton1, *RadioButton5, *RadioButton2, *RadioButton3, *RadioButton4;
    QPushButton *BitBtn5, *BitBtn4;
    QLabel* Label30; // the help notice
    ui::ScrollingNotice* Timer1;

    report::Report frxReport1; // the financial situation, nine pages
    report::Report frxReport2; // the daily cash report

    // Handlers, named as the window's events.
    void BitBtn3Click();  // save the revenue
    void BitBtn1Click();  // save the expense
    void BitBtn9Click();  // cancel the revenue
    void BitBtn10Click(); // cancel the expense
    void BitBtn7Click();  // change the opening balances
    void BitBtn6Click();  // store them
    void DateTimePicker1Change();
    void RadioButton1Click();
    void RadioButton2Click();
    void RadioButton3Click();
    void RadioButton5Click(); // daily cash report
    void RadioButton4Click(); // correct operations
    void BitBtn2Click();      // transfers between the cash box and the treasury
    void BitBtn5Click();      // financial situation document

    // Routines the saves, the activation and the date change run.
    void ComputeTreasuryAndCashBalances();
    void ApplySituationDateFilter();
    void RebuildReconciliationTable(bool reopenOperations = true);

    // The help notice's text.
    static QString helpNotice();

protected:
    void FormActivate() override;
    // A revenue or an expense typed in its boxes and not added, or opening balances typed.
    bool EntryUnsaved() override;
    void FormClose() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void wireControls();
    bool revenueTyped() const;
    bool expenseTyped() const;
    // The revenue's boxes (the designation keeps its text), the expense's boxes, emptied.
    void clearRevenueBoxes();
    void clearExpenseBoxes();
    // Reopens Dépense and Recette with their filters off, for a companion that works on whole tables.
    void fillLists();
    void uncheckSelectors();
    void setOpeningBoxesEnabled(bool on);
    void reopenOperations();

    // The cheque number an added expense left in its box for the next one ("" when none).
    QString chequeKept;
    std::unique_ptr<Ui::TForm18> form;
};

extern TForm18* Form18;
