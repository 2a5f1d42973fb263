// How a data grid shares its width: amounts, dates, codes and titles whole and in view, a long
// text giving way (elided, whole in its tooltip) when the grid lacks room, and whole again when
// the room comes back.
#include "platform/db/Connection.h"
#include "platform/db/DataSource.h"
#include "platform/db/Schema.h"
#include "platform/db/Statement.h"
#include "platform/db/TableObject.h"
#include "platform/ui/ColumnFit.h"
#include "platform/ui/DBGrid.h"
#include "platform/ui/Form.h"

#include "tests/common/GridFit.h"

#include <QHeaderView>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QVBoxLayout>
#include <QtTest>

using namespace Qt::StringLiterals;

namespace {

db::FieldDef field(const QString& name, db::FieldType type, int size = 0, const QString& format = {})
{
    db::FieldDef d;
    d.name = name;
    d.type = type;
    d.size = size;
    d.displayFormat = format;
    return d;
}

// Budget articles: a long designation, the chapter's code, two amounts.
struct Articles
{
    // The temporary folder holds the database file; it is declared before the connection, so the
    // connection is destroyed first and the folder is removed after it.
    QTemporaryDir dir;
    db::Connection conn;
    db::TableDef def;
    db::TableObject table;
    db::DataSource source;

    // Row 0's designation, which the grid cannot show whole at 560 pixels; the test reads it back
    // as the cell's text and its tooltip.
    static inline const QString kLong =
        u"نصف الداخليين= 12.168,00 دج * عدد التلاميذ النصف الداخليين"_s;

    // Fills the table with the given number of rows and binds it to the data source. Row 0 carries
    // the long text and the widest amounts (1e12 formats as 1,000,000,000,000.00). The other rows
    // carry a short designation. Each code is the 19-digit prefix plus the last digit of the row
    // number.
    explicit Articles(int rows)
    {
        def.name = u"Article"_s;
        def.hiddenKey = true;
        def.fields = {field(u"Nom_art"_s, db::FieldType::Text, 255), field(u"Code"_s, db::FieldType::Text, 50),
                      field(u"Total_G"_s, db::FieldType::Double, 0, u"#,##0.00"_s),
                      field(u"Reste"_s, db::FieldType::Double, 0, u"#,##0.00"_s)};
        // Create mode makes a fresh database in the temporary folder, so each run starts with only
        // this table.
        conn.open(dir.filePath(u"Ledgora.mdb"_s), u"k3y"_s, db::Connection::Mode::Create);
        for (const QString& sql : db::createTableSql(def))
            conn.exec(sql);
        for (int i = 0; i < rows; ++i) {
            db::Statement st(conn, u"INSERT INTO \"Article\" (\"Nom_art\", \"Code\", \"Total_G\", \"Reste\") "
                                   "VALUES (?, ?, ?, ?)"_s);
            st.bindAll({i == 0 ? kLong : u"مواد التنظيف"_s, u"0040012345678901234"_s + QString::number(i % 10),
                        i == 0 ? 1e12 : 500000.0, i == 0 ? 987654.25 : 108834.0});
            st.exec();
        }
        // Order matters here: the table needs its connection and definition before Open, and the
        // source is given the table only once it is open.
        table.setConnection(&conn);
        table.setTableDef(def);
        table.Open();
        source.setDataSet(&table);
    }
};

} // namespace

// Registers ColumnNeed with Qt's meta-type system for the data column holding a vector of them.
Q_DECLARE_METATYPE(ui::ColumnNeed)

class TstGridWidths : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void sharing_data();
    void sharing();
    void longTextGivesWayToAmounts();
};

void TstGridWidths::sharing_data()
{
    QTest::addColumn<std::vector<ui::ColumnNeed>>("columns");
    QTest::addColumn<int>("room");
    QTest::addColumn<QList<int>>("widths");

    // {wanted, whole, least, text}
    const ui::ColumnNeed designation{420, 420, 60, true};
    // An amount's wanted, whole and least widths are all 90 and it is not text, so it never gives
    // way.
    const ui::ColumnNeed amount{90, 90, 90, false};
    QTest::newRow("room enough: as wanted") << std::vector{designation, amount} << 600 << QList<int>{420, 90};
    // 400 minus two amounts of 90 leaves 220 for the designation, still above its least of 60.
    QTest::newRow("the text gives way") << std::vector{designation, amount, amount} << 400
                                        << QList<int>{220, 90, 90};
    // 420 + 130 = 550 exceeds 500. First the 40 pixels the second column wants beyond its whole
    // width go (510), then the text gives 10 and falls to 410.
    QTest::newRow("unneeded width first") << std::vector{designation, ui::ColumnNeed{130, 90, 90, false}} << 500
                                          << QList<int>{410, 90};
    // 660 exceeds 560 by 100. Only the widest text gives it, 420 falling to 320, which stays above
    // the other text's 150.
    QTest::newRow("the widest text first")
        << std::vector{designation, ui::ColumnNeed{150, 150, 60, true}, amount} << 560
        << QList<int>{320, 150, 90};
    // The 420 column falls to 300, then both fall together to 200 each, leaving one pixel of the
    // 401, which goes to the second.
    QTest::newRow("texts down to one level, the odd pixel given")
        << std::vector{designation, ui::ColumnNeed{300, 300, 60, true}} << 401 << QList<int>{200, 201};
    // 120 + 90 = 210 exceeds 150, yet the text stops at its least of 120.
    QTest::newRow("a text never below its least") << std::vector{ui::ColumnNeed{300, 300, 120, true}, amount}
                                                  << 150 << QList<int>{120, 90};
    QTest::newRow("amounts never give way: the grid scrolls") << std::vector{amount, amount, amount} << 200
                                                              << QList<int>{90, 90, 90};
}

void TstGridWidths::sharing()
{
    QFETCH(std::vector<ui::ColumnNeed>, columns);
    QFETCH(int, room);
    QFETCH(QList<int>, widths);
    // The fitted widths come back in column order.
    const std::vector<int> fitted = ui::fitColumns(columns, room);
    QCOMPARE(QList<int>(fitted.begin(), fitted.end()), widths);
}

void TstGridWidths::longTextGivesWayToAmounts()
{
    // Thirty rows make the vertical scroll bar appear, which narrows the viewport the columns must
    // share.
    Articles a(30);
    ui::Form form;
    auto* grid = new ui::DBGrid(&form);
    (new QVBoxLayout(&form))->addWidget(grid);
    grid->setDataSource(&a.source);
    grid->addColumns({{u"Nom_art", u"تعيين المادة", 260}, {u"Code", u"الحساب", 40}, {u"Total_G", u"الإعتماد", 80},
                      {u"Reste", u"الباقي", 80}});
    form.resize(560, 200);
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    QVERIFY(grid->verticalScrollBar()->isVisible());

    // Too narrow for the designation: it alone gives way, with its whole text in the tooltip;
    // the amounts, the account numbers and every title whole, nothing out of view.
    const QModelIndex longOne = grid->model()->index(0, 0);
    QCOMPARE(longOne.data().toString(), Articles::kLong);
    QCOMPARE(grid->model()->index(0, 2).data().toString(), u"1,000,000,000,000.00"_s);
    QVERIFY2(testui::cutCells(*grid).isEmpty(), qPrintable(testui::cutCells(*grid).join(u"\n"_s)));
    QCOMPARE(longOne.data(Qt::ToolTipRole).toString(), Articles::kLong);
    QVERIFY(!grid->model()->index(1, 0).data(Qt::ToolTipRole).isValid());   // shown whole
    QVERIFY(!grid->model()->index(0, 2).data(Qt::ToolTipRole).isValid());
    // The header exactly fills the viewport: the columns take all the room and no more.
    QCOMPARE(grid->horizontalHeader()->length(), grid->viewport()->width());
    QVERIFY(!grid->horizontalScrollBar()->isVisible());

    // A wider window: the designation whole, without a tooltip.
    form.setFixedSize(1100, 200);
    // The widths are fitted again after the window's resize is handled, so the check is retried
    // until it holds.
    QTRY_VERIFY(!longOne.data(Qt::ToolTipRole).isValid());
    QVERIFY2(testui::cutCells(*grid).isEmpty(), qPrintable(testui::cutCells(*grid).join(u"\n"_s)));

    // A grown amount takes its width from the designation again.
    form.setFixedSize(560, 200);
    a.table.First();
    a.table.Edit();
    a.table.FieldByName(u"Reste"_s)->setAsFloat(-123456789012.5);
    a.table.Post();
    QTRY_VERIFY2(testui::cutCells(*grid).isEmpty(), qPrintable(testui::cutCells(*grid).join(u"\n"_s)));
    QCOMPARE(longOne.data(Qt::ToolTipRole).toString(), Articles::kLong);
}

int runGridWidthTests(int argc, char** argv)
{
    TstGridWidths tests;
    // qExec returns zero only when every test passed.
    return QTest::qExec(&tests, argc, argv);
}

#include "tst_gridwidths.moc"
