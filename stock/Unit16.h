#pragma once
// The canteen day window: for the day of its date picker, the menus, the diner counts of the
// ten classes with their tariffs, costs, total fed and allowed credit, the staff at the common
// table; it prints the daily consumption sheet and saves the day into the month book and
// Efective. The figures live in its edit fields, read by name by the print and the save; the
// rules are the plain functions of CanteenClasses, CanteenCommonTable, CanteenSheet and
// CanteenSave.
#include "stock/CanteenClasses.h"

#include "platform/report/Report.h"
#include "platform/ui/Form.h"

#include <QDate>

#include <array>
#include <map>
#include <memory>
#include <optional>
#include <vector>

class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;
class QRadioButton;

namespace Ui {
class TForm16;
}

namespace ui {
class DBGrid;
class DatePicker;
} // namespace ui

namespace stock::canteen {
struct CountChange;
struct DayTexts;
struct SaveTexts;
struct SavedDay;
} // namespace stock::canteen

// Unit-level state of the window, false when the program starts.
namespace Unit16 {
// The common table of the shown day has been saved since the window was activated or the day
// changed.
extern bool CommonTableSaved;
// The daily sheet of the shown day has been printed (shown in the preview): the save is armed.
extern bool DaySheetPrinted;
} // namespace Unit16

class TForm16 : public ui::Form
{
    Q_OBJECT

public:
    explicit TForm16(QWidget* parent = nullptr);
    ~TForm16() override;

    // Edit1 to Edit64 by number.
    QLineEdit* edit(int number) const;
    QLineEdit* edit(const QString& name) const;

    ui::DatePicker* DateTimePicker1;
    QPushButton *BitBtn1, *BitBtn2, *BitBtn3, *BitBtn4;
    QComboBox *ComboBox1, *ComboBox2, *ComboBox3, *ComboBox4;
    QRadioButton *RadioButton1, *RadioButton2, *RadioButton3;
    QPlainTextEdit *Memo1, *Memo2, *Memo3;
    QPushButton *BitBtn8, *BitBtn7, *BitBtn9;
    QProgressBar* ProgressBar1;
    QLineEdit *Edit1, *Edit2, *Edit3, *Edit4, *Edit5, *Edit6, *Edit7, *Edit8, *Edit9, *Edit10;
    QLineEdit *Edit11, *Edit12, *Edit23, *Edit64;
    QLineEdit *Edit13, *Edit14, *Edit15, *Edit16, *Edit17, *Edit18, *Edit19, *Edit20, *Edit21, *Edit22;
    QLineEdit *Edit24, *Edit25, *Edit26, *Edit27, *Edit28, *Edit29, *Edit30, *Edit31, *Edit32, *Edit33;
    QLineEdit *Edit34, *Edit35, *Edit36, *Edit37, *Edit38, *Edit39, *Edit40, *Edit41, *Edit42, *Edit43;
    QLineEdit *Edit44, *Edit45, *Edit46, *Edit47, *Edit48, *Edit49, *Edit50, *Edit51, *Edit52, *Edit53;
    QLineEdit *Edit54, *Edit55, *Edit56, *Edit57, *Edit58, *Edit59, *Edit60, *Edit61, *Edit62, *Edit63;
    QLabel *StaticText1, *StaticText2, *StaticText3, *StaticText4, *StaticText6, *StaticText7, *StaticText8,
        *StaticText9, *StaticText10, *StaticText11;
    ui::DBGrid* DBGrid1;
    QPushButton *BitBtn31, *BitBtn11, *BitBtn32, *BitBtn6, *BitBtn5;

    report::Report frxReport1; // daily consumption sheet

    // The change and store buttons of class k.
    QPushButton* changeButton(int k) const;
    QPushButton* storeButton(int k) const;

    // Handlers, named as the window's events.
    void DateTimePicker1Change();
    void DateTimePicker1CloseUp();
    void BitBtn5Click();
    void BitBtn1Click();
    void BitBtn2Click();
    void BitBtn3Click();
    void BitBtn4Click();
    void ComboBoxClick(QComboBox* list); // ComboBox1Click to ComboBox4Click
    void BitBtn8Click();
    void BitBtn7Click();
    void BitBtn9Click();
    void Edit12Change();
    void BitBtn31Click();
    // The count panel: the count routine of class k (Edit1Change to Edit10Change), its total
    // routine (Edit54Change to Edit63Change), the credit routine (Edit24Change to
    // Edit33Change), the tariff's change and store buttons.
    void classCountChange(int k);
    void classTotalChange(int k);
    void costChange();
    void tariffChangeClick(int k);
    void tariffStoreClick(int k);
    // The common table.
    void DBGrid1CellClick(const QString& fieldName);
    void RebuildDayTable();
    void BitBtn11Click(); // save the day
    void BitBtn32Click(); // cancel the common table
    void BitBtn6Click();  // print the daily consumption sheet

    // "لم تقم بحفظ الطاولة المشتركة ،قم بحفظها أولا "
    static QString unsavedDayWarning();
    // "!يجب عليك ملأ عدد التلاميذ الحاضرين"
    static QString noDinersWarning();
    // "جدول أسعار الإطعام ناقص: يجب أن يحتوي على عشرة أسعار"
    static QString incompleteTariffsNotice();

protected:
    void FormActivate() override;
    bool FormCloseQuery() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void wireControls();
    void wireCountPanel();
    void setUpGrid();
    // Sets the thirty counts to "0": lunches, breakfasts, then dinners, each running its routines.
    void zeroCounts();
    // Sets the thirty counts in the same order, each running its routines.
    void setCounts(const std::array<stock::canteen::ClassCounts, stock::canteen::kClassCount>& counts);
    // The picked day shown: its tariffs (as saved for a saved day), the day's start, and a saved
    // day as it was saved.
    void showDay();
    // A day already saved opens as it was saved: its counts, and its members at the common table.
    void showSavedDay(const std::optional<stock::canteen::SavedDay>& saved);
    // Adds to a count field, running its routines.
    void addToCount(const QString& field, qint64 delta);
    void applyCounts(const std::vector<stock::canteen::CountChange>& changes);
    // The ten tariff fields: those a saved day was saved at, the tariff table's elsewhere.
    void loadTariffs(const std::optional<stock::canteen::SavedDay>& saved);
    text::Currency tariffOf(int k) const;
    // The total fed: the sum of the ten class totals, after every count, total and tariff routine.
    void updateTotalFed();
    // The warning of an unsaved day; true when it was shown.
    bool warnUnsavedDay();
    // The save's inputs and the print's, as the fields hold them.
    stock::canteen::SaveTexts saveTexts() const;
    stock::canteen::DayTexts dayTexts() const;
    // Makes the print and save wait for a new print of the shown day.
    void disarmSave();
    void printDailySheet();

    // The day whose figures the window shows (the picker's date when the day was shown): the day
    // its clicks, print and save write, whatever the picker holds meanwhile.
    QDate shownDay;
    bool tariffsComplete = true;
    // The employees (N°) of the shown saved day whose place at the table changed since it was
    // saved: they stay on the day as saved and the grid takes no click on them.
    std::vector<qint64> heldAsSaved;
    // The class the shown saved day counted each of its members by the meal in (N° -> class):
    // their meals count and are priced there whatever their category is now.
    std::map<qint64, int> dayClasses;
    std::array<QLineEdit*, 65> edits{};
    std::unique_ptr<Ui::TForm16> form;
};

extern TForm16* Form16;
