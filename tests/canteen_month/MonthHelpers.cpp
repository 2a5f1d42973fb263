/*
 * Test helpers that seed month-book rows (table_com1) and canteen days (Efective) through
 * cx::Program, read them back as fixed text, and drive a shown window with real clicks and keys.
 * Amounts go in as whole ten-thousandths and come back as two-decimal text. The input helpers act
 * on whatever widget holds the focus, so a clickCell must come before typeIntoFocus or pressEnter.
 */
#include "MonthHelpers.h"

#include "platform/db/Statement.h"
#include "platform/db/TableObject.h"
#include "platform/text/Dates.h"
#include "platform/text/Numbers.h"
#include "platform/ui/DBGrid.h"

#include <QApplication>
#include <QTest>
#include <QWidget>
#include <cmath>

using namespace Qt::StringLiterals;

namespace mx {

namespace {
qint64 raw(double x)
{
    // Money is kept as whole ten-thousandths, rounded to the nearest: 12.5 becomes 125000 and
    // 0.00005 becomes 1.
    return std::llround(x * 10000);
}
QString money(qint64 r)
{
    return text::formatFloat(u"#0.00"_s, double(r) / 10000);
}
} // namespace

void addBookRow(cx::Program& p, const QString& name, const QDate& date, double montant, bool flatRate,
                const QList<int>& days, double vers, int num)
{
    cx::Row row{{u"Date"_s, date.toString(u"yyyy-MM-dd 00:00:00"_s)},
                {u"Nom_Prénom"_s, name},
                {u"Num"_s, num},
                {u"Fonction"_s, u"مساعد تربوي"_s},
                {u"Montant"_s, raw(montant)},
                {u"Check"_s, flatRate ? 1 : 0},
                {u"Mois"_s, date.month()},
                {u"Montant_G"_s, 0},
                {u"Vers"_s, raw(vers)},
                {u"Reste"_s, 0}};
    // One column per day, named 1 to 31, set to 1 for each day listed; a listed day outside 1 to
    // 31 adds nothing.
    for (int d = 1; d <= 31; ++d)
        row.emplace_back(QString::number(d), days.contains(d) ? 1 : 0);
    p.insert(u"table_com1"_s, row);
}

QStringList bookRows(cx::Program& p)
{
    QStringList out;
    db::Statement st(
        p.conn(),
        u"SELECT \"Nom_Prénom\", \"Montant_G\", \"Vers\", \"Reste\" FROM table_com1 ORDER BY rowid"_s);
    // Ordered by rowid, the stored order; each line reads like "name 0.00/12.50/0.00", that is
    // G/Vers/Reste.
    while (st.step())
        out << st.textValue(0) + u' ' + money(st.int64(1)) + u'/' + money(st.int64(2)) + u'/' +
                   money(st.int64(3));
    return out;
}

QStringList gridNames(ui::DBGrid* grid, const QString& field)
{
    QStringList out;
    db::TableObject* t = grid->table();
    const int f = t->FieldByName(field)->Index();
    for (int r = 0; r < t->viewCount(); ++r)
        out << t->displayTextAt(r, f);
    return out;
}

void show(QWidget* window)
{
    window->resize(1366, 740);
    window->show();
    if (!QTest::qWaitForWindowExposed(window))
        qWarning("the window was not exposed");
}

void clickCell(ui::DBGrid* grid, int viewRow, const QString& field)
{
    int column = -1;
    for (int c = 0; c < grid->columnCount(); ++c)
        if (grid->column(c).fieldName == field)
            column = c;
    Q_ASSERT(column >= 0);
    const QModelIndex index = grid->model()->index(viewRow, column);
    // Scrolling first puts the cell in the viewport, so the centre of its visualRect is a point
    // that can be clicked.
    grid->scrollTo(index);
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->visualRect(index).center());
}

void typeIntoFocus(const QString& text)
{
    for (const QChar c : text) {
        // The focus is read again for each key because the first key can open a cell editor that
        // takes the focus.
        QWidget* w = QApplication::focusWidget();
        Q_ASSERT(w);
        QTest::keyClick(w, c.toLatin1());
    }
}

void pressEnter()
{
    QWidget* w = QApplication::focusWidget();
    Q_ASSERT(w);
    QTest::keyClick(w, Qt::Key_Return);
}

void addCanteenDay(cx::Program& p, const QDate& date, const std::array<int, 10>& counts, double credit,
                   double consumption, bool check)
{
    static const char* const columns[10] = {"Pens",      "d_pens",     "Surv_Pens",  "Surv_d_pens", "maitre",
                                            "agent_1-6", "agent_7-10", "invit_educ", "invit",       "autre"};
    int fed = 0;
    cx::Row row{{u"Date"_s, date.toString(u"yyyy-MM-dd 00:00:00"_s)},
                {u"Montant_ouv"_s, raw(credit)},
                {u"Montant_cons"_s, raw(consumption)},
                {u"Petit_déj"_s, 0},
                {u"Déjener"_s, 0},
                {u"Diner"_s, 0},
                {u"Check"_s, check ? 1 : 0}};
    for (int k = 0; k < 10; ++k) {
        row.emplace_back(QString::fromUtf8(columns[k]), counts[size_t(k)]);
        // Nbr_elev is the sum of the ten counts: {60, 0, 2, 1, 3, 1, 0, 0, 1, 0} stores 68.
        fed += counts[size_t(k)];
    }
    row.emplace_back(u"Nbr_elev"_s, fed);
    p.insert(u"Efective"_s, row);
}

QStringList checkedDays(cx::Program& p)
{
    QStringList out;
    // A day is checked when Check is non-zero; left(10) keeps the yyyy-MM-dd part, e.g.
    // "2025-12-01".
    db::Statement st(p.conn(), u"SELECT \"Date\" FROM Efective WHERE \"Check\" <> 0 ORDER BY \"Date\""_s);
    while (st.step())
        out << st.textValue(0).left(10);
    return out;
}

} // namespace mx
