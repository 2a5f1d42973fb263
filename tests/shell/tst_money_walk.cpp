// Every money box of the program, in its window as the program makes it on a realistic school's
// year: a box marked as a money box, a data-aware box bound to a field that holds money, and each
// editable grid column of such a field. Each takes "1,500.00" typed and holds 1,500.00 (a bound
// box or cell writes it into its field), and refuses "1e3", "١٥٠٠" and "1,5" in the program's
// own words, never the toolkit's French, the field keeping what it held. Windows and boxes are
// found in the creation order: a money box added anywhere is walked with no change here, and one
// the walk cannot reach fails it unless its reason is stated below.
#include "Fixture.h"
#include "School.h"

#include "accounting/Unit18.h"
#include "accounting/Unit21.h"
#include "accounting/Unit28.h"
#include "accounting/Unit43.h"
#include "budget/Unit29.h"
#include "stock/Unit13.h"

#include "platform/db/Connection.h"
#include "platform/db/Field.h"
#include "platform/db/Statement.h"
#include "platform/db/TableObject.h"
#include "platform/db/Value.h"
#include "platform/media/Sounds.h"
#include "platform/text/Error.h"
#include "platform/text/Numbers.h"
#include "platform/ui/Boxes.h"
#include "platform/ui/Controls.h"
#include "platform/ui/DBGrid.h"
#include "platform/ui/DataControls.h"
#include "platform/ui/Form.h"
#include "platform/ui/Keys.h"

#include "tests/common/GivenTexts.h"
#include "tests/common/ModalWindows.h"
#include "tests/common/RealBoxes.h"
#include "tests/common/Typing.h"

#include <QAbstractSpinBox>
#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>
#include <QtTest>
#include <memory>

using namespace Qt::StringLiterals;

namespace {

const QString kNotAnAmount = u"لا يقبل المبلغ إلا أرقاما مثل 1500.00 أو 1,500.00 : "_s;
const text::Currency kTyped = text::Currency::fromUnits(1500);

// Money boxes the walk does not type into, each with its reason.
const QHash<QString, QString>& statedReasons()
{
    static const QHash<QString, QString> reasons = {
        {u"Form7.Edit3"_s, u"the pay slips' other deduction, a box the window never shows"_s},
    };
    return reasons;
}

// A refusal in the toolkit's French rather than the program's words.
bool french(const QString& text)
{
    return text.contains(u"n'est pas"_s) || text.contains(u"virgule"_s);
}

// The window's own steps before its money boxes take typing, as the bursar takes them: the
// payment orders and the off-budget accounts open their boxes by "add", the entry voucher its
// line by "add lines", the situation its opening balances by their change button, the
// corrections a row of each side by "modify"; the estimates show the expenditure, whose articles are typed in place.
void beginEntry(const QString& name, const QString& pass)
{
    const auto click = [](QAbstractButton* b) { QTest::mouseClick(b, Qt::LeftButton); };
    if (name == u"Form28"_s) {
        click(Form28->ToolButton12);
    } else if (name == u"Form43"_s) {
        click(Form43->ToolButton19);
    } else if (name == u"Form13"_s) {
        click(Form13->ToolButton17);
    } else if (name == u"Form18"_s) {
        click(Form18->BitBtn7);
    } else if (name == u"Form21"_s) {
        // One side at a time: the walk passes over the window once for each.
        const bool expenses = pass == u"expenses"_s;
        click(expenses ? Form21->RadioButton5 : Form21->RadioButton4);
        TForm21::Side* side = expenses ? &Form21->expenses : &Form21->revenues;
        const QModelIndex first = side->grid->model()->index(0, 1);
        QTest::mouseClick(side->grid->viewport(), Qt::LeftButton, {}, side->grid->visualRect(first).center());
        click(side->modify);
    } else if (name == u"Form29"_s) {
        click(Form29->RadioButton5);
        click(Form29->RadioButton1);
    }
}

bool takesTyping(const QWidget* box)
{
    const auto* line = qobject_cast<const QLineEdit*>(box);
    return box->isVisible() && box->isEnabled() && !(line && line->isReadOnly());
}

// A box given the focus and its text selected, as a click then Ctrl+A leave it.
void select(QLineEdit* box)
{
    box->setFocus(Qt::MouseFocusReason);
    box->selectAll();
}

text::Currency moneyIn(const db::Field* f)
{
    return db::toCurrency(f->value());
}

// A message as the bursar reads it: the box wraps the figures in direction isolates.
QString read(QString text)
{
    text.remove(QRegularExpression(u"[\\x{2066}-\\x{2069}]"_s));
    return text;
}

QString shownTexts(const ui::BoxHook& boxes)
{
    return boxes.texts().join(u" | "_s);
}

} // namespace

class TstMoneyWalk : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void cleanupTestCase();
    void everyMoneyBox_data();
    void everyMoneyBox();
    void refusalOnLeavingKeepsTheClicks();

private:
    std::unique_ptr<fixture::AllWindows> windows;
    QStringList walked;  // window.box of every money box typed into
    QStringList skipped; // window.box with its stated reason
    int windowsVisited = 0;
};

void TstMoneyWalk::initTestCase()
{
    windows = std::make_unique<fixture::AllWindows>([](fixture::Program& p) { school::load(*p.connect()); });
}

void TstMoneyWalk::cleanupTestCase()
{
    windows.reset();
    qInfo().noquote() << windowsVisited << "windows," << walked.size() << "money boxes walked:" << walked.join(u", "_s);
    qInfo().noquote() << skipped.size() << "skipped:" << skipped.join(u"; "_s);
    // The walk reaches the boxes the bursar met refusing printed amounts: the situation's
    // revenue and expense, the off-budget balance, the budget cells, the payment order's amount,
    // the entry voucher's price.
    for (const QString& box : {u"Form18.Edit1"_s, u"Form18.Edit7"_s, u"Form43.DBEdit1"_s, u"Form28.Edit6"_s,
                               u"Form13.Edit2"_s, u"Form29.DBGrid1.Montant"_s, u"Form38.DBGrid5.Montant"_s,
                               u"Form21.Edit1"_s, u"Form21.Edit4"_s})
        QVERIFY2(walked.contains(box), qPrintable(box + u" not walked"_s));
}

void TstMoneyWalk::everyMoneyBox_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("pass"); // a window whose money boxes open one part at a time
    for (const QString& name : fixture::programWindowNames()) {
        QTest::newRow(qPrintable(name)) << name << QString();
        if (name == u"Form21"_s)
            QTest::newRow("Form21 expenses") << name << u"expenses"_s;
    }
}

void TstMoneyWalk::everyMoneyBox()
{
    QFETCH(QString, name);
    QFETCH(QString, pass);
    QWidget* window = fixture::programWindow(name);
    QVERIFY(window);
    testui::ModalWindowsReturnAtOnce modalWindows;
    media::SoundHook sounds(false);
    struct PutAway
    {
        QWidget* w;
        ~PutAway()
        {
            ui::BoxHook boxes;
            for (int n = 0; n < 8; ++n)
                boxes.no();
            for (int round = 0; round < 2; ++round)
                for (QWidget* top : QApplication::topLevelWidgets())
                    if (auto* f = qobject_cast<ui::Form*>(top); f && f->isVisible())
                        f->close();
        }
    } atEnd{window};
    {
        ui::BoxHook opening; // whatever the window says as it opens
        fixture::showAsOpened(name, window);
        QVERIFY(QTest::qWaitForWindowActive(window));
        beginEntry(name, pass);
    }
    ++windowsVisited;
    ui::BoxHook boxes;
    QStringList wrong;
    const auto reach = [&](const QString& id, const QWidget* box) {
        if (takesTyping(box))
            return true;
        if (name == u"Form21"_s) // the other side, hidden, walked in its own pass
            return false;
        if (const QString why = statedReasons().value(id); !why.isEmpty())
            skipped << id + u" ("_s + why + u')';
        else
            wrong << id + u": cannot be typed into, and no reason stated"_s;
        return false;
    };
    const auto noFrench = [&](const QString& id) {
        for (const QString& t : boxes.texts())
            if (french(t))
                wrong << id + u": "_s + t;
    };

    // Boxes marked as money boxes.
    for (QLineEdit* box : window->findChildren<QLineEdit*>()) {
        if (box->window() != window || !box->property(ui::moneyBoxProperty()).toBool())
            continue;
        const QString id = name + u'.' + box->objectName();
        if (!reach(id, box))
            continue;
        const QString before = box->text();
        boxes.clear();
        select(box);
        testui::type(box, u"1,500.00"_s);
        if (box->text() != u"1,500.00"_s || !boxes.texts().isEmpty())
            wrong << id + u" holds "_s + box->text() + u" after 1,500.00: "_s + shownTexts(boxes);
        else if (ui::moneyOf(box) != kTyped)
            wrong << id + u" reads "_s + text::currToStr(ui::moneyOf(box));
        for (const QString& typed : {u"1e3"_s, u"١٥٠٠"_s}) {
            boxes.clear();
            select(box);
            testui::type(box, typed);
            if (boxes.texts().value(0) != giventexts::given(u"digitsOnly"_s) || box->text().contains(typed.at(1)))
                wrong << id + u" took "_s + typed + u": "_s + box->text() + u' ' + shownTexts(boxes);
        }
        select(box);
        testui::type(box, u"1,5"_s);
        try {
            ui::moneyOf(box);
            wrong << id + u" reads 1,5 as an amount"_s;
        } catch (const text::Error& e) {
            if (e.message() != kNotAnAmount + u"1,5"_s)
                wrong << id + u" refuses 1,5 with "_s + e.message();
        }
        noFrench(id);
        box->setText(before);
        walked << id;
    }

    // Data-aware boxes bound to a field that holds money: the field takes what is typed; a text
    // that is no amount is refused when the box is left and never read loosely (the field keeps
    // at most the amount of the keys typed before the refused one, and a post is refused until
    // the box is mended).
    for (ui::DBEdit* box : window->findChildren<ui::DBEdit*>()) {
        const db::Field* f = box->link().field();
        if (box->window() != window || !f || !ui::holdsMoney(*f))
            continue;
        const QString id = name + u'.' + box->objectName();
        if (!reach(id, box))
            continue;
        boxes.clear();
        select(box);
        testui::type(box, u"1,500.00"_s);
        box->clearFocus();
        if (moneyIn(box->link().field()) != kTyped || !boxes.texts().isEmpty())
            wrong << id + u" stores "_s + box->link().field()->AsString() + u": "_s + shownTexts(boxes);
        for (const auto& [typed, loose] : std::initializer_list<std::pair<QString, double>>{
                 {u"1e3"_s, 1000}, {u"١٥٠٠"_s, 1500}, {u"1,5"_s, 1.5}}) {
            boxes.clear();
            select(box);
            testui::type(box, typed);
            box->clearFocus(); // left: what the box holds is written, or refused
            const text::Currency held = moneyIn(box->link().field());
            if (held == text::Currency::fromDouble(loose))
                wrong << id + u" stores "_s + box->link().field()->AsString() + u" after "_s + typed;
            const QString said = boxes.texts().value(0);
            if (said != giventexts::given(u"digitsOnly"_s) && said != kNotAnAmount + typed)
                wrong << id + u" refuses "_s + typed + u" with \""_s + shownTexts(boxes) + u'"';
            noFrench(id);
            select(box); // put back to an amount no probe reads
            testui::type(box, u"7"_s);
            box->clearFocus();
        }
        if (db::TableObject* t = box->link().table(); t && t->Editing())
            t->Cancel();
        walked << id;
    }

    // Grid columns of money fields that the window lets the bursar type into (a click on the
    // cell opens it): a typed cell stores into its field as the grid commits it, unless the
    // window's own rule for the row refuses it, in its own words.
    for (ui::DBGrid* grid : window->findChildren<ui::DBGrid*>()) {
        db::TableObject* t = grid->table();
        if (grid->window() != window || !t || !grid->isVisible() || !grid->isEnabled() ||
            grid->model()->rowCount() == 0)
            continue;
        for (int c = 0; c < grid->columnCount(); ++c) {
            const QString fieldName = grid->column(c).fieldName;
            const db::Field* f = t->FindField(fieldName);
            if (!f || !ui::holdsMoney(*f) || grid->isColumnHidden(c))
                continue;
            const QModelIndex cell = grid->model()->index(0, c);
            grid->scrollTo(cell);
            QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->visualRect(cell).center());
            if (!grid->editing() || !(grid->model()->flags(cell) & Qt::ItemIsEditable))
                continue; // shown, never typed
            const QString id = name + u'.' + grid->objectName() + u'.' + fieldName;
            const auto stored = [&] { return t->FindField(fieldName)->AsString(); };
            boxes.clear();
            testui::Keyboard().type(u"1,500.00"_s);
            if (!grid->editorOpen() || grid->editorText() != u"1,500.00"_s) {
                wrong << id + u" holds \""_s + grid->editorText() + u"\" after 1,500.00"_s;
            } else {
                grid->commitEditor();
                if (boxes.texts().isEmpty() && moneyIn(t->FindField(fieldName)) != kTyped)
                    wrong << id + u" stores "_s + stored();
            }
            noFrench(id);
            grid->discardEditor();
            if (t->Editing())
                t->Cancel();
            for (const QString& typed : {u"1e3"_s, u"1,5"_s, u"١٥٠٠"_s}) {
                const QString before = stored();
                QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->visualRect(cell).center());
                boxes.clear();
                testui::Keyboard().type(typed);
                if (grid->editorOpen())
                    grid->commitEditor();
                const QString said = boxes.texts().value(0);
                if (said != kNotAnAmount + typed && said != giventexts::given(u"digitsOnly"_s))
                    wrong << id + u" refuses "_s + typed + u" with \""_s + shownTexts(boxes) + u'"';
                if (stored() != before)
                    wrong << id + u" stores "_s + stored() + u" after "_s + typed;
                noFrench(id);
                grid->discardEditor();
                if (t->Editing())
                    t->Cancel();
            }
            walked << id;
        }
    }
    QVERIFY2(wrong.isEmpty(), qPrintable(wrong.join(u"\n  "_s)));
}

// The payment order's amount is read when the focus leaves it: "1,5" typed, then a click on the
// subject box. The refusal comes up as the real box, in its own loop, answered by a click; the
// click that moved the focus and the typing after it land in the subject box, and a click on a
// second box and typing land there too. Nothing is stored.
void TstMoneyWalk::refusalOnLeavingKeepsTheClicks()
{
    testui::ModalWindowsReturnAtOnce modalWindows;
    media::SoundHook sounds(false);
    struct PutAway
    {
        ~PutAway()
        {
            ui::BoxHook boxes;
            for (int n = 0; n < 8; ++n)
                boxes.no();
            Form28->ToolButton16->click();
            Form28->close();
        }
    } atEnd;
    const auto orders = [this] {
        const auto c = windows->program.connect();
        db::Statement count(*c, u"SELECT COUNT(*) FROM \"Mondat\""_s);
        return count.step() ? count.int64(0) : qint64(-1);
    };
    const int before = orders();
    {
        ui::BoxHook opening;
        Form28->show();
        QVERIFY(QTest::qWaitForWindowActive(Form28));
        QTest::mouseClick(Form28->ToolButton12, Qt::LeftButton);
    }
    QVERIFY(Form28->Edit6->isEnabled());
    testui::RealBoxes boxes;
    QTest::mouseClick(Form28->Edit6, Qt::LeftButton);
    Form28->Edit6->selectAll();
    testui::Keyboard keys;
    keys.typeAtPace(u"1,5"_s);
    QCOMPARE(Form28->Edit6->text(), u"1,5"_s);
    QTest::mouseClick(Form28->Edit5, Qt::LeftButton);
    QTRY_COMPARE(boxes.texts().size(), 1);
    QCOMPARE(read(boxes.texts().first()), kNotAnAmount + u"1,5"_s);
    QTRY_VERIFY(Form28->isActiveWindow());
    QTRY_VERIFY(Form28->Edit5->hasFocus());
    keys.typeAtPace(u"لوازم"_s);
    QCOMPARE(Form28->Edit5->text(), u"لوازم"_s);
    QTest::mouseClick(Form28->Edit9, Qt::LeftButton);
    QTRY_VERIFY(Form28->Edit9->hasFocus());
    keys.typeAtPace(u"C-1"_s);
    QCOMPARE(Form28->Edit9->text(), u"C-1"_s);
    QCOMPARE(Form28->Edit6->text(), u"1,5"_s);

    // Refused again, left by a click in the middle of the object's text: the caret stays where
    // the click put it (the object not selected whole), the refused amount waits selected.
    boxes.clear();
    QTest::mouseClick(Form28->Edit6, Qt::LeftButton);
    QTRY_VERIFY(Form28->Edit6->hasFocus());
    Form28->Edit6->selectAll();
    keys.typeAtPace(u"2,5"_s);
    QLineEdit* object = Form28->Edit5;
    int middle = 0;
    for (int x = 2; x < object->width() && !middle; ++x)
        if (object->cursorPositionAt(QPoint(x, object->height() / 2)) == 2)
            middle = x;
    QVERIFY(middle > 0);
    QTest::mouseClick(object, Qt::LeftButton, {}, QPoint(middle, object->height() / 2));
    QTRY_COMPARE(boxes.texts().size(), 1);
    QTRY_COMPARE(Form28->Edit6->selectedText(), u"2,5"_s);
    // The window manager gives the window back its activation once the box has gone.
    Form28->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(Form28));
    QTRY_VERIFY(object->hasFocus());
    QVERIFY2(!object->hasSelectedText(), qPrintable(object->selectedText()));
    keys.typeAtPace(u"ن"_s);
    QCOMPARE(object->text(), u"لونازم"_s);
    QCOMPARE(orders(), before);
}

QTEST_MAIN(TstMoneyWalk)
#include "tst_money_walk.moc"
