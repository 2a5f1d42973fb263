#pragma once
// The common-table month book: the staff's month book (table_com1) for the month of the picker,
// recomputed on opening, with the payments taken in the grid, subscribers deleted and the
// month's book printed. The rules are the plain functions of MonthBook.
#include "stock/MonthBook.h"

#include "platform/report/Report.h"
#include "platform/ui/Form.h"

#include <memory>
#include <optional>

class QLabel;
class QLineEdit;
class QPushButton;
class QToolButton;

namespace Ui {
class TForm36;
}

namespace ui {
class DBGrid;
class DatePicker;
} // namespace ui

// Unit-level state of the window, false when the program starts.
namespace Unit36 {
// The change button is down.
extern bool MonthBookChangeMode;
// A name search is in force: the print keeps the book's filter and title as they are.
extern bool MonthBookNameSearch;
} // namespace Unit36

class TForm36 : public ui::Form
{
    Q_OBJECT

public:
    explicit TForm36(QWidget* parent = nullptr);
    ~TForm36() override;

    QLabel* Label3;
    ui::DBGrid* DBGrid1;
    ui::DatePicker* DateTimePicker1;
    QLineEdit* Edit12;
    QToolButton *ToolButton11, *ToolButton13, *ToolButton16;
    QPushButton *BitBtn6, *BitBtn5;

    report::Report frxReport1; // the month's book

    void ApplyBookMonthFilter();
    void DateTimePicker1Change();
    void Edit12Change();
    void ToolButton11Click();
    void DBGrid1CellClick(const QString& fieldName);
    void DBGrid1KeyDown(int key);
    void ToolButton13Click();
    void ToolButton16Click();
    void BitBtn6Click();
    void BitBtn5Click();

    // "يجب عليك تحديد الممون"
    static QString chooseRowNotice();
    // "أتريد حذف هذا المشترك ؟"
    static QString deleteQuestion();

protected:
    void FormActivate() override;
    bool FormCloseQuery() override;
    void FormClose() override;

private:
    void setUpGrid();
    void bindReport();

    // The per-meal rows as the print prints them, read again at each preparation.
    std::optional<stock::canteen::PrintedMonthBook> printedBook;
    QString monthTitle; // Memo69 as the last month print set it
    std::unique_ptr<Ui::TForm36> form;
};

extern TForm36* Form36;
