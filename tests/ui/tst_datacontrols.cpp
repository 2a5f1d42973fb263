// Data-aware controls and the data grid over a real table object on a fresh database.
#include "platform/db/Connection.h"
#include "platform/db/DataSource.h"
#include "platform/db/Error.h"
#include "platform/db/Field.h"
#include "platform/db/Readers.h"
#include "platform/db/Schema.h"
#include "platform/db/Statement.h"
#include "platform/db/TableObject.h"
#include "platform/text/Bidi.h"
#include "platform/text/Dates.h"
#include "platform/text/Error.h"
#include "platform/ui/Boxes.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Refusals.h"
#include "platform/ui/DBGrid.h"
#include "platform/ui/DataControls.h"
#include "platform/ui/Form.h"
#include "platform/ui/Guarded.h"
#include "platform/ui/Look.h"
#include "tests/common/RealBoxes.h"
#include "tests/common/Typing.h"

#include "tests/common/GivenTexts.h"
#include "tests/common/GridFit.h"

#include <QBuffer>
#include <QClipboard>
#include <QHeaderView>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QVBoxLayout>
#include <QComboBox>
#include <QtTest>
#include <memory>
#include <sys/stat.h>

using namespace Qt::StringLiterals;
using giventexts::given;
using ui::BoxHook;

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

// With `canteenMark`, a second Boolean column, "check1", that is not the tick column.
db::TableDef staffTable(bool canteenMark = false)
{
    db::TableDef t;
    t.name = QStringLiteral("Employé");
    t.hiddenKey = true;
    t.fields = {field(QStringLiteral("Nom"), db::FieldType::Text, 20),
                field(QStringLiteral("check"), db::FieldType::Boolean),
                field(QStringLiteral("Montant"), db::FieldType::Double, 0, QStringLiteral("#,##0.00")),
                field(QStringLiteral("Alocation"), db::FieldType::Text, 3),
                field(QStringLiteral("Photo"), db::FieldType::Blob)};
    if (canteenMark)
        t.fields.push_back(field(QStringLiteral("check1"), db::FieldType::Boolean));
    return t;
}

// A fresh database with three employees, a table object and its data source.
struct Staff
{
    QTemporaryDir dir;
    db::Connection conn;
    db::TableObject table;
    db::DataSource source;

    db::TableDef def;

    explicit Staff(int rows = 3, bool canteenMark = false) : def(staffTable(canteenMark))
    {
        conn.open(dir.filePath(QStringLiteral("Ledgora.mdb")), QStringLiteral("k3y"), db::Connection::Mode::Create);
        for (const QString& sql : db::createTableSql(def))
            conn.exec(sql);
        const QStringList names = {QStringLiteral("بن علي"), QStringLiteral("سعدي"), QStringLiteral("مراد")};
        for (int i = 0; i < rows; ++i) {
            db::Statement st(conn, QStringLiteral("INSERT INTO \"Employé\" (\"Nom\", \"check\", \"Montant\", "
                                                  "\"Alocation\") VALUES (?, ?, ?, ?)"));
            st.bindAll({names[i], i == 1 ? 1 : 0, 1000.5 * (i + 1), i == 0 ? QStringLiteral("نعم") : QStringLiteral("لا")});
            st.exec();
        }
        table.setConnection(&conn);
        table.setTableDef(def);
        table.Open();
        source.setDataSet(&table);
    }

    // The stored value, read by a second object (what a later Open would show).
    QVariant stored(int row, const QString& name)
    {
        db::TableObject other;
        other.setConnection(&conn);
        other.setTableDef(def);
        other.Open();
        return other.valueAt(row, other.FieldByName(name)->Index());
    }
};

QByteArray pngBytes()
{
    QImage img(8, 6, QImage::Format_RGB32);
    img.fill(QColor(0, 157, 0));
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    img.save(&buffer, "PNG");
    return bytes;
}

// A grid filling a 400 x 300 form, over `source`.
ui::DBGrid* gridOn(ui::Form& form, db::DataSource* source)
{
    auto* grid = new ui::DBGrid(&form);
    (new QVBoxLayout(&form))->addWidget(grid);
    form.resize(400, 300);
    grid->setDataSource(source);
    return grid;
}

// A line edit under the grid, for the focus to leave it to.
QLineEdit* editBelow(ui::Form& form)
{
    auto* edit = new QLineEdit(&form);
    form.layout()->addWidget(edit);
    return edit;
}

} // namespace

class TstDataControls : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void editShowsFieldAndPushesBeforePost();
    void editOnEmptyDetailCreatesRow();
    void unfinishedNumberIsCheckedOnExit();
    void unfinishedNumberIsRefusedByPost();
    void controlsFollowDisabledSource();
    void checkBoxWithArabicValues();
    void memoAndCombo();
    void imageStoresFileBytesAndRefusesOthers();
    void focusByTheProgramSelectsTheText();
    void prefilledBoxSelectedOnActivation();
    void moneyBoxes_data();
    void moneyBoxes();
    void boundMoneyRefusesAThirdDecimal_data();
    void boundMoneyRefusesAThirdDecimal();
    void readOnlyBoxesLookReadOnly();

    void gridRowsAndRebinding();
    void columnListKeepsOrderAndAlignment();
    void titlesAreNotCut();
    void columnsFitTitleAndWidestValue();
    void tickColumnNegatesAndPostsAtOnce();
    void readOnlyTickColumnNeverChanges_data();
    void readOnlyTickColumnNeverChanges();
    void checkBoxColumnLeftToTheWindow();
    void cellClickAfterRowMoved();
    void rowColouringSeesDrawnRow();
    void editorCommittedBeforeEnterHandlers();
    void dateColumnEditsDigitsAndEmptiesToZero();
    void leavingTheGridKeepsOnlyChangedRows();
    void cellEditorIsPartOfTheGrid();
    void pastedBreaksBecomeBlanks_data();
    void pastedBreaksBecomeBlanks();
    void typingStartsTheEditorAfterShift();
    void cellOpenedOnAStoredValueIsTypedOver_data();
    void cellOpenedOnAStoredValueIsTypedOver();
    void pasteIntoAClickedCell_data();
    void pasteIntoAClickedCell();
    void keyAfterAClickUnderTheRows();
    void backFromARefusalTheClickKeepsItsCaret();
    void refusedAtASaveWaitsInItsBox_data();
    void refusedAtASaveWaitsInItsBox();
    void refusalToldWithItsBoxSelected_data();
    void refusalToldWithItsBoxSelected();
    void postRefusedForAFieldWaitsInItsBox_data();
    void postRefusedForAFieldWaitsInItsBox();
    void focusBackKeepsTheCaretInABoundBox();
    void ctrlDeleteAsks_data();
    void ctrlDeleteAsks();
    void typedValuesThatNeedEnter_data();
    void typedValuesThatNeedEnter();
    void newRowTakenToTheWindowsBoxes_data();
    void newRowTakenToTheWindowsBoxes();
    void refusedAmountStaysInItsEditor();
    void closingCancelsWhatTheWindowLeftPending();
};

void TstDataControls::editShowsFieldAndPushesBeforePost()
{
    Staff s;
    ui::Form form;
    ui::DBEdit name(&form);
    ui::DBEdit amount(&form);
    name.setDataSource(&s.source);
    name.setDataField(QStringLiteral("Nom"));
    amount.setDataSource(&s.source);
    amount.setDataField(QStringLiteral("montant"));  // names without regard to case
    QCOMPARE(name.text(), QStringLiteral("بن علي"));
    QCOMPARE(amount.text(), QStringLiteral("1,000.50"));

    // The change handler doubles as the row-change signal.
    int changes = 0;
    connect(&name, &QLineEdit::textChanged, &form, [&] { ++changes; });
    s.table.Next();
    QCOMPARE(name.text(), QStringLiteral("سعدي"));
    QCOMPARE(changes, 1);

    // Typing edits the row; a Post from code (a tool button takes no focus) stores it.
    name.selectAll();
    QTest::keyClicks(&name, QStringLiteral("Saadi"));
    QCOMPARE(s.table.State(), db::TableObject::DataSetState::Edit);
    QCOMPARE(name.text(), QStringLiteral("Saadi"));
    s.table.Post();
    QCOMPARE(s.stored(1, QStringLiteral("Nom")).toString(), QStringLiteral("Saadi"));

    // Over-long text is refused by the post, as the column's size says.
    name.selectAll();
    QTest::keyClicks(&name, QString(25, u'x'));
    QVERIFY_THROWS_EXCEPTION(db::Error, s.table.Post());
    s.table.Cancel();
    QCOMPARE(name.text(), QStringLiteral("Saadi"));
}

void TstDataControls::editOnEmptyDetailCreatesRow()
{
    Staff s(0);
    ui::DBEdit name;
    name.setDataSource(&s.source);
    name.setDataField(QStringLiteral("Nom"));
    QCOMPARE(name.text(), QString());
    QTest::keyClicks(&name, QStringLiteral("Amine"));
    QCOMPARE(s.table.State(), db::TableObject::DataSetState::Insert);
    s.table.Post();
    QCOMPARE(db::countRows(s.conn, QStringLiteral("Employé")), 1);
    QCOMPARE(s.stored(0, QStringLiteral("Nom")).toString(), QStringLiteral("Amine"));
}

void TstDataControls::unfinishedNumberIsCheckedOnExit()
{
    Staff s;
    BoxHook boxes;
    ui::DBEdit amount;
    amount.setDataSource(&s.source);
    amount.setDataField(QStringLiteral("Montant"));
    amount.selectAll();
    QTest::keyClicks(&amount, QStringLiteral("12a"));  // not a number while typing: no box yet
    QVERIFY(boxes.shown().isEmpty());
    QFocusEvent out(QEvent::FocusOut, Qt::TabFocusReason);
    QCoreApplication::sendEvent(&amount, &out);
    QCOMPARE(boxes.shown().size(), 1);
    QCOMPARE(boxes.shown().first().kind, ui::BoxKind::Error);
    // The refused text waits in the box, selected; mended at its end.
    QCOMPARE(amount.selectedText(), QStringLiteral("12a"));
    QTest::keyClick(&amount, Qt::Key_End);
    QTest::keyClick(&amount, Qt::Key_Backspace);
    QCoreApplication::sendEvent(&amount, &out);
    QCOMPARE(boxes.shown().size(), 1);
    QCOMPARE(s.table.FieldByName(QStringLiteral("Montant"))->AsFloat(), 12.0);
}

void TstDataControls::unfinishedNumberIsRefusedByPost()
{
    // A tool button takes no focus: its Post must not store the last valid value while the
    // field still shows an unfinished number.
    Staff s;
    const double before = s.table.FieldByName(QStringLiteral("Montant"))->AsFloat();
    ui::DBEdit amount;
    amount.setDataSource(&s.source);
    amount.setDataField(QStringLiteral("Montant"));
    amount.selectAll();
    QTest::keyClicks(&amount, QStringLiteral("12a"));
    QVERIFY_THROWS_EXCEPTION(text::ConversionError, s.table.Post());
    s.table.Cancel();
    QCOMPARE(s.stored(0, QStringLiteral("Montant")).toDouble(), before);

    amount.selectAll();
    QTest::keyClicks(&amount, QStringLiteral("75"));
    s.table.Post();
    QCOMPARE(s.stored(0, QStringLiteral("Montant")).toDouble(), 75.0);
}

void TstDataControls::controlsFollowDisabledSource()
{
    Staff s;
    ui::DBEdit name;
    ui::DBText label;
    name.setDataSource(&s.source);
    name.setDataField(QStringLiteral("Nom"));
    label.setDataSource(&s.source);
    label.setDataField(QStringLiteral("Montant"));
    QCOMPARE(label.text(), QStringLiteral("1,000.50"));
    s.source.setEnabled(false);
    QCOMPARE(name.text(), QString());
    QCOMPARE(label.text(), QString());
    s.source.setEnabled(true);
    QCOMPARE(name.text(), QStringLiteral("بن علي"));
    s.table.Close();
    QCOMPARE(name.text(), QString());
    name.setDataField(QStringLiteral("NoSuchField"));
    s.table.Open();
    QCOMPARE(name.text(), QString());
}

void TstDataControls::checkBoxWithArabicValues()
{
    Staff s;
    ui::DBCheckBox box;
    box.setDataSource(&s.source);
    box.setDataField(QStringLiteral("Alocation"));
    QVERIFY(box.isChecked());  // "نعم"
    s.table.Next();
    QVERIFY(!box.isChecked());  // "لا"
    box.click();
    s.table.Post();
    QCOMPARE(s.stored(1, QStringLiteral("Alocation")).toString(), QStringLiteral("نعم"));
    box.click();
    QCOMPARE(s.table.FieldByName(QStringLiteral("Alocation"))->AsString(), QStringLiteral("لا"));
}

void TstDataControls::memoAndCombo()
{
    Staff s;
    ui::DBMemo memo;
    memo.setDataSource(&s.source);
    memo.setDataField(QStringLiteral("Nom"));
    QCOMPARE(memo.toPlainText(), QStringLiteral("بن علي"));
    QCOMPARE(s.table.State(), db::TableObject::DataSetState::Browse);  // showing is no edit
    QTest::keyClicks(&memo, QStringLiteral("x"));
    QCOMPARE(s.table.State(), db::TableObject::DataSetState::Edit);
    QVERIFY(s.table.FieldByName(QStringLiteral("Nom"))->AsString().contains(u'x'));
    s.table.Cancel();

    ui::DBComboBox combo;
    combo.addItems({QStringLiteral("نعم"), QStringLiteral("لا")});
    combo.setDataSource(&s.source);
    combo.setDataField(QStringLiteral("Alocation"));
    QCOMPARE(combo.currentText(), QStringLiteral("نعم"));
    Q_EMIT combo.textActivated(QStringLiteral("لا"));
    s.table.Post();
    QCOMPARE(s.stored(0, QStringLiteral("Alocation")).toString(), QStringLiteral("لا"));
}

void TstDataControls::imageStoresFileBytesAndRefusesOthers()
{
    Staff s;
    ui::DBImage image;
    image.resize(40, 50);
    image.setDataSource(&s.source);
    image.setDataField(QStringLiteral("Photo"));
    QVERIFY(image.pixmap().isNull());

    const QByteArray png = pngBytes();
    const QString good = s.dir.filePath(QStringLiteral("photo.png"));
    const QString bad = s.dir.filePath(QStringLiteral("photo.bmp"));
    QFile f(good);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(png);
    f.close();
    QFile g(bad);
    QVERIFY(g.open(QIODevice::WriteOnly));
    g.write("BM this is not a picture");
    g.close();

    image.loadFromFile(good);
    QCOMPARE(image.pixmap().size(), QSize(40, 30)); // the 8 x 6 picture whole, in proportion
    s.table.Post();
    QCOMPARE(s.stored(0, QStringLiteral("Photo")).toByteArray(), png);  // the file's own bytes

    QVERIFY_THROWS_EXCEPTION(text::Error, image.loadFromFile(bad));
    QVERIFY_THROWS_EXCEPTION(text::Error, image.loadFromFile(s.dir.filePath(QStringLiteral("absent.jpg"))));
    // A fifo picked in the dialog is refused at once, never waited on.
    const QString fifo = s.dir.filePath(QStringLiteral("photo.jpg"));
    QCOMPARE(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    QVERIFY_THROWS_EXCEPTION(text::Error, image.loadFromFile(fifo));
    QCOMPARE(s.table.FieldByName(QStringLiteral("Photo"))->AsBytes(), png);
    QVERIFY(ui::DBImage::decode(QByteArray()).isNull());
}

// A box given the focus by the program (a search button) shows its text selected, so that the
// typed number replaces the one searched before; a click into a box still puts the caret where
// it points. A data-aware box keeps the selection after showing its field again.
void TstDataControls::focusByTheProgramSelectsTheText()
{
    ui::installBoxRules();
    Staff s;
    ui::Form form;
    auto* search = new QLineEdit(&form);
    auto* name = new ui::DBEdit(&form);
    auto* button = new QPushButton(QStringLiteral("بحث"), &form);
    auto* layout = new QVBoxLayout(&form);
    for (QWidget* w : {static_cast<QWidget*>(search), static_cast<QWidget*>(name), static_cast<QWidget*>(button)})
        layout->addWidget(w);
    name->setDataSource(&s.source);
    name->setDataField(QStringLiteral("Nom"));
    QObject::connect(button, &QPushButton::clicked, &form, [&] { search->setFocus(); });
    form.show();
    QVERIFY(QTest::qWaitForWindowActive(&form));
    search->setText(QStringLiteral("1"));
    QTest::mouseClick(button, Qt::LeftButton);
    QVERIFY(search->hasFocus());
    testui::type(search, QStringLiteral("174"));
    QCOMPARE(search->text(), QStringLiteral("174"));
    // Still in the box, as after a search button that takes no focus: selected all the same.
    ui::focusSelected(search);
    testui::type(search, QStringLiteral("6"));
    QCOMPARE(search->text(), QStringLiteral("6"));

    QTest::mouseClick(button, Qt::LeftButton);
    QTest::mouseClick(search, Qt::LeftButton);
    QVERIFY(!search->hasSelectedText());

    name->setFocus();
    QCOMPARE(name->selectedText(), QStringLiteral("بن علي"));
    testui::type(name, QStringLiteral("سعيد"));
    QCOMPARE(s.table.FieldByName(QStringLiteral("Nom"))->AsString(), QStringLiteral("سعيد"));
}

// A box that opens pre-filled (a "0.00" put there by the program) is selected when its window's
// activation gives it the focus, so that a typed 5000 replaces it instead of following it; one
// the user has typed in keeps its caret when the window comes back.
void TstDataControls::prefilledBoxSelectedOnActivation()
{
    ui::installBoxRules();
    ui::Form form;
    auto* amount = new QLineEdit(&form);
    auto* layout = new QVBoxLayout(&form);
    layout->addWidget(amount);
    amount->setText(QStringLiteral("0.00"));
    ui::Form other;
    other.show();
    QVERIFY(QTest::qWaitForWindowActive(&other));
    form.show();
    form.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&form));
    QTRY_VERIFY(amount->hasFocus());
    QCOMPARE(amount->selectedText(), QStringLiteral("0.00"));
    testui::type(amount, QStringLiteral("5000"));
    QCOMPARE(amount->text(), QStringLiteral("5000"));

    const auto comeBack = [&] {
        other.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&other));
        form.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&form));
        QTRY_VERIFY(amount->hasFocus());
    };
    comeBack();
    QVERIFY(!amount->hasSelectedText()); // typed in: the caret stays
    testui::type(amount, QStringLiteral("0"));
    QCOMPARE(amount->text(), QStringLiteral("50000"));

    amount->setText(QStringLiteral("0.00")); // put back by the program while the window waits
    comeBack();
    QCOMPARE(amount->selectedText(), QStringLiteral("0.00"));
}

void TstDataControls::moneyBoxes_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<qint64>("raw"); // -1: refused for its decimals, -2: no amount
    QTest::newRow("whole") << QStringLiteral("5000") << qint64(50000000);
    QTest::newRow("centimes") << QStringLiteral("1234.50") << qint64(12345000);
    QTest::newRow("trailing zeros") << QStringLiteral("5000.000") << qint64(50000000);
    QTest::newRow("negative") << QStringLiteral("-3.25") << qint64(-32500);
    QTest::newRow("blanks") << QStringLiteral(" 12.5 ") << qint64(125000);
    QTest::newRow("as printed") << QStringLiteral("1,500.00") << qint64(15000000);
    QTest::newRow("as printed, centimes") << QStringLiteral("1,250.50") << qint64(12505000);
    QTest::newRow("as printed, millions") << QStringLiteral("-2,345,678.9") << qint64(-23456789000);
    QTest::newRow("typed after 0.00") << QStringLiteral("0.005000") << qint64(-1);
    QTest::newRow("third decimal") << QStringLiteral("12.505") << qint64(-1);
    QTest::newRow("below a ten-thousandth") << QStringLiteral("0.00001") << qint64(-1);
    QTest::newRow("printed, third decimal") << QStringLiteral("1,234.567") << qint64(-1);
    QTest::newRow("exponent") << QStringLiteral("1e3") << qint64(-2);
    QTest::newRow("small exponent") << QStringLiteral("5E-3") << qint64(-2);
    QTest::newRow("comma for the point") << QStringLiteral("1,5") << qint64(-2);
    QTest::newRow("groups without the point") << QStringLiteral("1,500") << qint64(-2);
    QTest::newRow("groups of two") << QStringLiteral("1,23,4.5") << qint64(-2);
    QTest::newRow("letters") << QStringLiteral("2OO") << qint64(-2);
    QTest::newRow("arabic-indic digits") << QStringLiteral("١٥٠٠") << qint64(-2);
    QTest::newRow("a blank inside") << QStringLiteral("1 500") << qint64(-2);
    QTest::newRow("empty") << QString() << qint64(-2);
}

// An amount read from a money box is read one way everywhere: as typed or as printed, at most
// two decimals; anything else is refused with the program's messages, never rounded into an
// amount nor read as an exponent.
void TstDataControls::moneyBoxes()
{
    QFETCH(QString, typed);
    QFETCH(qint64, raw);
    QLineEdit box;
    box.setText(typed);
    try {
        const qint64 read = ui::moneyOf(&box).raw();
        QCOMPARE(read, raw);
    } catch (const text::ConversionError& e) {
        QCOMPARE(raw, qint64(-2));
        QCOMPARE(e.message(), giventexts::given(u"notAnAmount"_s, typed));
    } catch (const text::Error& e) {
        QCOMPARE(raw, qint64(-1));
        QCOMPARE(e.message(), giventexts::given(u"moneyDecimals"_s, typed));
    }
}

namespace {

// One row of amounts: a double column shown as money, a currency column, and a mark shown
// "0.00" that is no money.
struct Amounts
{
    QTemporaryDir dir;
    db::Connection conn;
    db::TableDef def;
    db::TableObject table;
    db::DataSource source;

    Amounts()
    {
        def.name = QStringLiteral("Mondat");
        def.hiddenKey = true;
        def.fields = {field(QStringLiteral("Montant"), db::FieldType::Double, 0, QStringLiteral("#,##0.00")),
                      field(QStringLiteral("Prix"), db::FieldType::Currency, 0, QStringLiteral("#0.00")),
                      field(QStringLiteral("Note"), db::FieldType::Double, 0, QStringLiteral("0.00"))};
        conn.open(dir.filePath(QStringLiteral("Ledgora.mdb")), QStringLiteral("k3y"), db::Connection::Mode::Create);
        for (const QString& sql : db::createTableSql(def))
            conn.exec(sql);
        conn.exec(QStringLiteral("INSERT INTO \"Mondat\" (\"Montant\", \"Prix\", \"Note\") VALUES (10, 100000, 1)"));
        table.setConnection(&conn);
        table.setTableDef(def);
        table.Open();
        source.setDataSet(&table);
    }

    // What the file holds, as a number.
    double stored(const QString& column)
    {
        db::Statement st(conn, QStringLiteral("SELECT \"%1\" FROM \"Mondat\"").arg(column));
        st.step();
        return column == QStringLiteral("Prix") ? double(st.int64(0)) / 10000 : st.real(0);
    }
};

} // namespace

void TstDataControls::boundMoneyRefusesAThirdDecimal_data()
{
    QTest::addColumn<QString>("column");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<double>("stored"); // -1: refused, the stored value stays
    QTest::addColumn<QString>("refusal");
    const auto decimals = [](const QString& typed) { return giventexts::given(u"moneyDecimals"_s, typed); };
    const auto notAmount = [](const QString& typed) { return giventexts::given(u"notAnAmount"_s, typed); };
    QTest::newRow("double money, centimes") << QStringLiteral("Montant") << QStringLiteral("1234.50") << 1234.5 << QString();
    QTest::newRow("double money, as printed") << QStringLiteral("Montant") << QStringLiteral("1,500.00") << 1500.0 << QString();
    QTest::newRow("double money, typed after 0.00")
        << QStringLiteral("Montant") << QStringLiteral("0.005000") << -1.0 << decimals(u"0.005000"_s);
    QTest::newRow("double money, third decimal")
        << QStringLiteral("Montant") << QStringLiteral("26096.075") << -1.0 << decimals(u"26096.075"_s);
    QTest::newRow("double money, exponent") << QStringLiteral("Montant") << QStringLiteral("1e3") << -1.0 << notAmount(u"1e3"_s);
    QTest::newRow("currency, trailing zeros") << QStringLiteral("Prix") << QStringLiteral("12.500") << 12.5 << QString();
    QTest::newRow("currency, as printed") << QStringLiteral("Prix") << QStringLiteral("1,250.50") << 1250.5 << QString();
    QTest::newRow("currency, third decimal") << QStringLiteral("Prix") << QStringLiteral("12.505") << -1.0 << decimals(u"12.505"_s);
    QTest::newRow("currency, fourth decimal") << QStringLiteral("Prix") << QStringLiteral("0.0001") << -1.0 << decimals(u"0.0001"_s);
    QTest::newRow("currency, comma point") << QStringLiteral("Prix") << QStringLiteral("1,5") << -1.0 << notAmount(u"1,5"_s);
    QTest::newRow("a mark is no money") << QStringLiteral("Note") << QStringLiteral("14.125") << 14.125 << QString();
}

// A box or a grid cell bound to a money field reads what is typed as every money box does and
// never stores an amount it refuses (a third decimal, an exponent, a comma for the point): the
// box keeps it with the message when it is left, every post is refused until it is mended; the
// cell refuses it with the message when Enter stores it. Nothing reaches the file.
void TstDataControls::boundMoneyRefusesAThirdDecimal()
{
    QFETCH(QString, column);
    QFETCH(QString, typed);
    QFETCH(double, stored);
    QFETCH(QString, refusal);
    const double before = Amounts().stored(column);

    {   // The data-aware box.
        Amounts a;
        BoxHook boxes;
        ui::Form form;
        auto* box = new ui::DBEdit(&form);
        auto* other = new QLineEdit(&form);
        auto* layout = new QVBoxLayout(&form);
        layout->addWidget(box);
        layout->addWidget(other);
        box->setDataSource(&a.source);
        box->setDataField(column);
        form.show();
        QVERIFY(QTest::qWaitForWindowActive(&form));
        box->setFocus(Qt::TabFocusReason);
        box->selectAll();
        testui::type(box, typed);
        // A refused text never leaves a half-typed prefix in the field ("26096.07" of
        // "26096.075"): what others read of the row is what it held before the typing.
        if (stored < 0)
            QCOMPARE(db::toDouble(a.table.FieldByName(column)->value()), before);
        other->setFocus(Qt::TabFocusReason);
        if (stored >= 0) {
            QVERIFY(boxes.shown().isEmpty());
            a.table.Post();
            QCOMPARE(a.stored(column), stored);
        } else {
            QCOMPARE(boxes.texts(), QStringList{refusal});
            QCOMPARE(box->text(), typed);   // kept, to be mended
            QVERIFY_THROWS_EXCEPTION(text::Error, a.table.Post());
            a.table.Cancel();
            QCOMPARE(a.stored(column), before);
        }
    }
    {   // The grid's cell editor.
        Amounts a;
        BoxHook boxes;
        ui::Form form;
        auto* grid = gridOn(form, &a.source);
        grid->addColumn(column, QString(), 120);
        grid->setEditing(true);
        form.show();
        QVERIFY(QTest::qWaitForWindowActive(&form));
        grid->setFocus();
        grid->setSelectedField(column);
        grid->editCurrentCell();
        auto* editor = qobject_cast<QLineEdit*>(QApplication::focusWidget());
        QVERIFY(editor);
        editor->selectAll();
        QTest::keyClicks(editor, typed);
        QTest::keyClick(editor, Qt::Key_Return);
        if (a.table.State() != db::TableObject::DataSetState::Browse)
            a.table.Post();
        if (stored >= 0) {
            QVERIFY(boxes.shown().isEmpty());
            QCOMPARE(a.stored(column), stored);
        } else {
            QCOMPARE(boxes.texts(), QStringList{refusal});
            QCOMPARE(a.stored(column), before);
        }
    }
}

// A box the user cannot change looks it: the read-only colour and the arrow pointer. A
// data-aware box bound to a calculated field is such a box, and typing into it changes nothing;
// bound to a stored field, or made editable again, a box looks as every other.
void TstDataControls::readOnlyBoxesLookReadOnly()
{
    ui::installBoxRules();
    Staff s;
    db::TableDef withTotal = s.def;
    db::FieldDef total = field(QStringLiteral("Total"), db::FieldType::Double);
    total.calculated = true;
    withTotal.fields.push_back(total);
    s.table.Close();
    s.table.setTableDef(withTotal);
    s.table.setOnCalcFields([](db::TableObject& t) {
        t.FieldByName(QStringLiteral("Total"))->setAsFloat(t.FieldByName(QStringLiteral("Montant"))->AsFloat() * 2);
    });
    s.table.Open();
    ui::Form form;
    auto* shown = new QLineEdit(&form);
    auto* typed = new QLineEdit(&form);
    auto* notes = new QPlainTextEdit(&form);
    auto* computed = new ui::DBEdit(&form);
    auto* layout = new QVBoxLayout(&form);
    for (QWidget* w : {static_cast<QWidget*>(shown), static_cast<QWidget*>(typed), static_cast<QWidget*>(notes),
                       static_cast<QWidget*>(computed)})
        layout->addWidget(w);
    shown->setReadOnly(true);
    notes->setReadOnly(true);
    computed->setDataSource(&s.source);
    computed->setDataField(QStringLiteral("Total"));
    form.show();
    QVERIFY(QTest::qWaitForWindowActive(&form));
    const QColor white = QApplication::palette(typed).color(QPalette::Base);
    const auto base = [](QWidget* w) { return w->palette().color(QPalette::Active, QPalette::Base); };
    QCOMPARE(base(shown), ui::kReadOnlyBox);
    QCOMPARE(shown->cursor().shape(), Qt::ArrowCursor);
    QCOMPARE(base(typed), white);
    QCOMPARE(base(notes), ui::kReadOnlyBox);
    QCOMPARE(notes->viewport()->cursor().shape(), Qt::ArrowCursor);
    QVERIFY(computed->isReadOnly());
    QCOMPARE(base(computed), ui::kReadOnlyBox);
    QCOMPARE(computed->text(), QStringLiteral("2001"));
    computed->setFocus();
    testui::type(computed, QStringLiteral("9"));
    QCOMPARE(computed->text(), QStringLiteral("2001"));
    QCOMPARE(s.table.State(), db::TableObject::DataSetState::Browse);

    shown->setReadOnly(false);
    notes->setReadOnly(false);
    computed->setDataField(QStringLiteral("Nom"));
    for (QWidget* w : {static_cast<QWidget*>(shown), static_cast<QWidget*>(notes), static_cast<QWidget*>(computed)})
        QCOMPARE(base(w), white);
    QVERIFY(!computed->isReadOnly());
    QCOMPARE(notes->viewport()->cursor().shape(), Qt::IBeamCursor);
}

void TstDataControls::gridRowsAndRebinding()
{
    Staff s;
    Staff other(1);
    ui::DBGrid grid;
    grid.setDataSource(&s.source);
    QCOMPARE(grid.model()->rowCount(), 3);
    QCOMPARE(grid.columnCount(), 5);  // no declared columns: every field

    grid.addColumn(QStringLiteral("check"), QString(), 30);
    grid.addColumn(QStringLiteral("Nom"), QStringLiteral("الإسم و اللقب"), 120);
    grid.addColumn(QStringLiteral("Missing"), QStringLiteral("?"), 40);
    QCOMPARE(grid.columnCount(), 3);
    QVERIFY(grid.columnWidth(0) >= 30);  // the width given, or its title's
    QCOMPARE(grid.model()->headerData(1, Qt::Horizontal).toString(), QStringLiteral("الإسم و اللقب"));
    QCOMPARE(grid.model()->index(1, 1).data().toString(), QStringLiteral("سعدي"));
    QCOMPARE(grid.model()->index(1, 2).data().toString(), QString());  // missing field: empty

    // The grid follows the table's cursor.
    s.table.Last();
    QCOMPARE(grid.currentIndex().row(), 2);

    s.source.setEnabled(false);
    QCOMPARE(grid.model()->rowCount(), 0);
    s.source.setEnabled(true);
    QCOMPARE(grid.model()->rowCount(), 3);
    grid.setDataSource(&other.source);
    QCOMPARE(grid.model()->rowCount(), 1);
    grid.setDataSource(nullptr);
    QCOMPARE(grid.model()->rowCount(), 0);
}

void TstDataControls::columnListKeepsOrderAndAlignment()
{
    Staff s;
    ui::DBGrid grid;
    grid.setDataSource(&s.source);
    grid.addColumns({
        {u"Nom", u"الإسم", 120, Qt::AlignRight | Qt::AlignVCenter},
        {u"Montant", u"المبلغ", 90, Qt::AlignLeft | Qt::AlignVCenter},
        {u"check", u"", 30},
    });
    QCOMPARE(grid.columnCount(), 3);
    QCOMPARE(grid.model()->headerData(0, Qt::Horizontal).toString(), QStringLiteral("الإسم"));
    QCOMPARE(grid.model()->index(1, 0).data().toString(), QStringLiteral("سعدي"));
    QCOMPARE(grid.columnWidth(1), 90);
    const auto alignment = [&](int column) {
        return grid.model()->index(0, column).data(Qt::TextAlignmentRole).value<Qt::Alignment>();
    };
    QCOMPARE(alignment(0), Qt::AlignRight | Qt::AlignVCenter);
    QCOMPARE(alignment(1), Qt::AlignLeft | Qt::AlignVCenter);
    QCOMPARE(alignment(2), Qt::Alignment(Qt::AlignCenter)); // none given: centred
}

void TstDataControls::titlesAreNotCut()
{
    Staff s;
    ui::DBGrid grid;
    grid.setDataSource(&s.source);
    const QString longTitle = QStringLiteral("رقم الضمان الإجتماعي");
    grid.addColumn(QStringLiteral("Nom"), longTitle, 30);
    grid.addColumn(QStringLiteral("Montant"), QStringLiteral("م"), 90);
    grid.fitTitles();
    const QFontMetrics metrics(grid.horizontalHeader()->font());
    QVERIFY(grid.columnWidth(0) > metrics.horizontalAdvance(longTitle));
    QCOMPARE(grid.column(0).width, grid.columnWidth(0));
    QCOMPARE(grid.columnWidth(1), 90); // wide enough already: kept
}

// Money is never cut: a column is as wide as its title and its widest value, also a value
// stored after the grid was filled; a column wide enough already keeps its width.
void TstDataControls::columnsFitTitleAndWidestValue()
{
    Staff s;
    s.conn.exec(QStringLiteral("UPDATE \"Employé\" SET \"Montant\" = 1000000000000 WHERE \"Nom\" = 'مراد'"));
    s.table.Close();
    s.table.Open();
    ui::DBGrid grid;
    grid.resize(600, 200);
    grid.setDataSource(&s.source);
    grid.addColumns({
        {u"Nom", u"الإسم و اللقب الكامل للموظف", 20},
        {u"Montant", u"المبلغ", 40},
        {u"Alocation", u"م", 200},
    });
    grid.show();
    QVERIFY(QTest::qWaitForWindowExposed(&grid));
    QCOMPARE(grid.model()->index(2, 1).data().toString(), QStringLiteral("1,000,000,000,000.00"));
    QVERIFY2(testui::cutCells(grid).isEmpty(), qPrintable(testui::cutCells(grid).join(u" | ")));
    QCOMPARE(grid.columnWidth(2), 200);

    const int before = grid.columnWidth(1);
    s.table.First();
    s.table.Edit();
    s.table.FieldByName(QStringLiteral("Montant"))->setAsFloat(123456789012345.5);
    s.table.Post();
    QTRY_VERIFY2(testui::cutCells(grid).isEmpty(), qPrintable(testui::cutCells(grid).join(u" | ")));
    QVERIFY(grid.columnWidth(1) > before);
}

void TstDataControls::tickColumnNegatesAndPostsAtOnce()
{
    Staff s;
    ui::Form form;
    auto* grid = gridOn(form, &s.source);
    grid->addColumn(QStringLiteral("check"), QString(), 30);
    grid->addColumn(QStringLiteral("Nom"), QString(), 120);
    bool seenTick = false;
    int seenRow = -1;
    connect(grid, &ui::DBGrid::CellClick, &form, [&](const QString& fieldName) {
        QCOMPARE(fieldName, QStringLiteral("check"));
        seenRow = s.table.currentViewRow();
        seenTick = s.table.FieldByName(QStringLiteral("check"))->AsBoolean();
    });
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    const QRect cell = grid->visualRect(grid->model()->index(2, 0));
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, cell.center());
    QCOMPARE(seenRow, 2);
    QVERIFY(seenTick);
    QCOMPARE(s.table.State(), db::TableObject::DataSetState::Browse);  // posted at once
    QVERIFY(s.stored(2, QStringLiteral("check")).toBool());
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->visualRect(grid->model()->index(1, 0)).center());
    QVERIFY(!s.stored(1, QStringLiteral("check")).toBool());  // row 1 was ticked: now clear
    QVERIFY(s.stored(2, QStringLiteral("check")).toBool());

    // Left to the window: the click moves to the row and reports it; the tick stays.
    grid->tickToggles = false;
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->visualRect(grid->model()->index(0, 0)).center());
    QCOMPARE(seenRow, 0);
    QVERIFY(!seenTick);
    QVERIFY(!s.stored(0, QStringLiteral("check")).toBool());
    QCOMPARE(s.table.State(), db::TableObject::DataSetState::Browse);
}

void TstDataControls::readOnlyTickColumnNeverChanges_data()
{
    QTest::addColumn<bool>("editing");
    QTest::newRow("cells being edited") << true;
    QTest::newRow("browsing") << false;
}

// A tick column marked read-only is changed by no click, whatever the grid's editing mode: the
// click only moves to the row and reports it.
void TstDataControls::readOnlyTickColumnNeverChanges()
{
    QFETCH(bool, editing);
    Staff s;
    ui::Form form;
    auto* grid = gridOn(form, &s.source);
    grid->addColumn(QStringLiteral("check"), QString(), 30).readOnly = true;
    grid->addColumn(QStringLiteral("Nom"), QString(), 120);
    grid->columnsChanged();
    grid->setEditing(editing);
    QStringList clicked;
    connect(grid, &ui::DBGrid::CellClick, &form, [&](const QString& fieldName) {
        clicked << fieldName + QString::number(s.table.currentViewRow());
    });
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    for (int row : {2, 1, 1}) {
        const bool before = s.stored(row, QStringLiteral("check")).toBool();
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->visualRect(grid->model()->index(row, 0)).center());
        QCOMPARE(s.stored(row, QStringLiteral("check")).toBool(), before);
        QCOMPARE(s.table.State(), db::TableObject::DataSetState::Browse);
        QVERIFY(!grid->editorOpen());
    }
    QCOMPARE(clicked, (QStringList{u"check2"_s, u"check1"_s, u"check1"_s}));
}

void TstDataControls::checkBoxColumnLeftToTheWindow()
{
    Staff s(3, true);
    s.table.First();
    s.table.Edit();
    s.table.FieldByName(QStringLiteral("check1"))->setAsBoolean(true);
    s.table.Post();
    ui::Form form;
    auto* grid = gridOn(form, &s.source);
    grid->addColumn(QStringLiteral("check1"), QString(), 30).checkBox = true;
    grid->addColumn(QStringLiteral("Nom"), QString(), 120);
    grid->columnsChanged();
    QStringList clicks;
    connect(grid, &ui::DBGrid::CellClick, &form, [&](const QString& fieldName) {
        clicks << fieldName + u'=' + s.table.FieldByName(QStringLiteral("Nom"))->AsString();
    });
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    // Drawn as a check box, without text, and never edited in place.
    const QModelIndex first = grid->model()->index(0, 0);
    QCOMPARE(grid->model()->data(first, Qt::CheckStateRole), QVariant(true));
    QCOMPARE(grid->model()->data(grid->model()->index(1, 0), Qt::CheckStateRole), QVariant(false));
    QVERIFY(!grid->model()->data(first, Qt::DisplayRole).isValid());
    grid->setEditing(true);
    QVERIFY(!(grid->model()->flags(first) & Qt::ItemIsEditable));
    // A click moves the row and tells the window; the value stays for the window to change.
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->visualRect(grid->model()->index(2, 0)).center());
    QCOMPARE(clicks, QStringList{QStringLiteral("check1=مراد")});
    QCOMPARE(s.table.State(), db::TableObject::DataSetState::Browse);
    QVERIFY(!s.stored(2, QStringLiteral("check1")).toBool());
    QVERIFY(s.stored(0, QStringLiteral("check1")).toBool());
}

void TstDataControls::cellClickAfterRowMoved()
{
    Staff s;
    ui::Form form;
    auto* grid = gridOn(form, &s.source);
    grid->addColumn(QStringLiteral("Nom"), QString(), 120);
    grid->addColumn(QStringLiteral("Montant"), QString(), 100);
    QStringList seen;
    connect(grid, &ui::DBGrid::CellClick, &form, [&](const QString& fieldName) {
        seen << fieldName + u'=' + s.table.FieldByName(QStringLiteral("Nom"))->AsString();
    });
    QStringList titles;
    connect(grid, &ui::DBGrid::TitleClick, &form, [&](const QString& fieldName) { titles << fieldName; });
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->visualRect(grid->model()->index(1, 1)).center());
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->visualRect(grid->model()->index(2, 0)).center());
    QCOMPARE(seen, (QStringList{QStringLiteral("Montant=سعدي"), QStringLiteral("Nom=مراد")}));
    QCOMPARE(grid->selectedField(), QStringLiteral("Nom"));
    const int x = grid->horizontalHeader()->sectionViewportPosition(1) + 10;
    QTest::mouseClick(grid->horizontalHeader()->viewport(), Qt::LeftButton, {}, QPoint(x, 5));
    QCOMPARE(titles, QStringList{QStringLiteral("Montant")});
}

void TstDataControls::rowColouringSeesDrawnRow()
{
    Staff s;
    ui::DBGrid grid;
    grid.setDataSource(&s.source);
    grid.addColumn(QStringLiteral("Nom"));
    grid.onDrawCell = [](const ui::GridRow& row, const ui::GridColumn&, ui::CellStyle& style) {
        if (row.isTrue(QStringLiteral("check")))
            style.background = QColor(Qt::yellow);
        style.foreground = row.isCurrent() ? QColor(Qt::red) : QColor(Qt::black);
    };
    s.table.Last();  // the current row is not the ticked one
    for (int row = 0; row < 3; ++row) {
        const QModelIndex i = grid.model()->index(row, 0);
        QCOMPARE(i.data(Qt::BackgroundRole).isValid(), row == 1);
        QCOMPARE(i.data(Qt::ForegroundRole).value<QColor>(), row == 2 ? QColor(Qt::red) : QColor(Qt::black));
    }
}

void TstDataControls::dateColumnEditsDigitsAndEmptiesToZero()
{
    // Update dates: 0 (no date) for the first item, a date for the second, NULL for the third.
    QTemporaryDir dir;
    db::Connection conn;
    conn.open(dir.filePath(QStringLiteral("Ledgora.mdb")), QStringLiteral("k3y"),
              db::Connection::Mode::Create);
    db::TableDef def;
    def.name = QStringLiteral("Depense_T");
    def.hiddenKey = true;
    def.fields = {field(QStringLiteral("Nom"), db::FieldType::Text, 20),
                  field(QStringLiteral("Date_N"), db::FieldType::DateTime)};
    for (const QString& sql : db::createTableSql(def))
        conn.exec(sql);
    conn.exec(QStringLiteral("INSERT INTO \"Depense_T\" (\"Nom\", \"Date_N\") VALUES ('a', '1899-12-30 "
                             "00:00:00'), ('b', '2025-02-03 00:00:00'), ('c', NULL)"));
    db::TableObject table;
    table.setConnection(&conn);
    table.setTableDef(def);
    table.Open();
    db::DataSource source;
    source.setDataSet(&table);

    ui::Form form;
    auto* grid = gridOn(form, &source);
    grid->addColumn(QStringLiteral("Nom")).readOnly = true;
    grid->addColumn(QStringLiteral("Date_N"), QString(), 100).dateFormat = QStringLiteral("dd-MM-yyyy");
    grid->columnsChanged();
    grid->setEditing(true);
    form.show();
    QVERIFY(QTest::qWaitForWindowActive(&form));
    const auto shown = [&](int row) { return grid->model()->index(row, 1).data().toString(); };
    QCOMPARE(shown(0), QString());
    QCOMPARE(shown(1), QStringLiteral("03-02-2025"));
    QCOMPARE(shown(2), QString());

    BoxHook boxes;
    const auto typeInto = [&](int row, const QString& keys) {
        table.setRecNo(row + 1);
        grid->setSelectedField(QStringLiteral("Date_N"));
        grid->editCurrentCell();
        auto* editor = qobject_cast<QLineEdit*>(QApplication::focusWidget());
        QVERIFY(editor);
        QCOMPARE(editor->layoutDirection(), Qt::LeftToRight);
        editor->selectAll();
        QTest::keyClick(editor, Qt::Key_Delete);
        testui::type(editor, keys);
        QTest::keyClick(editor, Qt::Key_Return);
    };
    // Digits in the day-month-year form; the move to another row stores the date.
    typeInto(0, QStringLiteral("15012025"));
    table.Next();
    QCOMPARE(table.valueAt(0, 1).toDateTime(), QDateTime(QDate(2025, 1, 15), QTime(0, 0)));
    // An emptied cell stores the zero date, shown empty.
    typeInto(1, QString());
    table.Next();
    QVERIFY(!db::isNull(table.valueAt(1, 1)));
    QVERIFY(text::isZeroDate(db::toDateTime(table.valueAt(1, 1))));
    QCOMPARE(shown(1), QString());
    // A day that does not exist is refused with the data layer's message; nothing is stored.
    typeInto(2, QStringLiteral("31022025"));
    QCOMPARE(boxes.shown().size(), 1);
    QVERIFY(boxes.shown().first().text.contains(QStringLiteral("31-02-2025")));
    table.Cancel();
    QVERIFY(db::isNull(table.valueAt(2, 1)));
    // So is a year before 1900 or after 2100; the years between are taken.
    for (const QString& typed : {QStringLiteral("31121899"), QStringLiteral("01012101")}) {
        boxes.clear();
        typeInto(2, typed);
        QCOMPARE(boxes.texts(), QStringList{given(QStringLiteral("invalidDate"), typed.left(2) + u'-' + typed.mid(2, 2) + u'-' + typed.mid(4))});
        table.Cancel();
        QVERIFY(db::isNull(table.valueAt(2, 1)));
    }
    boxes.clear();
    typeInto(0, QStringLiteral("31122100"));
    table.Next();
    QCOMPARE(boxes.texts(), QStringList());
    QCOMPARE(table.valueAt(0, 1).toDateTime(), QDateTime(QDate(2100, 12, 31), QTime(0, 0)));
    // The digits of an Arabic keyboard are the date's, never an emptied cell.
    typeInto(0, QStringLiteral("٢٢٠٣٢٠٢٦"));
    table.Next();
    QCOMPARE(boxes.texts(), QStringList());
    QCOMPARE(table.valueAt(0, 1).toDateTime(), QDateTime(QDate(2026, 3, 22), QTime(0, 0)));
    typeInto(0, QStringLiteral("٣١٠٢٢٠٢٦"));
    QCOMPARE(boxes.texts(), QStringList{given(QStringLiteral("invalidDate"), QStringLiteral("٣١-٠٢-٢٠٢٦"))});
    table.Cancel();
    QCOMPARE(table.valueAt(0, 1).toDateTime(), QDateTime(QDate(2026, 3, 22), QTime(0, 0)));
}

void TstDataControls::leavingTheGridKeepsOnlyChangedRows()
{
    Staff s;
    ui::Form form;
    auto* grid = new ui::DBGrid(&form);
    auto* other = new QLineEdit(&form);
    auto* layout = new QVBoxLayout(&form);
    layout->addWidget(grid);
    layout->addWidget(other);
    grid->setDataSource(&s.source);
    grid->setEditing(true);
    form.show();
    QVERIFY(QTest::qWaitForWindowActive(&form));
    // A new row left untouched by the user (a click elsewhere) goes; a changed one is stored.
    grid->setFocus();
    s.table.Append();
    QTest::mouseClick(other, Qt::LeftButton);
    QVERIFY(other->hasFocus());
    QCOMPARE(s.table.State(), db::TableObject::DataSetState::Browse);
    QCOMPARE(s.table.RecordCount(), 3);
    grid->setFocus();
    s.table.Append();
    s.table.FieldByName(QStringLiteral("Nom"))->setAsString(QStringLiteral("جديد"));
    QTest::mouseClick(other, Qt::LeftButton);
    QCOMPARE(s.table.State(), db::TableObject::DataSetState::Browse);
    QCOMPARE(s.stored(3, QStringLiteral("Nom")).toString(), QStringLiteral("جديد"));
}

void TstDataControls::editorCommittedBeforeEnterHandlers()
{
    Staff s;
    struct Window : ui::Form
    {
        std::function<void()> onEnter;
        bool FormKeyPress(QKeyEvent* e) override
        {
            if (e->key() == Qt::Key_Return && onEnter)
                onEnter();
            return false;
        }
    } form;
    form.keyPreview = true;
    auto* grid = gridOn(form, &s.source);
    grid->addColumn(QStringLiteral("Nom"), QString(), 120).readOnly = true;
    grid->addColumn(QStringLiteral("Montant"), QString(), 100);
    grid->setEditing(true);
    QStringList seen;
    form.onEnter = [&] { seen << QStringLiteral("window ") + s.table.FieldByName(QStringLiteral("Montant"))->AsString(); };
    connect(grid, &ui::DBGrid::KeyDown, &form, [&](QKeyEvent* e) {
        if (e->key() == Qt::Key_Return)
            seen << QStringLiteral("grid ") + s.table.FieldByName(QStringLiteral("Montant"))->AsString();
    });
    form.show();
    QVERIFY(QTest::qWaitForWindowActive(&form));
    QVERIFY(!(grid->model()->flags(grid->model()->index(0, 0)) & Qt::ItemIsEditable));  // read-only column
    s.table.Next();
    grid->setSelectedField(QStringLiteral("Montant"));
    grid->editCurrentCell();
    QVERIFY(grid->editorOpen());
    auto* editor = qobject_cast<QLineEdit*>(QApplication::focusWidget());
    QVERIFY(editor);
    editor->selectAll();
    QTest::keyClicks(editor, QStringLiteral("150"));
    QTest::keyClick(editor, Qt::Key_Return);
    QCOMPARE(seen, (QStringList{QStringLiteral("grid 150"), QStringLiteral("window 150")}));
    QVERIFY(!grid->editorOpen());
    QCOMPARE(s.table.State(), db::TableObject::DataSetState::Edit);
    s.table.Next();  // leaving the row posts
    QCOMPARE(s.stored(1, QStringLiteral("Montant")).toDouble(), 150.0);

    // Escape abandons a change not yet posted.
    grid->setSelectedField(QStringLiteral("Montant"));
    grid->editCurrentCell();
    editor = qobject_cast<QLineEdit*>(QApplication::focusWidget());
    QVERIFY(editor);
    editor->selectAll();
    QTest::keyClicks(editor, QStringLiteral("7"));
    QTest::keyClick(editor, Qt::Key_Return);
    QCOMPARE(s.table.FieldByName(QStringLiteral("Montant"))->AsFloat(), 7.0);
    QTest::keyClick(grid, Qt::Key_Escape);
    QCOMPARE(s.table.State(), db::TableObject::DataSetState::Browse);
    QCOMPARE(s.table.FieldByName(QStringLiteral("Montant"))->AsFloat(), 3001.5);
}

// A window whose rule switches cell editing off at every grid key still lets a typed character
// start the editor when a keyboard sends Shift (or the layout switch) first: those keys type
// nothing and are not the grid's keys.
void TstDataControls::typingStartsTheEditorAfterShift()
{
    Staff s;
    ui::Form form;
    auto* grid = gridOn(form, &s.source);
    grid->addColumn(QStringLiteral("Nom"), QString(), 120);
    QList<int> keys;
    connect(grid, &ui::DBGrid::KeyDown, &form, [&](QKeyEvent* e) {
        keys << e->key();
        grid->setEditing(false);
    });
    form.show();
    QVERIFY(QTest::qWaitForWindowActive(&form));
    grid->setFocus();
    grid->setSelectedField(QStringLiteral("Nom"));
    grid->setEditing(true);
    testui::Keyboard keyboard;
    keyboard.switchLayout();
    keyboard.type(QStringLiteral("S"), true);
    QVERIFY(grid->editorOpen());
    keyboard.type(QStringLiteral("aid"));
    keyboard.press(Qt::Key_Return);
    QCOMPARE(s.table.FieldByName(QStringLiteral("Nom"))->AsString(), QStringLiteral("Said"));
    QCOMPARE(keys, (QList<int>{Qt::Key_S, Qt::Key_Return}));
}

// A cell editor opens on the stored value selected, whatever opens it, so that what is typed
// replaces it; also when the window's key step writes the row as the editor opens (the month
// book posts its row at Enter).
void TstDataControls::cellOpenedOnAStoredValueIsTypedOver_data()
{
    QTest::addColumn<QString>("opener");
    QTest::addColumn<bool>("postsAtEnter");
    for (const QString& opener : {u"Enter"_s, u"F2"_s, u"double click"_s, u"click, then a typed key"_s})
        for (bool posts : {false, true})
            QTest::newRow(qPrintable(opener + (posts ? u", the row posted at Enter and F2"_s : QString())))
                << opener << posts;
}

void TstDataControls::cellOpenedOnAStoredValueIsTypedOver()
{
    QFETCH(QString, opener);
    QFETCH(bool, postsAtEnter);
    Staff s;
    ui::Form form;
    auto* grid = gridOn(form, &s.source);
    grid->addColumn(u"Nom"_s, QString(), 120).readOnly = true;
    grid->addColumn(u"Montant"_s, QString(), 100);
    grid->setEditing(true);
    connect(grid, &ui::DBGrid::KeyDown, &form, [&](QKeyEvent* e) {
        if (!postsAtEnter || (e->key() != Qt::Key_Return && e->key() != Qt::Key_F2))
            return;
        s.table.Edit();
        s.table.Post();
    });
    form.show();
    QVERIFY(QTest::qWaitForWindowActive(&form));
    s.table.Next(); // 2001.50 stored
    grid->setSelectedField(u"Montant"_s);
    grid->setFocus();
    const QModelIndex cell = grid->currentIndex();
    const QPoint at = grid->visualRect(cell).center();
    testui::Keyboard keys;
    if (opener == u"Enter"_s) {
        keys.press(Qt::Key_Return);
    } else if (opener == u"F2"_s) {
        keys.press(Qt::Key_F2);
    } else if (opener == u"double click"_s) {
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, at);
        QTest::mouseDClick(grid->viewport(), Qt::LeftButton, {}, at);
    } else {
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, at);
    }
    if (opener != u"click, then a typed key"_s) {
        QVERIFY(grid->editorOpen());
        auto* editor = qobject_cast<QLineEdit*>(QApplication::focusWidget());
        QVERIFY(editor);
        QCOMPARE(editor->selectedText(), editor->text());
        QVERIFY(!editor->text().isEmpty());
    }
    keys.type(u"30"_s);
    QVERIFY(grid->editorOpen());
    keys.press(Qt::Key_Return);
    QVERIFY(!grid->editorOpen());
    if (s.table.Editing())
        s.table.Post();
    QCOMPARE(s.stored(1, u"Montant"_s).toDouble(), 30.0);
}

void TstDataControls::pasteIntoAClickedCell_data()
{
    QTest::addColumn<QString>("road");
    QTest::addColumn<QString>("pasted");
    QTest::addColumn<double>("stored"); // -1: refused by the field, nothing stored
    for (const QString& road : {u"Ctrl+V"_s, u"Shift+Insert"_s}) {
        QTest::newRow(qPrintable(road + u", an amount"_s)) << road << u"1,250.50"_s << 1250.5;
        QTest::newRow(qPrintable(road + u", letters"_s)) << road << u"12x"_s << -1.0;
    }
}

// A cell clicked, not yet typed in: a paste opens its editor holding the text pasted, whole, as
// typing it would, and Enter stores it through the field's reading, or the field refuses it as it
// refuses the same text typed (the message shown, the typing kept in the editor).
void TstDataControls::pasteIntoAClickedCell()
{
    QFETCH(QString, road);
    QFETCH(QString, pasted);
    QFETCH(double, stored);
    Staff s;
    ui::Form form;
    auto* grid = gridOn(form, &s.source);
    grid->addColumn(u"Nom"_s, QString(), 120).readOnly = true;
    grid->addColumn(u"Montant"_s, QString(), 100);
    grid->setEditing(true);
    form.show();
    QVERIFY(QTest::qWaitForWindowActive(&form));
    const QModelIndex cell = grid->model()->index(1, 1);
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->visualRect(cell).center());
    QVERIFY(!grid->editorOpen());
    ui::BoxHook boxes;
    QApplication::clipboard()->setText(pasted);
    if (road == u"Ctrl+V"_s)
        QTest::keyClick(grid, Qt::Key_V, Qt::ControlModifier);
    else
        QTest::keyClick(grid, Qt::Key_Insert, Qt::ShiftModifier);
    QVERIFY(grid->editorOpen());
    QCOMPARE(grid->editorText(), pasted);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    if (s.table.Editing())
        s.table.Post();
    if (stored < 0) {
        QCOMPARE(boxes.texts().size(), 1);
        QVERIFY(grid->editorOpen());
        QCOMPARE(grid->editorText(), pasted);
        QCOMPARE(s.stored(1, u"Montant"_s).toDouble(), 2001.0);
    } else {
        QCOMPARE(boxes.texts(), QStringList());
        QCOMPARE(s.stored(1, u"Montant"_s).toDouble(), stored);
    }
}

// A click on the blank area under the rows leaves the grid on its row and column: the keys typed
// next open the editor of that cell, the first one with them.
void TstDataControls::keyAfterAClickUnderTheRows()
{
    Staff s;
    ui::Form form;
    auto* grid = gridOn(form, &s.source);
    grid->addColumn(u"Nom"_s, QString(), 120);
    grid->addColumn(u"Montant"_s, QString(), 100);
    grid->setEditing(true);
    form.show();
    QVERIFY(QTest::qWaitForWindowActive(&form));
    const QModelIndex cell = grid->model()->index(2, 0);
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->visualRect(cell).center());
    const QRect last = grid->visualRect(cell);
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, QPoint(last.center().x(), last.bottom() + 20));
    // However the click left the current cell, the grid takes the keys on its row.
    grid->selectionModel()->clearCurrentIndex();
    testui::Keyboard().type(u"02-02-2016"_s);
    QVERIFY(grid->editorOpen());
    QCOMPARE(grid->editorText(), u"02-02-2016"_s);
    QCOMPARE(grid->currentIndex().row(), 2);
    QCOMPARE(grid->currentIndex().column(), 0);
    grid->discardEditor();
}

// A box left for another by a click, its text refused by the exit step (the real box answered by
// a click): the refused text waits selected in its box, and the box clicked keeps the caret where
// the click put it, not its whole text selected, so that the key typed next goes in there.
// A data-aware box given its focus by a click (also the click that answered for a refusal in
// another box) shows its field again without moving the caret the click put in it; a box
// entered from the keyboard still shows its text selected.
void TstDataControls::focusBackKeepsTheCaretInABoundBox()
{
    ui::installBoxRules();
    Staff s;
    ui::Form form;
    auto* layout = new QVBoxLayout(&form);
    auto* name = new ui::DBEdit(&form);
    auto* other = new QLineEdit(&form);
    layout->addWidget(name);
    layout->addWidget(other);
    name->setDataSource(&s.source);
    name->setDataField(QStringLiteral("Nom"));
    form.show();
    QVERIFY(QTest::qWaitForWindowActive(&form));
    other->setFocus();
    name->setCursorPosition(3);
    QFocusEvent click(QEvent::FocusIn, Qt::MouseFocusReason);
    QApplication::sendEvent(name, &click);
    QCOMPARE(name->text(), QStringLiteral("بن علي"));
    QCOMPARE(name->cursorPosition(), 3);
    QVERIFY(!name->hasSelectedText());
    QFocusEvent tab(QEvent::FocusIn, Qt::TabFocusReason);
    QApplication::sendEvent(name, &tab);
    QCOMPARE(name->selectedText(), QStringLiteral("بن علي"));
}

void TstDataControls::backFromARefusalTheClickKeepsItsCaret()
{
    ui::installBoxRules();
    ui::Form form;
    auto* layout = new QVBoxLayout(&form);
    auto* amount = new QLineEdit(&form);
    auto* object = new QLineEdit(&form);
    layout->addWidget(amount);
    layout->addWidget(object);
    object->setText(u"اقتناء لوازم مكتبية"_s);
    ui::onExit(amount, &form, [amount] {
        if (amount->text().contains(u','))
            throw text::Error(u"لا يقبل المبلغ فاصلة"_s);
    });
    form.show();
    QVERIFY(QTest::qWaitForWindowActive(&form));
    amount->setFocus();
    testui::Keyboard().type(u"1,5"_s);
    int middle = 0;
    for (int x = 2; x < object->width() && !middle; ++x)
        if (object->cursorPositionAt(QPoint(x, object->height() / 2)) == 7)
            middle = x;
    QVERIFY(middle > 0);
    testui::RealBoxes boxes;
    QTest::mouseClick(object, Qt::LeftButton, {}, QPoint(middle, object->height() / 2));
    QCOMPARE(boxes.texts(), QStringList{u"لا يقبل المبلغ فاصلة"_s});
    // The window manager gives the window back its activation once the box has gone.
    form.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&form));
    QTRY_VERIFY(object->hasFocus());
    QVERIFY(!object->hasSelectedText());
    QTRY_COMPARE(amount->selectedText(), u"1,5"_s);
    testui::Keyboard().type(u"س"_s);
    QCOMPARE(object->text(), QString(u"اقتناء لوازم مكتبية"_s).insert(7, u'س'));
}

void TstDataControls::refusedAtASaveWaitsInItsBox_data()
{
    QTest::addColumn<QString>("when");
    QTest::addColumn<bool>("waits"); // the refused box has the focus, its text selected
    QTest::newRow("read by the save") << u"save"_s << true;
    QTest::newRow("the save's own error after a refusal it handled") << u"handled"_s << false;
    QTest::newRow("read on leaving the box") << u"leaving"_s << false;
    QTest::newRow("refused by the save's warning") << u"warned"_s << true;
    QTest::newRow("judged by a rule as it is written") << u"judged"_s << true;
    QTest::newRow("the database failing as it is written") << u"failing"_s << false;
}

// A save that reads an amount box refuses its text: once the refusal is answered, the text waits in
// its box, selected, with the focus, whatever the person clicked to save (a button takes the focus
// from a click), and the keys typed then replace it. Only that box's refusal does so: the save's
// own error after a refusal it handled leaves the focus on the button, and a refusal met while the
// focus moves (a box left by a click) lets the focus go where the click aimed, the text selected.
void TstDataControls::refusedAtASaveWaitsInItsBox()
{
    QFETCH(QString, when);
    QFETCH(bool, waits);
    ui::installBoxRules();
    ui::Form form;
    auto* layout = new QVBoxLayout(&form);
    auto* amount = new QLineEdit(&form);
    auto* object = new QLineEdit(&form);
    auto* save = new QPushButton(u"تسجيل"_s, &form);
    for (QWidget* w : std::initializer_list<QWidget*>{amount, object, save})
        layout->addWidget(w);
    object->setText(u"اقتناء لوازم مكتبية"_s);
    int saved = 0;
    const QString notFound = u"لا يوجد الموظف المراد تغييره في الملف"_s;
    if (when == u"leaving"_s)
        ui::onExit(amount, &form, [amount] { ui::moneyOf(amount); });
    const QString overdraft = u"لا يسجل هذا المبلغ: ينزل الصندوق تحت الصفر"_s;
    ui::on(save, &QPushButton::clicked, &form, [&] {
        if (when == u"handled"_s) {
            try {
                ui::moneyOf(amount);
            } catch (const text::Error&) {
            }
            throw text::Error(notFound);
        }
        // The amount read as an amount, then refused by what its writing would do.
        const bool mended = amount->text() == u"25"_s;
        if (when == u"warned"_s && !mended) {
            ui::refuseWithWarning(amount, overdraft);
            return;
        }
        if (when == u"judged"_s || when == u"failing"_s) {
            ui::judgedFrom(amount, [&] {
                if (!mended && when == u"judged"_s)
                    throw text::Error(overdraft);
                if (!mended)
                    throw db::Error(notFound);
            });
        } else {
            ui::moneyOf(amount);
        }
        ++saved;
    });
    form.show();
    QVERIFY(QTest::qWaitForWindowActive(&form));
    QTest::mouseClick(amount, Qt::LeftButton);
    testui::Keyboard().type(u"1,5"_s);
    testui::RealBoxes boxes;
    QTest::mouseClick(object, Qt::LeftButton);
    if (when != u"leaving"_s)
        QTest::mouseClick(save, Qt::LeftButton);
    QTRY_COMPARE(boxes.texts().size(), 1);
    const QString said = when == u"handled"_s || when == u"failing"_s ? notFound
                         : when == u"warned"_s || when == u"judged"_s
                             ? overdraft
                             : u"لا يقبل المبلغ إلا أرقاما مثل 1500.00 أو 1,500.00 : 1,5"_s;
    QCOMPARE(text::withoutIsolates(boxes.texts().first()), said);
    QTRY_VERIFY(QApplication::activeModalWidget() == nullptr);
    // The window manager gives the window back its activation once the box has gone.
    form.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&form));
    QCOMPARE(saved, 0);
    if (waits) {
        QTRY_VERIFY(amount->hasFocus());
        QCOMPARE(amount->selectedText(), u"1,5"_s);
        testui::Keyboard().type(u"25"_s);
        QCOMPARE(amount->text(), u"25"_s);
        QTest::mouseClick(save, Qt::LeftButton);
        QCOMPARE(saved, 1);
        QCOMPARE(boxes.texts().size(), 1);
        return;
    }
    QWidget* aimed = when == u"leaving"_s ? static_cast<QWidget*>(object) : save;
    QTRY_VERIFY(aimed->hasFocus());
    if (when == u"leaving"_s)
        QTRY_COMPARE(amount->selectedText(), u"1,5"_s);
    else
        QVERIFY(!amount->hasSelectedText());
    QCOMPARE(amount->text(), u"1,5"_s);
}

// A handler's refusal told by a warning or a notice about a box: the box has the focus, its text
// selected, by the time the box opens (so the keys typed once it is answered replace the text),
// whether it is an edit, a memo, an editable list or a pick-only list.
void TstDataControls::refusalToldWithItsBoxSelected_data()
{
    QTest::addColumn<QString>("box");
    QTest::addColumn<bool>("warning"); // else a notice
    for (const QString& box : {u"edit"_s, u"memo"_s, u"editable list"_s, u"pick-only list"_s}) {
        QTest::newRow(qPrintable(box + u", warning"_s)) << box << true;
        QTest::newRow(qPrintable(box + u", notice"_s)) << box << false;
    }
}

void TstDataControls::refusalToldWithItsBoxSelected()
{
    QFETCH(QString, box);
    QFETCH(bool, warning);
    ui::installBoxRules();
    ui::Form form;
    auto* layout = new QVBoxLayout(&form);
    auto* other = new QLineEdit(&form);
    auto* edit = new QLineEdit(u"-5"_s, &form);
    auto* memo = new QPlainTextEdit(u"-5"_s, &form);
    auto* list = new QComboBox(&form);
    list->addItems({u"-5"_s, u"12"_s});
    list->setEditable(box == u"editable list"_s);
    for (QWidget* w : std::initializer_list<QWidget*>{other, edit, memo, list})
        layout->addWidget(w);
    QWidget* refused = box == u"edit"_s ? static_cast<QWidget*>(edit)
                       : box == u"memo"_s ? static_cast<QWidget*>(memo)
                                          : static_cast<QWidget*>(list);
    form.show();
    QVERIFY(QTest::qWaitForWindowActive(&form));
    other->setFocus();
    ui::BoxHook boxes;
    bool focused = false;
    QString selected;
    boxes.onShown = [&](const ui::ShownBox&) {
        focused = refused->hasFocus();
        selected = box == u"edit"_s   ? edit->selectedText()
                   : box == u"memo"_s ? memo->textCursor().selectedText()
                   : list->lineEdit()  ? list->lineEdit()->selectedText()
                                       : list->currentText();
    };
    const QString refusal = u"يجب أن يكون مبلغ العملية أكبر من الصفر"_s;
    if (warning)
        ui::refuseWithWarning(refused, refusal);
    else
        ui::refuseWithMessage(refused, refusal);
    QCOMPARE(boxes.texts(), QStringList{refusal});
    QCOMPARE(boxes.shown().first().kind, warning ? ui::BoxKind::Warning : ui::BoxKind::Notice);
    QVERIFY(focused);
    QCOMPARE(selected, u"-5"_s);
}

void TstDataControls::postRefusedForAFieldWaitsInItsBox_data()
{
    QTest::addColumn<bool>("memo");   // the refused text typed in a memo, else in a box
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("refused");
    QTest::addColumn<QString>("mended");
    QTest::newRow("a box") << false << u"Nom"_s << QString(25, u'س') << u"سعيد"_s;
    QTest::newRow("a memo") << true << u"Alocation"_s << u"نعم لا"_s << u"لا"_s;
}

// A save posts a row whose text is longer than its column holds: refused, the text waits in the
// box bound to that column, selected, with the focus (not in the box typed last, nor on the save
// button), and what is typed once the refusal is answered replaces it and is stored.
void TstDataControls::postRefusedForAFieldWaitsInItsBox()
{
    QFETCH(bool, memo);
    QFETCH(QString, field);
    QFETCH(QString, refused);
    QFETCH(QString, mended);
    ui::installBoxRules();
    Staff s;
    ui::Form form;
    auto* layout = new QVBoxLayout(&form);
    QWidget* box = nullptr;
    if (memo) {
        auto* m = new ui::DBMemo(&form);
        m->setDataSource(&s.source);
        m->setDataField(field);
        box = m;
    } else {
        auto* e = new ui::DBEdit(&form);
        e->setDataSource(&s.source);
        e->setDataField(field);
        box = e;
    }
    auto* notes = new QLineEdit(&form);
    auto* save = new QPushButton(u"تسجيل"_s, &form);
    for (QWidget* w : std::initializer_list<QWidget*>{box, notes, save})
        layout->addWidget(w);
    ui::on(save, &QPushButton::clicked, &form, [&] { s.table.Post(); });
    form.show();
    QVERIFY(QTest::qWaitForWindowActive(&form));
    QTest::mouseClick(box, Qt::LeftButton);
    QTest::keyClick(box, Qt::Key_A, Qt::ControlModifier);
    testui::Keyboard().type(refused);
    QTest::mouseClick(notes, Qt::LeftButton);
    testui::Keyboard().type(u"ملاحظة"_s);
    testui::RealBoxes boxes;
    QTest::mouseClick(save, Qt::LeftButton);
    QTRY_COMPARE(boxes.texts().size(), 1);
    const int size = memo ? 3 : 20;
    QCOMPARE(text::withoutIsolates(boxes.texts().first()),
             u"لا يحفظ هذا الحقل أكثر من %1 حرفا، و النص المكتوب فيه %2 حرفا"_s.arg(size).arg(refused.size()));
    QTRY_VERIFY(QApplication::activeModalWidget() == nullptr);
    form.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&form));
    QTRY_VERIFY(box->hasFocus());
    const auto selected = [&] {
        return memo ? static_cast<QPlainTextEdit*>(box)->textCursor().selectedText()
                    : static_cast<QLineEdit*>(box)->selectedText();
    };
    QCOMPARE(selected(), refused);
    testui::Keyboard().type(mended);
    QTest::mouseClick(save, Qt::LeftButton);
    QCOMPARE(boxes.texts().size(), 1);
    QCOMPARE(s.stored(0, field).toString(), mended);
}

// The grid's own cell editor is part of the grid: opening it (double click, F2) and coming
// back from it run neither the grid's exit nor its entry handlers; leaving the editor for
// another control is leaving the grid, which stores the typed text and posts the row.
void TstDataControls::cellEditorIsPartOfTheGrid()
{
    Staff s;
    ui::Form form;
    auto* grid = gridOn(form, &s.source);
    auto* other = editBelow(form);
    grid->addColumn(QStringLiteral("Nom"), QString(), 120);
    grid->addColumn(QStringLiteral("Montant"), QString(), 100);
    grid->setEditing(true);
    int enters = 0, exits = 0;
    QString stateAtExit;
    ui::onEnter(grid, &form, [&] { ++enters; });
    ui::onExit(grid, &form, [&] {
        ++exits;
        stateAtExit = s.table.FieldByName(QStringLiteral("Nom"))->AsString();
    });
    form.show();
    QVERIFY(QTest::qWaitForWindowActive(&form));
    other->setFocus();
    enters = exits = 0;

    const QPoint cell = grid->visualRect(grid->model()->index(1, 0)).center();
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, cell);
    QCOMPARE(enters, 1);
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, cell);  // a double click: click, then
    QTest::mouseDClick(grid->viewport(), Qt::LeftButton, {}, cell); // the second press
    QTest::mouseRelease(grid->viewport(), Qt::LeftButton, {}, cell);
    QVERIFY(grid->editorOpen());
    auto* editor = qobject_cast<QLineEdit*>(QApplication::focusWidget());
    QVERIFY(editor);
    QCOMPARE(exits, 0);
    editor->selectAll();
    QTest::keyClicks(editor, QStringLiteral("Kamel"));
    QTest::mouseClick(other, Qt::LeftButton);
    QCOMPARE(exits, 1);
    QCOMPARE(enters, 1);
    QCOMPARE(stateAtExit, QStringLiteral("Kamel")); // the editor's text is in the field first
    QVERIFY(!grid->editorOpen());
    QCOMPARE(s.table.State(), db::TableObject::DataSetState::Browse);
    QCOMPARE(s.stored(1, QStringLiteral("Nom")).toString(), QStringLiteral("Kamel"));

    // F2 opens the editor, Escape closes it: the focus never left the grid.
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, cell);
    QCOMPARE(enters, 2);
    QTest::keyClick(grid, Qt::Key_F2);
    QVERIFY(grid->editorOpen());
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    QVERIFY(!grid->editorOpen());
    QCOMPARE(QApplication::focusWidget(), grid);
    QCOMPARE(exits, 1);
    QCOMPARE(enters, 2);
}

// A cell is one line of a printed list: line breaks and tabs pasted into its editor become
// blanks before the row is stored; the line end a copied cell or line comes with, and the
// direction marks of a text copied from an Arabic document, are left out.
void TstDataControls::pastedBreaksBecomeBlanks_data()
{
    QTest::addColumn<QString>("pasted");
    QTest::addColumn<QString>("stored");
    QTest::newRow("line feed") << QStringLiteral("بن\nعلي") << QStringLiteral("بن علي");
    QTest::newRow("windows line end") << QStringLiteral("Kamel\r\nSaid") << QStringLiteral("Kamel Said");
    QTest::newRow("carriage return") << QStringLiteral("Kamel\rSaid") << QStringLiteral("Kamel Said");
    QTest::newRow("tab") << QStringLiteral("Kamel\tSaid") << QStringLiteral("Kamel Said");
    QTest::newRow("trailing break") << QStringLiteral("Kamel\n") << QStringLiteral("Kamel");
    QTest::newRow("direction marks and isolates")
        << QStringLiteral("\u200Fبن \u2066علي\u2069\u200F") << QStringLiteral("بن علي");
    QTest::newRow("a number pasted over the cell, the blank of its cell after it")
        << QStringLiteral("5231663 ") << QStringLiteral("5231663");
    QTest::newRow("one line") << QStringLiteral("Kamel Said") << QStringLiteral("Kamel Said");
}

void TstDataControls::pastedBreaksBecomeBlanks()
{
    QFETCH(QString, pasted);
    QFETCH(QString, stored);
    Staff s;
    ui::Form form;
    auto* grid = gridOn(form, &s.source);
    auto* other = editBelow(form);
    grid->addColumn(QStringLiteral("Nom"), QString(), 120);
    grid->setEditing(true);
    form.show();
    QVERIFY(QTest::qWaitForWindowActive(&form));

    grid->setFocus();
    grid->setCurrentIndex(grid->model()->index(1, 0));
    QTest::keyClick(grid, Qt::Key_F2);
    QVERIFY(grid->editorOpen());
    auto* editor = qobject_cast<QLineEdit*>(QApplication::focusWidget());
    QVERIFY(editor);
    editor->selectAll();
    QApplication::clipboard()->setText(pasted);
    QTest::keyClick(editor, Qt::Key_V, Qt::ControlModifier);
    QCOMPARE(editor->text(), stored);
    QTest::mouseClick(other, Qt::LeftButton); // leaving the grid posts the row
    QVERIFY(!grid->editorOpen());
    QCOMPARE(s.stored(1, QStringLiteral("Nom")).toString(), stored);
}

void TstDataControls::ctrlDeleteAsks_data()
{
    QTest::addColumn<bool>("allowed");
    QTest::addColumn<bool>("answer");
    QTest::addColumn<int>("boxes");
    QTest::addColumn<int>("rowsLeft");
    QTest::newRow("yes") << true << true << 1 << 2;
    QTest::newRow("no") << true << false << 1 << 3;
    QTest::newRow("not allowed") << false << true << 0 << 3;
}

void TstDataControls::ctrlDeleteAsks()
{
    QFETCH(bool, allowed);
    QFETCH(bool, answer);
    QFETCH(int, boxes);
    QFETCH(int, rowsLeft);
    Staff s;
    BoxHook hook;
    answer ? hook.yes() : hook.no();
    ui::DBGrid grid;
    grid.ctrlDeleteAllowed = allowed;
    grid.setDataSource(&s.source);
    s.table.Next();
    QTest::keyClick(&grid, Qt::Key_Delete, Qt::ControlModifier);
    QCOMPARE(hook.shown().size(), boxes);
    if (boxes)
        QCOMPARE(hook.shown().first().title, QStringLiteral("Confirmer"));
    QCOMPARE(db::countRows(s.conn, QStringLiteral("Employé")), rowsLeft);
    QCOMPARE(grid.model()->rowCount(), rowsLeft);
}

int runDataControlTests(int argc, char** argv)
{
    TstDataControls tests;
    return QTest::qExec(&tests, argc, argv);
}

#include "tst_datacontrols.moc"

void TstDataControls::typedValuesThatNeedEnter_data()
{
    QTest::addColumn<QString>("gesture");
    QTest::addColumn<bool>("stored");
    QTest::newRow("Enter") << QStringLiteral("enter") << true;
    QTest::newRow("click on another control") << QStringLiteral("click") << false;
    QTest::newRow("Tab") << QStringLiteral("tab") << false;
    QTest::newRow("click on another row") << QStringLiteral("row") << false;
    QTest::newRow("close box") << QStringLiteral("close") << false;
}

// A grid whose typed values need Enter: only Enter hands the text to the window, which applies
// its rule and posts; any other way out drops the text and leaves the row as stored (closing,
// once the user said No to keeping it).
void TstDataControls::typedValuesThatNeedEnter()
{
    QFETCH(QString, gesture);
    QFETCH(bool, stored);
    Staff s;
    ui::Form form;
    auto* grid = gridOn(form, &s.source);
    auto* other = editBelow(form);
    grid->addColumn(QStringLiteral("Nom"), QString(), 120).readOnly = true;
    grid->addColumn(QStringLiteral("Montant"), QString(), 100);
    grid->addColumn(QStringLiteral("Alocation"), QString(), 60).readOnly = true;
    grid->setEditing(true);
    grid->confirmWithEnter = true;
    // The window's rule: a confirmed amount marks the row.
    ui::on(grid, &ui::DBGrid::KeyDown, &form, [&](QKeyEvent* e) {
        if (e->key() != Qt::Key_Return)
            return;
        s.table.FieldByName(QStringLiteral("Alocation"))->setAsString(QStringLiteral("نعم"));
        s.table.Post();
    });
    form.show();
    QVERIFY(QTest::qWaitForWindowActive(&form));
    s.table.Next();
    grid->setFocus();
    grid->setSelectedField(QStringLiteral("Montant"));
    grid->editCurrentCell();
    auto* editor = qobject_cast<QLineEdit*>(QApplication::focusWidget());
    QVERIFY(editor && grid->editorOpen());
    editor->selectAll();
    QTest::keyClicks(editor, QStringLiteral("150"));

    if (gesture == QStringLiteral("enter")) {
        QTest::keyClick(editor, Qt::Key_Return);
    } else if (gesture == QStringLiteral("click")) {
        QTest::mouseClick(other, Qt::LeftButton);
        QCOMPARE(QApplication::focusWidget(), other);
    } else if (gesture == QStringLiteral("tab")) {
        QTest::keyClick(editor, Qt::Key_Tab);
    } else if (gesture == QStringLiteral("row")) {
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {},
                          grid->visualRect(grid->model()->index(2, 0)).center());
        QCOMPARE(s.table.RecNo(), 3);
    } else {
        // Closing asks about the typed cell first; No drops it.
        BoxHook boxes;
        boxes.no();
        form.close();
        QCOMPARE(boxes.texts(), QStringList{QStringLiteral("البيانات المدخلة لم تسجل بعد، أتريد تسجيلها قبل الخروج؟")});
    }
    if (gesture != QStringLiteral("tab"))  // Tab opens the next cell's editor
        QVERIFY(!grid->editorOpen());
    QCOMPARE(s.table.State(), db::TableObject::DataSetState::Browse);
    QCOMPARE(s.stored(1, QStringLiteral("Montant")).toDouble(), stored ? 150.0 : 2001.0);
    QCOMPARE(s.stored(1, QStringLiteral("Alocation")).toString(), stored ? QStringLiteral("نعم") : QStringLiteral("لا"));
    // Nothing left for a later move to store.
    s.table.First();
    s.table.Last();
    QCOMPARE(s.stored(1, QStringLiteral("Montant")).toDouble(), stored ? 150.0 : 2001.0);
}

void TstDataControls::newRowTakenToTheWindowsBoxes_data()
{
    QTest::addColumn<bool>("added");       // an add button (a new row), or a change button
    QTest::addColumn<bool>("byTheWindow"); // the window sends the focus on, or the user clicks away
    QTest::newRow("new row, the window sends the focus to its box") << true << true;
    QTest::newRow("new row, the user clicks another control") << true << false;
    QTest::newRow("row changed, the window sends the focus to its box") << false << true;
    QTest::newRow("row changed, the user clicks another control") << false << false;
}

// An add or change button while the grid has the focus: a new row begun, or the current row put
// into change, and the focus sent to the window's box of it. The row waits there for its typing:
// typed and posted, it is a new row or the changed row, and every other stored row is as it was.
// Left by the user untouched, the grid leaves no empty row and no row in change.
void TstDataControls::newRowTakenToTheWindowsBoxes()
{
    QFETCH(bool, added);
    QFETCH(bool, byTheWindow);
    Staff s;
    ui::Form form;
    auto* grid = gridOn(form, &s.source);
    grid->addColumn(QStringLiteral("Nom"), QString(), 120);
    auto* box = new ui::DBEdit(&form);
    form.layout()->addWidget(box);
    box->setDataSource(&s.source);
    box->setDataField(QStringLiteral("Nom"));
    form.show();
    QVERIFY(QTest::qWaitForWindowActive(&form));
    grid->setFocus();
    QVERIFY(grid->hasFocus());
    s.table.Last();

    const auto begun = added ? db::TableObject::DataSetState::Insert : db::TableObject::DataSetState::Edit;
    if (added)
        s.table.Append();
    else
        s.table.Edit();
    QStringList names = {QStringLiteral("بن علي"), QStringLiteral("سعدي"), QStringLiteral("مراد")};
    if (!byTheWindow) {
        QTest::mouseClick(box, Qt::LeftButton);
        QVERIFY(box->hasFocus());
        QCOMPARE(s.table.State(), db::TableObject::DataSetState::Browse);
        QCOMPARE(s.table.RecordCount(), 3);
        for (int row = 0; row < 3; ++row)
            QCOMPARE(s.stored(row, QStringLiteral("Nom")).toString(), names[row]);
        return;
    }
    box->setFocus();
    QCOMPARE(s.table.State(), begun);
    box->selectAll();
    testui::type(box, QStringLiteral("جديد"));
    s.table.Post();
    if (added)
        names << QStringLiteral("جديد");
    else
        names.last() = QStringLiteral("جديد");
    QCOMPARE(s.table.RecordCount(), int(names.size()));
    for (int row = 0; row < names.size(); ++row)
        QCOMPARE(s.stored(row, QStringLiteral("Nom")).toString(), names[row]);
}

// Enter on an amount its field refuses (a third decimal): the message, and nothing more: the
// window's rule does not run, the row stays as stored, and the text waits in its editor to be
// mended; the mended amount is then confirmed as any other.
void TstDataControls::refusedAmountStaysInItsEditor()
{
    Staff s;
    ui::Form form;
    BoxHook boxes;
    auto* grid = gridOn(form, &s.source);
    grid->addColumn(QStringLiteral("Nom"), QString(), 120).readOnly = true;
    grid->addColumn(QStringLiteral("Montant"), QString(), 100);
    grid->setEditing(true);
    grid->confirmWithEnter = true;
    int confirmed = 0;
    ui::on(grid, &ui::DBGrid::KeyDown, &form, [&](QKeyEvent* e) {
        if (e->key() != Qt::Key_Return)
            return;
        ++confirmed;
        s.table.Post();
    });
    form.show();
    QVERIFY(QTest::qWaitForWindowActive(&form));
    grid->setFocus();
    grid->setSelectedField(QStringLiteral("Montant"));
    grid->editCurrentCell();
    auto* editor = qobject_cast<QLineEdit*>(QApplication::focusWidget());
    QVERIFY(editor && grid->editorOpen());
    editor->selectAll();
    QTest::keyClicks(editor, QStringLiteral("150.125"));
    QTest::keyClick(editor, Qt::Key_Return);
    QCOMPARE(boxes.texts(), QStringList{given(QStringLiteral("moneyDecimals"), QStringLiteral("150.125"))});
    QCOMPARE(confirmed, 0);
    QVERIFY(grid->editorOpen());
    QCOMPARE(editor->text(), QStringLiteral("150.125"));
    QCOMPARE(s.table.State(), db::TableObject::DataSetState::Browse);
    QCOMPARE(s.stored(0, QStringLiteral("Montant")).toDouble(), 1000.5);

    editor->selectAll();
    QTest::keyClicks(editor, QStringLiteral("150.12"));
    QTest::keyClick(editor, Qt::Key_Return);
    QCOMPARE(confirmed, 1);
    QVERIFY(!grid->editorOpen());
    QCOMPARE(s.stored(0, QStringLiteral("Montant")).toDouble(), 150.12);
}

// The close query and the close step decide what the window's pending edits become; what they
// leave pending in a table the window shows is cancelled once the close is accepted (a refused
// close keeps it), and a table the window does not show is not touched.
void TstDataControls::closingCancelsWhatTheWindowLeftPending()
{
    Staff s;
    db::TableObject elsewhere;
    elsewhere.setConnection(&s.conn);
    elsewhere.setTableDef(s.def);
    elsewhere.Open();
    struct Window : ui::Form
    {
        bool allow = true;
        bool storeOnClose = false;
        db::TableObject* table = nullptr;
        bool FormCloseQuery() override
        {
            if (allow && storeOnClose)
                table->Post();
            return allow;
        }
    };
    for (const bool storeOnClose : {false, true}) {
        Window form;
        form.table = &s.table;
        form.storeOnClose = storeOnClose;
        auto* name = new ui::DBEdit(&form);
        (new QVBoxLayout(&form))->addWidget(name);
        name->setDataSource(&s.source);
        name->setDataField(QStringLiteral("Nom"));
        form.show();
        QVERIFY(QTest::qWaitForWindowActive(&form));
        s.table.First();
        elsewhere.Last();
        elsewhere.Edit();
        elsewhere.FieldByName(QStringLiteral("Alocation"))->setAsString(QStringLiteral("x"));
        // Changed by the window's own code: no typed entry, so no question first (the question
        // on a typed entry is tested with the closing).
        s.table.Edit();
        s.table.FieldByName(QStringLiteral("Nom"))->setAsString(QStringLiteral("Typed"));
        QCOMPARE(name->text(), QStringLiteral("Typed"));
        QCOMPARE(s.table.State(), db::TableObject::DataSetState::Edit);

        form.allow = false;
        form.close();
        QVERIFY(form.isVisible());
        QCOMPARE(s.table.State(), db::TableObject::DataSetState::Edit);
        form.allow = true;
        form.close();
        QVERIFY(!form.isVisible());
        QCOMPARE(s.table.State(), db::TableObject::DataSetState::Browse);
        QCOMPARE(s.stored(0, QStringLiteral("Nom")).toString(),
                 storeOnClose ? QStringLiteral("Typed") : QStringLiteral("بن علي"));
        QCOMPARE(s.table.FieldByName(QStringLiteral("Nom"))->AsString(), s.stored(0, QStringLiteral("Nom")).toString());
        QCOMPARE(elsewhere.State(), db::TableObject::DataSetState::Edit);
        elsewhere.Cancel();
    }
}
