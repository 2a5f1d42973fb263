// The balance-update dates window: only Date_N opens, in a date editor; typed dates are kept on
// a move, on close once the user says so, and through the reconciliation table's rebuild.
#include "Office.h"
#include "TstAnnual.h"

#include "annual/Unit12.h"
#include "annual/Unit41.h"

#include "accounting/Reconciliation.h"

#include "platform/db/TableObject.h"
#include "platform/ui/DBGrid.h"

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QtTest>

using namespace Qt::StringLiterals;

namespace {

// Built before each test and dropped after it, so each test starts with an empty Depense_T.
std::unique_ptr<office::Office> o;

// Two carried items: a cheque of 1500 and a receipt of 200, listed by the rebuild.
void showTheItems()
{
    o->books.carried(1, u"CH-101"_s, QString(), 1500, 0, u"مورد"_s, QDate(2024, 12, 20));
    o->books.carried(2, QString(), u"Q-7"_s, 0, 200, u"إيراد"_s, QDate(2024, 12, 28));
    // The rebuild lists both carried items in Depense_T. Form41 is reached through Form12's
    // BitBtn5 and must show both rows.
    accounting::rebuildReconciliationTable(o->dm(), QDate(2025, 12, 31));
    office::open12();
    Form12->BitBtn5->click();
    QVERIFY(QTest::qWaitForWindowActive(Form41));
    QCOMPARE(Form41->DBGrid8->model()->rowCount(), 2);
}

// Finds the column bound to the field and returns that row's cell rectangle on screen, or an empty
// rectangle if no column shows the field.
QRect cell(int row, const QString& field)
{
    ui::DBGrid* g = Form41->DBGrid8;
    for (int c = 0; c < g->columnCount(); ++c)
        if (g->column(c).fieldName == field)
            return g->visualRect(g->model()->index(row, c));
    return {};
}

// Same column lookup, returning the text the grid displays.
QString shown(int row, const QString& field)
{
    ui::DBGrid* g = Form41->DBGrid8;
    for (int c = 0; c < g->columnCount(); ++c)
        if (g->column(c).fieldName == field)
            return g->model()->index(row, c).data().toString();
    return {};
}

QStringList stored()
{
    return o->books.dump(u"Depense_T"_s);
}

QString storedDate(const QString& cheque)
{
    // The same number is bound to both placeholders, so one item can be found by either its cheque
    // or its receipt number; only the date part of Date_N is read.
    return db::toText(o->books.scalar(
        u"SELECT substr(\"Date_N\",1,10) FROM \"Depense_T\" WHERE \"N°_Cheq\"=? OR \"N°_Quit\"=?"_s,
        {cheque, cheque}));
}

// Clicking the Date_N cell opens its editor. The old text is cleared and the digits are typed as
// day, month, year ("05012025" shows as 05-01-2025); Return takes the value into the row without
// storing it.
void typeDate(int row, const QString& digits)
{
    QTest::mouseClick(Form41->DBGrid8->viewport(), Qt::LeftButton, {}, cell(row, u"Date_N"_s).center());
    auto* editor = qobject_cast<QLineEdit*>(QApplication::focusWidget());
    QVERIFY(editor);
    editor->selectAll();
    QTest::keyClick(editor, Qt::Key_Delete);
    QTest::keyClicks(editor, digits);
    QTest::keyClick(editor, Qt::Key_Return);
}

} // namespace

void TstForm41::init()
{
    o = std::make_unique<office::Office>();
}

void TstForm41::cleanup()
{
    // Form12 is hidden as well, because showTheItems opens it to reach Form41.
    if (Form41)
        Form41->hide();
    if (Form12)
        Form12->hide();
    o.reset();
}

void TstForm41::onlyTheUpdateDateOpens()
{
    showTheItems();
    ui::DBGrid* g = Form41->DBGrid8;
    QCOMPARE(Form41->windowTitle(), u"تاريخ تحيين الرصدة"_s);
    QCOMPARE(shown(0, u"Date_N"_s), QString()); // no update date yet
    QCOMPARE(shown(0, u"Date"_s), u"20-12-2024"_s);
    const QStringList before = stored();
    // In each other column, Return, a click and typed digits must all leave the editor closed.
    for (const QString& field : {u"Date"_s, u"N°_Quit"_s, u"N°_Cheq"_s, u"Montant_D"_s, u"Montant_R"_s}) {
        g->setSelectedField(field);
        g->setFocus();
        QTest::keyClick(g, Qt::Key_Return);
        QVERIFY2(!g->editorOpen(), qPrintable(field));
        QTest::mouseClick(g->viewport(), Qt::LeftButton, {}, cell(0, field).center());
        QVERIFY2(!g->editorOpen(), qPrintable(field));
        QTest::keyClicks(g, u"12"_s);
        QVERIFY2(!g->editorOpen(), qPrintable(field));
    }
    // Date_N opens on Return and on a click; Escape closes the editor each time, so nothing is
    // written.
    g->setSelectedField(u"Date_N"_s);
    QTest::keyClick(g, Qt::Key_Return);
    QVERIFY(g->editorOpen());
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    QTest::mouseClick(g->viewport(), Qt::LeftButton, {}, cell(1, u"Date_N"_s).center());
    QVERIFY(g->editorOpen());
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    g->setFocus();
    QCOMPARE(stored(), before);
}

void TstForm41::typedDateStoredOnMoveAndClose()
{
    showTheItems();
    typeDate(0, u"05012025"_s);
    QCOMPARE(storedDate(u"CH-101"_s), u"1899-12-30"_s); // taken into the row, not yet stored
    // Moving to the next row posts the typed date.
    QTest::keyClick(Form41->DBGrid8, Qt::Key_Down);
    QCOMPARE(storedDate(u"CH-101"_s), u"2025-01-05"_s);
    QCOMPARE(shown(0, u"Date_N"_s), u"05-01-2025"_s);
    typeDate(1, u"10022025"_s);
    // Closing asks about the date taken into the row and not yet stored; Yes stores it.
    o->boxes.clear();
    o->boxes.yes();
    Form41->BitBtn4->click();
    QCOMPARE(o->boxes.texts(), QStringList{u"البيانات المدخلة لم تسجل بعد، أتريد تسجيلها قبل الخروج؟"_s});
    QVERIFY(!Form41->isVisible());
    QCOMPARE(storedDate(u"Q-7"_s), u"2025-02-10"_s);
    // Closing this window plays no finished sound.
    QCOMPARE(o->sounds.played.count(u"finished.wav"_s), 0);
}

void TstForm41::datesSurviveTheRebuild()
{
    showTheItems();
    typeDate(0, u"05012025"_s);
    o->boxes.yes();
    Form41->BitBtn4->click();
    QCOMPARE(storedDate(u"CH-101"_s), u"2025-01-05"_s);
    // The situation window rebuilds the table at its next activation.
    accounting::rebuildReconciliationTable(o->dm(), QDate(2025, 12, 31));
    QCOMPARE(storedDate(u"CH-101"_s), u"2025-01-05"_s);
    QCOMPARE(storedDate(u"Q-7"_s), u"1899-12-30"_s);
}
