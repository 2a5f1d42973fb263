#pragma once
// The program of the voucher tests (institution, suppliers, employees, voucher windows, report
// wrappers, document capture) with the stock search window over it, and a small store written
// as the voucher windows store it: vouchers with their dated lines and the stock carried over
// at the last 31 December.
#include "VoucherFixture.h"

#include <QDate>
#include <QString>
#include <QStringList>
#include <memory>

class QAbstractButton;
class QComboBox;
class QWidget;
class TForm15;

namespace db {
class TableObject;
}

namespace sx {

// Articles of the store (fx::food(), category G, unless said otherwise).
extern const QString kOil;   // زيت المائدة
extern const QString kSugar; // سكر أبيض
extern const QString kQuote; // a name with a single quote
extern const QString kPaper; // category C
// Suppliers and receivers of the fixture program.
extern const QString kNour;   // supplier without tax or heading
extern const QString kHidab;  // TVA 19, with a heading
extern const QString kMourad; // "سعيدي مراد"
extern const QString kAhmed;  // "بن علي أحمد"

struct Search
{
    Search();
    ~Search();

    fx::Program& program() { return *p; }
    TDataModule1& dm() { return p->dm(); }

    // A voucher and its lines, dated as the voucher's date.
    void entry(int number, const QDate& date, const QString& supplier);
    void entryLine(int voucher, const QDate& date, const QString& designation, double quantity, double price);
    void exit(int number, const QDate& date, const QString& receiver);
    void exitLine(int voucher, const QDate& date, const QString& designation, double quantity);
    void carriedOver(const QString& designation, double quantity, double price);
    // Oil, sugar, the quoted name (G) and paper (C) in Stock, with vouchers of 2026: entries
    // 1 (Nour, 2 March: 12 oil, 8 paper) and 2 (Hidab, 10 March: 10 sugar at 90.00 and 2.5 of the
    // quoted name at 40.00, 1000.00 in all), exits 1 (Mourad, 3 March), 2 (Ahmed, 5 March)
    // and 3 (Mourad, 12 March); oil and sugar carried over.
    void seed();

    // The window as the main window opens it.
    TForm15& open();

    std::unique_ptr<fx::Program> p;
};

// What the window's grid shows: the designations of its rows, in order.
QStringList shownDesignations(TForm15& w);
// The shown table's filter, "" when it is switched off.
QString shownFilter(TForm15& w);
// Picks an item of a list by its text, as a person does (focus, then the item chosen).
void pick(QComboBox* combo, const QString& text);
// Ticks or unticks a box with a click.
void toggle(QAbstractButton* box);
// A date typed into a picker, part by part.
void typeDate(QWidget* picker, const QDate& date);
// Keys typed one by one, each into the control that has the focus at that moment (the first
// key into a grid opens its cell editor, the next ones go to the editor).
void typeKeys(const QString& text);
// A click on a cell of a grid, by the column's field name.
void clickCell(ui::DBGrid* grid, int row, const QString& fieldName);

} // namespace sx
