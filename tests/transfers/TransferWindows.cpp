#include "TransferWindows.h"
#include "WindowFixture.h"

#include "budget/ArticleGrids.h"
#include "budget/Unit31.h"
#include "budget/Unit32.h"
#include "budget/Unit33.h"
#include "budget/Unit34.h"

#include "platform/db/Field.h"
#include "platform/db/Statement.h"
#include "platform/db/TableObject.h"
#include "platform/report/TableObjectDataSet.h"
#include "platform/ui/DBGrid.h"

#include "platform/text/Numbers.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QTest>

using namespace Qt::StringLiterals;

namespace transferfx {

TransferWindows::TransferWindows(Beside beside) : companion(beside)
{
    p.seedTaggedBudget();
    db::Statement(p.main(), u"UPDATE \"Etablissement\" SET \"Nom\" = ?, \"Commune\" = ?, \"Wilaya\" = ?, "
                            u"\"N°_mecano\" = ?, \"Nom_ordonat\" = ?, \"Nom_qasrel\" = ?"_s)
        .bindAll({u"ثانوية الأمير عبد القادر"_s, u"تلمسان"_s, u"تلمسان"_s, u"13045678"_s, u"بن يوسف محمد"_s,
                  u"حمدي فاطمة"_s})
        .exec();
    // ADOTable5 is reopened after the update so it reads current rows.
    p.dm().ADOTable5->Close();
    p.dm().ADOTable5->Open();
    // Each name resolves to the data module's table object of that name, or to no data set when
    // there is none.
    report::buildStandardWrappers(registry, [this](const QString& name) -> std::unique_ptr<report::DataSet> {
        db::TableObject* t = p.dm().tableObject(name);
        return t ? std::make_unique<report::TableObjectDataSet>(*t) : nullptr;
    });
    report::DataSetRegistry::setShared(&registry);
    report::Capture::enable(captures.path());
    Form32 = new TForm32;
    Form33 = new TForm33;
    Form31 = new TForm31;
    Form32->setObjectName(u"Form32"_s);
    if (companion == Beside::Execution)
        Form34 = new TForm34;
    else
        budget::ArticleGrids::add(u"Form34"_s, [this](db::DataSource* s) { executionGrid = s; });
    if (companion == Beside::Estimates)
        budgetfx::createEstimatesWindows();
}

TransferWindows::~TransferWindows()
{
    if (companion == Beside::Estimates)
        budgetfx::deleteEstimatesWindows();
    if (companion == Beside::Execution) {
        Form34->hide();
        delete Form34;
        Form34 = nullptr;
    } else {
        budget::ArticleGrids::remove(u"Form34"_s);
    }
    for (ui::Form* f : std::initializer_list<ui::Form*>{Form31, Form32, Form33})
        f->hide();
    delete Form31;
    delete Form33;
    delete Form32;
    Form31 = nullptr;
    Form32 = nullptr;
    Form33 = nullptr;
    report::Capture::disable();
    report::DataSetRegistry::setShared(nullptr);
}

int viewRow(db::TableObject& table, const QString& key, const QVariant& value)
{
    // Values are compared as text, so an int 12 matches a stored "12". The first matching view row
    // wins, and -1 is returned when none matches.
    const int field = table.FieldByName(key)->Index();
    for (int r = 0; r < table.viewCount(); ++r)
        if (db::toText(table.valueAt(r, field)) == value.toString())
            return r;
    return -1;
}

void clickCell(ui::DBGrid* grid, int row, const QString& field)
{
    int column = -1;
    // The last column whose field name matches, ignoring case, is used.
    for (int c = 0; c < grid->columnCount(); ++c)
        if (grid->column(c).fieldName.compare(field, Qt::CaseInsensitive) == 0)
            column = c;
    // QVERIFY2 returns before any click when the field or the row is missing, and names the field.
    QVERIFY2(column >= 0 && row >= 0, qPrintable(field));
    const QModelIndex index = grid->model()->index(row, column);
    // Scrolling first gives a valid visualRect for rows that are off screen.
    grid->scrollTo(index);
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->visualRect(index).center());
}

void typeOnly(ui::DBGrid* grid, const QString& text)
{
    QVERIFY(grid->editorOpen());
    // The editor is found as the focused QLineEdit inside the grid; selectAll makes the typed text
    // replace the old value.
    auto* line = qobject_cast<QLineEdit*>(QApplication::focusWidget());
    QVERIFY(line && grid->isAncestorOf(line));
    line->selectAll();
    QTest::keyClicks(line, text);
}

void typeIntoEditor(ui::DBGrid* grid, const QString& text)
{
    typeOnly(grid, text);
    // A failed check in typeOnly only returns from typeOnly, so the failure is tested here before
    // Enter is pressed.
    if (QTest::currentTestFailed())
        return;
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
}

void doubleClickCell(ui::DBGrid* grid, int row, const QString& field)
{
    // A single click first selects the cell, then the double click goes to the same centre.
    clickCell(grid, row, field);
    int column = -1;
    for (int c = 0; c < grid->columnCount(); ++c)
        if (grid->column(c).fieldName.compare(field, Qt::CaseInsensitive) == 0)
            column = c;
    const QModelIndex index = grid->model()->index(row, column);
    QTest::mouseDClick(grid->viewport(), Qt::LeftButton, {}, grid->visualRect(index).center());
}

Currency shownPending(const QLabel* panel)
{
    return text::strToCurr(panel->text());
}

QStringList states(QWidget* window, const QStringList& names)
{
    QStringList out;
    for (const QString& n : names) {
        auto* w = window->findChild<QWidget*>(n);
        // Each name reports on or off, or missing when the window has no child of that name.
        out << n + (w ? (w->isEnabled() ? u"=on"_s : u"=off"_s) : u"=missing"_s);
    }
    return out;
}

} // namespace transferfx
