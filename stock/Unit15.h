#pragma once
// The stock search and preview window: the current stock, the stock carried over at the last
// 31 December, and the consumption and supply summaries, narrowed by article, category,
// receiver or supplier, over a range of days or voucher by voucher; the stock card of an
// article; the nine stock documents; corrections of the recorded stock and deletion of
// articles. The summaries, the card, the filters and the corrections themselves are plain code
// (StockSummaries.h, StockCard.h, StockSearchRules.h, StockCorrections.h).
#include "stock/StockSearchRules.h"

#include "platform/report/Report.h"
#include "platform/ui/Form.h"

#include <memory>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QKeyEvent;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QRadioButton;
class QScrollBar;
class QToolBar;
class QToolButton;
class QWidget;

namespace Ui {
class TForm15;
}

namespace db {
class DataSource;
class TableObject;
} // namespace db

namespace stock {
class CorrectionRules;
}

namespace ui {
class DBGrid;
class DatePicker;
class ScrollingNotice;
} // namespace ui

class TForm15 : public ui::Form
{
    Q_OBJECT

public:
    explicit TForm15(QWidget* parent = nullptr);
    ~TForm15() override;

    QRadioButton *RadioButton1, *RadioButton4, *RadioButton2, *RadioButton3;
    QCheckBox *CheckBox1, *CheckBox2, *CheckBox3, *CheckBox4, *CheckBox5, *CheckBox6, *CheckBox7;
    QComboBox *ComboBox1, *ComboBox2, *ComboBox3, *ComboBox4;
    QLineEdit* Edit1;
    QScrollBar* ScrollBar1;
    ui::DatePicker *DateTimePicker1, *DateTimePicker2, *DateTimePicker3;
    ui::DBGrid *DBGrid1, *DBGrid2;
    QToolBar* ToolBar1;
    QToolButton *ToolButton1, *ToolButton3, *ToolButton5, *ToolButton7, *ToolButton2, *ToolButton6,
        *ToolButton15;
    QPushButton *BitBtn1, *BitBtn5, *BitBtn2;
    QProgressBar* ProgressBar1;
    QLineEdit* Edit2;
    QWidget* Panel4;
    QLabel* Label4;
    ui::ScrollingNotice* Timer1;

    report::Report frxReport1; // the stock lists, summaries, exit voucher and invoices
    report::Report frxReport2; // the stock card

    // The stock card is armed: picking an article builds its card.
    bool StockCardMode = false;

    // Handlers, named as the window's events.
    void BitBtn2Click(); // close
    void RadioButton1Click();
    void RadioButton4Click();
    void RadioButton2Click();
    void RadioButton3Click();
    void CheckBox1Click();
    void CheckBox2Click();
    void CheckBox3Click();
    void CheckBox4Click();
    void CheckBox5Click();
    void CheckBox6Click();
    void ComboBox1Change();
    void ComboBox2Change();
    void ComboBox3Change();
    void ComboBox4Change();
    void ScrollBar1Change();
    void DateTimePicker2Change();
    void DateTimePicker3Change();
    void ToolButton15Click();                       // cancel
    void Navigate(void (db::TableObject::*move)()); // first, last, previous, next
    void BitBtn1Click();                            // arm the stock card
    void BitBtn5Click();                            // print
    void frxReport1ClosePreview();
    void ToolButton2Click(); // delete
    void ToolButton6Click(); // correction mode
    void DBGrid1CellClick(const QString& fieldName);
    void DBGrid1ColEnter();
    void DBGrid1KeyDown(QKeyEvent* event);
    void DBGrid1KeyPress(); // Enter in correction mode
    void DBGrid1KeyUp();
    void DBGrid1Exit();

    // The view chosen by the radio buttons.
    stock::search::View view() const;

    // Messages of the window.
    static QString selectArticleToChangeNotice(); // "قم بتحديد المادة أولا،ثم قم بالتغيير"
    static QString selectArticleToDeleteWarning(); // "قم بتحديد المادة الذي تريد حذفها"
    static QString deleteArticleQuestion();        // "?هل تريد حذف المادة"
    static QString
    deleteCarriedOverQuestion(); // " ?هل تريد حذف المادة،عند الحذف ستتغير كمية المخزون لهذة المادة"
    static QString onEntryVouchersWarning(); // "يجب عليك حذف هذه المادة من وصولات الدخول"
    static QString onExitVouchersWarning(); // "يجب عليك حذف هذه المادة من وصولات الخروج"

protected:
    void FormActivate() override;
    bool FormCloseQuery() override;
    void FormClose() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Unit15.cpp: controls, views, cancel and closing.
    void wireControls();
    void summaryView(stock::search::View chosen);
    void setSearchOptions(bool article, bool category, bool receiver, bool number, bool supplier);
    void untickOptions();
    void clearLists(bool disable);
    static void noSelection(QComboBox* combo);
    static void resetList(QComboBox* combo, bool enabled); // no selection, enabled or not
    void clearNumber();
    void setCardMode(bool on);
    void showOn(db::DataSource* source);
    void unselectViews();
    db::TableObject* shownTable();
    QString article() const;
    QString category() const;
    QString receiver() const;
    QString supplier() const;
    std::optional<stock::search::DateRange> range() const;
    void fillLists();
    // Unit15Search.cpp: summaries and filters.
    void buildConsumption();
    void buildSupply();
    void buildReceiver();
    void progress(int done, int total);
    void setShownFilter(const QString& filter);
    void setFilter(db::TableObject& table, const QString& filter);
    // Unit15Browse.cpp: voucher browsing.
    void browseVouchers();
    void resetForRange();
    // Unit15Card.cpp: the card.
    void buildCard();
    // Unit15Print.cpp: documents.
    void printInvoice(stock::search::Document document);
    // Unit15Corrections.cpp: correction mode and deletions.
    bool gridFocused() const;
    void releaseCorrection(bool focusGrid);
    void allowEditing(bool allowed);
    void deleteFromStock();
    void deleteFromCarriedOver();

    std::unique_ptr<Ui::TForm15> form;
    std::unique_ptr<stock::CorrectionRules> corrections;
    // Why the supply summary shown could not be built: its documents are refused with it.
    QString summaryStopped;
};

extern TForm15* Form15;
