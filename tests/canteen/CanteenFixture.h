#pragma once
// A program folder built with the shipped start-up rows (the ten tariffs among them), a started
// data module, the report wrappers over its table objects and a document capture; helpers that
// put staff, stock and vouchers into it and read the canteen tables back.
#include "tests/common/Documents.h"

#include "core/data/Unitdatamodulel.h"
#include "stock/CanteenCommonTable.h"
#include "stock/CanteenSave.h"
#include "stock/CanteenSheet.h"

#include "platform/media/Sounds.h"
#include "platform/report/Capture.h"
#include "platform/report/Registry.h"
#include "platform/text/Dates.h"
#include "platform/ui/Boxes.h"

#include <QDate>
#include <QTemporaryDir>
#include <QVariant>
#include <memory>
#include <utility>
#include <vector>

class QLineEdit;
class TForm16;

namespace cx {

using Row = std::vector<std::pair<QString, QVariant>>;

struct Program
{
    Program();
    ~Program();

    TDataModule1& dm() { return *module; }
    db::Connection& conn() { return *module->ADOconnection1; }

    // The data module started again on the folder's files, as the program starts (its upgrade
    // of a file of an earlier version included).
    void restart();
    // The table made anew as an earlier version kept it, without the columns whose names begin
    // with one of `added` (columns the start adds), every row kept with what the other columns
    // hold. Restart afterwards.
    void toEarlierShape(const QString& table, const QStringList& added);

    // An employee with every canteen mark false unless `more` sets it; reopens Employé.
    void addEmployee(int number, const QString& nom, const QString& prenom, int categ, const Row& more = {});
    void insert(const QString& table, const Row& values);
    void exec(const QString& sql);
    // One value of the first row that matches `where` (an SQL condition without values).
    QVariant scalar(const QString& sql);

    // Stock and vouchers, in the categories' exact texts.
    void addArticle(const QString& designation, const QString& categ, double prix, double quantite = 0);
    void addOpening(const QString& designation, const QString& categ, double quantite);
    void addEntry(const QString& designation, const QString& categ, const QDate& date, double quantite,
                  double prixU, int voucher = 1);
    void addExit(const QString& designation, const QString& categ, const QDate& date, double quantite,
                 int voucher = 1);

    std::vector<stock::canteen::DayRow> dayList();
    std::vector<stock::canteen::MonthBookRow> monthBook();
    std::vector<stock::canteen::Member> members();
    stock::canteen::Member member(int number);

    // The day the tests run on, whatever the machine's clock says.
    text::TodayOverride fixedToday{QDate(2025, 12, 15)};
    QTemporaryDir folder;
    QTemporaryDir captures;
    std::unique_ptr<TDataModule1> module;
    report::DataSetRegistry registry;
    ui::BoxHook boxes;
    media::SoundHook quiet{true};
};

// The four canteen categories and one other, as stored.
QString bakery();
QString meat();
QString food();
QString vegetables();
QString cleaning();

// A stock of the four canteen categories and another one, stored out of the sheet's order: an
// article without movement, entries and exits before, on (two entries, three exits of bread) and
// after 10-12-2025, carried-over rows, names differing by letter case or one elongation mark.
stock::canteen::StockMovements sheetMovements();
void putMovements(Program& p, const stock::canteen::StockMovements& m);

// Types into an edit field as a person does: focus, everything selected, the keys.
void type(QLineEdit* edit, const QString& text);

// What a captured sheet printed, by object name (exact), in order of printing.
QStringList textsOf(const report::Sheet& sheet, const QString& name);
// The first text of that name on the sheet; "<none>" when there is none.
QString textOf(const report::Sheet& sheet, const QString& name);
const report::Item* itemOf(const report::Sheet& sheet, const QString& name);
// The texts printed in a column of the sheet (items whose left edge is at `left`, ± 1), top down.
QStringList column(const report::Sheet& sheet, double left, double width);
using testdocs::pdfText;

} // namespace cx
