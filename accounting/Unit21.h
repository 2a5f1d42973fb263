#pragma once
// The correction window: the bursar picks a recorded revenue or expense in its grid, if need be
// by its number or its day, unlocks the row's fields, corrects and saves it or deletes it, and
// prints the year's list of operations of the shown side, transfers left out. It writes only
// the row being corrected or deleted.
#include "accounting/Corrections.h"

#include "platform/report/Report.h"
#include "platform/ui/Form.h"

#include <memory>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QToolButton;

namespace Ui {
class TForm21;
}

namespace ui {
class DBEdit;
class DBGrid;
class DatePicker;
} // namespace ui

class TForm21 : public ui::Form
{
    Q_OBJECT

public:
    explicit TForm21(QWidget* parent = nullptr);
    ~TForm21() override;

    // One set of editors, grid and buttons per side.
    struct Side
    {
        accounting::OperationSide side;
        QGroupBox* panel;
        ui::DBGrid* grid;
        QLineEdit *amount, *number, *name;
        ui::DatePicker* date;
        QComboBox *type, *chapter;
        QCheckBox* cleared;
        QToolButton *remove, *modify, *save, *cancel;
    };
    Side revenues, expenses;

    QRadioButton *RadioButton4, *RadioButton5;
    QCheckBox *CheckBox1, *CheckBox2;
    QLineEdit* Edit2;                // number searched for
    ui::DatePicker* DateTimePicker1; // day searched for; the date of the printed list
    QLineEdit* Edit8;                // the day of the last calendar pick
    ui::DBEdit *DBEdit1, *DBEdit2;
    QPushButton *BitBtn8, *BitBtn4;
    report::Report frxReport1; // the list of operations

    // Kept for the life of the program, shared by both grids.
    accounting::SortMemory sortMemory;

    Side& shown();
    void load(Side& s);
    void modify(Side& s);
    bool save(Side& s); // false: refused, with its message
    void cancel(Side& s);
    void remove(Side& s);
    void CheckBox1Click();
    void Edit2Change();
    void CheckBox2Click();
    void DateTimePicker1Change();
    void DateTimePicker1CloseUp();
    void sortBy(Side& s, const QString& field);
    void BitBtn8Click(); // print

protected:
    void FormActivate() override;
    void FormClose() override;

private:
    void wireSide(Side& s);
    void showSide(bool revenue);
    void setEditorsEnabled(Side& s, bool on);
    void refreshOtherSide(Side& s);
    db::TableObject& tableOf(const Side& s) const;

    std::unique_ptr<Ui::TForm21> form;
};

extern TForm21* Form21;
