// Every box and grid cell of the program bound to a figure with a declared domain, in its window as
// the program makes it on a realistic school's year: a value outside the field's domain, typed
// and pasted, is refused with a message in Arabic, and the whole table then holds no value outside
// the domain, whatever the window's save does. The values come from the field's own domain (below
// its least, above its most, a decimal too many, a day that does not exist, a name of digits), so
// a field or a window added anywhere is walked with no change here; a bound figure the walk could
// not reach fails it unless it is named below with its reason. A last walk types a text no figure
// takes into every plain box and saves: a refusal leaves the text waiting in its box.
#include "Fixture.h"
#include "School.h"

#include "budget/Unit29.h"
#include "payroll/Unit2.h"

#include "platform/db/Domain.h"
#include "platform/db/Field.h"
#include "platform/db/Readers.h"
#include "platform/db/Schema.h"
#include "platform/db/TableObject.h"
#include "platform/media/Sounds.h"
#include "platform/text/Bidi.h"
#include "platform/text/Dates.h"
#include "platform/text/Numbers.h"
#include "platform/ui/Application.h"
#include "platform/ui/Boxes.h"
#include "platform/ui/DBGrid.h"
#include "platform/ui/DataControls.h"
#include "platform/ui/Form.h"

#include "tests/common/ModalWindows.h"
#include "tests/common/Pasting.h"
#include "tests/common/RealBoxes.h"
#include "tests/common/Typing.h"

#include <QAbstractButton>
#include <QApplication>
#include <QLineEdit>
#include <QComboBox>
#include <QAbstractSpinBox>
#include <QCheckBox>
#include <QMap>
#include <QRadioButton>
#include <QRegularExpression>
#include <QSet>
#include <QtTest>
#include <memory>

using namespace Qt::StringLiterals;

namespace {

// Bound figures the walk does not type into, each with its reason.
const QMap<QString, QString>& notTyped()
{
    static const QMap<QString, QString> boxes = {
        {u"Form2.DBEdit1"_s, u"the employee's number, a hidden box the window fills itself"_s},
        {u"Form21.DBEdit2"_s, u"the order's number, a hidden box the window fills itself"_s},
        {u"Form28.DBEdit1"_s, u"the order's number, a hidden box the window fills itself"_s},
        {u"Form7.DBEdit5"_s, u"the employee's grade, shown only (typed in the employee file)"_s},
        {u"Form7.DBEdit6"_s, u"the employee's step, shown only (typed in the employee file)"_s},
        {u"Form7.DBEdit10"_s, u"the employee's children, shown only (typed in the employee file)"_s},
        {u"Form7.DBEdit11"_s, u"the employee's children at school, shown only"_s},
        {u"Form7.DBEdit12"_s, u"the employee's children over ten, shown only"_s},
        {u"Form9.DBEdit3"_s, u"the employee's grade, shown only beside the evaluation"_s},
        {u"Form9.DBEdit4"_s, u"the employee's step, shown only beside the evaluation"_s},
        {u"Form10.DBEdit3"_s, u"the employee's grade, shown only beside the evaluation"_s},
        {u"Form10.DBEdit4"_s, u"the employee's step, shown only beside the evaluation"_s},
        {u"Form2.DBEdit3"_s, u"the spouse's name, open only while a married employee is added or changed"_s},
    };
    return boxes;
}

// Grids whose typed row is checked when it is left, not at Enter: the refusal walk does not expect
// the refusal at Enter there, each with its reason.
const QMap<QString, QString>& gridsCheckedWhenLeft()
{
    static const QMap<QString, QString> grids = {
        {u"Form2.DBGrid2"_s, u"the children, stored when the grid is left or by their save (the family tests)"_s},
        {u"Form12.DBGrid8"_s, u"the years' rows, stored when the row is left"_s},
    };
    return grids;
}

// Grids with figure columns not read-only that the walk does not type into, each with its reason.
const QMap<QString, QString>& gridsNotTyped()
{
    static const QMap<QString, QString> grids = {
        {u"Form2.DBGrid1"_s, u"the employees, chosen from, typed in the file's boxes"_s},
        {u"Form11.DBGrid2"_s, u"a certificate's amounts, open to correction once that certificate is printed"_s},
        {u"Form4.DBGrid1"_s, u"the employees, chosen from, never typed in place"_s},
        {u"Form13.DBGrid1"_s, u"the voucher's lines, typed in the boxes above them"_s},
        {u"Form14.DBGrid1"_s, u"the voucher's lines, typed in the boxes above them"_s},
        {u"Form20.DBGrid1"_s, u"the operations listed, never typed in place"_s},
        {u"Form25.DBGrid1"_s, u"the employees, chosen from, never typed in place"_s},
        {u"Form43.DBGrid8"_s, u"the rows listed, typed in the boxes beside them"_s},
    };
    return grids;
}

// The window's own step that opens its boxes to typing, and the button that saves them.
struct EntrySteps
{
    const char* begin;
    const char* save;
};

const QMap<QString, EntrySteps>& entrySteps()
{
    static const QMap<QString, EntrySteps> steps = {
        {u"Form27"_s, {"ToolButton2", "ToolButton13"}}, // a supplier changed, saved
        {u"Form43"_s, {"ToolButton1", "ToolButton2"}},  // an off-budget row changed, saved
        {u"Form18"_s, {"BitBtn7", "BitBtn6"}},          // the opening balances changed, saved
    };
    return steps;
}

QAbstractButton* button(QWidget* window, const char* name)
{
    return window->findChild<QAbstractButton*>(QString::fromLatin1(name));
}

// Values outside the domain, as a person types them.
QStringList outsideTexts(const db::Domain& d)
{
    using text::Currency;
    switch (d.kind) {
    case db::Domain::Kind::Number:
    case db::Domain::Kind::Money: {
        qint64 step = Currency::kScale;
        for (int i = 0; i < d.decimals && step > 1; ++i)
            step /= 10;
        const Currency below = d.aboveLeast ? d.least : d.least - Currency::fromRaw(step);
        const Currency inside = d.least + Currency::fromUnits(1) <= d.most ? d.least + Currency::fromUnits(1) : d.least;
        const QString whole = QString::number(inside.raw() / Currency::kScale);
        QStringList out = {text::currToStr(below), text::currToStr(d.most + Currency::fromUnits(1))};
        if (d.decimals < 4)
            out << whole + u'.' + QString(d.decimals, u'0') + u'5';
        return out;
    }
    case db::Domain::Kind::Date:
    case db::Domain::Kind::DateText:
        return {u"31-02-2020"_s, u"01-01-2202"_s};
    case db::Domain::Kind::Words:
        return {u"411"_s, u"١٠٠"_s};
    case db::Domain::Kind::None:
        break;
    }
    return {};
}

// A message of the program: in Arabic, never the toolkit's French.
bool arabicMessage(const QString& text)
{
    static const QRegularExpression latinWord(u"[A-Za-zÀ-ÿ]{3,}"_s);
    static const QRegularExpression arabic(u"[\\x{0621}-\\x{064A}]"_s);
    return arabic.match(text).hasMatch() && !latinWord.match(text).hasMatch();
}

// The stored values of the column outside its domain, read through the column's type over the
// whole table.
QStringList storedOutside(db::TableObject* t, const db::Field* f)
{
    QStringList out;
    db::TableReader r(*t->connection(), t->TableName());
    while (r.next()) {
        const QVariant v = r.value(f->FieldName());
        if (!db::domainRefusal(f->Def(), v).isEmpty())
            out << db::toText(v);
    }
    return out;
}

// What went wrong with one try, `where` before each: no message besides the closing question,
// a message not in Arabic, a value outside the field's domain in its table.
QStringList refusalFaults(const QString& where, const QStringList& said, db::TableObject* t, const db::Field* f)
{
    QStringList wrong;
    if (std::none_of(said.begin(), said.end(), [](const QString& s) {
            return s != u"البيانات المدخلة لم تسجل بعد، أتريد تسجيلها قبل الخروج؟"_s;
        }))
        wrong << where + u"no message"_s;
    for (const QString& s : said)
        if (!arabicMessage(s))
            wrong << where + u"said "_s + s;
    if (const QStringList stored = storedOutside(t, f); !stored.isEmpty())
        wrong << where + u"stored "_s + stored.join(u", "_s);
    return wrong;
}

const db::Field* boundField(ui::DBEdit* box)
{
    db::TableObject* t = box->link().table();
    return t ? t->FindField(box->link().dataField()) : nullptr;
}

void clickCell(ui::DBGrid* grid, int row, int column)
{
    const QModelIndex cell = grid->model()->index(row, column);
    grid->scrollTo(cell);
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->visualRect(cell).center());
}

bool typeable(ui::DBGrid* grid, int row, int column)
{
    return grid->editing() && (grid->model()->flags(grid->model()->index(row, column)) & Qt::ItemIsEditable);
}

// The window's own steps before its cells take typing (as the grids' walk does).
void beginGridEntry(const QString& name)
{
    if (name == u"Form29"_s) {
        QTest::mouseClick(Form29->RadioButton5, Qt::LeftButton);
        QTest::mouseClick(Form29->RadioButton1, Qt::LeftButton);
    } else if (name == u"Form2"_s) {
        clickCell(Form2->DBGrid1, 1, 1);
    } else {
        // The change modes: the sums still to collect, the month book's payments.
        static const QMap<QString, QString> change = {
            {u"Form12"_s, u"ToolButton1"_s}, {u"Form36"_s, u"ToolButton11"_s}};
        if (change.contains(name))
            QTest::mouseClick(fixture::programWindow(name)->findChild<QAbstractButton*>(change[name]), Qt::LeftButton);
    }
}

// Shows the window as the program opens it; false when it did not come up.
bool open(const QString& name, QWidget* window)
{
    ui::BoxHook boxes; // whatever the window says as it opens
    fixture::showAsOpened(name, window);
    // (The main window, which the walks never close, is brought back to the front.)
    window->raise();
    window->activateWindow();
    return QTest::qWaitForWindowActive(window);
}

// What is typed is posted as the window posts it: its save button where it has one, then the
// closing question answered Yes (the window's save), then No where that save refused.
void postAndClose(QWidget* window, const char* save, ui::BoxHook& boxes)
{
    if (save)
        if (QAbstractButton* b = button(window, save); b && b->isVisible() && b->isEnabled())
            QTest::mouseClick(b, Qt::LeftButton);
    boxes.yes();
    window->close();
    for (int round = 0; round < 3 && window->isVisible(); ++round) {
        boxes.no();
        window->close();
    }
}

// What the test left open is closed, what it typed dropped.
void putAway()
{
    ui::BoxHook boxes;
    for (int n = 0; n < 8; ++n)
        boxes.no();
    for (int round = 0; round < 2; ++round)
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* f = qobject_cast<ui::Form*>(w); f && f->isVisible())
                f->close();
}

// Types `value` into the focused control, or pastes it by `road`: with a date mask the
// separators are the mask's own.
void putText(QLineEdit* box, const QString& value, const QString& road)
{
    if (road.isEmpty()) {
        testui::Keyboard().type(box->inputMask().isEmpty() ? value : QString(value).remove(u'-'));
        return;
    }
    QVERIFY2(testui::pasteInto(box, value, road), qPrintable(road));
}

// A key to the control that has the focus (the one given when none has it).
void keyToFocus(QWidget* otherwise, Qt::Key key)
{
    QWidget* focus = QApplication::focusWidget();
    QTest::keyClick(focus ? focus : otherwise, key);
}

QString roadName(const QString& road)
{
    return road.isEmpty() ? u"typed"_s : u"pasted by "_s + road;
}

} // namespace

class TstDomainWalk : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void cleanupTestCase();
    void boxesRefuseOutsideTheirDomain_data();
    void boxesRefuseOutsideTheirDomain();
    void cellsRefuseOutsideTheirDomain_data();
    void cellsRefuseOutsideTheirDomain();
    void refusalThenAClickElsewhere_data();
    void refusalThenAClickElsewhere();
    void refusedAtASaveWaitsInItsBox_data();
    void refusedAtASaveWaitsInItsBox();

private:
    std::unique_ptr<fixture::AllWindows> windows;
    QSet<QString> boxWalk, gridWalk; // windows visited by each walk
    QStringList triedBoxes, skippedBoxes, triedCells;
    QSet<QString> skippedGrids;
    QStringList refusedThenClicked; // boxes and cells the refusal walk went through
    QStringList savedBoxesTried, savedBoxesRefused, savedBoxesOtherwise; // plain boxes the save walk typed into, and those refused
};

void TstDomainWalk::initTestCase()
{
    windows = std::make_unique<fixture::AllWindows>([](fixture::Program& p) {
        school::load(*p.connect());
        // A row of the month book in the month it opens on: its payment is typed in place.
        QString columns, days;
        for (int d = 1; d <= 31; ++d) {
            columns += u", \""_s + QString::number(d) + u'"';
            days += d <= 2 ? u", 1"_s : u", 0"_s;
        }
        p.exec(u"Ledgora.mdb"_s,
               u"INSERT INTO table_com1 (\"Date\", \"Nom_Prénom\", \"Num\", \"Fonction\", \"Montant\", \"Check\", "
               u"\"Mois\", \"Montant_G\", \"Vers\", \"Reste\""_s + columns + u") VALUES ('"_s +
                   text::today().toString(u"yyyy-MM-dd 00:00:00"_s) + u"', 'ضيف الإطعام', 0, 'مساعد تربوي', 400000, 0, "_s +
                   QString::number(text::today().month()) + u", 0, 0, 0"_s + days + u')');
    });
}

void TstDomainWalk::cleanupTestCase()
{
    const QStringList registry = ui::Application::instanceNames();
    windows.reset();
    // Every window of the registry was visited by both walks.
    for (const QString& name : registry) {
        QVERIFY2(boxWalk.contains(name), qPrintable(name + u" not visited by the boxes' walk"_s));
        QVERIFY2(gridWalk.contains(name), qPrintable(name + u" not visited by the cells' walk"_s));
    }
    // Every bound figure skipped has its reason, and every reason names a box skipped.
    for (const QString& box : skippedBoxes)
        QVERIFY2(notTyped().contains(box), qPrintable(box + u" skipped without a reason"_s));
    for (const QString& box : notTyped().keys())
        QVERIFY2(skippedBoxes.contains(box), qPrintable(box + u" named as skipped, yet typed or gone"_s));
    for (const QString& grid : skippedGrids)
        QVERIFY2(gridsNotTyped().contains(grid), qPrintable(grid + u" skipped without a reason"_s));
    for (const QString& grid : gridsNotTyped().keys())
        QVERIFY2(skippedGrids.contains(grid), qPrintable(grid + u" named as skipped, yet typed or gone"_s));
    // The walks reach the boxes and cells the faults were found in.
    for (const QString& box : {u"Form27.DBEdit9"_s, u"Form18.DBEdit4"_s, u"Form7.DBEdit2"_s, u"Form43.DBEdit1"_s})
        QVERIFY2(triedBoxes.contains(box), qPrintable(box + u" in "_s + triedBoxes.join(u", "_s)));
    for (const QString& cell : {u"Form29.DBGrid1.Montant"_s, u"Form37.DBGrid5.Montant"_s, u"Form38.DBGrid5.Montant"_s,
                                u"Form12.DBGrid8.Montant"_s, u"Form36.DBGrid1.Vers"_s, u"Form41.DBGrid8.Date_N"_s})
        QVERIFY2(triedCells.contains(cell), qPrintable(cell + u" in "_s + triedCells.join(u", "_s)));
    qInfo().noquote() << triedBoxes.size() << "boxes and" << triedCells.size() << "grid columns walked";
    // The refusal walk reaches the boxes and cells the lost typing was found in.
    for (const QString& where : {u"Form27.DBEdit9"_s, u"Form37.DBGrid5.Montant"_s, u"Form38.DBGrid5.Montant"_s})
        QVERIFY2(refusedThenClicked.contains(where), qPrintable(where + u" in "_s + refusedThenClicked.join(u", "_s)));
    qInfo().noquote() << refusedThenClicked.size() << "boxes and grid columns refused, then clicked away from";
    qInfo().noquote() << savedBoxesTried.size() << "plain boxes typed then saved," << savedBoxesRefused.size()
                      << "refused:" << savedBoxesRefused.join(u", "_s);
    // The save walk reaches the boxes a refusal was found to leave the focus on the save button.
    for (const QString& box : {u"Form28.Edit1"_s, u"Form28.Edit6"_s, u"Form28.Edit7"_s, u"Form28.Edit8"_s, u"Form14.Edit1"_s, u"Form9.Edit7"_s})
        QVERIFY2(savedBoxesRefused.contains(box), qPrintable(box + u" in "_s + savedBoxesRefused.join(u", "_s)));
    qInfo().noquote() << "saves refused for another reason:" << savedBoxesOtherwise.join(u"\n  "_s);
}

void TstDomainWalk::boxesRefuseOutsideTheirDomain_data()
{
    QTest::addColumn<QString>("name");
    for (const QString& name : fixture::programWindowNames())
        QTest::newRow(qPrintable(name)) << name;
}

void TstDomainWalk::boxesRefuseOutsideTheirDomain()
{
    QFETCH(QString, name);
    QWidget* window = fixture::programWindow(name);
    QVERIFY(window);
    testui::ModalWindowsReturnAtOnce modalWindows;
    media::SoundHook sounds(false);
    struct PutAway
    {
        ~PutAway() { putAway(); }
    } atEnd;
    const EntrySteps steps = entrySteps().value(name, {nullptr, nullptr});
    const auto begin = [&] {
        if (!open(name, window))
            return false;
        if (steps.begin) {
            ui::BoxHook boxes;
            QAbstractButton* b = button(window, steps.begin);
            if (!b)
                return false;
            QTest::mouseClick(b, Qt::LeftButton);
        }
        return true;
    };
    QVERIFY2(begin(), "the window did not come up");
    boxWalk << name;
    // The lists and memos of the program hold no figure: were one bound to a field with a domain,
    // this walk would have to type into it too.
    for (QWidget* other : window->findChildren<QWidget*>()) {
        auto* bound = dynamic_cast<ui::DataAware*>(other);
        if (!bound || qobject_cast<ui::DBEdit*>(other) || !bound->link().table())
            continue;
        const db::Field* f = bound->link().table()->FindField(bound->link().dataField());
        QVERIFY2(!f || !f->Def().domain.declared() || qobject_cast<QCheckBox*>(other),
                 qPrintable(name + u'.' + other->objectName() + u" holds a figure the walk does not type"_s));
    }
    QStringList names;
    for (ui::DBEdit* box : window->findChildren<ui::DBEdit*>())
        if (box->window() == window && boundField(box) && boundField(box)->Def().domain.declared())
            names << box->objectName();
    putAway();

    QStringList wrong;
    for (const QString& boxName : names) {
        const QString key = name + u'.' + boxName;
        QVERIFY2(begin(), qPrintable(key));
        auto* box = window->findChild<ui::DBEdit*>(boxName);
        if (!box->isVisible() || !box->isEnabled() || box->isReadOnly()) {
            skippedBoxes << key;
            putAway();
            continue;
        }
        const db::Field* f = boundField(box);
        db::TableObject* t = box->link().table();
        const QString fieldName = f->FieldName();
        const QStringList probes = outsideTexts(f->Def().domain);
        QVERIFY2(!probes.isEmpty(), qPrintable(key));
        int turn = 0;
        for (const QString& value : probes) {
            for (const QString& road : {QString(), testui::pasteRoads().at(turn++ % testui::pasteRoads().size())}) {
                if (!window->isVisible())
                    QVERIFY2(begin(), qPrintable(key));
                box = window->findChild<ui::DBEdit*>(boxName);
                const QString where = key + u" ("_s + fieldName + u") "_s + value + u' ' + roadName(road) + u": "_s;
                ui::BoxHook boxes;
                QTest::mouseClick(box, Qt::LeftButton);
                QTest::keyClick(box, Qt::Key_A, Qt::ControlModifier);
                QTest::keyClick(box, Qt::Key_Delete);
                putText(box, value, road);
                keyToFocus(box, Qt::Key_Tab);
                postAndClose(window, steps.save, boxes);
                wrong << refusalFaults(where, boxes.texts(), t, f);
                putAway();
            }
        }
        triedBoxes << key;
    }
    QVERIFY2(wrong.isEmpty(), qPrintable(wrong.join(u"\n  "_s)));
}

void TstDomainWalk::cellsRefuseOutsideTheirDomain_data()
{
    boxesRefuseOutsideTheirDomain_data();
}

// Each grid column of the window that a click lets the user type into, bound to a field with a
// domain: the values typed (then Enter), and pasted into the cell's editor (then Enter), the
// window then closed with Yes to its question.
void TstDomainWalk::cellsRefuseOutsideTheirDomain()
{
    QFETCH(QString, name);
    QWidget* window = fixture::programWindow(name);
    QVERIFY(window);
    testui::ModalWindowsReturnAtOnce modalWindows;
    media::SoundHook sounds(false);
    struct PutAway
    {
        ~PutAway() { putAway(); }
    } atEnd;
    const auto begin = [&] {
        if (!open(name, window))
            return false;
        ui::BoxHook boxes;
        beginGridEntry(name);
        return true;
    };
    QVERIFY2(begin(), "the window did not come up");
    gridWalk << name;
    // The typed columns, found as the window opens.
    struct Column
    {
        QString grid;
        int column;
    };
    QList<Column> columns;
    for (ui::DBGrid* grid : window->findChildren<ui::DBGrid*>()) {
        db::TableObject* t = grid->table();
        if (!t)
            continue;
        for (int c = 0; c < grid->columnCount(); ++c) {
            const db::Field* f = t->FindField(grid->column(c).fieldName);
            // A figure column the window may let the user type into (ticks are clicked).
            if (grid->isColumnHidden(c) || grid->column(c).readOnly || !f || f->Calculated() ||
                !f->Def().domain.declared() || f->DataType() == db::FieldType::Boolean)
                continue;
            const bool shown = grid->isVisible() && grid->model()->rowCount() > 0;
            if (shown)
                clickCell(grid, 0, c);
            if (shown && typeable(grid, 0, c))
                columns << Column{grid->objectName(), c};
            else
                skippedGrids << name + u'.' + grid->objectName();
            if (!window->isVisible() || !grid->isVisible())
                QVERIFY2(begin(), "the window did not come up again");
        }
    }
    putAway();

    QStringList wrong;
    for (const Column& column : columns) {
        QVERIFY(begin());
        auto* grid = window->findChild<ui::DBGrid*>(column.grid);
        db::TableObject* t = grid->table();
        const db::Field* f = t->FindField(grid->column(column.column).fieldName);
        const QString key = name + u'.' + column.grid + u'.' + f->FieldName();
        int turn = 0;
        for (const QString& value : outsideTexts(f->Def().domain)) {
            for (const QString& road : {QString(), testui::pasteRoads().at(turn++ % 3)}) {
                if (!window->isVisible())
                    QVERIFY2(begin(), qPrintable(key));
                grid = window->findChild<ui::DBGrid*>(column.grid);
                const QString where = key + u' ' + value + u' ' + roadName(road) + u": "_s;
                ui::BoxHook boxes;
                clickCell(grid, 0, column.column);
                if (!typeable(grid, 0, column.column)) {
                    wrong << where + u"no longer typed in"_s;
                    putAway();
                    continue;
                }
                if (road.isEmpty()) {
                    const bool masked = !grid->column(column.column).dateFormat.isEmpty();
                    testui::Keyboard().type(masked ? QString(value).remove(u'-') : value);
                } else {
                    QTest::keyClick(grid, Qt::Key_F2);
                    auto* editor = qobject_cast<QLineEdit*>(QApplication::focusWidget());
                    if (!editor || !grid->isAncestorOf(editor)) {
                        wrong << where + u"F2 opens no editor"_s;
                        putAway();
                        continue;
                    }
                    QTest::keyClick(editor, Qt::Key_A, Qt::ControlModifier);
                    putText(editor, value, road);
                    // The menu gone, its window comes back with the focus in the cell.
                    if (!window->isActiveWindow()) {
                        window->activateWindow();
                        QVERIFY(QTest::qWaitForWindowActive(window));
                        editor->setFocus();
                    }
                }
                keyToFocus(grid, Qt::Key_Return);
                postAndClose(window, nullptr, boxes);
                wrong << refusalFaults(where, boxes.texts(), t, f);
                putAway();
            }
        }
        triedCells << key;
    }
    QVERIFY2(wrong.isEmpty(), qPrintable(wrong.join(u"\n  "_s)));
}

namespace {

// The next box of the window after `box` in its tab order that the user can type into, shown
// with a text or empty: where a click takes the person away from the refused box.
QLineEdit* nextBox(QWidget* window, QWidget* box)
{
    for (QWidget* w = box->nextInFocusChain(); w && w != box; w = w->nextInFocusChain()) {
        auto* edit = qobject_cast<QLineEdit*>(w);
        if (!edit || edit->window() != window || !edit->isVisible() || !edit->isEnabled() || edit->isReadOnly() ||
            !edit->inputMask().isEmpty() || edit->echoMode() != QLineEdit::Normal)
            continue;
        QWidget* parent = edit->parentWidget();
        if (parent && (qobject_cast<QAbstractSpinBox*>(parent) || qobject_cast<QComboBox*>(parent)))
            continue;
        return edit;
    }
    return nullptr;
}

// A point in the middle of a box's text (between two of its characters), or its middle.
QPoint middleOf(QLineEdit* box)
{
    const int y = box->height() / 2;
    const int wanted = int(box->text().size()) / 2;
    for (int x = 2; x < box->width() - 2; ++x)
        if (box->cursorPositionAt(QPoint(x, y)) == wanted)
            return {x, y};
    return box->rect().center();
}

} // namespace

void TstDomainWalk::refusalThenAClickElsewhere_data()
{
    boxesRefuseOutsideTheirDomain_data();
}

// In every window, each box and each cell bound to a figure with a domain: a value outside it,
// typed, then left the way a person leaves it (a box: a click in the middle of the next box; a
// cell: Enter), the refusal shown in its real box and answered by a click on OK. The refused
// text waits where it was typed, selected (a cell's editor on its own row and column); the next
// key lands where the click put the caret (the clicked box, its text kept around it), and a cell
// clicked on another row takes the typing on that row. Closed without saving, the table holds no
// value outside the domain.
void TstDomainWalk::refusalThenAClickElsewhere()
{
    QFETCH(QString, name);
    QWidget* window = fixture::programWindow(name);
    QVERIFY(window);
    testui::ModalWindowsReturnAtOnce modalWindows;
    media::SoundHook sounds(false);
    struct PutAway
    {
        ~PutAway() { putAway(); }
    } atEnd;
    const EntrySteps steps = entrySteps().value(name, {nullptr, nullptr});
    const auto begin = [&] {
        if (!open(name, window))
            return false;
        ui::BoxHook boxes;
        if (steps.begin)
            if (QAbstractButton* b = button(window, steps.begin))
                QTest::mouseClick(b, Qt::LeftButton);
        beginGridEntry(name);
        return true;
    };
    QVERIFY2(begin(), "the window did not come up");
    QStringList boxNames;
    for (ui::DBEdit* box : window->findChildren<ui::DBEdit*>())
        if (box->window() == window && boundField(box) && boundField(box)->Def().domain.declared() &&
            box->isVisible() && box->isEnabled() && !box->isReadOnly())
            boxNames << box->objectName();
    struct Column
    {
        QString grid;
        int column;
    };
    QList<Column> columns;
    for (ui::DBGrid* grid : window->findChildren<ui::DBGrid*>()) {
        db::TableObject* t = grid->table();
        if (!t || !grid->isVisible() || grid->model()->rowCount() < 2 || gridsNotTyped().contains(name + u'.' + grid->objectName()) ||
            gridsCheckedWhenLeft().contains(name + u'.' + grid->objectName()))
            continue;
        for (int c = 0; c < grid->columnCount(); ++c) {
            const db::Field* f = t->FindField(grid->column(c).fieldName);
            if (grid->isColumnHidden(c) || grid->column(c).readOnly || !f || f->Calculated() ||
                !f->Def().domain.declared() || f->DataType() == db::FieldType::Boolean)
                continue;
            clickCell(grid, 0, c);
            if (typeable(grid, 0, c) && (clickCell(grid, 1, c), typeable(grid, 1, c)))
                columns << Column{grid->objectName(), c};
            grid->discardEditor();
        }
    }
    putAway();

    QStringList wrong;
    for (const QString& boxName : boxNames) {
        QVERIFY(begin());
        auto* box = window->findChild<ui::DBEdit*>(boxName);
        const db::Field* f = boundField(box);
        db::TableObject* t = box->link().table();
        const QString where = name + u'.' + boxName + u": "_s;
        QLineEdit* other = nextBox(window, box);
        if (!other) {
            putAway();
            continue;
        }
        const QString value = outsideTexts(f->Def().domain).first();
        const QString typed = box->inputMask().isEmpty() ? value : QString(value).remove(u'-');
        testui::RealBoxes boxes;
        QTest::mouseClick(box, Qt::LeftButton);
        QTest::keyClick(box, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(box, Qt::Key_Delete);
        testui::Keyboard().type(typed);
        const QString held = box->text();
        const QString before = other->text();
        const QPoint at = middleOf(other);
        const int caret = other->cursorPositionAt(at);
        QTest::mouseClick(other, Qt::LeftButton, {}, at);
        QTRY_VERIFY2(QApplication::activeModalWidget() == nullptr, qPrintable(where + u"a box stays open"_s));
        if (boxes.texts().isEmpty())
            wrong << where + u"no refusal on leaving"_s;
        if (box->text() != held || box->selectedText() != held)
            wrong << where + u"the refused text is "_s + box->text() + u", selected: "_s + box->selectedText();
        if (QApplication::focusWidget() != other) {
            wrong << where + u"the click left the focus on "_s +
                         (QApplication::focusWidget() ? QApplication::focusWidget()->objectName() : u"nothing"_s);
        } else {
            QTest::keyClicks(other, u"7"_s);
            const QString expected = QString(before).insert(caret, u'7');
            if (other->text() != expected)
                wrong << where + u"typed after the click: "_s + other->objectName() + u" holds "_s + other->text() +
                             u" instead of "_s + expected;
        }
        boxes.answer(u"&Non"_s).answer(u"&Non"_s);
        window->close();
        putAway();
        if (const QStringList stored = storedOutside(t, f); !stored.isEmpty())
            wrong << where + u"stored "_s + stored.join(u", "_s);
        refusedThenClicked << name + u'.' + boxName;
    }

    for (const Column& column : columns) {
        QVERIFY(begin());
        auto* grid = window->findChild<ui::DBGrid*>(column.grid);
        db::TableObject* t = grid->table();
        const db::Field* f = t->FindField(grid->column(column.column).fieldName);
        const QString where = name + u'.' + column.grid + u'.' + f->FieldName() + u": "_s;
        const QString value = outsideTexts(f->Def().domain).first();
        const bool masked = !grid->column(column.column).dateFormat.isEmpty();
        testui::RealBoxes boxes;
        clickCell(grid, 0, column.column);
        const qint64 firstKey = t->currentKey();
        testui::Keyboard().type(masked ? QString(value).remove(u'-') : value);
        const QString held = grid->editorText();
        keyToFocus(grid, Qt::Key_Return);
        QTRY_VERIFY2(QApplication::activeModalWidget() == nullptr, qPrintable(where + u"a box stays open"_s));
        auto* editor = qobject_cast<QLineEdit*>(QApplication::focusWidget());
        if (boxes.texts().isEmpty())
            wrong << where + u"no refusal at Enter"_s;
        else if (!grid->editorOpen() || grid->editorText() != held || !editor || editor->selectedText() != held ||
                 grid->currentIndex().row() != 0 || grid->currentIndex().column() != column.column)
            wrong << where + u"the refused text does not wait in its cell: "_s + grid->editorText() + u" on row "_s +
                         QString::number(grid->currentIndex().row()) + u", column "_s +
                         QString::number(grid->currentIndex().column());
        boxes.clear();
        clickCell(grid, 1, column.column);
        const qint64 secondKey = t->currentKey();
        testui::Keyboard().type(u"7"_s);
        if (!grid->editorOpen() || grid->currentIndex().row() != 1 || secondKey == firstKey)
            wrong << where + u"typed after a click on the next row: editor on row "_s +
                         QString::number(grid->currentIndex().row()) + u" holding "_s + grid->editorText() +
                         (boxes.texts().isEmpty() ? QString() : u", said "_s + boxes.texts().join(u" | "_s));
        boxes.answer(u"&Non"_s).answer(u"&Non"_s);
        grid->discardEditor();
        window->close();
        putAway();
        if (const QStringList stored = storedOutside(t, f); !stored.isEmpty())
            wrong << where + u"stored "_s + stored.join(u", "_s);
        refusedThenClicked << name + u'.' + column.grid + u'.' + f->FieldName();
    }
    QVERIFY2(wrong.isEmpty(), qPrintable(wrong.join(u"\n  "_s)));
}

namespace {

// Plain boxes (not bound to a field) whose refusal at the save does not yet wait in the box, each
// with its reason.
const QMap<QString, QString>& savedBoxesNotWaiting()
{
    static const QMap<QString, QString> boxes = {};
    return boxes;
}

// The steps of the windows whose plain boxes open to typing by a step of their own (beside those
// of entrySteps): the one that opens them on a whole entry, and the button that saves it. The
// other windows are saved by the closing question; those whose save needs a whole entry typed
// first (the revenues and expenses, the transfer, the corrections, the entry vouchers' category)
// refuse the missing field there before they read a figure.
const QMap<QString, EntrySteps>& saveSteps()
{
    static const QMap<QString, EntrySteps> steps = {
        {u"Form2"_s, {"ToolButton2", "ToolButton13"}},   // the employee shown changed, saved
        {u"Form28"_s, {"ToolButton11", "ToolButton14"}}, // the order chosen in the list changed, saved
        {u"Form14"_s, {"ToolButton9", "BitBtn1"}},       // a new exit voucher's header, saved
    };
    return steps;
}

// Windows whose save, walked this way, refuses before it reads the typed box, each with its reason.
const QMap<QString, QString>& savesRefusedOtherwise()
{
    static const QMap<QString, QString> windows = {
        {u"Form16"_s, u"a day's counts are saved once the day's common table is saved"_s},
    };
    return windows;
}

// How many stored texts of the tables the window shows are `value`.
int storedCopies(QWidget* window, const QString& value)
{
    QSet<db::TableObject*> tables;
    for (ui::DBEdit* bound : window->findChildren<ui::DBEdit*>())
        if (bound->link().table())
            tables << bound->link().table();
    for (ui::DBGrid* grid : window->findChildren<ui::DBGrid*>())
        if (grid->table())
            tables << grid->table();
    int copies = 0;
    for (db::TableObject* t : std::as_const(tables)) {
        db::TableReader r(*t->connection(), t->TableName());
        while (r.next())
            for (int c = 0; c < t->FieldCount(); ++c)
                if (const db::Field* f = t->Fields(c); !f->Calculated() &&
                                                       (f->DataType() == db::FieldType::Text || f->DataType() == db::FieldType::Memo))
                    copies += db::toText(r.value(f->FieldName())) == value;
    }
    return copies;
}

// A plain box the person can type a figure into: shown, open, not a spin box's or a list's own box,
// not a password.
bool plainBox(QWidget* window, QLineEdit* edit)
{
    if (dynamic_cast<ui::DataAware*>(edit) || edit->window() != window || !edit->isVisible() || !edit->isEnabled() ||
        edit->isReadOnly() || edit->echoMode() != QLineEdit::Normal || edit->objectName().isEmpty())
        return false;
    QWidget* parent = edit->parentWidget();
    return !(parent && (qobject_cast<QAbstractSpinBox*>(parent) || qobject_cast<QComboBox*>(parent)));
}

} // namespace

void TstDomainWalk::refusedAtASaveWaitsInItsBox_data()
{
    boxesRefuseOutsideTheirDomain_data();
}

// In every window, each plain box open to typing once the window's entry has begun: a text no
// figure takes, typed, then the window's save (its save button clicked where it has one, else the
// closing question answered Yes). Where the save refuses it, the refused text waits in that box,
// selected, with the focus, the window still open in its mode; where nothing is refused (a box of
// names), nothing is judged. What was typed is then dropped: no row stored holds it.
void TstDomainWalk::refusedAtASaveWaitsInItsBox()
{
    QFETCH(QString, name);
    QWidget* window = fixture::programWindow(name);
    QVERIFY(window);
    testui::ModalWindowsReturnAtOnce modalWindows;
    media::SoundHook sounds(false);
    struct PutAway
    {
        ~PutAway() { putAway(); }
    } atEnd;
    const EntrySteps steps = saveSteps().value(name, entrySteps().value(name, {nullptr, nullptr}));
    const auto begin = [&] {
        if (!open(name, window))
            return false;
        if (steps.begin) {
            ui::BoxHook boxes;
            if (auto* orders = window->findChild<ui::DBGrid*>(u"DBGrid1"_s); name == u"Form28"_s && orders)
                clickCell(orders, 0, 1); // the order to change, chosen in the list
            QAbstractButton* b = button(window, steps.begin);
            if (!b)
                return false;
            QTest::mouseClick(b, Qt::LeftButton);
            // A new voucher's party, chosen in its list.
            if (auto* party = window->findChild<QComboBox*>(u"ComboBox3"_s); name == u"Form14"_s && party)
                party->setCurrentIndex(0);
        }
        return true;
    };
    QVERIFY2(begin(), "the window did not come up");
    QStringList names;
    for (QLineEdit* edit : window->findChildren<QLineEdit*>())
        if (plainBox(window, edit))
            names << edit->objectName();
    names.removeDuplicates();
    putAway();

    const QString junk = u"1,5x"_s;
    QStringList wrong, notWaiting;
    for (const QString& boxName : names) {
        const QString key = name + u'.' + boxName;
        QVERIFY2(begin(), qPrintable(key));
        auto* box = window->findChild<QLineEdit*>(boxName);
        if (!box || !plainBox(window, box)) {
            putAway();
            continue;
        }
        const QString typed = box->inputMask().isEmpty() ? junk : u"99999999"_s;
        const QString before = box->text();
        ui::BoxHook boxes;
        QTest::mouseClick(box, Qt::LeftButton);
        QTest::keyClick(box, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(box, Qt::Key_Delete);
        testui::Keyboard().type(typed);
        const QString held = box->text();
        const int copiesBefore = storedCopies(window, held);
        if (held.isEmpty()) { // the box takes none of these keys
            putAway();
            continue;
        }
        savedBoxesTried << key;
        boxes.clear(); // what the keys themselves were refused is not the save's refusal
        const auto saveIt = [&] {
            QAbstractButton* save = steps.save ? button(window, steps.save) : nullptr;
            if (save && save->isVisible() && save->isEnabled()) {
                QTest::mouseClick(save, Qt::LeftButton);
            } else {
                boxes.yes();
                window->close();
            }
        };
        saveIt();
        // The box's refusal names the text it refused; another refusal (a list left empty, say)
        // speaks of something else and leaves the focus where the save left it.
        const QStringList said = boxes.texts();
        const bool spoke = std::any_of(said.begin(), said.end(), [](const QString& s) {
            return s != u"البيانات المدخلة لم تسجل بعد، أتريد تسجيلها قبل الخروج؟"_s;
        });
        const bool refused = spoke && !savesRefusedOtherwise().contains(name);
        if (spoke && !refused)
            savedBoxesOtherwise << key + u": "_s + said.join(u" | "_s);
        if (refused && !window->isVisible())
            wrong << key + u" (said "_s + said.join(u" | "_s) + u"): the window closed"_s;
        if (refused && window->isVisible()) {
            savedBoxesRefused << key;
            QStringList faults;
            if (box->text() != held)
                faults << u"the box holds "_s + box->text() + u" instead of "_s + held;
            if (box->selectedText() != held)
                faults << u"selected: "_s + box->selectedText();
            if (QApplication::focusWidget() != box)
                faults << u"the focus is on "_s +
                              (QApplication::focusWidget() ? QApplication::focusWidget()->objectName() : u"nothing"_s);
            if (!faults.isEmpty())
                (savedBoxesNotWaiting().contains(key) ? notWaiting : wrong)
                    << key + u" (said "_s + boxes.texts().join(u" | "_s) + u"): "_s + faults.join(u"; "_s);
            else if (savedBoxesNotWaiting().contains(key))
                wrong << key + u" named as not waiting, yet it waits"_s;
        }
        putAway();
        // A refused text is not stored; a text the save took (a name, say) is put back as it was.
        if (refused && storedCopies(window, held) > copiesBefore)
            wrong << key + u": "_s + held + u" stored"_s;
        if (!refused && storedCopies(window, held) > copiesBefore) {
            QVERIFY2(begin(), qPrintable(key));
            box = window->findChild<QLineEdit*>(boxName);
            boxes.clear();
            QTest::mouseClick(box, Qt::LeftButton);
            QTest::keyClick(box, Qt::Key_A, Qt::ControlModifier);
            QTest::keyClick(box, Qt::Key_Delete);
            testui::Keyboard().type(before);
            saveIt();
            putAway();
            if (storedCopies(window, held) > copiesBefore)
                wrong << key + u": "_s + held + u" taken by the save, not put back"_s;
        }
    }
    QVERIFY2(wrong.isEmpty(), qPrintable(wrong.join(u"\n  "_s)));
    if (!notWaiting.isEmpty())
        QEXPECT_FAIL("", qPrintable(notWaiting.join(u"\n  "_s)), Continue);
    QVERIFY2(notWaiting.isEmpty(), qPrintable(notWaiting.join(u"\n  "_s)));
}

QTEST_MAIN(TstDomainWalk)
#include "tst_domain_walk.moc"
