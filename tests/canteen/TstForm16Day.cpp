// The canteen day as the bursar lives it: opening the window, changing the day, the unsaved-day
// warning, the menus, the name search, closing, saving and cancelling.
#include "CanteenFixture.h"
#include "Form16Helpers.h"
#include "TstCanteen.h"

#include "stock/Unit16.h"

#include "core/data/EmployeeNumbers.h"
#include "platform/db/Statement.h"

#include "platform/db/Readers.h"
#include "platform/db/TableObject.h"
#include "platform/media/Sounds.h"
#include "platform/text/Dates.h"
#include "platform/text/Numbers.h"
#include "platform/ui/Controls.h"
#include "platform/ui/DatePicker.h"
#include "tests/common/GivenTexts.h"
#include "tests/common/StoredRows.h"
#include "tests/common/Typing.h"

#include <QApplication>
#include <QCalendarWidget>
#include <QClipboard>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QtTest>

using namespace Qt::StringLiterals;
using giventexts::given;
using namespace stock::canteen;
using report::Capture;

namespace {

std::unique_ptr<cx::Program> program;
std::unique_ptr<media::SoundHook> sounds;
TForm16* form = nullptr;

void printSheet()
{
    QTest::mouseClick(form->BitBtn6, Qt::LeftButton);
}

void save()
{
    QTest::mouseClick(form->BitBtn11, Qt::LeftButton);
}

int efectiveRows()
{
    return program->scalar(u"SELECT COUNT(*) FROM Efective"_s).toInt();
}

// The day's Efective row: fed, credit, boarders, internal assistants, teachers, teachers'
// lunches, consumption.
QString storedDay()
{
    return program
        ->scalar(u"SELECT Nbr_elev || '/' || Montant_ouv || '/' || Pens || '/' || Surv_Pens || '/' || maitre || "
                 u"'/' || Déjener_5 || '/' || Montant_cons FROM Efective"_s)
        .toString();
}

// "name owed [ticked days]" of every month-book row, sorted.
QStringList monthBookRows()
{
    QStringList out;
    for (const MonthBookRow& r : program->monthBook()) {
        QStringList days;
        for (int d = 1; d <= 31; ++d)
            if (r.days[size_t(d - 1)])
                days << QString::number(d);
        out << r.name + u' ' + text::currToStr(r.montantG) + u" ["_s + days.join(u',') + u']';
    }
    out.sort();
    return out;
}

// Puts an employee in a place at the common table by clicks in the grid, from whatever marks the
// staff file gives them on the day shown: "none", "meal" (lunch), "internal" or "external" (the
// flat rates).
void takePlace(int number, const QString& place)
{
    const auto marks = [number] { return program->member(number).marks; };
    const bool flat = marks().flatInt || marks().flatExt;
    if (place == u"none"_s || (place == u"meal"_s && flat)) {
        if (marks().check1)
            cx::clickCell(form, number, u"check1"_s);
        if (place == u"none"_s)
            return;
    }
    if (!marks().check1)
        cx::clickCell(form, number, u"check1"_s);
    cx::clickCell(form, number,
                  place == u"meal"_s       ? u"Déjener"_s
                  : place == u"internal"_s ? u"forfitaire_int"_s
                                           : u"forfitaire_ext"_s);
}

// What the saves of the days wrote: the postings, the days and the month book, each row as stored,
// sorted (a save writes the day's postings anew).
QStringList savedFigures()
{
    QStringList rows =
        testdata::storedRows(program->conn(), {u"table_com_jour"_s, u"Efective"_s, u"table_com1"_s});
    for (QString& row : rows)
        if (row.startsWith(u"table_com_jour|"_s)) // its row number aside
            row.remove(row.indexOf(u'|') + 1, row.indexOf(u'|', row.indexOf(u'|') + 1) - row.indexOf(u'|'));
    rows.sort();
    return rows;
}

// "N° check/price/meals/day" of every row of the day's list, sorted.
QStringList dayListText(const QDate& day)
{
    QStringList out;
    for (const DayRow& r : program->dayList())
        out << QString::number(r.num) + u' ' + cx::rowText(r, day);
    out.sort();
    return out;
}

} // namespace

void TstForm16Day::init()
{
    program = std::make_unique<cx::Program>();
    sounds = std::make_unique<media::SoundHook>(true);
    cx::setTariffs(*program, {{1, 3000}, {3, 300}, {4, 200}, {5, 50}, {6, 40}, {8, 60}});
    program->addEmployee(1, u"بن علي"_s, u"أحمد"_s, 11);
    program->addEmployee(2, u"مرابط"_s, u"يوسف"_s, 9, {{u"check1"_s, 1}, {u"forfitaire_int"_s, 1}});
    program->addEmployee(3, u"حمدي"_s, u"ليلى"_s, 6);
    program->addArticle(u"خبز"_s, cx::bakery(), 15);
    program->addExit(u"خبز"_s, cx::bakery(), text::today(), 20);
    form = cx::openForm16();
}

void TstForm16Day::cleanup()
{
    cx::closeForm16(form);
    form = nullptr;
    sounds.reset();
    program.reset();
}

void TstForm16Day::activation()
{
    // A day left half-done: a printed and saved sheet of an earlier day, counts typed since,
    // another date.
    const QDate earlier = text::today().addDays(-2);
    program->addExit(u"خبز"_s, cx::bakery(), earlier, 4, 2);
    cx::pickDay(form, earlier);
    cx::runStep(form, u"Edit1=12"_s);
    cx::clickCell(form, 1, u"check1"_s);
    printSheet();
    QVERIFY(form->BitBtn11->isEnabled());
    save();
    QVERIFY(Unit16::CommonTableSaved);
    cx::runStep(form, u"Edit35=7"_s);
    form->DateTimePicker1->setDate(QDate(2025, 1, 15));
    cx::setTariffs(*program, {{1, 2800}, {3, 310}, {4, 200}, {5, 55}, {6, 40}, {8, 60}});
    sounds->played.clear();

    form->runActivation();
    QCOMPARE(form->DateTimePicker1->date(), text::today());
    QCOMPARE(cx::nonZeroCounts(form), u"Edit46=1"_s);
    QCOMPARE(form->Edit11->text(), u"1"_s);
    QCOMPARE(form->Edit26->text(), u"310.00"_s); // the subscriber at the tariff just read
    QCOMPARE(form->Edit23->text(), u"310.00"_s);
    QCOMPARE(form->Edit13->text(), u"2800.00"_s);
    QCOMPARE(form->Edit17->text(), u"55.00"_s);
    QCOMPARE(form->Edit22->text(), u"0.00"_s);
    QVERIFY(!form->BitBtn11->isEnabled());
    QVERIFY(!Unit16::DaySheetPrinted);
    QVERIFY(!Unit16::CommonTableSaved);
    QCOMPARE(form->Edit64->text(), u"0"_s);
    QVERIFY(form->BitBtn6->isEnabled());
    const std::vector<DayRow> list = program->dayList();
    QCOMPARE(list.size(), size_t(1));
    QCOMPARE(list[0].num, qint64(2));
    QCOMPARE(list[0].date, text::today());
    QCOMPARE(sounds->played, QStringList{u"REMINDER.WAV"_s});
    QCOMPARE(program->boxes.texts(), QStringList());
}

void TstForm16Day::changeOfDay()
{
    cx::runStep(form, u"Edit38=3"_s);
    printSheet();
    QVERIFY(form->BitBtn11->isEnabled());
    QVERIFY(form->Edit64->text() != u"0"_s);
    save();
    QVERIFY(Unit16::CommonTableSaved);
    cx::runStep(form, u"Edit5=2"_s);
    cx::type(form->Edit12, u"ي"_s);

    const QDate next = text::today().addDays(-1);
    program->boxes.clear();
    program->boxes.no(); // the breakfasts typed since the save are dropped
    cx::pickDay(form, next);
    QCOMPARE(program->boxes.texts(), QStringList{u"البيانات المدخلة لم تسجل بعد، أتريد تسجيلها قبل الخروج؟"_s});
    QVERIFY(!form->BitBtn11->isEnabled());
    QVERIFY(!Unit16::DaySheetPrinted);
    QVERIFY(!Unit16::CommonTableSaved);
    QCOMPARE(form->Edit64->text(), u"0"_s);
    QCOMPARE(cx::nonZeroCounts(form), u"Edit46=1"_s);
    const std::vector<DayRow> list = program->dayList();
    QCOMPARE(list.size(), size_t(1));
    QCOMPARE(list[0].date, next);
    // The tariffs, the menus and the search stay as they were.
    QCOMPARE(form->Edit17->text(), u"50.00"_s);
    QCOMPARE(form->Edit12->text(), u"ي"_s);
    QVERIFY(program->dm().ADOTable1->Filtered());
}

// Counts typed for the day and not saved, then another day picked: the closing's question first.
// No drops them and shows the new day; Cancel stays on the day with its counts (the date box
// back on it); Yes saves the day through its save (refused, with its notice, until the sheet is
// printed: the day stays) and then shows the new day. Nothing typed asks nothing.
void TstForm16Day::changeOfDayAsksFirst_data()
{
    QTest::addColumn<QStringList>("steps");  // before the change of day
    QTest::addColumn<QString>("answer");     // yes, no, cancel; empty: no question
    QTest::addColumn<QString>("notice");     // told after the answer
    QTest::addColumn<bool>("moved");         // the new day shown
    QTest::addColumn<int>("saved");          // Efective rows afterwards
    const QStringList counts{u"Edit35=120"_s, u"Edit1=118"_s, u"Edit45=40"_s, u"Edit38=15"_s};
    QTest::newRow("dropped") << counts << u"no"_s << QString() << true << 0;
    QTest::newRow("stayed") << counts << u"cancel"_s << QString() << false << 0;
    QTest::newRow("saved before the sheet is printed")
        << counts << u"yes"_s << given(u"sharedTableUnsaved"_s) << false << 0;
    QTest::newRow("saved once printed") << counts + QStringList{u"print"_s} << u"yes"_s << QString() << true << 1;
    QTest::newRow("nothing typed") << QStringList() << QString() << QString() << true << 0;
    QTest::newRow("typed and saved") << counts + QStringList{u"print"_s, u"save"_s} << QString() << QString() << true
                                     << 1;
}

void TstForm16Day::changeOfDayAsksFirst()
{
    QFETCH(QStringList, steps);
    QFETCH(QString, answer);
    QFETCH(QString, notice);
    QFETCH(bool, moved);
    QFETCH(int, saved);
    const QDate today = form->DateTimePicker1->date();
    for (const QString& step : steps) {
        if (step == u"print"_s)
            printSheet();
        else if (step == u"save"_s)
            save();
        else
            cx::runStep(form, step);
    }
    const QString typed = cx::nonZeroCounts(form);
    program->boxes.clear();
    if (answer == u"yes"_s)
        program->boxes.yes();
    else if (answer == u"no"_s)
        program->boxes.no();
    else if (answer == u"cancel"_s)
        program->boxes.cancel();
    const QDate next = today.addDays(-1);
    cx::pickDay(form, next);
    QStringList told;
    if (!answer.isEmpty())
        told << u"البيانات المدخلة لم تسجل بعد، أتريد تسجيلها قبل الخروج؟"_s;
    if (!notice.isEmpty())
        told << notice;
    QCOMPARE(program->boxes.texts(), told);
    QCOMPARE(form->DateTimePicker1->date(), moved ? next : today);
    if (moved)
        QVERIFY(!cx::nonZeroCounts(form).contains(u"Edit35=120"_s));
    else
        QCOMPARE(cx::nonZeroCounts(form), typed);
    QCOMPARE(efectiveRows(), saved);
    // Closing now asks only about what is still typed and unsaved.
    program->boxes.clear();
    program->boxes.no();
    form->close();
    QCOMPARE(program->boxes.texts().contains(u"البيانات المدخلة لم تسجل بعد، أتريد تسجيلها قبل الخروج؟"_s), !moved);
}

// A count box takes digits only: a letter (or a sign) typed after 7 is refused where it is
// typed, with the digits-only notice, and the box keeps 7; so is a pasted text with a letter in it.
void TstForm16Day::countBoxesTakeDigitsOnly()
{
    for (int k : {1, 5, 8}) {
        for (Meal meal : kMeals) {
            QLineEdit* box = form->edit(countField(k, meal));
            program->boxes.clear();
            box->selectAll();
            QTest::keyClicks(box, u"7x-"_s);
            QCOMPARE(box->text(), u"7"_s);
            QCOMPARE(program->boxes.texts(), (QStringList{given(u"digitsOnly"_s), given(u"digitsOnly"_s)}));
            program->boxes.clear();
            QApplication::clipboard()->setText(u"2x"_s);
            box->selectAll();
            QTest::keyClick(box, Qt::Key_V, Qt::ControlModifier);
            QCOMPARE(box->text(), u"7"_s);
            QCOMPARE(program->boxes.texts(), QStringList{given(u"digitsOnly"_s)});
        }
    }
    // The counts follow through as typed.
    QCOMPARE(form->edit(totalField(1))->text(), u"21"_s);
}

void TstForm16Day::unsavedDayWarning_data()
{
    QTest::addColumn<QStringList>("steps");
    QTest::addColumn<bool>("warned");
    QTest::newRow("a printed, unsaved day with teachers") << QStringList{u"Edit38=3"_s, u"print"_s} << true;
    QTest::newRow("only the flat-rate subscribers") << QStringList{u"Edit36=1"_s, u"print"_s} << false;
    QTest::newRow("not printed") << QStringList{u"Edit38=3"_s} << false;
    QTest::newRow("printed and saved") << QStringList{u"Edit38=3"_s, u"print"_s, u"save"_s} << false;
    QTest::newRow("a second day printed after a saved one")
        << QStringList{u"Edit38=3"_s, u"print"_s, u"save"_s, u"next day"_s, u"Edit38=2"_s, u"print"_s}
        << true;
}

void TstForm16Day::unsavedDayWarning()
{
    QFETCH(QStringList, steps);
    QFETCH(bool, warned);
    for (const QString& s : steps) {
        if (s == u"print"_s)
            printSheet();
        else if (s == u"save"_s)
            save();
        else if (s == u"next day"_s)
            cx::pickDay(form, text::today().addDays(1));
        else
            cx::runStep(form, s);
    }
    program->boxes.clear();
    form->Edit1->setFocus();
    // (On the date's text: a click on its arrows would step the day, which asks first about the
    // counts typed.)
    QTest::mouseClick(form->DateTimePicker1->findChild<QLineEdit*>(), Qt::LeftButton);
    const QStringList expected = warned ? QStringList{given(u"sharedTableUnsaved"_s)} : QStringList();
    QCOMPARE(program->boxes.texts(), expected);
    if (warned) {
        QCOMPARE(program->boxes.shown().front().kind, ui::BoxKind::Notice);
        QCOMPARE(QApplication::focusWidget(), form->BitBtn11);
    }
    // The same check runs when the calendar closes.
    program->boxes.clear();
    form->DateTimePicker1CloseUp();
    QCOMPARE(program->boxes.texts(), expected);
}

void TstForm16Day::menus()
{
    QVERIFY(!form->ComboBox1->isEnabled());
    QTest::mouseClick(form->BitBtn1, Qt::LeftButton);
    QVERIFY(form->ComboBox1->isEnabled());
    QVERIFY(form->RadioButton2->isChecked());
    auto pick = [](QComboBox* list, int index) {
        list->setFocus();
        list->setCurrentIndex(index - 1);
        QTest::keyClick(list, Qt::Key_Down);
    };
    pick(form->ComboBox1, 1);                            // "خضر متنوعة "
    pick(form->ComboBox1, form->ComboBox1->count() - 1); // the empty item
    QCOMPARE(form->Memo2->toPlainText(), u" - خضر متنوعة  - "_s);
    QTest::mouseClick(form->BitBtn2, Qt::LeftButton);
    QTest::mouseClick(form->RadioButton1, Qt::LeftButton);
    pick(form->ComboBox2, 4); // "سمك"
    QTest::mouseClick(form->BitBtn4, Qt::LeftButton);
    QTest::mouseClick(form->RadioButton3, Qt::LeftButton);
    pick(form->ComboBox4, 5); // " حلويات "
    QCOMPARE(form->Memo1->toPlainText(), u" - سمك"_s);
    QCOMPARE(form->Memo2->toPlainText(), u" - خضر متنوعة  - "_s);
    QCOMPARE(form->Memo3->toPlainText(), u" -  حلويات "_s);
    QVERIFY(!form->ComboBox3->isEnabled());
    // The menus stay across days and openings; only their delete buttons empty them.
    cx::pickDay(form, text::today().addDays(-2));
    form->runActivation();
    QCOMPARE(form->Memo1->toPlainText(), u" - سمك"_s);
    QTest::mouseClick(form->BitBtn7, Qt::LeftButton);
    QCOMPARE(form->Memo2->toPlainText(), QString());
    QCOMPARE(form->Memo1->toPlainText(), u" - سمك"_s);
    QTest::mouseClick(form->BitBtn8, Qt::LeftButton);
    QTest::mouseClick(form->BitBtn9, Qt::LeftButton);
    QCOMPARE(form->Memo1->toPlainText() + form->Memo3->toPlainText(), QString());
    QCOMPARE(form->ComboBox1->itemText(1), u"خضر متنوعة "_s);
    QCOMPARE(form->ComboBox1->count(), 20);
    QCOMPARE(form->ComboBox3->count(), 9);
}

void TstForm16Day::nameSearchIsLiteral()
{
    program->addEmployee(4, u"أوكونور"_s, u"O'Neil"_s, 11);
    program->addEmployee(5, u"نجمة"_s, u"*نور"_s, 11);
    program->addEmployee(6, u"مئوية"_s, u"100%"_s, 11);
    cx::reloadGrid(form);
    db::TableObject& employe = *program->dm().ADOTable1;
    auto shown = [&] {
        QStringList names;
        db::ViewReader r(employe);
        while (r.next())
            names << db::toText(r.value(u"Prénom"_s));
        return names;
    };
    cx::type(form->Edit12, u"O'"_s);
    QCOMPARE(shown(), QStringList{u"O'Neil"_s});
    cx::type(form->Edit12, u"*"_s);
    QCOMPARE(shown(), QStringList{u"*نور"_s});
    cx::type(form->Edit12, u"1_0%"_s);
    QCOMPARE(shown(), QStringList());
    cx::type(form->Edit12, u"10"_s);
    QCOMPARE(shown(), QStringList{u"100%"_s});
    cx::type(form->Edit12, u"ل"_s);
    QCOMPARE(shown(), QStringList{u"ليلى"_s});
    QCOMPARE(program->boxes.texts(), QStringList());
    QTest::mouseClick(form->BitBtn31, Qt::LeftButton);
    QCOMPARE(shown().size(), 6);
    QCOMPARE(form->Edit12->text(), u"ل"_s);
}

void TstForm16Day::closeRestoresTables()
{
    cx::runStep(form, u"Edit38=3"_s);
    cx::type(form->Edit12, u"أ"_s);
    printSheet();
    TDataModule1& dm = program->dm();
    QVERIFY(dm.Stock->Filtered());
    QVERIFY(dm.Stock31_12->Filtered());
    // Some other job left the lines detached and filtered.
    dm.Bon_ligne->setMasterSource(nullptr);
    dm.Bon_ligne->setMasterFields(QString());
    dm.Bon_ligne->setIndexFieldNames(QString());
    dm.Bon_ligne->setFilter(u"[Quantite] > 0"_s);
    dm.Bon_ligne->setFiltered(true);
    dm.Bon_sort_ligne->setMasterSource(nullptr);
    dm.Table_com->setFilter(u"[Check] = true"_s);
    dm.Table_com->setFiltered(true);
    cx::type(form->Edit12, u"أ"_s);
    sounds->played.clear();

    QTest::mouseClick(form->BitBtn5, Qt::LeftButton);
    QVERIFY(!form->isVisible());
    for (db::TableObject* t : {dm.Stock, dm.Stock31_12, dm.ADOTable1, dm.Table_com})
        QVERIFY2(!t->Filtered(), qPrintable(t->objectName()));
    QCOMPARE(dm.Bon_ligne->Filter(), QString());
    QVERIFY(!dm.Bon_ligne->Filtered());
    QCOMPARE(dm.Bon_ligne->MasterSource(), dm.DataSource14);
    QCOMPARE(dm.Bon_ligne->IndexFieldNames(), u"N°_BL"_s);
    QCOMPARE(dm.Bon_ligne->MasterFields(), u"N°_BL"_s);
    QCOMPARE(dm.Bon_sort_ligne->MasterSource(), dm.DataSource18);
    QCOMPARE(dm.Bon_sort_ligne->IndexFieldNames(), u"N°_BS"_s);
    QCOMPARE(dm.Bon_sort_ligne->MasterFields(), u"N°_BS"_s);
    QVERIFY(dm.Bon_ligne->Active() && dm.Bon_sort_ligne->Active() && dm.Stock->Active());
    QCOMPARE(sounds->played, QStringList{u"finished.wav"_s});
}

void TstForm16Day::nineTariffRows()
{
    program->exec(u"DELETE FROM prix_table_com WHERE \"N°\" = 10"_s);
    form->runActivation();
    QCOMPARE(program->boxes.texts(), QStringList{given(u"incompleteTariffs"_s)});
    QCOMPARE(program->boxes.shown().front().kind, ui::BoxKind::Notice);
    QVERIFY(!form->BitBtn6->isEnabled());
    QVERIFY(!form->BitBtn11->isEnabled());
    QCOMPARE(form->Edit22->text(), u"0.00"_s);
    QCOMPARE(form->Edit19->text(), u"0.00"_s);
    // Class 10 has no row to store into: the same notice as an error, nothing written.
    program->boxes.clear();
    cx::runStep(form, u"tariff 10=90"_s);
    QCOMPARE(program->boxes.texts(), QStringList{given(u"incompleteTariffs"_s)});
    QCOMPARE(program->boxes.shown().front().kind, ui::BoxKind::Error);
    QCOMPARE(program->scalar(u"SELECT COUNT(*) FROM prix_table_com"_s).toInt(), 9);
    // Opened again on a complete table, the window works as usual.
    program->insert(
        u"prix_table_com"_s,
        {{u"N°"_s, 10}, {u"code"_s, u"10"_s}, {u"Désignation"_s, classCaption(10)}, {u"Montant"_s, 0}});
    program->boxes.clear();
    form->runActivation();
    QCOMPARE(program->boxes.texts(), QStringList());
    QVERIFY(form->BitBtn6->isEnabled());
}

void TstForm16Day::saveFromTheWindow()
{
    const QDate day = text::today();
    cx::clickCell(form, 1, u"check1"_s);
    cx::clickCell(form, 1, u"Déjener"_s);
    cx::clickCell(form, 3, u"check1"_s);
    cx::runStep(form, u"Edit41=2"_s);  // two guests of the sector at lunch
    cx::runStep(form, u"Edit34=20"_s); // twenty boarders at lunch
    QCOMPARE(form->Edit11->text(), u"24"_s);
    const QString counts = cx::nonZeroCounts(form);
    const QStringList shownList = dayListText(day);

    // The save waits for a print.
    QVERIFY(!form->BitBtn11->isEnabled());
    printSheet();
    QCOMPARE(form->Edit64->text(), u"300"_s);
    // A count that is not a number (no key puts a letter there: the program's own text) stops the
    // save before it writes anything.
    form->Edit42->setText(u"x"_s);
    program->boxes.clear();
    save();
    QCOMPARE(program->boxes.shown().size(), 1);
    QCOMPARE(program->boxes.shown().front().kind, ui::BoxKind::Error);
    QCOMPARE(efectiveRows(), 0);
    QVERIFY(program->monthBook().empty());
    QCOMPARE(dayListText(day), shownList);
    QVERIFY(!Unit16::CommonTableSaved);
    cx::type(form->Edit42, u"0"_s);

    program->boxes.clear();
    sounds->played.clear();
    save();
    QCOMPARE(program->boxes.texts(), QStringList());
    QCOMPARE(sounds->played, QStringList());
    QVERIFY(Unit16::CommonTableSaved);
    QVERIFY(form->BitBtn11->isEnabled()); // the same day can be saved again

    db::TableReader e(program->conn(), u"Efective"_s);
    QVERIFY(e.next());
    QCOMPARE(db::toDateTime(e.value(u"Date"_s)).date(), day);
    QCOMPARE(db::toInteger(e.value(u"Nbr_elev"_s)), qint64(24));
    QCOMPARE(db::toInteger(e.value(u"Déjener"_s)), qint64(23));
    QCOMPARE(db::toInteger(e.value(u"Diner"_s)), qint64(1));
    QCOMPARE(db::toInteger(e.value(u"Pens"_s)), qint64(20));
    QCOMPARE(db::toInteger(e.value(u"Surv_Pens"_s)), qint64(1));
    QCOMPARE(db::toInteger(e.value(u"maitre"_s)), qint64(1));
    QCOMPARE(db::toInteger(e.value(u"invit_educ"_s)), qint64(2));
    QCOMPARE(db::toCurrency(e.value(u"Montant_cons"_s)), text::Currency::fromDouble(300));
    QCOMPARE(db::toCurrency(e.value(u"Montant_ouv"_s)), text::Currency::fromDouble(2000 + 300 + 50 + 120));
    QVERIFY(!e.next());

    // The month book: the teacher at 50, the subscriber at 300, the guests at 2 x 60; the member
    // enrolled without a meal (price 0) is not posted.
    QStringList book;
    for (const MonthBookRow& r : program->monthBook())
        book << r.name + u' ' + text::currToStr(r.montant) + u' ' + text::currToStr(r.montantG) + u' ' +
                    QString::number(int(r.days[size_t(day.day() - 1)]));
    book.sort();
    QCOMPARE(book, (QStringList{u"بن علي أحمد 50 50 1"_s, u"ضيـــوف القطاع 60 120 1"_s,
                                u"مرابط يوسف 300 9000 0"_s}));

    // The window shows the day as stored: saved again at once, it would change nothing.
    QCOMPARE(cx::nonZeroCounts(form), counts);
    QCOMPARE(form->Edit11->text(), u"24"_s);
    // (The member enrolled without a meal ate nothing: no posting keeps him.)
    QCOMPARE(dayListText(day), shownList.mid(0, 3));
    QVERIFY(shownList.at(3).startsWith(u"3 "_s));

    // The next day starts with the subscriber alone.
    cx::pickDay(form, day.addDays(1));
    QCOMPARE(cx::nonZeroCounts(form), u"Edit46=1"_s);
    QCOMPARE(form->Edit11->text(), u"1"_s);
    const std::vector<DayRow> list = program->dayList();
    QCOMPARE(list.size(), size_t(1));
    QCOMPARE(list[0].num, qint64(2));
    QCOMPARE(list[0].date, day.addDays(1));
    QVERIFY(!program->member(1).marks.check1 && !program->member(1).marks.lunch);
    QVERIFY(!program->member(3).marks.check1);
    QVERIFY(program->member(2).marks.check1);
}

void TstForm16Day::cancelFromTheWindow()
{
    cx::clickCell(form, 1, u"check1"_s);
    cx::clickCell(form, 1, u"Diner"_s);
    cx::runStep(form, u"Edit43=3"_s);
    printSheet();
    QVERIFY(form->BitBtn11->isEnabled());
    sounds->played.clear();
    QTest::mouseClick(form->BitBtn32, Qt::LeftButton);
    QCOMPARE(program->boxes.texts(), QStringList());
    QCOMPARE(sounds->played, QStringList());
    QVERIFY(!form->BitBtn11->isEnabled());
    QVERIFY(!Unit16::DaySheetPrinted);
    QCOMPARE(cx::nonZeroCounts(form), QString());
    QCOMPARE(form->Edit11->text(), u"0"_s);
    QVERIFY(program->dayList().empty());
    for (const Member& m : program->members())
        QCOMPARE(m.marks, Marks{});
    QCOMPARE(efectiveRows(), 0);
}

void TstForm16Day::newUserDay()
{
    // A new user on a fresh database: three employees, tariffs still at 0.00.
    cx::closeForm16(form);
    program.reset();
    program = std::make_unique<cx::Program>();
    program->addEmployee(1, u"بوزيد"_s, u"سليمة"_s, 12, {{u"Fonction"_s, u"أستاذ التعليم الثانوي"_s}});
    program->addEmployee(2, u"خليفي"_s, u"رابح"_s, 8, {{u"Fonction"_s, u"عامل مهني"_s}});
    program->addEmployee(3, u"طالبي"_s, u"منير"_s, 9, {{u"Fonction"_s, u"مساعد التربية"_s}});
    program->addArticle(u"خبز"_s, cx::bakery(), 15);
    program->addArticle(u"دجاج"_s, cx::meat(), 450);
    program->addEntry(u"دجاج"_s, cx::meat(), text::today(), 20, 450);
    program->addExit(u"خبز"_s, cx::bakery(), text::today(), 60);
    program->addExit(u"دجاج"_s, cx::meat(), text::today(), 8);
    form = cx::openForm16();
    QCOMPARE(form->DateTimePicker1->date(), text::today());
    for (int k = 1; k <= kClassCount; ++k)
        QCOMPARE(form->edit(tariffField(k))->text(), u"0.00"_s);

    const double tariffs[kClassCount] = {3200, 1600, 250, 150, 120, 100, 110, 150, 200, 180};
    for (int k = 1; k <= kClassCount; ++k)
        cx::runStep(form, u"tariff %1=%2"_s.arg(k).arg(tariffs[k - 1]));
    cx::clickCell(form, 1, u"check1"_s);
    cx::clickCell(form, 1, u"Déjener"_s);
    cx::clickCell(form, 2, u"check1"_s);
    cx::clickCell(form, 2, u"Déjener"_s);
    cx::clickCell(form, 2, u"Diner"_s);
    cx::clickCell(form, 3, u"check1"_s);
    cx::clickCell(form, 3, u"forfitaire_int"_s);
    for (const char16_t* step : {u"Edit1=45", u"Edit34=48", u"Edit44=45", u"Edit35=30", u"Edit41=1"})
        cx::runStep(form, QString::fromUtf16(step));
    QTest::mouseClick(form->BitBtn1, Qt::LeftButton);
    form->ComboBox1->setFocus();
    form->ComboBox1->setCurrentIndex(13);
    QTest::keyClick(form->ComboBox1, Qt::Key_Down); // "كسكس"
    QCOMPARE(program->boxes.texts(), QStringList());

    printSheet();
    QCOMPARE(Capture::documents().size(), size_t(1));
    QCOMPARE(form->Edit64->text(), u"4500"_s); // 60 x 15 + 8 x 450
    save();
    QCOMPARE(program->boxes.texts(), QStringList());

    // Closing and opening again: today, saved, shows its counts as they were entered.
    QTest::mouseClick(form->BitBtn5, Qt::LeftButton);
    form->show();
    QVERIFY(QTest::qWaitForWindowExposed(form));
    form->runActivation();
    QCOMPARE(form->DateTimePicker1->date(), text::today());
    QCOMPARE(cx::nonZeroCounts(form),
             u"Edit1=45 Edit34=48 Edit35=30 Edit38=1 Edit40=1 Edit41=1 Edit44=45 Edit46=1 Edit50=1"_s);
    QCOMPARE(form->Edit13->text(), u"3200.00"_s);
    QCOMPARE(efectiveRows(), 1);
    QCOMPARE(program->scalar(u"SELECT Nbr_elev FROM Efective"_s).toInt(), 45 + 48 + 45 + 30 + 1 + 1 + 2 + 1);
    QStringList names;
    for (const MonthBookRow& r : program->monthBook())
        names << r.name;
    names.sort();
    QCOMPARE(names, (QStringList{u"بوزيد سليمة"_s, u"خليفي رابح"_s, u"ضيـــوف القطاع"_s, u"طالبي منير"_s}));
}

void TstForm16Day::savedDayOpensAndIsReplacedOnlyOnYes()
{
    // The day as the bursar enters it: 120 boarders at each meal, ten teachers at lunch, three
    // guests of the sector at lunch, a teacher at the common table; printed and saved.
    const QDate day = text::today();
    for (const char16_t* step : {u"Edit1=120", u"Edit34=120", u"Edit44=120", u"Edit38=10", u"Edit41=3"})
        cx::runStep(form, QString::fromUtf16(step));
    cx::clickCell(form, 1, u"check1"_s);
    cx::clickCell(form, 1, u"Déjener"_s);
    const QString entered = cx::nonZeroCounts(form);
    QCOMPARE(entered, u"Edit1=120 Edit34=120 Edit38=11 Edit41=3 Edit44=120 Edit46=1"_s);
    printSheet();
    save();
    QCOMPARE(program->boxes.texts(), QStringList());
    const QString first = storedDay();
    const auto book = [] {
        QStringList out;
        for (const MonthBookRow& r : program->monthBook())
            out << r.name + u' ' + text::currToStr(r.montantG);
        out.sort();
        return out;
    };
    const QStringList firstBook = book();
    QCOMPARE(firstBook, (QStringList{u"بن علي أحمد 50"_s, u"ضيـــوف القطاع 180"_s, u"مرابط يوسف 9000"_s}));

    // Closed and opened again on that day: its counts as saved, the teacher back at the table
    // with his lunch.
    QTest::mouseClick(form->BitBtn5, Qt::LeftButton);
    form->show();
    QVERIFY(QTest::qWaitForWindowExposed(form));
    form->runActivation();
    QCOMPARE(form->DateTimePicker1->date(), day);
    QCOMPARE(cx::nonZeroCounts(form), entered);
    QCOMPARE(form->Edit11->text(), u"375"_s);
    QVERIFY(program->member(1).marks.check1 && program->member(1).marks.lunch);
    QCOMPARE(cx::rowText(findMemberRow(program->conn(), 1), day), u"0/50.00/010/1"_s);

    // Another staff member ticked, printed, saved: the question; No keeps what was stored.
    cx::clickCell(form, 3, u"check1"_s);
    cx::clickCell(form, 3, u"Déjener"_s);
    printSheet();
    program->boxes.clear();
    program->boxes.no();
    save();
    QCOMPARE(program->boxes.shown().size(), 1);
    const ui::ShownBox asked = program->boxes.shown().front();
    QCOMPARE(asked.kind, ui::BoxKind::Question);
    QCOMPARE(asked.text, given(u"replaceSavedDayQuestion"_s, day.toString(u"dd-MM-yyyy"_s)));
    QVERIFY(asked.text.contains(day.toString(u"dd-MM-yyyy"_s)));
    QCOMPARE(storedDay(), first);
    QCOMPARE(efectiveRows(), 1);
    QCOMPARE(book(), firstBook);
    QVERIFY(program->member(3).marks.check1); // the window is left as it was
    QCOMPARE(form->Edit11->text(), u"376"_s);

    // Yes: the day is replaced by what the window holds; nobody is charged twice, the flat-rate
    // subscriber neither.
    program->boxes.clear();
    program->boxes.yes();
    save();
    QCOMPARE(program->boxes.shown().size(), 1);
    QCOMPARE(efectiveRows(), 1);
    QVERIFY(storedDay() != first);
    QCOMPARE(program->scalar(u"SELECT Nbr_elev FROM Efective"_s).toInt(), 376);
    QCOMPARE(book(), (QStringList{u"بن علي أحمد 50"_s, u"حمدي ليلى 40"_s, u"ضيـــوف القطاع 180"_s,
                                  u"مرابط يوسف 9000"_s}));
}

void TstForm16Day::savedDayComesBackWithItsMeals()
{
    // Two staff members at the common table with lunch, twenty boarders; printed and saved.
    const QDate day = text::today();
    for (int n : {1, 3}) {
        cx::clickCell(form, n, u"check1"_s);
        cx::clickCell(form, n, u"Déjener"_s);
    }
    cx::runStep(form, u"Edit34=20"_s);
    const QString entered = u"Edit34=20 Edit38=1 Edit39=1 Edit46=1"_s;
    QCOMPARE(cx::nonZeroCounts(form), entered);
    printSheet();
    save();
    QCOMPARE(program->boxes.texts(), QStringList());
    QCOMPARE(monthBookRows(),
             (QStringList{u"بن علي أحمد 50 [15]"_s, u"حمدي ليلى 40 [15]"_s, u"مرابط يوسف 9000 []"_s}));

    // Another day, then back: the counts, and each member with the lunch he took.
    cx::pickDay(form, day.addDays(1));
    cx::pickDay(form, day);
    QCOMPARE(cx::nonZeroCounts(form), entered);
    QCOMPARE(form->Edit11->text(), u"23"_s);
    QCOMPARE(form->Edit23->text(), u"2390.00"_s);
    for (int n : {1, 3}) {
        QCOMPARE(program->member(n).marks, (Marks{true, false, true, false, false, false}));
        QCOMPARE(cx::rowText(findMemberRow(program->conn(), n), day),
                 u"0/%1/010/1"_s.arg(n == 1 ? u"50.00" : u"40.00"));
    }

    // The click that takes member 1's lunch off lowers the counts and the credit.
    cx::clickCell(form, 1, u"Déjener"_s);
    QCOMPARE(cx::nonZeroCounts(form), u"Edit34=20 Edit39=1 Edit46=1"_s);
    QCOMPARE(form->Edit11->text(), u"22"_s);
    QCOMPARE(form->Edit23->text(), u"2340.00"_s);
    QCOMPARE(program->member(1).marks, (Marks{true, false, false, false, false, false}));

    // Saved again: member 1 owes nothing for the day, the others what they owed.
    printSheet();
    program->boxes.yes();
    save();
    QCOMPARE(monthBookRows(),
             (QStringList{u"بن علي أحمد 0 []"_s, u"حمدي ليلى 40 [15]"_s, u"مرابط يوسف 9000 []"_s}));
    QCOMPARE(
        program->scalar(u"SELECT Nbr_elev || '/' || maitre || '/' || Déjener_5 FROM Efective"_s).toString(),
        u"22/0/0"_s);
    QCOMPARE(efectiveRows(), 1);
}

void TstForm16Day::daySavedAgainChargesOnce()
{
    // A day with the flat-rate subscriber alone, saved three times as it stands: the month
    // book as the first save left it.
    printSheet();
    save();
    const QStringList once{u"مرابط يوسف 9000 []"_s};
    QCOMPARE(monthBookRows(), once);
    for (int again = 0; again < 2; ++again) {
        program->boxes.clear();
        program->boxes.yes();
        save();
        QCOMPARE(program->boxes.shown().size(), 1); // the replace question, answered Yes
        QCOMPARE(monthBookRows(), once);
    }
    QCOMPARE(efectiveRows(), 1);
}

void TstForm16Day::savedDayKeepsWhoseStatusChanged_data()
{
    QTest::addColumn<int>("number");
    QTest::addColumn<QStringList>("change"); // clicks on the next day
    QTest::addColumn<QString>("click");      // a click tried on the reopened day
    QTest::newRow("the flat rate ended") << 2 << QStringList{u"forfitaire_int"_s} << u"check1"_s;
    QTest::newRow("the staff file emptied of the flat rate") << 2 << QStringList{u"check1"_s} << u"forfitaire_int"_s;
    QTest::newRow("by the meal then, at a flat rate now")
        << 1 << QStringList{u"check1"_s, u"forfitaire_ext"_s} << u"Déjener"_s;
}

void TstForm16Day::savedDayKeepsWhoseStatusChanged()
{
    QFETCH(int, number);
    QFETCH(QStringList, change);
    QFETCH(QString, click);
    // Today: ten boarders at lunch, the internal subscriber, a teacher at lunch; printed, saved.
    const QDate day = text::today();
    cx::runStep(form, u"Edit34=10"_s);
    cx::clickCell(form, 1, u"check1"_s);
    cx::clickCell(form, 1, u"Déjener"_s);
    const QString counts = cx::nonZeroCounts(form);
    QCOMPARE(counts, u"Edit34=10 Edit38=1 Edit46=1"_s);
    printSheet();
    save();
    const QStringList book = monthBookRows();
    QCOMPARE(book, (QStringList{u"بن علي أحمد 50 [15]"_s, u"مرابط يوسف 9000 []"_s}));
    const QString day1 = storedDay();
    const auto list = [] {
        QStringList out;
        for (const DayRow& r : program->dayList())
            out << QString::number(r.num) + u' ' + cx::rowText(r, text::today());
        out.sort();
        return out;
    };
    const QStringList savedList{u"1 0/50.00/010/1"_s, u"2 1/300.00/000/0"_s};

    // The next day the person's place at the table changes; back on the saved day, the list and
    // the counts are as saved.
    cx::pickDay(form, day.addDays(1));
    for (const QString& mark : change)
        cx::clickCell(form, number, mark);
    cx::pickDay(form, day);
    QCOMPARE(cx::nonZeroCounts(form), counts);
    QCOMPARE(list(), savedList);

    // The person stays as saved: a click on them says so and changes nothing.
    program->boxes.clear();
    const Member before = program->member(number);
    cx::clickCell(form, number, click);
    QCOMPARE(program->boxes.texts(), QStringList{given(u"heldAsSaved"_s, before.name())});
    QCOMPARE(program->member(number).marks, before.marks);
    QCOMPARE(cx::nonZeroCounts(form), counts);
    QCOMPARE(list(), savedList);

    // Saved again with the same figures: nothing changes.
    printSheet();
    program->boxes.clear();
    program->boxes.yes();
    save();
    QCOMPARE(program->boxes.shown().size(), 1);
    QCOMPARE(monthBookRows(), book);
    QCOMPARE(storedDay(), day1);
    QCOMPARE(efectiveRows(), 1);
    // Nor did the person's standing change: the next day starts from the staff file.
    QVERIFY(!program->member(number).marks.flatInt);
    QCOMPARE(program->member(number).marks.flatExt, number == 1);
}

void TstForm16Day::savedDayKeepsItsPostings_data()
{
    QTest::addColumn<QString>("then");   // the employee's place on the saved day
    QTest::addColumn<QString>("now");    // their place from the next day on
    QTest::addColumn<bool>("nextSaved"); // the next day saved before the saved day is shown again
    const QStringList places{u"none"_s, u"meal"_s, u"internal"_s, u"external"_s};
    for (const QString& then : places.mid(1))
        for (const QString& now : places)
            if (now != then)
                QTest::newRow(qPrintable(then + u" then, "_s + now + u" now"_s)) << then << now << true;
    QTest::newRow("internal then, external now, the next day not saved")
        << u"internal"_s << u"external"_s << false;
}

// A saved day is shown again and saved with nothing changed, after the staff file has moved one
// employee to another place at the common table (and the next day was saved so): the day's list
// and its count panel are as saved and agree, and each resave, Yes to its question, leaves every
// posting (kind, meals, price), the day's row and the month book as they were; so does a save
// again at once.
void TstForm16Day::savedDayKeepsItsPostings()
{
    QFETCH(QString, then);
    QFETCH(QString, now);
    QFETCH(bool, nextSaved);
    const QDate day = text::today(), next = day.addDays(1);
    program->addExit(u"خبز"_s, cx::bakery(), next, 5, 2);
    // The day: twenty boarders at lunch, the teacher at lunch, the internal subscriber, and the
    // employee in their place; printed, saved.
    cx::runStep(form, u"Edit34=20"_s);
    takePlace(1, u"meal"_s);
    takePlace(3, then);
    const QString counts = cx::nonZeroCounts(form);
    const QStringList list = dayListText(day);
    printSheet();
    save();
    QVERIFY(Unit16::CommonTableSaved);
    const auto posted = [day] {
        return program
            ->scalar(u"SELECT \"Check\" || '/' || Montant || '/' || \"Petit déj\" || Déjener || Diner "
                     u"FROM table_com_jour WHERE Num = 3 AND Date LIKE '"_s +
                     day.toString(u"yyyy-MM-dd"_s) + u"%'"_s)
            .toString();
    };
    const QString postedThen = posted();

    // The next day the employee's place changes (and that day is saved).
    cx::pickDay(form, next);
    takePlace(3, now);
    if (nextSaved) {
        printSheet();
        save();
        QVERIFY(Unit16::CommonTableSaved);
    }
    const QStringList stored = savedFigures();

    // Shown again and saved with nothing changed, twice: the list and the counts as saved, and
    // nothing stored moves.
    for (int again = 0; again < 2; ++again) {
        cx::pickDay(form, next);
        cx::pickDay(form, day);
        QCOMPARE(cx::nonZeroCounts(form), counts);
        QCOMPARE(dayListText(day), list);
        printSheet();
        program->boxes.clear();
        program->boxes.yes();
        save();
        QCOMPARE(program->boxes.shown().size(), 1); // the replace question
        QCOMPARE(posted(), postedThen);
        QCOMPARE(savedFigures(), stored);
        // Saved once more at once, as the window shows it after the save: the same.
        QCOMPARE(cx::nonZeroCounts(form), counts);
        program->boxes.clear();
        program->boxes.yes();
        save();
        QCOMPARE(program->boxes.shown().size(), 1);
        QCOMPARE(savedFigures(), stored);
    }
}

void TstForm16Day::savedDayResavedOverStaffChanges_data()
{
    QTest::addColumn<QStringList>("change");  // in the staff file, the window closed
    QTest::addColumn<QStringList>("clicks");  // "N°:column" on the day shown again; "new" the newcomer
    QTest::addColumn<QString>("counts");      // the count panel before the save
    QTest::addColumn<QStringList>("postings"); // "N°:price:owed:class", as the save leaves them
    QTest::addColumn<QStringList>("book");
    QTest::addColumn<qint64>("credit");        // the day's, as stored: the classes' costs
    const QString asSaved = u"Edit38=1 Edit40=1 Edit46=1"_s;
    const QStringList postedThen{u"1:500000:500000:5"_s, u"2:3000000:3000000:0"_s, u"4:300000:300000:7"_s};
    const QStringList bookThen{u"بن علي أحمد 50 [15]"_s, u"بوزيد مريم 30 [15]"_s, u"مرابط يوسف 9000 []"_s};
    const QStringList toClass7{u"categ 1 8"_s};
    // The teacher (class 5 at 50.00) is staff of category 8 now (class 7 at 30.00): on the saved
    // day his meals count and are priced in class 5, as the day counted him.
    QTest::newRow("a class changed, the lunch taken off and again")
        << toClass7 << QStringList{u"1:Déjener"_s, u"1:Déjener"_s} << asSaved << postedThen << bookThen
        << qint64(3800000);
    QTest::newRow("a class changed, the lunch taken off")
        << toClass7 << QStringList{u"1:Déjener"_s} << u"Edit40=1 Edit46=1"_s
        << QStringList{u"1:500000:0:5"_s, postedThen[1], postedThen[2]}
        << QStringList{u"بن علي أحمد 0 []"_s, bookThen[1], bookThen[2]} << qint64(3300000);
    QTest::newRow("a class changed, withdrawn and back with a breakfast")
        << toClass7 << QStringList{u"1:check1"_s, u"1:check1"_s, u"1:Petit_déj"_s} << u"Edit5=1 Edit40=1 Edit46=1"_s
        << postedThen << bookThen << qint64(3800000);
    // A member deleted keeps her meals: the day keeps her posting, her charge and her count.
    QTest::newRow("a member deleted") << QStringList{u"delete 4"_s} << QStringList{} << asSaved << postedThen
                                      << bookThen << qint64(3800000);
    // She had the highest number: the next employee does not take it, nor her meals; he eats on
    // the day as himself.
    QTest::newRow("a member deleted, a newcomer after her")
        << QStringList{u"delete 4"_s, u"newcomer"_s} << QStringList{u"new:check1"_s, u"new:Déjener"_s}
        << u"Edit38=2 Edit40=1 Edit46=1"_s << (QStringList{postedThen[0], postedThen[1], postedThen[2], u"5:500000:500000:5"_s})
        << (QStringList{bookThen[0], bookThen[1], u"جديد سمير 50 [15]"_s, bookThen[2]}) << qint64(4300000);
}

// A saved day shown again after the staff file changed (a class, a deletion, a newcomer) and
// saved again: each member keeps the class and the meals the day was saved with, her number stays
// hers, and the day's credit agrees with what it charges.
void TstForm16Day::savedDayResavedOverStaffChanges()
{
    QFETCH(QStringList, change);
    QFETCH(QStringList, clicks);
    QFETCH(QString, counts);
    QFETCH(QStringList, postings);
    QFETCH(QStringList, book);
    QFETCH(qint64, credit);
    const QDate day = text::today();
    cx::runStep(form, u"tariff 7=30"_s);
    program->addEmployee(4, u"بوزيد"_s, u"مريم"_s, 8);
    cx::reloadGrid(form);
    for (int n : {1, 4}) {
        cx::clickCell(form, n, u"check1"_s);
        cx::clickCell(form, n, u"Déjener"_s);
    }
    QCOMPARE(cx::nonZeroCounts(form), u"Edit38=1 Edit40=1 Edit46=1"_s);
    printSheet();
    save();
    QCOMPARE(program->boxes.texts(), QStringList());
    const auto posted = [] {
        QStringList out;
        db::Statement st(program->conn(), u"SELECT Num || ':' || Montant || ':' || Montant_G || ':' || "
                                          u"IFNULL(Classe, '-') FROM table_com_jour ORDER BY Num"_s);
        while (st.step())
            out << st.value(0).toString();
        return out;
    };
    QCOMPARE(posted(), (QStringList{u"1:500000:500000:5"_s, u"2:3000000:3000000:0"_s, u"4:300000:300000:7"_s}));
    QCOMPARE(program->scalar(u"SELECT Montant_ouv FROM Efective"_s).toLongLong(), qint64(3800000));

    // The window closed, the staff file changed, the window opened again on the saved day.
    QTest::mouseClick(form->BitBtn5, Qt::LeftButton);
    int newcomer = 0;
    for (const QString& step : change) {
        const QStringList w = step.split(u' ');
        if (w[0] == u"categ"_s) {
            program->exec(u"UPDATE Employé SET Categ = %1 WHERE \"N°\" = %2"_s.arg(w[2], w[1]));
        } else if (w[0] == u"delete"_s) {
            program->exec(u"DELETE FROM Employé WHERE \"N°\" = "_s + w[1]);
        } else {
            newcomer = int(coredata::nextEmployeeNumber(program->conn()));
            program->addEmployee(newcomer, u"جديد"_s, u"سمير"_s, 11);
        }
    }
    form->show();
    QVERIFY(QTest::qWaitForWindowExposed(form));
    form->runActivation();
    QCOMPARE(form->DateTimePicker1->date(), day);
    QCOMPARE(cx::nonZeroCounts(form), u"Edit38=1 Edit40=1 Edit46=1"_s);
    if (newcomer != 0) {
        QCOMPARE(newcomer, 5);
        QVERIFY(!program->member(newcomer).marks.check1);
        QVERIFY(!findMemberRow(program->conn(), newcomer));
    }
    for (const QString& click : clicks) {
        const QString who = click.section(u':', 0, 0);
        cx::clickCell(form, who == u"new"_s ? newcomer : who.toInt(), click.section(u':', 1));
    }
    QCOMPARE(cx::nonZeroCounts(form), counts);
    printSheet();
    program->boxes.yes();
    save();
    QCOMPARE(program->boxes.texts(), QStringList{given(u"replaceSavedDayQuestion"_s, day.toString(u"dd-MM-yyyy"_s))});
    QCOMPARE(posted(), postings);
    QCOMPARE(monthBookRows(), book);
    QCOMPARE(program->scalar(u"SELECT Montant_ouv FROM Efective"_s).toLongLong(), credit);
}

void TstForm16Day::dayWithoutConsumption()
{
    // Tomorrow has no exit: two staff members at lunch, printed; the save says why it does not
    // save, and writes nothing.
    cx::pickDay(form, text::today().addDays(1));
    for (int n : {1, 3}) {
        cx::clickCell(form, n, u"check1"_s);
        cx::clickCell(form, n, u"Déjener"_s);
    }
    printSheet();
    QCOMPARE(form->Edit64->text(), u"0"_s);
    QVERIFY(form->BitBtn11->isEnabled());
    program->boxes.clear();
    save();
    QCOMPARE(program->boxes.texts(), QStringList{given(u"noConsumption"_s)});
    QCOMPARE(efectiveRows(), 0);
    QVERIFY(program->monthBook().empty());
    QCOMPARE(program->scalar(u"SELECT COUNT(*) FROM table_com_jour"_s).toInt(), 0);
    QCOMPARE(program->dayList().size(), size_t(3)); // the subscriber and the two members
    QVERIFY(!Unit16::CommonTableSaved);
}

void TstForm16Day::saveWritesTheShownDay_data()
{
    QTest::addColumn<QString>("state");
    QTest::newRow("typing left in the picker") << u"typing left"_s;
    QTest::newRow("another day picked") << u"picked"_s;
    QTest::newRow("typing left, then another day picked") << u"typed then picked"_s;
    QTest::newRow("a typed date refused") << u"refused"_s;
}

// Whatever the date picker went through before the save (typing left in it, a day picked in its
// calendar, typing then a pick, a typed date refused), the save writes the day whose figures the
// window shows, on that day: no day is written with another day's figures. The day before today
// holds 20 boarders at lunch, saved; today is shown with 5, printed.
void TstForm16Day::saveWritesTheShownDay()
{
    QFETCH(QString, state);
    const QDate today = text::today(), before = today.addDays(-1);
    program->addExit(u"خبز"_s, cx::bakery(), before, 10);
    cx::pickDay(form, before);
    cx::runStep(form, u"Edit34=20"_s);
    printSheet();
    save();
    QCOMPARE(program->boxes.texts(), QStringList());
    cx::pickDay(form, today);
    cx::runStep(form, u"Edit34=5"_s);
    printSheet();
    program->boxes.clear();

    ui::DatePicker* picker = form->DateTimePicker1;
    picker->setFocus(Qt::OtherFocusReason);
    if (state.startsWith(u"typing left"_s) || state.startsWith(u"typed"_s)) {
        testui::type(picker, u"36"_s);
        QCOMPARE(picker->text(), today.toString(u"'36'-MM-yyyy"_s));
    }
    if (state.endsWith(u"picked"_s)) {
        // A day picked in the calendar: the window shows that day's figures.
        picker->calendarWidget()->window()->show();
        Q_EMIT picker->calendarWidget()->clicked(before);
        QCOMPARE(picker->date(), before);
        QCOMPARE(cx::nonZeroCounts(form), u"Edit34=20 Edit46=1"_s);
        printSheet();
    }
    if (state == u"refused"_s) {
        testui::type(picker, u"31022026"_s);
        QCOMPARE(program->boxes.texts(), QStringList{given(u"invalidDate"_s, u"31-02-2026"_s)});
    }
    // A member clicked, then the save: what is refused is said; the shown day's figures go only
    // to the shown day.
    cx::clickCell(form, 1, u"check1"_s);
    program->boxes.yes(); // a saved day replaced
    save();
    const QDate shown = state.endsWith(u"picked"_s) ? before : today;
    QCOMPARE(picker->date(), shown);
    QCOMPARE(picker->text(), shown.toString(u"dd-MM-yyyy"_s));
    QStringList stored;
    db::TableReader e(program->conn(), u"Efective"_s);
    while (e.next())
        stored << db::toDateTime(e.value(u"Date"_s)).date().toString(u"dd-MM-yyyy"_s) + u' ' +
                      QString::number(db::toInteger(e.value(u"Pens"_s)));
    stored.sort();
    QStringList expected{before.toString(u"dd-MM-yyyy"_s) + u" 20"_s};
    if (shown == today)
        expected << today.toString(u"dd-MM-yyyy"_s) + u" 5"_s;
    expected.sort();
    QCOMPARE(stored, expected);
}

void TstForm16Day::windowFitsTheScreen()
{
    const QSize least = form->minimumSizeHint();
    QVERIFY2(least.width() <= 1366 && least.height() <= 740,
             qPrintable(u"%1 x %2"_s.arg(least.width()).arg(least.height())));
}
