// The employee file's birth date, a mask box: a day that does not exist or lies outside the
// years the program takes is refused on saving, typed or pasted, and nothing is stored.
#include "Fixture.h"

#include "payroll/Unit2.h"

#include "tests/common/GivenTexts.h"
#include "tests/common/Pasting.h"

#include <QLineEdit>
#include <QTest>
#include <QToolButton>
#include <memory>

using namespace Qt::StringLiterals;
using giventexts::given;

class TstBirthDate : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void typedOrPasted_data();
    void typedOrPasted();
};

void TstBirthDate::typedOrPasted_data()
{
    QTest::addColumn<QString>("date");
    QTest::addColumn<bool>("pasted");
    QTest::addColumn<QString>("shown"); // the date as the refusal shows it; empty: stored
    // Typed over 12-03-1985 from its start, the mask keeps the last digits of the year.
    QTest::newRow("010280 typed") << u"010280"_s << false << u"01-02-8085"_s;
    QTest::newRow("01-01-0202 pasted") << u"01-01-0202"_s << true << u"01-01-0202"_s;
    QTest::newRow("31-12-2202 pasted") << u"31-12-2202"_s << true << u"31-12-2202"_s;
    QTest::newRow("31-02-1980 typed") << u"31021980"_s << false << u"31-02-1980"_s;
    QTest::newRow("01-02-1980 typed") << u"01021980"_s << false << QString();
}

void TstBirthDate::typedOrPasted()
{
    QFETCH(QString, date);
    QFETCH(bool, pasted);
    QFETCH(QString, shown);
    // Married to a spouse who works: the save shows the spouse's row again, ticked.
    fixture::EmployeeFile f([](db::Connection& c) {
        fixture::insertEmployee(c, 1, u"بلقاسم"_s, u"علي"_s, {{u"Date_N"_s, u"12-03-1985"_s}});
        fixture::insert(c, u"conjoin"_s,
                        {{u"N°"_s, 1}, {u"Nom_Prénom"_s, u"فاطمة"_s}, {u"Alocation"_s, u"نعم"_s}, {u"Fonction"_s, u"ممرضة"_s}});
    });
    Form2->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(Form2));
    QTest::mouseClick(Form2->ToolButton2, Qt::LeftButton); // change
    QLineEdit* birth = Form2->MaskEdit1;
    QTest::mouseClick(birth, Qt::LeftButton);
    QTest::keyClick(birth, Qt::Key_Home);
    if (pasted) {
        birth->selectAll();
        QVERIFY(testui::pasteInto(birth, date, u"Ctrl+V"_s));
    } else {
        QTest::keyClicks(birth, date);
    }
    // Another box clicked before the save.
    QTest::mouseClick(Form2->Edit3, Qt::LeftButton);
    f.boxes.clear();
    QTest::mouseClick(Form2->ToolButton13, Qt::LeftButton); // save
    const QString stored = db::toText(f.stored(u"Employé"_s, u"Date_N"_s, u"N°"_s, 1));
    if (shown.isEmpty()) {
        QCOMPARE(f.boxes.texts(), QStringList());
        QCOMPARE(stored, u"01-02-1980"_s);
        return;
    }
    QCOMPARE(f.boxes.texts(),
             QStringList{given(u"outsideDomain"_s, u"تاريخ الميلاد"_s, given(u"domainDateText"_s), shown)});
    QCOMPARE(stored, u"12-03-1985"_s);
    QCOMPARE(f.count(u"Employé"_s), 1);
    // The date waits in its box, selected, for the date typed next, in the change still open (not
    // in the spouse's job box, which the spouse's row shown again used to take the focus to).
    QCOMPARE(Form2->focusWidget(), birth);
    QCOMPARE(birth->selectedText(), shown);
    QVERIFY(Form2->ToolButton13->isEnabled());
    QTest::keyClick(birth, Qt::Key_Home);
    QTest::keyClicks(birth, u"01021980"_s);
    QTest::mouseClick(Form2->ToolButton13, Qt::LeftButton);
    QCOMPARE(db::toText(f.stored(u"Employé"_s, u"Date_N"_s, u"N°"_s, 1)), u"01-02-1980"_s);
    QCOMPARE(db::toText(f.stored(u"conjoin"_s, u"Fonction"_s, u"N°"_s, 1)), u"ممرضة"_s);
}

std::unique_ptr<QObject> makeTstBirthDate()
{
    return std::make_unique<TstBirthDate>();
}

#include "tst_birth_date.moc"
