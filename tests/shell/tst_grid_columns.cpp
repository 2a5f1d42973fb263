// Every grid of the program, opened as the user opens its window on a realistic school's year,
// shows each column's whole title and each value whole: amounts, codes, numbers and dates are
// never cut, and a row is one line high. The windows are those of the creation order (a window
// added to it is checked with no change here).
#include "Fixture.h"
#include "School.h"



#include "platform/db/Connection.h"
#include "platform/media/Sounds.h"
#include "platform/ui/Boxes.h"
#include "platform/ui/DBGrid.h"
#include "platform/ui/Form.h"

#include "tests/common/GridFit.h"

#include <QApplication>
#include <QRadioButton>
#include <QtTest>
#include <memory>

using namespace Qt::StringLiterals;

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
    boxes.modalWindowsReturnAtOnce = true;
    media::SoundHook sounds(false);
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window));
    QTest::qWait(50);   // the grids paint, and widen a column for a value drawn wider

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
        QTest::qWait(20);
        look(option->text().trimmed() + u": "_s);
    }
    // QASREL_WINDOW_SHOTS=<folder> keeps a picture of each window there, to look at.
    if (const QString shots = qEnvironmentVariable("QASREL_WINDOW_SHOTS"); !shots.isEmpty())
        window->grab().save(shots + u'/' + name + u".png"_s);
    window->hide();
    QVERIFY2(cut.isEmpty(), qPrintable(name + u" ("_s + QString::number(rows) + u" rows): "_s + cut.join(u"\n  "_s)));
}

QTEST_MAIN(TstGridColumns)
#include "tst_grid_columns.moc"
