/*
 * Drives a transfer window, Form31 or Form32, by mouse and keyboard as a user would, picking the
 * matching controls of whichever form Steps holds. The steps give, destination start,
 * destinationChapter, place and print must run in that order; transfer strings them together for
 * one whole decision. Each step finds its row by value through viewRow on the data module's
 * tables. resetTransfers empties the transfer tables and sets each credit back to Total.
 * budgetAsStored lists what a refused step must leave unchanged, so a test can compare the list
 * before and after.
 */
#include "TransferSteps.h"

#include "budget/Unit31.h"
#include "budget/Unit32.h"

#include "core/data/Unitdatamodulel.h"
#include "platform/db/Statement.h"
#include "platform/db/TableObject.h"
#include "platform/db/Value.h"
#include "platform/text/Numbers.h"
#include "platform/ui/DBGrid.h"

#include <QPushButton>
#include <QTest>
#include <QToolButton>

using namespace Qt::StringLiterals;

namespace transferfx {

void open(TTransferForm& f)
{
    f.show();
    QVERIFY(QTest::qWaitForWindowActive(&f));
}

Currency stored(TransferWindows& w, int article, const char* column)
{
    return w.p.amount(u"Article"_s, u"N°"_s, article, QString::fromUtf8(column));
}

bool ticked(TransferWindows& w, int article)
{
    return db::toBoolean(w.p.stored(u"Article"_s, u"N°"_s, article, u"check"_s));
}

TDataModule1& Steps::dm()
{
    return w.p.dm();
}

ui::DBGrid* Steps::chapters()
{
    // The form is told apart by identity with the global Form32; any other form is taken as
    // Form31.
    return &f == Form32 ? Form32->DBGrid3 : Form31->DBGrid2;
}

QToolButton* Steps::destinationStart()
{
    return &f == Form32 ? Form32->ToolButton1 : Form31->ToolButton4;
}

QToolButton* Steps::destinationCancel()
{
    return &f == Form32 ? Form32->ToolButton2 : Form31->ToolButton5;
}

void Steps::sourceChapter(int chapter)
{
    clickCell(chapters(), viewRow(*dm().chapitre, u"N°"_s, chapter), u"N°_chap"_s);
}

void Steps::tick(int article)
{
    clickCell(f.DBGrid1, viewRow(*dm().article, u"N°"_s, article), u"check"_s);
}

void Steps::give(int chapter, int article, const QString& amount)
{
    // ToolButton13 starts the source side before the chapter and the tick are taken.
    f.ToolButton13->click();
    sourceChapter(chapter);
    tick(article);
    typeIntoEditor(f.DBGrid1, amount);
}

void Steps::destinationChapter(const QString& chapter)
{
    // Only Form32 has a destination chapter grid; on Form31 nothing is clicked.
    if (&f == Form32)
        clickCell(Form32->DBGrid2, viewRow(*dm().chapitre_sup, u"N°_chap"_s, chapter), u"N°_chap"_s);
}

void Steps::place(const QString& art, const QString& amount)
{
    clickCell(f.DBGrid4, viewRow(*dm().article_sup, u"N°_art"_s, art), u"check"_s);
    typeIntoEditor(f.DBGrid4, amount);
}

void Steps::print()
{
    // The Yes answer is set before the click so that it is in place when the question is asked
    // during it.
    w.boxes.yes();
    f.BitBtn5->click();
}

void Steps::transfer(int chapter, int article, const QString& amount, const QString& to,
                     std::initializer_list<std::pair<QString, QString>> placed)
{
    give(chapter, article, amount);
    destinationStart()->click();
    destinationChapter(to);
    for (const auto& [art, part] : placed)
        place(art, part);
    print();
}

void Steps::exit()
{
    QTest::mouseClick(f.BitBtn4, Qt::LeftButton);
}

void Steps::cancelIncrease(int chapter, int article)
{
    sourceChapter(chapter);
    // The answer is set before the double click that raises the question.
    w.boxes.yes();
    doubleClickCell(f.DBGrid1, viewRow(*dm().article, u"N°"_s, article), u"Montant_sup"_s);
}

void resetTransfers(db::Connection& c)
{
    // Total_G is set back to Total, which keeps the row rule with zero sup and supr.
    db::Statement(c, u"UPDATE \"Article\" SET \"check\" = 0, \"Montant_sup\" = 0, \"Montant_supr\" = 0, "
                     u"\"Total_G\" = \"Total\""_s)
        .exec();
    db::Statement(c, u"DELETE FROM \"Article1\""_s).exec();
    db::Statement(c, u"DELETE FROM \"Transfert\""_s).exec();
    db::Statement(c, u"DELETE FROM \"Chapitre1\""_s).exec();
}

void closesLeavingNothing(TransferWindows& w, Steps& s, TTransferForm& f)
{
    s.exit();
    QVERIFY(!f.isVisible());
    // The boxes are cleared after closing, so only messages from the reopening are compared, and
    // none are expected.
    w.boxes.clear();
    open(f);
    QCOMPARE(w.boxes.texts(), QStringList());
    s.exit();
}

// What the estimates window can change and a refused step must leave: every article's credit
// columns, the decisions' ties and the chapters' amounts, as stored.
QStringList budgetAsStored(TransferWindows& w)
{
    db::Connection& c = w.p.main();
    auto amount = [](Currency v) { return text::formatCurrency(u"#0.00"_s, v); };
    QStringList out;
    for (const Article& a : articles(c))
        out << u"article %1: %2 %3 %4 %5 %6 %7"_s.arg(a.key).arg(
            amount(stored(w, int(a.key), "Montant")), amount(stored(w, int(a.key), "Montant-")), amount(a.total),
            amount(a.sup), amount(a.supr), amount(a.totalG));
    for (const Tie& t : ties(c))
        out << u"tie %1 %2: %3 %4"_s.arg(t.decision).arg(t.article).arg(amount(t.sup), amount(t.supr));
    // Chapters are taken by number, 1 to 20.
    for (int chapter = 1; chapter <= 20; ++chapter)
        out << u"chapter %1: %2 %3"_s.arg(chapter).arg(
            amount(w.p.amount(u"Chapitre"_s, u"N°"_s, chapter, u"Montant"_s)),
            amount(w.p.amount(u"Chapitre"_s, u"N°"_s, chapter, u"Total_G"_s)));
    return out;
}

} // namespace transferfx
