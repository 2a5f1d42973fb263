#pragma once
// The budget execution window: every expenditure article with its opened credit, what the
// payment orders have spent, what remains and the rate, recomputed at each activation. It
// prints the execution by article and by chapter, the summary of the year and the table of
// surpluses (dated by its date picker), and shows the chart (Form35) and the commitment
// register (Form44) beside itself.
#include "platform/report/Report.h"
#include "platform/ui/Form.h"

#include <QColor>
#include <memory>

class QLabel;
class QPushButton;
class QToolBar;
class QToolButton;

namespace Ui {
class TForm34;
}
namespace ui {
class DBGrid;
class DatePicker;
struct CellStyle;
struct GridColumn;
class GridRow;
} // namespace ui

class TForm34 : public ui::Form
{
    Q_OBJECT

public:
    explicit TForm34(QWidget* parent = nullptr);
    ~TForm34() override;

    QLabel* Label1;
    ui::DatePicker* DateTimePicker1;
    ui::DBGrid* DBGrid1;
    QToolBar* ToolBar1;
    QToolButton *ToolButton2, *ToolButton6, *ToolButton9, *ToolButton10;
    QPushButton *BitBtn1, *BitBtn3, *BitBtn4, *BitBtn5, *BitBtn6, *BitBtn7, *BitBtn8, *BitBtn9;

    report::Report frxReport1; // by article (page 1), summary (page 2), surpluses (page 3)
    report::Report frxReport2; // by chapter

    // The colour of the chart's points of a series.
    static QColor colorTchart(int series);

    // Handlers, named as the window's events.
    void DBGrid1DrawColumnCell(const ui::GridRow& row, const ui::GridColumn& column, ui::CellStyle& style);
    void BitBtn1Click();
    void BitBtn3Click();
    void BitBtn6Click();
    void BitBtn7Click();
    void BitBtn8Click();
    void BitBtn9Click();
    void ToolButton2Click();
    void ToolButton6Click();
    void ToolButton9Click();
    void ToolButton10Click();

protected:
    void FormActivate() override;
    bool FormCloseQuery() override;

private:
    void resetColumnWidths();
    // The article table back on the chapters: its design state.
    void linkArticlesToChapters();
    QString commune() const;
    void showPage(const QString& page);

    std::unique_ptr<Ui::TForm34> form;
};

extern TForm34* Form34;
