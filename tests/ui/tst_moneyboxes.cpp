// Money boxes: what they take where it is typed or pasted, and how what they hold is read.
#include "platform/ui/Application.h"
#include "platform/ui/Boxes.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Keys.h"
#include "tests/common/GivenTexts.h"
#include "tests/common/Pasting.h"
#include "tests/common/Typing.h"

#include <QLineEdit>
#include <QtTest>

using namespace Qt::StringLiterals;

class TstMoneyBoxes : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { ui::Application::setup(); }

    // A money box takes an amount as it is typed or printed, and refuses a letter or another
    // digit where it is typed or pasted, with the digits-only notice; what it holds is read as
    // every amount is.
    void moneyBoxTakesPrintedAmounts()
    {
        ui::BoxHook boxes;
        QLineEdit box;
        ui::moneyBox(&box);
        QVERIFY(box.property(ui::moneyBoxProperty()).toBool());
        box.show();
        box.setFocus();
        testui::type(&box, u"1,500.00"_s);
        QCOMPARE(box.text(), u"1,500.00"_s);
        QCOMPARE(ui::moneyOf(&box), text::Currency::fromUnits(1500));
        QVERIFY(boxes.texts().isEmpty());
        for (const QString& typed : {u"1e3"_s, u"١٥٠٠"_s}) {
            box.clear();
            boxes.clear();
            testui::type(&box, typed);
            QVERIFY(!box.text().contains(u'e') && !box.text().contains(u'١'));
            QCOMPARE(boxes.texts().value(0), giventexts::given(u"digitsOnly"_s));
            for (const QString& road : testui::pasteRoads()) {
                box.clear();
                boxes.clear();
                QVERIFY(testui::pasteInto(&box, typed, road));
                QCOMPARE(box.text(), QString());
                QCOMPARE(boxes.texts(), QStringList{giventexts::given(u"digitsOnly"_s)});
            }
        }
    }
};

int runMoneyBoxTests(int argc, char** argv)
{
    TstMoneyBoxes t;
    return QTest::qExec(&t, argc, argv);
}

#include "tst_moneyboxes.moc"
