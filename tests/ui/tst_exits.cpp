// A box shown while the focus leaves a control (a refusal of what it holds, by a click on another
// control) is a real message box in its own event loop, closed by a click as a person closes it:
// afterwards every click and every key reaches the control it is meant for.
#include "platform/text/Error.h"
#include "platform/ui/Application.h"
#include "platform/ui/Boxes.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Form.h"
#include "platform/ui/Keys.h"
#include "tests/common/GivenTexts.h"
#include "tests/common/Pasting.h"
#include "tests/common/Typing.h"

#include <QAbstractButton>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QVBoxLayout>
#include <QtTest>

using namespace Qt::StringLiterals;

namespace {

// Closes each message box as a person does, by a click on its button, once it is up in its own
// event loop; records its text.
class BoxCloser : public QObject
{
public:
    BoxCloser() { qApp->installEventFilter(this); }
    ~BoxCloser() override { qApp->removeEventFilter(this); }
    QStringList texts;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        auto* box = qobject_cast<QMessageBox*>(watched);
        if (!box || event->type() != QEvent::Show)
            return false;
        texts << QString(box->text()).remove(QChar(0x2066)).remove(QChar(0x2069));
        QMetaObject::invokeMethod(
            box,
            [box] {
                QAbstractButton* button = box->buttons().value(0);
                if (button)
                    QTest::mouseClick(button, Qt::LeftButton);
            },
            Qt::QueuedConnection);
        return false;
    }
};

} // namespace

class TstExits : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { ui::Application::setup(); }

    // A refusal shown as the focus leaves a box, the focus taken by a click on another box or on
    // a button: the click that met the refusal goes no further (the refusal took it), the box is
    // closed by a click, and then the next click and the next keys reach their controls.
    void refusalOnExitLosesNoLaterClick_data()
    {
        QTest::addColumn<bool>("thrown");         // the refusal thrown to the error box, or a notice
        QTest::addColumn<bool>("clickingButton"); // the click that leaves the box
        QTest::newRow("notice, another box clicked") << false << false;
        QTest::newRow("notice, a button clicked") << false << true;
        QTest::newRow("error box, another box clicked") << true << false;
        QTest::newRow("error box, a button clicked") << true << true;
    }

    void refusalOnExitLosesNoLaterClick()
    {
        QFETCH(bool, thrown);
        QFETCH(bool, clickingButton);
        ui::Form form;
        auto* amount = new QLineEdit(&form);
        auto* withheld = new QLineEdit(&form);
        auto* save = new QPushButton(u"تسجيل"_s, &form);
        auto* layout = new QVBoxLayout(&form);
        layout->addWidget(amount);
        layout->addWidget(withheld);
        layout->addWidget(save);
        int saved = 0;
        QObject::connect(save, &QPushButton::clicked, &form, [&saved] { ++saved; });
        ui::onExit(amount, &form, [amount, thrown] {
            if (thrown)
                ui::moneyOf(amount); // "1,5": no amount
            else
                ui::showMessage(u"refused"_s);
        });
        form.show();
        QVERIFY(QTest::qWaitForWindowActive(&form));
        BoxCloser closer;
        amount->setFocus();
        testui::type(amount, u"1,5"_s);

        QWidget* target = clickingButton ? static_cast<QWidget*>(save) : static_cast<QWidget*>(withheld);
        QTest::mouseClick(target, Qt::LeftButton, {}, target->rect().center());
        QTRY_COMPARE(closer.texts.size(), 1);
        QCOMPARE(closer.texts.first(), thrown ? giventexts::given(u"notAnAmount"_s, u"1,5"_s) : u"refused"_s);
        QTRY_VERIFY(!QApplication::activeModalWidget());
        QCOMPARE(saved, 0);
        // The window comes back to the front as the window manager brings it back.
        form.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&form));

        QTest::mouseClick(save, Qt::LeftButton, {}, save->rect().center());
        QCOMPARE(saved, 1);
        QTest::mouseClick(withheld, Qt::LeftButton, {}, withheld->rect().center());
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(withheld));
        QTest::keyClicks(withheld, u"12"_s);
        QCOMPARE(withheld->text(), u"12"_s);
        QCOMPARE(closer.texts.size(), 1);
    }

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

int runExitTests(int argc, char** argv)
{
    TstExits t;
    return QTest::qExec(&t, argc, argv);
}

#include "tst_exits.moc"
