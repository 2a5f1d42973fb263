#pragma once
// The suppliers' file: the bursar browses, adds, changes and deletes the suppliers of Fourn
// through data-aware fields; the display name Fourn is formed on every post of a row, kept whole
// and unique, and carried to the vouchers of a renamed supplier (the rules of Suppliers); a
// supplier that vouchers name is not deleted. While a row is being added or changed the grid and
// the moves are locked, and closing the window drops it.
#include "platform/ui/Form.h"

#include <memory>

class QPushButton;
class QToolButton;

namespace Ui {
class TForm27;
}

namespace ui {
class DBComboBox;
class DBEdit;
class DBGrid;
class DBMemo;
} // namespace ui

class TForm27 : public ui::Form
{
    Q_OBJECT

public:
    explicit TForm27(QWidget* parent = nullptr);
    ~TForm27() override;

    ui::DBEdit *DBEdit1, *DBEdit2, *DBEdit3, *DBEdit4, *DBEdit5, *DBEdit6, *DBEdit7, *DBEdit8, *DBEdit9;
    ui::DBComboBox* DBComboBox1;
    ui::DBMemo* DBMemo1;
    ui::DBGrid* DBGrid2;
    QToolButton *ToolButton1, *ToolButton3, *ToolButton5, *ToolButton7, *ToolButton2, *ToolButton9,
        *ToolButton11, *ToolButton13, *ToolButton15;
    QPushButton* BitBtn4;

    void ToolButton1Click();
    void ToolButton3Click();
    void ToolButton5Click();
    void ToolButton7Click();
    void ToolButton9Click();  // add
    void ToolButton2Click();  // change
    void ToolButton13Click(); // save
    void ToolButton15Click(); // cancel
    void ToolButton11Click(); // delete
    void BitBtn4Click();

    // "يجب عليك تحديد الممون"
    static QString chooseSupplierNotice();
    // "أتريد حذف الزبون؟"
    static QString deleteQuestion();

protected:
    void FormActivate() override;
    bool FormCloseQuery() override;
    void FormClose() override;

private:
    // Fields enabled or not; the grid and the moves the other way.
    void setFieldsEnabled(bool on);
    void browse();

    std::unique_ptr<Ui::TForm27> form;
};

extern TForm27* Form27;
