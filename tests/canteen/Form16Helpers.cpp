/*
 * Helpers drive the canteen day window TForm16. setTariffs writes tariffs into prix_table_com and
 * remembers them in the file's `current` map, which tariffOf reads. openForm16 creates the window
 * and publishes it through the global Form16. closeForm16 deletes it and resets the window's
 * static flags and `current`. runStep types one "name=value" step into the window. The remaining
 * helpers find and click grid cells, reload the grid, pick a day and turn the shown counts and day
 * rows into short texts for comparison.
 */
#include "Form16Helpers.h"

#include "stock/CanteenClasses.h"
#include "stock/Unit16.h"

#include "platform/db/TableObject.h"
#include "platform/text/Numbers.h"
#include "platform/ui/Controls.h"
#include "platform/ui/DBGrid.h"
#include "platform/ui/DatePicker.h"

#include <QApplication>
#include <QDateEdit>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

using namespace Qt::StringLiterals;
using namespace stock::canteen;

namespace cx {

namespace {
// Shared by setTariffs, tariffOf and closeForm16. Cleared at close, so a later test starts with no
// remembered tariffs.
std::map<int, double> current;
}

void setTariffs(Program& p, const std::map<int, double>& tariffs)
{
    current = tariffs;
    // Amounts are stored scaled by 10000, so 12.5 is written as 125000.
    for (const auto& [k, v] : tariffs)
        p.exec(
            u"UPDATE prix_table_com SET Montant = %1 WHERE \"N°\" = %2"_s.arg(qint64(std::llround(v * 10000)))
                .arg(k));
}

// 0 for a tariff never set since the last close.
double tariffOf(int k)
{
    const auto it = current.find(k);
    return it == current.end() ? 0 : it->second;
}

TForm16* openForm16()
{
    auto* form = new TForm16;
    Form16 = form;
    form->resize(1366, 740);
    form->show();
    // Only a warning: the test goes on with the window as it is.
    if (!QTest::qWaitForWindowExposed(form))
        qWarning("the canteen day window was not exposed");
    return form;
}

// The static flags outlive the window, so they are reset here or the next window would start as
// saved and printed.
void closeForm16(TForm16* form)
{
    delete form;
    Form16 = nullptr;
    Unit16::CommonTableSaved = false;
    Unit16::DaySheetPrinted = false;
    current.clear();
}

// "tariff K=v" clicks K's change button, types v over the selection and stores it. "typed tariff
// K=v" leaves it unstored. Any other step names an edit field and types through type(). K is the
// last space-separated word.
void runStep(TForm16* form, const QString& step)
{
    const QStringList kv = step.split(u'=');
    if (kv[0].startsWith(u"tariff "_s) || kv[0].startsWith(u"typed tariff "_s)) {
        const int k = kv[0].section(u' ', -1).toInt();
        QTest::mouseClick(form->changeButton(k), Qt::LeftButton);
        QLineEdit* field = form->edit(tariffField(k));
        field->selectAll();
        QTest::keyClicks(field, kv[1]);
        if (kv[0].startsWith(u"tariff "_s))
            QTest::mouseClick(form->storeButton(k), Qt::LeftButton);
        return;
    }
    type(form->edit(kv[0]), kv[1]);
}

// Scans the rows the table currently shows for the employee's N°. Returns -1 when none is shown.
int gridRowOf(TForm16* form, int number)
{
    db::TableObject* t = form->DBGrid1->table();
    const int field = t->FieldByName(u"N°"_s)->Index();
    for (int r = 0; r < t->viewCount(); ++r)
        if (db::toInteger(t->valueAt(r, field)) == number)
            return r;
    return -1;
}

void clickCell(TForm16* form, int number, const QString& field)
{
    ui::DBGrid* grid = form->DBGrid1;
    const int row = gridRowOf(form, number);
    QVERIFY2(row >= 0, "employee not shown");
    int column = -1;
    // Unlike a first-match search, this keeps the last column bound to the field.
    for (int c = 0; c < grid->columnCount(); ++c)
        if (grid->column(c).fieldName == field)
            column = c;
    QVERIFY2(column >= 0, "column not shown");
    const QModelIndex index = grid->model()->index(row, column);
    // Scrolling first makes visualRect give an on-screen rectangle for the click.
    grid->scrollTo(index);
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->visualRect(index).center());
}

void reloadGrid(TForm16* form)
{
    db::TableObject* t = form->DBGrid1->table();
    t->Close();
    t->Open();
}

void pickDay(TForm16* form, const QDate& day)
{
    // QDateEdit's own setter signals the change, as an edit by the user does.
    static_cast<QDateEdit*>(form->DateTimePicker1)->setDate(day);
}

// Keyed by the number after the field name's first four characters, so the pairs come out in
// numeric order. Fields showing "0" are left out.
QString nonZeroCounts(TForm16* form)
{
    std::map<int, QString> shown;
    for (int k = 1; k <= kClassCount; ++k)
        for (Meal meal : kMeals) {
            const QString name = countField(k, meal);
            const QString text = form->edit(name)->text();
            if (text != u"0"_s)
                shown[name.mid(4).toInt()] = name + u'=' + text;
        }
    QStringList out;
    for (const auto& [n, s] : shown)
        out << s;
    return out.join(u' ');
}

// For example, check 1, breakfast and dinner marked, lunch not and the day marked gives
// "1/<tariff>/101/1". A missing row gives "-".
QString rowText(const std::optional<DayRow>& row, const QDate& day)
{
    if (!row)
        return u"-"_s;
    return QString::number(int(row->check)) + u'/' + tariffText(row->montant) + u'/' +
           QString::number(int(row->breakfast)) + QString::number(int(row->lunch)) +
           QString::number(int(row->dinner)) + u'/' + QString::number(int(row->day(day.day())));
}

} // namespace cx
