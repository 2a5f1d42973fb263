// Every grid of the program, opened as the user opens its window on a realistic school's year,
// shows each column's whole title and each value whole within the window's own width: amounts,
// codes, numbers and dates are never cut nor out of view, and a text cut for lack of room shows
// whole in its tooltip; a row is one line high. The windows are those of the creation order (a
// window added to it is checked with no change here); a companion window is opened by its opener.
#include "Fixture.h"
#include "School.h"

#include "platform/db/Connection.h"
#include "platform/media/Sounds.h"
#include "platform/ui/Boxes.h"
#include "platform/ui/DBGrid.h"
#include "platform/ui/Form.h"

#include "tests/common/GridFit.h"
#include "tests/common/ModalWindows.h"

#include <QApplication>
#include <QRadioButton>
#include <QtTest>
#include <memory>

using namespace Qt::StringLiterals;

namespace {

QList<int> columnWidths(QWidget* window)
{
    QList<int> widths;
    for (ui::DBGrid* grid : window->findChildren<ui::DBGrid*>())
        for (int c = 0; c < grid->model()->columnCount(); ++c)
            widths << grid->columnWidth(c);
    return widths;
}

// Draws the window until no value drawn wider than its column widens the column any more.
void paintUntilSettled(QWidget* window)
{
    for (int pass = 0; pass < 5; ++pass) {
        const QList<int> before = columnWidths(window);
        window->grab();
        QCoreApplication::processEvents();
        if (columnWidths(window) == before)
            return;
    }
}

} // namespace

class TstGridColumns : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void cleanupTestCase();
    void everyGridShowsItsValuesWhole_data();
    void everyGridShowsItsValuesWhole();

private:
    std::unique_ptr<fixture::AllWindows> windows;
};

void TstGridColumns::initTestCase()
{
    windows = std::make_unique<fixture::AllWindows>([](fixture::Program& p) { school::load(*p.connect()); });
}

void TstGridColumns::cleanupTestCase()
{
    windows.reset();
}

void TstGridColumns::everyGridShowsItsValuesWhole_data()
{
    QTest::addColumn<QString>("name");
    const QStringList names =
        fixture::programWindowNames([](QWidget* w) { return !w->findChildren<ui::DBGrid*>().isEmpty(); });
    for (const QString& name : names)
        QTest::newRow(qPrintable(name)) << name;
    QVERIFY(names.size() >= 10);
}

void TstGridColumns::everyGridShowsItsValuesWhole()
{
    QFETCH(QString, name);
    QWidget* window = fixture::programWindow(name);
    QVERIFY(window);
    ui::BoxHook boxes;
    testui::ModalWindowsReturnAtOnce modalWindows;
    media::SoundHook sounds(false);
    fixture::showAsOpened(name, window);
    QVERIFY(QTest::qWaitForWindowExposed(window));
    paintUntilSettled(window);

    // As opened, then in each view its option buttons choose (the expenses, the other side).
    QStringList cut;
    int rows = 0;
    const auto look = [&](const QString& view) {
        for (ui::DBGrid* grid : window->findChildren<ui::DBGrid*>()) {
            if (!grid->isVisible())
                continue;
            rows += grid->model()->rowCount();
            for (const QString& c : testui::cutCells(*grid))
                cut << view + grid->objectName() + u" "_s + c;
            const int line = grid->fontMetrics().height();
            if (grid->model()->rowCount() > 0 && grid->rowHeight(0) < line)
                cut << view + grid->objectName() + u": rows "_s + QString::number(grid->rowHeight(0)) +
                           u" high for a line of "_s + QString::number(line);
        }
    };
    look(QString());
    for (QRadioButton* option : window->findChildren<QRadioButton*>()) {
        if (!option->isVisible() || !option->isEnabled() || option->isChecked())
            continue;
        option->click();
        paintUntilSettled(window);
        look(option->text().trimmed() + u": "_s);
    }
    // QASREL_WINDOW_SHOTS=<folder> keeps a picture of each window there, to look at.
    if (const QString shots = qEnvironmentVariable("QASREL_WINDOW_SHOTS"); !shots.isEmpty())
        window->grab().save(shots + u'/' + name + u".png"_s);
    // Closed as the user closes it: the budget windows give the article rows back to the others.
    window->close();
    QVERIFY2(cut.isEmpty(), qPrintable(name + u" ("_s + QString::number(rows) + u" rows): "_s + cut.join(u"\n  "_s)));
}

QTEST_MAIN(TstGridColumns)
#include "tst_grid_columns.moc"
