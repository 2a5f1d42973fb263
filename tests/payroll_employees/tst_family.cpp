// The spouse panel, the children grid with the family counts, the single-status change and the
// group and title lists with the workers' allowance, driven through the employee file's handlers.
#include "Fixture.h"

#include "payroll/Unit2.h"

#include "platform/db/Connection.h"
#include "platform/db/Readers.h"
#include "platform/db/Statement.h"
#include "platform/db/TableObject.h"
#include "platform/ui/DBGrid.h"
#include "platform/ui/DataControls.h"

#include "tests/common/Typing.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QToolButton>
#include <memory>

using namespace Qt::StringLiterals;
using fixture::EmployeeFile;
using fixture::employees;
using fixture::insert;
using fixture::insertEmployee;
using fixture::pick;
using fixture::seedFamily;

namespace {

const QString kSingle = u"عازب(ة)"_s;

QStringList items(const QComboBox* combo)
{
    QStringList out;
    for (int i = 0; i < combo->count(); ++i)
        out << combo->itemText(i);
    return out;
}

QStringList titlesOfGroup(db::Connection& c, const QString& group)
{
    QStringList out;
    db::TableReader r(c, u"Fonction"_s,
                      [&](const db::TableReader& row) { return db::toText(row.value(u"Group"_s)) == group; });
    while (r.next())
        out << db::toText(r.value(u"Fonction"_s));
    return out;
}

} // namespace

class TstFamily : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void childrenCounts_data();
    void childrenCounts();
    void childButtonsNeedTheirGrid();
    void childTypedCellByCell_data();
    void childTypedCellByCell();
    void childTypedWhenTheWindowCloses();
    void singleStatusDeletesFamily();
    void groupAndTitleLists();
    void workerBoxAndSpouseJob();
    void typingInLists();
    void childPastedThenTypedUnderTheRows();
};

void TstFamily::childrenCounts_data()
{
    QTest::addColumn<QStringList>("schools"); // one per child; empty: not schooled
    QTest::addColumn<int>("children");
    QTest::addColumn<int>("schooled");
    QTest::addColumn<int>("childrenAfter"); // once the last child is deleted
    QTest::addColumn<int>("schooledAfter");
    const QString s = u"ابتدائية الأمل"_s;
    QTest::newRow("seven, six at school") << QStringList{s, s, s, s, s, s, QString()} << 5 << 5 << 5 << 5;
    QTest::newRow("three, one not at school") << QStringList{s, QString(), s} << 3 << 2 << 2 << 1;
    QTest::newRow("only child") << QStringList{s} << 1 << 1 << 0 << 0;
}

// Children added one after another through the grid's buttons; the counts follow, capped at 5,
// and deleting a child counts again.
void TstFamily::childrenCounts()
{
    QFETCH(QStringList, schools);
    QFETCH(int, children);
    QFETCH(int, schooled);
    QFETCH(int, childrenAfter);
    QFETCH(int, schooledAfter);
    EmployeeFile f([](db::Connection& c) {
        insertEmployee(c, 1, u"بلقاسم"_s, u"علي"_s);
        insertEmployee(c, 2, u"زروقي"_s, u"سعاد"_s);
    });
    db::TableObject& kids = *DataModule1->ADOTable4;
    Form2->DBGrid1->setFocus();
    QCOMPARE(Form2->focusWidget(), Form2->DBGrid1);
    int n = 0;
    for (const QString& school : schools) {
        Form2->ToolButton19Click();
        QVERIFY2(f.boxes.texts().isEmpty(), qPrintable(f.boxes.texts().join(u' ')));
        QVERIFY(Form2->ChildAddMode);
        QVERIFY(Form2->ToolButton21->isEnabled());
        QVERIFY(!Form2->ToolButton19->isEnabled());
        kids.FieldByName(u"Nom_prénom_Enf"_s)->setAsString(u"طفل "_s + QString::number(++n));
        kids.FieldByName(u"Ecole"_s)->setAsString(school);
        Form2->ToolButton21Click();
        QVERIFY(Form2->ToolButton19->isEnabled());
    }
    QCOMPARE(f.count(u"S_famil"_s, u"N°"_s, 1), schools.size());
    QCOMPARE(f.count(u"S_famil"_s, u"N°"_s, 2), 0);
    QCOMPARE(db::toInteger(f.stored(u"Employé"_s, u"Nbr_Enf"_s, u"N°"_s, 1)), children);
    QCOMPARE(db::toInteger(f.stored(u"Employé"_s, u"Nbr_Scol"_s, u"N°"_s, 1)), schooled);
    QCOMPARE(Form2->Edit9->text(), QString::number(children));
    QCOMPARE(Form2->Edit11->text(), QString::number(schooled));

    // Delete the last child: the counts follow the children left.
    Form2->DBGrid2->setFocus();
    kids.Last();
    Form2->ToolButton20Click();
    QCOMPARE(f.boxes.texts(), QStringList());
    QCOMPARE(f.count(u"S_famil"_s, u"N°"_s, 1), schools.size() - 1);
    QCOMPARE(db::toInteger(f.stored(u"Employé"_s, u"Nbr_Enf"_s, u"N°"_s, 1)), childrenAfter);
    QCOMPARE(db::toInteger(f.stored(u"Employé"_s, u"Nbr_Scol"_s, u"N°"_s, 1)), schooledAfter);
    QCOMPARE(Form2->Edit9->text(), QString::number(childrenAfter));
}

void TstFamily::childButtonsNeedTheirGrid()
{
    EmployeeFile f([](db::Connection& c) {
        insertEmployee(c, 1, u"بلقاسم"_s, u"علي"_s);
        seedFamily(c, 1, u"فاطمة"_s, {u"متوسطة"_s});
    });
    Form2->BitBtn2->setFocus();
    Form2->ToolButton19Click();
    Form2->ToolButton18Click();
    Form2->ToolButton20Click();
    QCOMPARE(f.boxes.texts(), (QStringList{u"قم بتحديد الموظف أولا ، ثم قم بالإضافة"_s,
                                           u"قم بتحديد الأبن(ة) أولا ، ثم قم بالتغيير"_s,
                                           u"قم بتحديد الإبن(ة) أولا ، ثم قم بالحذف"_s}));
    QCOMPARE(f.count(u"S_famil"_s), 1);

    // Two children in a row need the list once; after a cancel it must be chosen again.
    Form2->DBGrid1->setFocus();
    Form2->ToolButton19Click();
    Form2->ToolButton22Click();
    QVERIFY(!Form2->ChildAddMode);
    Form2->BitBtn2->setFocus();
    f.boxes.clear();
    Form2->ToolButton19Click();
    QCOMPARE(f.boxes.texts(), QStringList{u"قم بتحديد الموظف أولا ، ثم قم بالإضافة"_s});
    QCOMPARE(f.count(u"S_famil"_s), 1);

    // An employee still being added gets no child, even right after a child was added.
    Form2->ChildAddMode = true;
    Form2->ToolButton9Click();
    f.boxes.clear();
    Form2->ToolButton19Click();
    QCOMPARE(f.boxes.texts(), QStringList{u"قم بتحديد الموظف أولا ، ثم قم بالإضافة"_s});
    QCOMPARE(employees().State(), db::TableObject::DataSetState::Insert);
    QCOMPARE(f.count(u"Employé"_s), 1);
}

void TstFamily::childTypedCellByCell_data()
{
    QTest::addColumn<QStringList>("keys"); // typed in turn from the name cell; "\t", "\b": Tab, Shift+Tab
    QTest::addColumn<QStringList>("child"); // the stored name, birth and school
    const QString name = u"سارة بلقاسم"_s, birth = u"12/03/2015 وهران"_s, school = u"ابتدائية الأمل"_s;
    QTest::newRow("Tab between the cells")
        << QStringList{name, u"\t"_s, birth, u"\t"_s, school} << QStringList{name, birth, school};
    QTest::newRow("Tab over a cell left empty")
        << QStringList{name, u"\t"_s, u"\t"_s, school} << QStringList{name, QString(), school};
    // A cell reached by Tab shows its text selected: what is typed replaces it.
    QTest::newRow("Shift+Tab back to the name, typed anew")
        << QStringList{name, u"\t"_s, birth, u"\b"_s, u"ليلى"_s} << QStringList{u"ليلى"_s, birth, QString()};
}

// A child typed cell after cell from the keyboard: Tab (or Shift+Tab) leaves the typed cell
// stored and the next one ready for typing, nothing typed is dropped, and the save stores it.
void TstFamily::childTypedCellByCell()
{
    QFETCH(QStringList, keys);
    QFETCH(QStringList, child);
    EmployeeFile f([](db::Connection& c) { insertEmployee(c, 1, u"بلقاسم"_s, u"علي"_s); });
    QVERIFY(QTest::qWaitForWindowActive(Form2));
    ui::DBGrid* grid = Form2->DBGrid2;
    QTest::mouseClick(Form2->DBGrid1->viewport(), Qt::LeftButton, {},
                      Form2->DBGrid1->visualRect(Form2->DBGrid1->model()->index(0, 1)).center());
    QCOMPARE(Form2->focusWidget(), Form2->DBGrid1);
    QTest::mouseClick(Form2->ToolButton19, Qt::LeftButton);
    QCOMPARE(f.boxes.texts(), QStringList());
    QCOMPARE(grid->selectedField(), u"Nom_prénom_Enf"_s);
    testui::Keyboard keyboard;
    for (const QString& k : keys) {
        QWidget* at = QApplication::focusWidget();
        QVERIFY(at == grid || grid->isAncestorOf(at));
        if (k == u"\t"_s)
            keyboard.press(Qt::Key_Tab);
        else if (k == u"\b"_s)
            keyboard.press(Qt::Key_Backtab);
        else
            keyboard.type(k);
    }
    QTest::mouseClick(Form2->ToolButton21, Qt::LeftButton);
    QCOMPARE(f.boxes.texts(), QStringList());
    QCOMPARE(f.count(u"S_famil"_s, u"N°"_s, 1), 1);
    QCOMPARE((QStringList{db::toText(f.stored(u"S_famil"_s, u"Nom_prénom_Enf"_s, u"N°"_s, 1)),
                          db::toText(f.stored(u"S_famil"_s, u"Date_Lieu_Nais"_s, u"N°"_s, 1)),
                          db::toText(f.stored(u"S_famil"_s, u"Ecole"_s, u"N°"_s, 1))}),
             child);
    QCOMPARE(Form2->Edit9->text(), u"1"_s);
    QCOMPARE(Form2->Edit11->text(), child.at(2).isEmpty() ? u"0"_s : u"1"_s);
}

// A child typed in its grid and not yet stored is not dropped by the window's closing
// without a word: Yes stores it, No drops it.
void TstFamily::childTypedWhenTheWindowCloses()
{
    for (const bool store : {true, false}) {
        EmployeeFile f([](db::Connection& c) { insertEmployee(c, 1, u"بلقاسم"_s, u"علي"_s); });
        QVERIFY(QTest::qWaitForWindowActive(Form2));
        QTest::mouseClick(Form2->DBGrid1->viewport(), Qt::LeftButton, {},
                          Form2->DBGrid1->visualRect(Form2->DBGrid1->model()->index(0, 1)).center());
        QTest::mouseClick(Form2->ToolButton19, Qt::LeftButton);
        testui::Keyboard().type(u"سارة"_s);
        if (store)
            f.boxes.yes();
        else
            f.boxes.no();
        Form2->close();
        QCOMPARE(f.boxes.texts(), QStringList{u"البيانات المدخلة لم تسجل بعد، أتريد تسجيلها قبل الخروج؟"_s});
        QVERIFY(!Form2->isVisible());
        QCOMPARE(f.count(u"S_famil"_s, u"N°"_s, 1), store ? 1 : 0);
        QCOMPARE(db::toInteger(f.stored(u"Employé"_s, u"Nbr_Enf"_s, u"N°"_s, 1)), store ? 1 : 0);
    }
}

void TstFamily::singleStatusDeletesFamily()
{
    EmployeeFile f([](db::Connection& c) {
        insertEmployee(c, 1, u"بلقاسم"_s, u"علي"_s,
                       {{u"Nbr_Enf"_s, 2}, {u"Nbr_Scol"_s, 1}, {u"Nbr+10"_s, 1}, {u"S_M"_s, u"يتقاضى"_s}});
        insertEmployee(c, 2, u"زروقي"_s, u"سعاد"_s);
        seedFamily(c, 1, u"فاطمة"_s, {u"متوسطة"_s, QString()});
        seedFamily(c, 2, u"محمد"_s, {u"ثانوية"_s});
    });
    Form2->ToolButton2Click();
    QVERIFY(Form2->DBEdit3->isEnabled());
    QCOMPARE(Form2->DBEdit3->text(), u"فاطمة"_s);
    pick(Form2->ComboBox1, kSingle);
    Form2->ComboBox1Change();
    QVERIFY(!Form2->DBEdit3->isEnabled());
    QVERIFY(!Form2->DBCheckBox1->isEnabled());
    Form2->ToolButton13Click();
    QCOMPARE(f.boxes.texts(), QStringList());

    QCOMPARE(f.count(u"S_famil"_s, u"N°"_s, 1), 0);
    QCOMPARE(f.count(u"conjoin"_s, u"N°"_s, 1), 1);
    QCOMPARE(db::toText(f.stored(u"conjoin"_s, u"Nom_Prénom"_s, u"N°"_s, 1)), QString());
    for (const QString& column : {u"Nbr_Enf"_s, u"Nbr_Scol"_s, u"Nbr+10"_s})
        QCOMPARE(db::toInteger(f.stored(u"Employé"_s, column, u"N°"_s, 1)), 0);
    QCOMPARE(db::toText(f.stored(u"Employé"_s, u"S_M"_s, u"N°"_s, 1)), u"لايتقاضى"_s);
    QCOMPARE(db::toText(f.stored(u"Employé"_s, u"S_famil"_s, u"N°"_s, 1)), kSingle);
    QCOMPARE(Form2->Edit9->text(), u"0"_s);
    QCOMPARE(Form2->ComboBox8->currentText(), u"لايتقاضى"_s);
    QCOMPARE(Form2->DBEdit3->text(), QString());
    // Another employee's family is not touched.
    QCOMPARE(f.count(u"S_famil"_s, u"N°"_s, 2), 1);
    QCOMPARE(db::toText(f.stored(u"conjoin"_s, u"Nom_Prénom"_s, u"N°"_s, 2)), u"محمد"_s);
}

void TstFamily::groupAndTitleLists()
{
    EmployeeFile f;
    Form2->ToolButton9Click();
    pick(Form2->ComboBox2, u"أساتذة"_s);
    Form2->ComboBox2Change();
    QCOMPARE(items(Form2->ComboBox5), titlesOfGroup(f.main(), u"أساتذة"_s));
    QCOMPARE(Form2->ComboBox5->count(), 14);
    QCOMPARE(f.boxes.shown().size(), 0);
    QCOMPARE(Form2->PrimeDsText, u"0.00"_s);
    QVERIFY(!DataModule1->ADOTable2->Filtered());

    // Workers: the list is replaced and the allowance asked.
    f.boxes.input(u"1750"_s);
    pick(Form2->ComboBox2, u"عمال"_s);
    Form2->ComboBox2Change();
    QCOMPARE(items(Form2->ComboBox5), titlesOfGroup(f.main(), u"عمال"_s));
    QCOMPARE(f.boxes.shown().size(), 1);
    const ui::ShownBox box = f.boxes.shown().first();
    QCOMPARE(box.kind, ui::BoxKind::Input);
    QCOMPARE(box.title, u"منحة الفارق على الدخل"_s);
    QCOMPARE(box.text, u"أدخل منحة الفارق على الدخل"_s);
    QCOMPARE(box.defaultValue, u"0.00"_s);
    QCOMPARE(Form2->PrimeDsText, u"1750"_s);
    QCOMPARE(Form2->focusWidget(), Form2->ComboBox3);
    // Boxes do not run the activation step again: the addition goes on.
    QVERIFY(Form2->EmployeeAddMode);
    QCOMPARE(employees().State(), db::TableObject::DataSetState::Insert);

    // Cancelled, the proposed value is taken.
    f.boxes.cancel();
    Form2->ComboBox2Change();
    QCOMPARE(Form2->PrimeDsText, u"0.00"_s);

    // The title sets the category; an unknown title leaves it.
    pick(Form2->ComboBox2, u"إدارة"_s);
    Form2->ComboBox2Change();
    Form2->ComboBox5->setCurrentIndex(Form2->ComboBox5->findText(u"مقتصد"_s));
    Form2->ComboBox5CloseUp();
    QCOMPARE(Form2->Edit5->text(), u"13"_s);
    QCOMPARE(Form2->focusWidget(), Form2->Edit5);
    pick(Form2->ComboBox5, u"مقتصد عام"_s);
    Form2->ComboBox5Change();
    QCOMPARE(Form2->Edit5->text(), u"13"_s);
}

void TstFamily::workerBoxAndSpouseJob()
{
    EmployeeFile f([](db::Connection& c) {
        insertEmployee(c, 1, u"بلقاسم"_s, u"علي"_s);
        insert(c, u"conjoin"_s,
               {{u"N°"_s, 1},
                {u"Nom_Prénom"_s, u"فاطمة"_s},
                {u"Alocation"_s, u"نعم"_s},
                {u"Fonction"_s, u"ممرضة"_s}});
    });
    // Browsing: the panel shows the spouse, nothing can be typed.
    QCOMPARE(Form2->DBEdit4->text(), u"ممرضة"_s);
    QVERIFY(Form2->DBCheckBox1->isChecked());
    QVERIFY(!Form2->DBCheckBox1->isEnabled());

    Form2->ToolButton2Click();
    QVERIFY(Form2->DBEdit3->isEnabled());
    QVERIFY(Form2->DBCheckBox1->isEnabled());
    // The spouse's row shown again by the program (as a refused save does) ticks the box again:
    // the focus stays where the person put it.
    Form2->Edit3->setFocus();
    QCOMPARE(Form2->focusWidget(), Form2->Edit3);
    DataModule1->ADOTable3->Close();
    DataModule1->ADOTable3->Open();
    QVERIFY(Form2->DBCheckBox1->isChecked());
    QVERIFY(Form2->DBEdit4->isEnabled());
    QCOMPARE(Form2->focusWidget(), Form2->Edit3);
    Form2->DBCheckBox1->click();
    QVERIFY(!Form2->DBEdit4->isEnabled());
    QCOMPARE(Form2->DBEdit4->text(), QString());
    Form2->ToolButton13Click();
    QCOMPARE(f.boxes.texts(), QStringList());
    QCOMPARE(db::toText(f.stored(u"conjoin"_s, u"Alocation"_s, u"N°"_s, 1)), u"لا"_s);
    QCOMPARE(db::toText(f.stored(u"conjoin"_s, u"Fonction"_s, u"N°"_s, 1)), QString());
    QCOMPARE(f.count(u"conjoin"_s, u"N°"_s, 1), 1);

    // Ticked again, the job can be typed.
    Form2->ToolButton2Click();
    Form2->DBCheckBox1->click();
    QVERIFY(Form2->DBEdit4->isEnabled());
    QCOMPARE(Form2->focusWidget(), Form2->DBEdit4);
}

// Keys pick from the lists as a choice does: the group's change step runs; free text is not typed.
void TstFamily::typingInLists()
{
    EmployeeFile f([](db::Connection& c) { insertEmployee(c, 1, u"بلقاسم"_s, u"علي"_s); });
    Form2->ToolButton2Click();
    f.boxes.input(u"900"_s);
    fixture::type(Form2->ComboBox2, u"ع"_s);
    QCOMPARE(Form2->ComboBox2->currentText(), u"عمال"_s);
    QCOMPARE(Form2->PrimeDsText, u"900"_s);
    QCOMPARE(Form2->ComboBox5->count(), 14);
    fixture::type(Form2->ComboBox3, u"xم"_s);
    QCOMPARE(Form2->ComboBox3->currentText(), u"متوسط"_s);
}

// A child added, its name pasted with Ctrl+V: the name cell takes it as typing, and Enter stores
// it. A click on the blank area under the rows, then a date typed: it goes whole into the cell the
// grid stands on (the name), its first digit with it. Asked on closing, Yes refuses the name of
// digits (a name holds letters) and keeps the window open; the child keeps the name pasted. A
// second child's name pasted with Shift+Insert is stored by the children's save.
void TstFamily::childPastedThenTypedUnderTheRows()
{
    EmployeeFile f([](db::Connection& c) { insertEmployee(c, 1, u"بلقاسم"_s, u"علي"_s); });
    QVERIFY(QTest::qWaitForWindowActive(Form2));
    ui::DBGrid* grid = Form2->DBGrid2;
    QTest::mouseClick(Form2->DBGrid1->viewport(), Qt::LeftButton, {},
                      Form2->DBGrid1->visualRect(Form2->DBGrid1->model()->index(0, 1)).center());
    QTest::mouseClick(Form2->ToolButton19, Qt::LeftButton);
    QCOMPARE(grid->selectedField(), u"Nom_prénom_Enf"_s);
    QApplication::clipboard()->setText(u"سارة بلقاسم"_s);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_V, Qt::ControlModifier);
    QVERIFY(grid->editorOpen());
    QCOMPARE(grid->editorText(), u"سارة بلقاسم"_s);
    testui::Keyboard keys;
    keys.press(Qt::Key_Return);
    QVERIFY(!grid->editorOpen());

    const QRect row = grid->visualRect(grid->model()->index(grid->model()->rowCount() - 1, 0));
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, QPoint(row.center().x(), row.bottom() + 30));
    keys.type(u"02-02-2016"_s);
    QVERIFY(grid->editorOpen());
    QCOMPARE(grid->editorText(), u"02-02-2016"_s);
    QCOMPARE(grid->selectedField(), u"Nom_prénom_Enf"_s);

    f.boxes.clear();
    f.boxes.yes();
    QTest::mouseClick(Form2->BitBtn2, Qt::LeftButton);
    QCOMPARE(f.boxes.texts().size(), 2);
    QCOMPARE(f.boxes.texts().first(), u"البيانات المدخلة لم تسجل بعد، أتريد تسجيلها قبل الخروج؟"_s);
    QVERIFY2(f.boxes.texts().at(1).contains(u"اسما فيه حروف"_s), qPrintable(f.boxes.texts().at(1)));
    QVERIFY(Form2->isVisible());
    // The child stored at Enter keeps the name pasted, never the digits.
    QCOMPARE(f.count(u"S_famil"_s, u"N°"_s, 1), 1);
    QCOMPARE(db::toText(f.stored(u"S_famil"_s, u"Nom_prénom_Enf"_s, u"N°"_s, 1)), u"سارة بلقاسم"_s);

    // Another child, its name pasted with Shift+Insert, stored by the children's save.
    grid->discardEditor();
    DataModule1->ADOTable4->Cancel();
    f.boxes.clear();
    QApplication::clipboard()->setText(u"يوسف بلقاسم"_s);
    QTest::mouseClick(Form2->DBGrid1->viewport(), Qt::LeftButton, {},
                      Form2->DBGrid1->visualRect(Form2->DBGrid1->model()->index(0, 1)).center());
    QTest::mouseClick(Form2->ToolButton19, Qt::LeftButton);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Insert, Qt::ShiftModifier);
    QCOMPARE(grid->editorText(), u"يوسف بلقاسم"_s);
    keys.press(Qt::Key_Return);
    QTest::mouseClick(Form2->ToolButton21, Qt::LeftButton);
    QCOMPARE(f.boxes.texts(), QStringList());
    QCOMPARE(f.count(u"S_famil"_s, u"N°"_s, 1), 2);
    db::Statement names(f.main(), u"SELECT group_concat(\"Nom_prénom_Enf\", '|') FROM "
                                  u"(SELECT \"Nom_prénom_Enf\" FROM \"S_famil\" ORDER BY 1)"_s);
    QVERIFY(names.step());
    QCOMPARE(names.textValue(0), u"سارة بلقاسم|يوسف بلقاسم"_s);
}

std::unique_ptr<QObject> makeTstFamily()
{
    return std::make_unique<TstFamily>();
}

#include "tst_family.moc"
