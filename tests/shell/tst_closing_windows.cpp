// Closing a window with an entry typed and not saved, in the program's own windows as the program
// makes them, on a realistic school's year: the entry begun with the window's own buttons and
// typed key by key, then the window closed by its exit button (a mouse click) or by its title
// bar's close box. One question, "البيانات المدخلة لم تسجل بعد، أتريد تسجيلها قبل الخروج؟"; Yes
// stores the entry as typed through the window's own save (read back from the database), No
// stores nothing and the typing is gone when the window is shown again, Cancel keeps the window
// open with the typing in its box and stores nothing. A window closed with nothing typed asks
// nothing.
#include "Fixture.h"
#include "School.h"

#include "accounting/Unit18.h"
#include "accounting/Unit19.h"
#include "accounting/Unit21.h"
#include "accounting/Unit28.h"
#include "accounting/Unit43.h"
#include "core/Unit5.h"
#include "core/Unit6.h"
#include "core/data/Unitdatamodulel.h"
#include "payroll/Unit2.h"
#include "payroll/Unit10.h"
#include "payroll/Unit8.h"
#include "payroll/Unit9.h"
#include "payroll/Unit9Sheet.h"
#include "stock/Unit13.h"
#include "stock/Unit16.h"
#include "stock/Unit27.h"

#include "platform/db/Connection.h"
#include "platform/db/Field.h"
#include "platform/db/Statement.h"
#include "platform/db/TableObject.h"
#include "platform/media/Sounds.h"
#include "platform/ui/Boxes.h"
#include "platform/ui/DBGrid.h"
#include "platform/ui/DataControls.h"
#include "platform/ui/Form.h"

#include "tests/common/ModalWindows.h"
#include "tests/common/RealBoxes.h"
#include "tests/common/Typing.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>
#include <QtTest>
#include <functional>
#include <memory>
#include <vector>

using namespace Qt::StringLiterals;

namespace {

const QString kQuestion = u"البيانات المدخلة لم تسجل بعد، أتريد تسجيلها قبل الخروج؟"_s;

fixture::Program* program = nullptr;
int serial = 0; // makes each typed name a new one

// The rows of a query, their columns joined by '|', the rows by '\n'.
QString sql(const QString& query)
{
    const auto c = program->connect();
    db::Statement rows(*c, query);
    QStringList out;
    while (rows.step()) {
        QStringList columns;
        for (int i = 0; i < rows.columnCount(); ++i)
            columns << rows.textValue(i);
        out << columns.join(u'|');
    }
    return out.join(u'\n');
}

QString sqlQuoted(const QString& text)
{
    return u'\'' + QString(text).replace(u'\'', u"''"_s) + u'\'';
}

QString twoDecimals(double x)
{
    return QString::number(x, 'f', 2);
}

void click(QWidget* button)
{
    QVERIFY2(button->isVisible() && button->isEnabled(), qPrintable(button->objectName()));
    QTest::mouseClick(button, Qt::LeftButton);
}

// The focus brought to a box as Tab or a click brings it.
void focusOn(QWidget* box)
{
    QVERIFY2(box->isVisible() && box->isEnabled(), qPrintable(box->objectName()));
    box->setFocus(Qt::TabFocusReason);
    QTRY_VERIFY2(box->hasFocus() || box->isAncestorOf(QApplication::focusWidget()), qPrintable(box->objectName()));
}

// What the box holds selected (End, then Shift+Home) and typed over.
void retype(QWidget* box, const QString& text)
{
    focusOn(box);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_End);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Home, Qt::ShiftModifier);
    testui::Keyboard().type(text);
}

// An item of a list chosen with the arrow keys.
void choose(QComboBox* box, const QString& text)
{
    focusOn(box);
    // Up to the first item (Down first: a text shown that is none of the items is left too).
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
    for (int n = 0; n <= box->count() && box->currentText() != text; ++n)
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Up);
    for (int n = 0; n <= box->count() && box->currentText() != text; ++n)
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
    QCOMPARE(box->currentText(), text);
}

void clickCell(ui::DBGrid* grid, int row, int column)
{
    const QModelIndex cell = grid->model()->index(row, column);
    QVERIFY(cell.isValid());
    grid->scrollTo(cell);
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->visualRect(cell).center());
}

QString held(const QWidget* box)
{
    if (const auto* e = qobject_cast<const QLineEdit*>(box))
        return e->text();
    if (const auto* c = qobject_cast<const QComboBox*>(box))
        return c->currentText();
    return {};
}

// The window's exit button: the push button captioned "خروج".
QPushButton* exitButton(QWidget* window)
{
    for (QPushButton* b : window->findChildren<QPushButton*>())
        if (b->window() == window && QString(b->text()).remove(u'&').trimmed() == u"خروج"_s)
            return b;
    return nullptr;
}

// What was typed: the box that holds it, its text, and what Yes stores as read back.
struct Typed
{
    QPointer<QWidget> box;
    QString text;
    QString stored;
};

// One entry of a window: how the window is opened, how the entry is begun and typed, and what
// of it the database holds.
struct Entry
{
    QString name;
    std::function<ui::Form*()> open;
    std::function<Typed(ui::Form*, const QString& before)> type;
    std::function<QString()> stored;
    // Yes refused by the window with this message, the window kept open.
    QString yesRefusal{};
};

ui::Form* shown(ui::Form* window)
{
    window->show();
    return window;
}

std::vector<Entry> entries()
{
    std::vector<Entry> out;

    // The institution record: unlocked with the access code, the ordonnateur's name typed.
    out.push_back({u"institution record"_s, [] { return shown(Form5); },
                   [](ui::Form*, const QString&) {
                       click(Form5->BitBtn1);
                       if (!QTest::qWaitForWindowActive(Form6) ||
                           !QTest::qWaitFor([] { return Form6->Edit1->hasFocus(); }))
                           return Typed{};
                       testui::Keyboard keys;
                       keys.type(u"Tov8425"_s);
                       QTest::keyClick(Form6->Edit1, Qt::Key_Return); // the window closes on it
                       if (!QTest::qWaitForWindowActive(Form5) || !Form5->DBEdit2->isEnabled())
                           return Typed{};
                       const QString name = u"بلقاسمي عبد الكريم "_s + QString::number(++serial);
                       retype(Form5->DBEdit9, name);
                       return Typed{Form5->DBEdit9, name, name};
                   },
                   [] { return sql(u"SELECT \"Nom_ordonat\" FROM \"Etablissement\""_s); }});

    // The suppliers' file: a supplier being added, its names typed.
    out.push_back({u"suppliers"_s, [] { return shown(Form27); },
                   [](ui::Form*, const QString& before) {
                       click(Form27->ToolButton9);
                       const QString name = u"مخبزة الاختبار "_s + QString::number(++serial);
                       retype(Form27->DBEdit2, u"الهادي"_s);
                       retype(Form27->DBEdit1, name);
                       return Typed{Form27->DBEdit1, name, QString::number(before.toInt() + 1)};
                   },
                   [] { return sql(u"SELECT count(*) FROM \"Fourn\""_s); }});

    // An entry voucher: a line typed (an article of the voucher's category, its quantity and
    // price) and not recorded.
    out.push_back({u"entry voucher line"_s, [] { return shown(Form13); },
                   [](ui::Form*, const QString& before) {
                       click(Form13->ToolButton17);
                       const QString category = Form13->Edit11->text();
                       const QString designation = sql(
                           u"SELECT \"Désignation\" FROM \"Stock\" WHERE \"Categ\" = "_s + sqlQuoted(category) +
                           u" AND \"Désignation\" NOT IN (SELECT \"Désignation\" FROM \"Bon_Ligne\" WHERE \"N°_BL\" = "_s +
                           Form13->Edit1->text() + u") ORDER BY \"N°\" LIMIT 1"_s);
                       if (designation.isEmpty())
                           return Typed{};
                       retype(Form13->ComboBox2, designation);
                       retype(Form13->Edit3, u"12.5"_s);
                       retype(Form13->Edit2, u"150"_s);
                       const QStringList was = before.split(u'|');
                       const QString after = QString::number(was[0].toInt() + 1) + u'|' +
                                             twoDecimals(was[1].toDouble() + 12.5) + u'|' +
                                             twoDecimals(was[2].toDouble() + 12.5);
                       return Typed{Form13->Edit3, u"12.5"_s, after};
                   },
                   [] {
                       return sql(u"SELECT count(*), printf('%.2f', total(\"Quantite\")), "
                                  u"(SELECT printf('%.2f', total(\"Quantite\")) FROM \"Stock\") FROM \"Bon_Ligne\""_s);
                   }});

    // The payment orders: an order being added, its chapter, article, mode, object and amount typed.
    out.push_back({u"payment order"_s, [] { return shown(Form28); },
                   [](ui::Form*, const QString& before) {
                       click(Form28->ToolButton12);
                       const QString number = Form28->Edit1->text();
                       // The article with the largest credit.
                       const QStringList credit = sql(u"SELECT \"Code\", \"N°_art\" FROM \"Article\" "
                                                      u"ORDER BY \"Total_G\" DESC LIMIT 1"_s).split(u'|');
                       if (credit.size() != 2)
                           return Typed{};
                       const QString chapter = credit[0], article = credit[1];
                       choose(Form28->ComboBox1, chapter);
                       choose(Form28->ComboBox2, article);
                       choose(Form28->ComboBox3, Form28->ComboBox3->itemText(0)); // the payment mode
                       retype(Form28->Edit5, u"اقتناء أدوات التنظيف"_s);
                       retype(Form28->Edit6, u"5000"_s);
                       const QString after = QString::number(before.section(u'|', 0, 0).toInt() + 1) + u'|' +
                                             number + u'|' + chapter + u'|' + article + u"|5000.00"_s;
                       return Typed{Form28->Edit6, u"5000"_s, after};
                   },
                   [] {
                       return sql(u"SELECT (SELECT count(*) FROM \"Mondat\"), \"N°\", \"Chap\", \"Art\", "
                                  u"printf('%.2f', \"Montant\") FROM \"Mondat\" ORDER BY rowid DESC LIMIT 1"_s);
                   }});

    // The situation window: a revenue typed, its amount, account type and chapter.
    out.push_back({u"situation revenue"_s, [] { return shown(Form18); },
                   [](ui::Form*, const QString& before) {
                       const QString type = Form18->ComboBox1->itemText(0);
                       const QString chapter = Form18->ComboBox4->itemText(0);
                       retype(Form18->Edit1, u"25000"_s);
                       choose(Form18->ComboBox1, type);
                       choose(Form18->ComboBox4, chapter);
                       const QString after = QString::number(before.section(u'|', 0, 0).toInt() + 1) +
                                             u"|25000.00|"_s + type + u'|' + chapter;
                       return Typed{Form18->Edit1, u"25000"_s, after};
                   },
                   [] {
                       return sql(u"SELECT (SELECT count(*) FROM \"Recette\"), printf('%.2f', \"Montant\"), "
                                  u"\"Type_Op\", \"Chapit\" FROM \"Recette\" ORDER BY rowid DESC LIMIT 1"_s);
                   }});

    // The canteen day: a count typed. The day is saved once its sheet is printed: before, Yes
    // says so and the window stays.
    out.push_back({u"canteen day"_s, [] { return shown(Form16); },
                   [](ui::Form*, const QString& before) {
                       retype(Form16->Edit1, u"25"_s);
                       return Typed{Form16->Edit1, u"25"_s, before};
                   },
                   [] {
                       return sql(u"SELECT (SELECT count(*) FROM \"Efective\"), (SELECT count(*) FROM \"table_com\"), "
                                  u"(SELECT count(*) FROM \"table_com1\")"_s);
                   },
                   TForm16::unsavedDayWarning()});

    // The evaluation form of the marks window's employee: a month's mark typed.
    out.push_back({u"evaluation form"_s,
                   []() -> ui::Form* {
                       Form8->show();
                       if (!QTest::qWaitForWindowActive(Form8))
                           return nullptr;
                       click(Form8->BitBtn4);
                       for (ui::Form* f : {static_cast<ui::Form*>(Form9), static_cast<ui::Form*>(Form10)})
                           if (f->isVisible())
                               return f;
                       return nullptr;
                   },
                   [](ui::Form* window, const QString&) {
                       auto* sheet = static_cast<EvaluationForm*>(window);
                       QLineEdit* first = sheet->cell(sheet->layout().monthCells().first());
                       // Within every criterion's range (the smallest goes to 6).
                       const QString mark = QString::number(1 + (++serial % 5));
                       retype(first, mark);
                       const QString computed = sheet->cell(sheet->layout().mark)->text();
                       return Typed{first, mark, twoDecimals(computed.toDouble())};
                   },
                   [] {
                       const qint64 employee = DataModule1->ADOTable1->FieldByName(u"N°"_s)->AsLargeInt();
                       return sql(u"SELECT printf('%.2f', \"Prime_Rend\") FROM \"Employé\" WHERE \"N°\" = "_s +
                                  QString::number(employee));
                   }});

    // The off-budget accounts: a row being added, account 511, an amount and a designation.
    out.push_back({u"off-budget account"_s, [] { return shown(Form43); },
                   [](ui::Form*, const QString& before) {
                       click(Form43->ToolButton19);
                       choose(Form43->ComboBox1, u"511"_s);
                       const QString designation = u"تسبيقات على الأجور "_s + QString::number(++serial);
                       retype(Form43->DBEdit1, u"5000"_s);
                       retype(Form43->DBEdit2, designation);
                       const QString after = QString::number(before.section(u'|', 0, 0).toInt() + 1) +
                                             u"|511|5000.00|"_s + designation;
                       return Typed{Form43->DBEdit2, designation, after};
                   },
                   [] {
                       return sql(u"SELECT (SELECT count(*) FROM \"HSP\"), \"Nom_chap\", printf('%.2f', \"Montant\" / "
                                  u"10000.0), \"Designation\" FROM \"HSP\" ORDER BY rowid DESC LIMIT 1"_s);
                   }});

    // The correction of an operation: an expense picked in its grid, unlocked, its amount
    // changed to 13000. Each closing road corrects a row of its own.
    out.push_back({u"operation correction"_s, [] { return shown(Form21); },
                   [](ui::Form*, const QString& before) {
                       TForm21::Side& side = Form21->expenses;
                       // The first expense of the grid not already at 13000.
                       for (int row = 0; row < 10; ++row) {
                           clickCell(side.grid, row, 1);
                           if (side.amount->text() != u"13000.00"_s && side.amount->text() != u"13000"_s)
                               break;
                       }
                       click(side.modify);
                       retype(side.amount, u"13000"_s);
                       const QStringList was = before.split(u'|');
                       return Typed{side.amount, u"13000"_s,
                                    was[0] + u'|' + QString::number(was[1].toInt() + 1) + u'|' + was[2]};
                   },
                   [] {
                       return sql(u"SELECT (SELECT count(*) FROM \"Dépense\"), (SELECT count(*) FROM \"Dépense\" WHERE "
                                  u"\"Montant\" = 13000), (SELECT printf('%.2f', total(\"Montant\")) FROM "
                                  u"\"Recette\")"_s);
                   }});

    // The employee file: a child's name typed in the children grid of a married employee.
    out.push_back({u"employee child"_s, [] { return shown(Form2); },
                   [](ui::Form*, const QString& before) {
                       clickCell(Form2->DBGrid1, 1, 1);
                       click(Form2->ToolButton19);
                       if (!Form2->DBGrid2->hasFocus())
                           return Typed{};
                       const QString name = u"سعيداني ياسين "_s + QString::number(++serial);
                       testui::Keyboard().type(name);
                       auto* editor = qobject_cast<QLineEdit*>(QApplication::focusWidget());
                       if (!editor || !Form2->DBGrid2->isAncestorOf(editor))
                           return Typed{};
                       return Typed{editor, name, QString::number(before.toInt() + 1)};
                   },
                   [] { return sql(u"SELECT count(*) FROM \"S_famil\""_s); }});
    return out;
}

// The closing roads and the answers, as the table's columns hold them.
// Whatever a row leaves open is closed at its end, what was typed dropped, so that the next row
// starts from closed windows also after a failure.
struct PutAway
{
    ~PutAway()
    {
        ui::BoxHook boxes;
        for (int n = 0; n < 8; ++n)
            boxes.no();
        for (int round = 0; round < 2; ++round)
            for (QWidget* w : QApplication::topLevelWidgets())
                if (auto* f = qobject_cast<ui::Form*>(w); f && f->isVisible())
                    f->close();
    }
};

QByteArray said(const ui::BoxHook& boxes)
{
    return boxes.texts().join(u" | "_s).toUtf8();
}

enum Road { ExitButton, CloseBox };
enum Answer { Nothing, Yes, No, Cancel };

} // namespace

class TstClosingWindows : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void cleanupTestCase();
    void closing_data();
    void closing();
    void cashTransferOnClosing_data();
    void cashTransferOnClosing();
    void supplierRenamedOnClosing_data();
    void supplierRenamedOnClosing();
    void supplierRefusedOnClosing_data();
    void supplierRefusedOnClosing();

private:
    std::unique_ptr<fixture::AllWindows> windows;
};

void TstClosingWindows::initTestCase()
{
    windows = std::make_unique<fixture::AllWindows>([](fixture::Program& p) { school::load(*p.connect()); });
    program = &windows->program;
}

void TstClosingWindows::cleanupTestCase()
{
    program = nullptr;
    windows.reset();
}

void TstClosingWindows::closing_data()
{
    QTest::addColumn<int>("entry");
    QTest::addColumn<int>("road");
    QTest::addColumn<int>("answer");
    const std::vector<Entry> all = entries();
    const std::pair<Road, const char*> roads[] = {{ExitButton, "exit button"}, {CloseBox, "close box"}};
    // Yes last: what it stores is where the next road's entry starts.
    const std::pair<Answer, const char*> answers[] = {
        {Nothing, "nothing typed"}, {No, "Non"}, {Cancel, "Annuler"}, {Yes, "Oui"}};
    for (int e = 0; e < int(all.size()); ++e)
        for (const auto& [road, roadName] : roads)
            for (const auto& [answer, answerName] : answers)
                QTest::addRow("%s, %s, %s", qPrintable(all[size_t(e)].name), roadName, answerName)
                    << e << int(road) << int(answer);
}

void TstClosingWindows::closing()
{
    QFETCH(int, entry);
    QFETCH(int, road);
    QFETCH(int, answer);
    const Entry e = entries()[size_t(entry)];
    testui::ModalWindowsReturnAtOnce modalWindows;
    media::SoundHook sounds(false);
    PutAway putAway;
    ui::BoxHook boxes;

    ui::Form* window = e.open();
    QVERIFY(window);
    QVERIFY(QTest::qWaitForWindowActive(window));
    QPushButton* exit = exitButton(window);
    QVERIFY2(exit, "no exit button");
    const auto closeWindow = [&] {
        if (road == ExitButton)
            QTest::mouseClick(exit, Qt::LeftButton);
        else
            window->close();
    };
    const auto closeCompanions = [] {
        // The marks window, opened for its evaluation form.
        if (Form8->isVisible())
            Form8->close();
    };

    if (answer == Nothing) {
        boxes.clear();
        closeWindow();
        QVERIFY2(boxes.texts().isEmpty(), said(boxes));
        QVERIFY(!window->isVisible());
        closeCompanions();
        return;
    }

    const QString before = e.stored();
    const Typed typed = e.type(window, before);
    if (QTest::currentTestFailed())
        return;
    QVERIFY2(typed.box, "the entry could not be typed as the window offers it");
    QCOMPARE(held(typed.box), typed.text);
    QCOMPARE(e.stored(), before); // typing alone stores nothing

    boxes.clear();
    if (answer == Yes)
        boxes.yes();
    else if (answer == No)
        boxes.no();
    else
        boxes.cancel();
    closeWindow();

    QStringList expected{kQuestion};
    if (answer == Yes && !e.yesRefusal.isEmpty())
        expected << e.yesRefusal;
    QVERIFY2(boxes.texts() == expected, said(boxes));
    QCOMPARE(boxes.pending(), 0);

    if (answer == Yes && e.yesRefusal.isEmpty()) {
        QVERIFY(!window->isVisible());
        QCOMPARE(e.stored(), typed.stored);
    } else if (answer == No) {
        QVERIFY(!window->isVisible());
        QCOMPARE(e.stored(), before);
        closeCompanions();
        // Shown again: the typing is gone, and closing asks nothing.
        ui::Form* again = e.open();
        QCOMPARE(again, window);
        QVERIFY(QTest::qWaitForWindowActive(window));
        QVERIFY2(!typed.box || held(typed.box) != typed.text, qPrintable(held(typed.box)));
        boxes.clear();
        closeWindow();
        QVERIFY2(boxes.texts().isEmpty(), said(boxes));
        QVERIFY(!window->isVisible());
    } else {
        // Cancel, or Yes refused: the window stays with the typing.
        QVERIFY(window->isVisible());
        QVERIFY(typed.box);
        QCOMPARE(held(typed.box), typed.text);
        QCOMPARE(e.stored(), before);
        // Put away with No.
        boxes.clear();
        boxes.no();
        closeWindow();
        QVERIFY2(boxes.texts() == QStringList{kQuestion}, said(boxes));
        QVERIFY(!window->isVisible());
        QCOMPARE(e.stored(), before);
    }
    closeCompanions();
}

void TstClosingWindows::cashTransferOnClosing_data()
{
    QTest::addColumn<QString>("road");
    QTest::addColumn<QString>("answer");
    QTest::newRow("exit button") << u"exit"_s << QString();
    for (const QString& answer : {u"&Oui"_s, u"&Non"_s, u"Annuler"_s})
        QTest::newRow(qPrintable(u"close box, "_s + answer)) << u"close box"_s << answer;
}

// A transfer typed in the cash and treasury transfers window (1000 from the treasury to the cash
// box): "خروج" records it and asks nothing; the title bar's close box asks the closing question
// (the real box, answered by a click): Yes records it once, as "خروج" does, No records nothing,
// Cancel keeps the window open with the typing. Nothing typed asks nothing.
void TstClosingWindows::cashTransferOnClosing()
{
    QFETCH(QString, road);
    QFETCH(QString, answer);
    testui::ModalWindowsReturnAtOnce modalWindows;
    media::SoundHook sounds(false);
    PutAway putAway;
    const auto transfers = [] {
        return sql(u"SELECT (SELECT count(*) FROM \"Recette\" WHERE \"Chapit\" = 'تحويل' AND \"Montant\" = 1000), "
                   u"(SELECT count(*) FROM \"Dépense\" WHERE \"Chapit\" = 'تحويل' AND \"Montant\" = 1000)"_s);
    };
    {
        ui::BoxHook opening;
        Form18->show();
        QVERIFY(QTest::qWaitForWindowActive(Form18));
        click(Form18->BitBtn2);
    }
    QVERIFY(QTest::qWaitForWindowActive(Form19));
    const QString before = transfers();
    testui::RealBoxes boxes;
    // Nothing typed: the close box asks nothing.
    Form19->close();
    QCOMPARE(boxes.texts(), QStringList());
    QVERIFY(!Form19->isVisible());
    {
        ui::BoxHook opening;
        click(Form18->BitBtn2);
    }
    QVERIFY(QTest::qWaitForWindowActive(Form19));
    retype(Form19->Edit1, u"1000"_s);
    click(Form19->RadioButton2);
    QVERIFY(Form19->RadioButton2->isChecked());
    const QStringList was = before.split(u'|');
    const QString once = QString::number(was[0].toInt() + 1) + u'|' + QString::number(was[1].toInt() + 1);
    if (road == u"exit"_s) {
        QTest::mouseClick(Form19->BitBtn4, Qt::LeftButton);
        QCOMPARE(boxes.texts(), QStringList());
        QVERIFY(!Form19->isVisible());
        QCOMPARE(transfers(), once);
        return;
    }
    boxes.answer(answer);
    Form19->close();
    QCOMPARE(boxes.texts(), QStringList{kQuestion});
    QVERIFY(boxes.tookFocus);
    if (answer == u"&Oui"_s) {
        QVERIFY(!Form19->isVisible());
        QCOMPARE(transfers(), once);
    } else if (answer == u"&Non"_s) {
        QVERIFY(!Form19->isVisible());
        QCOMPARE(transfers(), before);
    } else {
        QVERIFY(Form19->isVisible());
        QCOMPARE(Form19->Edit1->text(), u"1000"_s);
        QVERIFY(Form19->RadioButton2->isChecked());
        QCOMPARE(transfers(), before);
        // Then by "خروج": recorded once, nothing asked.
        boxes.clear();
        QTest::mouseClick(Form19->BitBtn4, Qt::LeftButton);
        QCOMPARE(boxes.texts(), QStringList());
        QVERIFY(!Form19->isVisible());
        QCOMPARE(transfers(), once);
    }
    QCOMPARE(boxes.unscripted(), 0);
}

void TstClosingWindows::supplierRenamedOnClosing_data()
{
    QTest::addColumn<int>("road");
    QTest::newRow("exit button") << int(ExitButton);
    QTest::newRow("close box") << int(CloseBox);
}

// A supplier being changed, its name typed over, then the window closed: one question (the real
// box); Yes saves the new name and the window closes, asking nothing more.
void TstClosingWindows::supplierRenamedOnClosing()
{
    QFETCH(int, road);
    testui::ModalWindowsReturnAtOnce modalWindows;
    media::SoundHook sounds(false);
    PutAway putAway;
    {
        ui::BoxHook opening;
        Form27->show();
        QVERIFY(QTest::qWaitForWindowActive(Form27));
    }
    clickCell(Form27->DBGrid2, 0, 0);
    const qint64 key = DataModule1->Fourn->currentKey();
    click(Form27->ToolButton2);
    const QString name = u"مخبزة الأمل "_s + QString::number(++serial);
    retype(Form27->DBEdit8, name);
    testui::RealBoxes boxes;
    boxes.answer(u"&Oui"_s);
    if (road == ExitButton)
        QTest::mouseClick(exitButton(Form27), Qt::LeftButton);
    else
        Form27->close();
    QCOMPARE(boxes.texts(), QStringList{kQuestion});
    QVERIFY(!Form27->isVisible());
    QCOMPARE(sql(u"SELECT \"Raison Social\" FROM \"Fourn\" WHERE rowid = "_s + QString::number(key)), name);
    QCOMPARE(DataModule1->Fourn->State(), db::TableObject::DataSetState::Browse);
    QCOMPARE(boxes.unscripted(), 0);
}

void TstClosingWindows::supplierRefusedOnClosing_data()
{
    supplierRenamedOnClosing_data();
}

// A supplier being changed, its T.V.A. rate typed out of its range (-19), then the window closed:
// the question, Yes meets the refusal, and the window stays open with the rate waiting in its
// box, selected, in change; the rate typed over and the window closed again stores it.
void TstClosingWindows::supplierRefusedOnClosing()
{
    QFETCH(int, road);
    testui::ModalWindowsReturnAtOnce modalWindows;
    media::SoundHook sounds(false);
    PutAway putAway;
    {
        ui::BoxHook opening;
        Form27->show();
        QVERIFY(QTest::qWaitForWindowActive(Form27));
    }
    clickCell(Form27->DBGrid2, 0, 0);
    const qint64 key = DataModule1->Fourn->currentKey();
    const QString rate = u"SELECT printf('%.2f', \"TVA\") FROM \"Fourn\" WHERE rowid = "_s + QString::number(key);
    const QString before = sql(rate);
    click(Form27->ToolButton2);
    retype(Form27->DBEdit9, u"-19"_s);
    const auto closeIt = [&] {
        if (road == ExitButton)
            QTest::mouseClick(exitButton(Form27), Qt::LeftButton);
        else
            Form27->close();
    };
    {
        testui::RealBoxes boxes;
        boxes.answer(u"&Oui"_s);
        closeIt();
        QCOMPARE(boxes.texts().size(), 2);
        QCOMPARE(boxes.texts().first(), kQuestion);
        QVERIFY2(boxes.texts().last().contains(u"T.V.A"_s) && boxes.texts().last().contains(u"-19"_s),
                 qPrintable(boxes.texts().last()));
        QCOMPARE(boxes.unscripted(), 0);
    }
    QVERIFY(Form27->isVisible());
    QCOMPARE(sql(rate), before);
    QCOMPARE(DataModule1->Fourn->State(), db::TableObject::DataSetState::Edit);
    QCOMPARE(Form27->focusWidget(), static_cast<QWidget*>(Form27->DBEdit9));
    QCOMPARE(Form27->DBEdit9->text(), u"-19"_s);
    QCOMPARE(Form27->DBEdit9->selectedText(), u"-19"_s);

    QTest::keyClicks(Form27->DBEdit9, u"9"_s);
    testui::RealBoxes boxes;
    boxes.answer(u"&Oui"_s);
    closeIt();
    QCOMPARE(boxes.texts(), QStringList{kQuestion});
    QVERIFY(!Form27->isVisible());
    QCOMPARE(sql(rate), u"9.00"_s);
}

QTEST_MAIN(TstClosingWindows)
#include "tst_closing_windows.moc"
