#pragma once
// What the two voucher windows share (Form13 the entry vouchers, Form14 the exit vouchers): one
// voucher at a time with its header, its current line and the grid of its lines; the voucher and
// line tool bars, the four modes, a new voucher's header, the search by number, the checks a line
// passes before it moves the stock, finishing, cancelling, the stock box and closing. Each window
// adds its party (supplier or receiver), the line's own box (unit price or direction), and the
// movements of its lines (stock/StockMovements.h).
#include "platform/report/Report.h"
#include "platform/text/Quantity.h"
#include "platform/ui/Form.h"

#include <QString>
#include <QStringList>
#include <utility>
#include <vector>

class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QToolBar;
class QToolButton;
class QWidget;

namespace coredata {
class TDataModule1;
}

namespace db {
class DataSource;
class TableObject;
} // namespace db

namespace stock {
struct VoucherTables;
}

namespace ui {
class DBGrid;
class DatePicker;
class ScrollingNotice;
} // namespace ui

class TVoucherForm : public ui::Form
{
    Q_OBJECT

public:
    ~TVoucherForm() override;

    QLabel* Label8;
    ui::DBGrid* DBGrid1;
    QGroupBox* GroupBox1;
    QLineEdit* Edit1;
    QComboBox* ComboBox3;
    ui::DatePicker* DateTimePicker1;
    QPushButton* BitBtn1;
    QGroupBox* GroupBox2;
    QComboBox* ComboBox2;
    QLineEdit *Edit3, *Edit5;
    QPushButton *BitBtn3, *BitBtn4;
    QToolBar *ToolBar1, *ToolBar2;
    QToolButton *ToolButton1, *ToolButton3, *ToolButton5, *ToolButton7, *ToolButton9, *ToolButton11,
        *ToolButton13, *ToolButton15;
    QToolButton *ToolButton8, *ToolButton10, *ToolButton12, *ToolButton14, *ToolButton16, *ToolButton17,
        *ToolButton18, *ToolButton20;
    QWidget* Panel1;
    QPushButton *BitBtn5, *BitBtn2;
    ui::DatePicker* DateTimePicker2;
    QWidget* Panel4;
    QLabel* Label20;
    ui::ScrollingNotice* Timer1;

    report::Report frxReport1; // the voucher's document

    // Handlers, named as the windows' events.
    virtual void ToolButton9Click() = 0; // new voucher
    void BitBtn1Click();                 // save the header
    virtual void ComboBox2Enter() = 0;
    virtual void ComboBox2Change() = 0;
    virtual void ComboBox2Exit() = 0;
    void BitBtn3Click();                  // record the line
    virtual void ToolButton17Click() = 0; // add lines
    virtual void ToolButton16Click() = 0; // change the line
    virtual void ToolButton18Click() = 0; // delete the line
    virtual void ToolButton11Click() = 0; // delete the voucher
    void BitBtn4Click();                  // finish
    void ToolButton15Click();             // cancel (both cancel buttons)
    virtual void ToolButton13Click();     // search
    void Edit1KeyPress();                 // Enter in the number field
    void VoucherMoved();                  // voucher tool bar
    virtual void LineMoved() = 0;         // line tool bar
    void GridMoved();                     // grid events
    virtual void BitBtn5Click() = 0;      // print
    void BitBtn2Click();                  // close

    static QString numberInUseWarning(); // "هذا الرقم موجود من قبل"

protected:
    // A voucher's header or a line typed in the boxes and not yet recorded.
    bool EntryUnsaved() override;

    // The tables, columns and look of one kind of voucher.
    struct Kind
    {
        db::TableObject* coredata::TDataModule1::*headers;
        db::TableObject* coredata::TDataModule1::*lines;
        db::DataSource* coredata::TDataModule1::*headerSource;
        db::DataSource* coredata::TDataModule1::*lineSource;
        QString name;         // of the window's instance
        QString templatePath; // its document
        QString headerTable;  // as the file names it
        QString numberField;
        QString dateField;
        QString partyField;
        std::vector<std::pair<QString, QString>> columns; // field, title
        std::vector<int> widths;
        int partyLength;
        int designationLength;
        int noteEnd;
        int noteRestart;
        void (*deleteLine)(stock::VoucherTables&);
        void (*deleteVoucher)(stock::VoucherTables&);
    };
    static const Kind& entryVouchers();
    static const Kind& exitVouchers();

    TVoucherForm(const Kind& kind, QWidget* parent);

    // The window's form set up, and the controls both windows have taken from it by name.
    template <class UiForm> void setUpForm(UiForm& f)
    {
        f.setupUi(this);
        setObjectName(kind.name);
        Label8 = f.Label8, DBGrid1 = f.DBGrid1, GroupBox1 = f.GroupBox1, Edit1 = f.Edit1;
        ComboBox3 = f.ComboBox3, DateTimePicker1 = f.DateTimePicker1, BitBtn1 = f.BitBtn1;
        GroupBox2 = f.GroupBox2, ComboBox2 = f.ComboBox2, Edit3 = f.Edit3, Edit5 = f.Edit5;
        BitBtn3 = f.BitBtn3, BitBtn4 = f.BitBtn4, ToolBar1 = f.ToolBar1, ToolBar2 = f.ToolBar2;
        ToolButton1 = f.ToolButton1, ToolButton3 = f.ToolButton3, ToolButton5 = f.ToolButton5;
        ToolButton7 = f.ToolButton7, ToolButton9 = f.ToolButton9, ToolButton11 = f.ToolButton11;
        ToolButton13 = f.ToolButton13, ToolButton15 = f.ToolButton15;
        ToolButton8 = f.ToolButton8, ToolButton10 = f.ToolButton10, ToolButton12 = f.ToolButton12;
        ToolButton14 = f.ToolButton14, ToolButton16 = f.ToolButton16, ToolButton17 = f.ToolButton17;
        ToolButton18 = f.ToolButton18, ToolButton20 = f.ToolButton20;
        Panel1 = f.Panel1, BitBtn5 = f.BitBtn5, BitBtn2 = f.BitBtn2;
        DateTimePicker2 = f.DateTimePicker2, Panel4 = f.Panel4, Label20 = f.Label20;
    }
    // The shared controls wired; `lineBox` is the line's own input (the unit price, the
    // direction), `stockBox` the read-only "المخزون".
    void wireControls(QLineEdit* lineBox, QLineEdit* stockBox);

    void FormActivate() override;
    bool FormCloseQuery() override;
    void FormClose() override;
    void FormClick() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

    // The window's own parts.
    virtual QStringList parties() = 0; // the list of ComboBox3
    // The line's own boxes from the current line, or emptied when `lines` is null; `withNumber`
    // false leaves a box that numbers the line alone.
    virtual void displayOwnLine(db::TableObject* lines, bool withNumber) = 0;
    // A header that may not be saved says why and returns false.
    virtual bool headerAccepted() { return true; }
    virtual void headerStored() {}
    virtual bool lineComplete() = 0;
    // The movement of the line on the boxes: false when refused (the window has said why).
    virtual bool recordLine(bool adding, const QString& designation) = 0;
    // Whether the line's own box keeps its text for the next line.
    virtual bool ownBoxKept() const { return false; }

    db::TableObject& headers();
    db::TableObject& lines();
    stock::VoucherTables tables();

    void setMode(bool* mode);
    void enableVoucherButtons();
    void showLines(bool shown);
    // Every input of the header and the line disabled, and emptied when `clear`.
    void lockInputs(bool clear);
    // Display of the shown voucher and line; `withNumber` false leaves the line's number alone.
    void display(bool withNumber = true);
    void displayLine(bool withNumber);
    // The line's quantity read from its box and judged as a line holds it (refused, it waits in
    // its box): a changed line's own quantity, shown with the decimals it holds, is kept as stored.
    text::Quantity lineQuantityBox(bool adding);
    // "المخزون": the stock on hand of the article named in the line's designation, "0" for
    // none. It follows every change of the designation, typed or shown, and every movement.
    void showStock();
    // Stock reopened after a movement, and the box with it.
    void stockMoved();
    // The line's designation, its reference and its quantity emptied (and the own box, unless kept).
    void clearLine();
    // A designation typed or picked: while lines are added, the boxes that showed a recorded
    // line (the grid or the line tool bar moved) are emptied for the new one.
    void newDesignation();
    // ComboBox2's list: the designations of the view of `articles`, by name; the typed text stays.
    void listDesignations(db::TableObject& articles);
    // The designation already stands on the shown voucher: said.
    bool designationRepeated(const QString& designation);
    // The designation names no article (digits alone): refused with its domain's message.
    bool designationRefused(const QString& designation);
    // The designation typed when it is left, or nothing when it is empty, names no article or
    // is already on the voucher (said, the designation and its reference emptied, the focus
    // kept).
    QString designationLeft();
    qint64 shownVoucherNumber();

    // Steps the windows take in their own order.
    void startNewVoucher();
    void startAddingLines();
    bool startChangingLine();
    bool lineDeletionConfirmed();
    void deleteShownLine();
    void deleteShownVoucher();

    // While a document of one voucher is prepared and shown, the vouchers hold it alone;
    // afterwards they (and `released`) are unfiltered and stand on it again, also after an error.
    class OneVoucherShown
    {
    public:
        OneVoucherShown(TVoucherForm& form, qint64 number, db::TableObject* released = nullptr);
        ~OneVoucherShown();
        OneVoucherShown(const OneVoucherShown&) = delete;
        OneVoucherShown& operator=(const OneVoucherShown&) = delete;

    private:
        TVoucherForm& form;
        qint64 number;
        db::TableObject* released;
    };

    // Modes of the window; at most one is on. Each window names them.
    bool addVoucherMode = false;
    bool searchMode = false;
    bool changeLineMode = false;
    bool addLineMode = false;
    // The new voucher's header is saved: it is not saved again.
    bool headerSaved = false;
    // The line boxes show a recorded line, not one being typed.
    bool storedLineShown = false;

    const Kind& kind;
    QLineEdit* ownBox = nullptr;
    QLineEdit* stockShown = nullptr;

private:
    void linkLines();
};
