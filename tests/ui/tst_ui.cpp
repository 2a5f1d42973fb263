// The window layer: activation policy, boxes and their test hook, the handler guard, key
// rules, code-change rules of controls, scrolling notices and string grids.
#include "platform/media/Sounds.h"
#include "platform/text/Error.h"
#include "platform/ui/Activation.h"
#include "platform/ui/Application.h"
#include "platform/ui/Boxes.h"
#include "platform/ui/Controls.h"
#include "platform/ui/DataControls.h"
#include "platform/ui/Form.h"
#include "platform/ui/Guarded.h"
#include "Probe.h"
#include "tests/common/Ink.h"
#include "tests/common/ModalWindows.h"
#include "platform/ui/Keys.h"
#include "platform/ui/ScrollingNotice.h"
#include "platform/ui/StringGrid.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>
#include <QtTest>
#include <functional>
#include <memory>

using ui::BoxHook;
using ui::BoxKind;
using test::Probe;

using namespace Qt::StringLiterals;

namespace {

// Windows of a creation order, each noting in `made` when it comes into being, and what its
// constructor found through the window registry (`reach`).
QStringList made;
std::function<void(const QString& name)> onMade;

template <int N>
class Placed : public Probe
{
public:
    Placed() : Probe(QStringLiteral("Form%1").arg(N))
    {
        made << objectName();
        if (onMade)
            onMade(objectName());
    }
};

class Unmakeable : public Probe
{
public:
    Unmakeable() { throw text::Error(QStringLiteral("لا يمكن إنشاء النافذة")); }
};

Placed<1>* Place1 = nullptr;
Placed<2>* Place2 = nullptr;
Placed<3>* Place3 = nullptr;
Placed<4>* Place4 = nullptr;
Unmakeable* Broken = nullptr;

// The first window made at once, the rest queued behind it.
void queueOrder()
{
    made.clear();
    ui::Application::create(Place1);
    ui::Application::createLater(Place2);
    ui::Application::createLater(Place3);
    ui::Application::createLater(Place4);
}

} // namespace


class TstUi : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void cleanup();

    void activationOnFirstShowAndReturn();
    void activationNotAfterOwnBoxes_data();
    void activationNotAfterOwnBoxes();
    void activationOptIns_data();
    void activationOptIns();
    void activationWaitsForOwnHandler();
    void companionBesideModalStaysUsable();
    void shownAgainStartsWhereItFirstStarted();
    void closeQueryAndModalResult();

    void boxTitlesAndButtons_data();
    void boxTitlesAndButtons();
    void boxAnswersFromScript();
    void programNameOfNotices();

    void guardedShowsErrorAndGoesOn();
    void creationStepErrorDoesNotStopCreation();
    void windowRegistryFindsGlobalInstances();
    void creationOrderRunsBehindFirstWindow();
    void creationOrderFinishedBeforeUse_data();
    void creationOrderFinishedBeforeUse();
    void creationStepReachesOnlyEarlierInstances();

    void arabicTextsReadFromTheRight_data();
    void arabicTextsReadFromTheRight();



    void programEndsWhenFirstWindowCloses();  // last: the program stays ended
};

void TstUi::initTestCase()
{
    ui::Application::setup();
}

void TstUi::cleanup()
{
    for (QWidget* w : QApplication::topLevelWidgets())
        if (qobject_cast<ui::Form*>(w))
            w->hide();
}

void TstUi::activationOnFirstShowAndReturn()
{
    Probe main(QStringLiteral("main"));
    Probe task(QStringLiteral("task"));
    main.show();
    QCOMPARE(main.activations, 1);
    QCOMPARE(ui::Activation::active(), &main);

    task.showBeside(&main);
    QCOMPARE(task.activations, 1);
    QCOMPARE(main.activations, 1);

    // The user turns back to the main window, then to the task window: each return counts.
    QTest::mouseClick(&main, Qt::LeftButton);
    QCOMPARE(main.activations, 2);
    QTest::mouseClick(&main, Qt::LeftButton);
    QCOMPARE(main.activations, 2);  // already active: nothing
    QTest::mouseClick(&task, Qt::LeftButton);
    QCOMPARE(task.activations, 2);

    // Closing the task window makes the main window active again.
    task.close();
    QCOMPARE(main.activations, 3);
    QCOMPARE(ui::Activation::active(), &main);
}

void TstUi::activationNotAfterOwnBoxes_data()
{
    QTest::addColumn<int>("kind");
    QTest::newRow("notice") << 0;
    QTest::newRow("warning") << 1;
    QTest::newRow("question") << 2;
    QTest::newRow("input box") << 3;
    QTest::newRow("file dialog") << 4;
    QTest::newRow("error box") << 5;
}

static void openBox(int kind)
{
    switch (kind) {
    case 0: ui::showMessage(QStringLiteral("a")); break;
    case 1: ui::showWarning(QStringLiteral("b")); break;
    case 2: ui::askYesNo(QStringLiteral("c")); break;
    case 3: ui::inputBox(QStringLiteral("d"), QStringLiteral("e"), QStringLiteral("0.00")); break;
    case 4: ui::openFileDialog(QStringLiteral("f"), QString(), QString()); break;
    default: ui::guarded(nullptr, [] { throw text::Error(QStringLiteral("g")); }); break;
    }
}

void TstUi::activationNotAfterOwnBoxes()
{
    QFETCH(int, kind);
    BoxHook boxes;
    boxes.yes();
    Probe form;
    form.show();
    form.handler([&] { openBox(kind); });
    openBox(kind);  // outside any handler too
    QCOMPARE(boxes.shown().size(), 2);
    QCOMPARE(form.activations, 1);
}

void TstUi::activationOptIns_data()
{
    QTest::addColumn<bool>("afterBoxes");
    QTest::addColumn<bool>("afterPreview");
    QTest::addColumn<int>("afterBox");
    QTest::addColumn<int>("afterPreviewCount");
    QTest::newRow("no opt-in") << false << false << 1 << 1;
    QTest::newRow("after boxes") << true << false << 2 << 2;
    QTest::newRow("after preview") << false << true << 1 << 2;
}

void TstUi::activationOptIns()
{
    QFETCH(bool, afterBoxes);
    QFETCH(bool, afterPreview);
    QFETCH(int, afterBox);
    QFETCH(int, afterPreviewCount);
    BoxHook boxes;
    Probe form;
    form.reactivateAfterBoxes = afterBoxes;
    form.reactivateAfterPreview = afterPreview;
    form.show();
    int seenInHandler = -1;
    form.handler([&] {
        ui::showMessage(QStringLiteral("!كلمة المرور غير صحيحة"));
        seenInHandler = form.activations;  // the opt-in runs at once, before the handler goes on
    });
    QCOMPARE(seenInHandler, afterBox);
    QCOMPARE(form.activations, afterBox);
    form.handler([] { ui::PreviewScope preview; });
    QCOMPARE(form.activations, afterPreviewCount);

    // Boxes of the activation step itself, its error box included, never run it again.
    Probe noisy;
    noisy.reactivateAfterBoxes = afterBoxes;
    noisy.reactivateAfterPreview = afterPreview;
    noisy.onActivate = [&] {
        ui::showMessage(QStringLiteral("!كلمة المرور غير صحيحة"));
        throw text::Error(QStringLiteral("no such table: Fonction"));
    };
    boxes.clear();
    noisy.show();
    QCOMPARE(noisy.activations, 1);
    QCOMPARE(boxes.shown().size(), 2);
}

void TstUi::activationWaitsForOwnHandler()
{
    Probe main(QStringLiteral("main"));
    Probe child(QStringLiteral("child"));
    main.show();
    int seenAfterModal = -1;
    main.handler([&] {
        QTimer::singleShot(0, &child, [&] {
            const auto closeAtEnd = qScopeGuard([&] { child.setModalResult(ui::ModalResult::Ok); });
            QCOMPARE(child.activations, 1);
        });
        QCOMPARE(child.showModal(), ui::ModalResult::Ok);
        seenAfterModal = main.activations;
    });
    QCOMPARE(seenAfterModal, 1);     // not while the opener's handler still runs
    QCOMPARE(main.activations, 2);   // but as soon as it ends
}

void TstUi::companionBesideModalStaysUsable()
{
    Probe main(QStringLiteral("main"));
    Probe modal(QStringLiteral("modal"));
    Probe beside(QStringLiteral("beside"));
    main.show();
    bool checked = false;
    QTimer::singleShot(0, &modal, [&] {
        const auto closeAtEnd = qScopeGuard([&] { modal.close(); });
        beside.showBeside(&modal);
        QCOMPARE(beside.activations, 1);
        QCOMPARE(beside.parentWidget(), &modal);
        QTest::mouseClick(&modal, Qt::LeftButton);
        QCOMPARE(modal.activations, 2);
        QTest::mouseClick(&beside, Qt::LeftButton);  // usable while its opener is modal
        QCOMPARE(beside.activations, 2);
        QTest::mouseClick(&main, Qt::LeftButton);    // blocked by the modal window
        QCOMPARE(main.activations, 1);
        beside.close();
        QCOMPARE(modal.activations, 3);
        checked = true;
    });
    QCOMPARE(modal.showModal(), ui::ModalResult::Cancel);
    QVERIFY(checked);
    QCOMPARE(main.activations, 2);
}

// A window shown again starts where its first showing started: its first field, or the field
// it chose, never the button that closed it (Enter there would close it again at once).
void TstUi::shownAgainStartsWhereItFirstStarted()
{
    Probe opener(QStringLiteral("opener"));
    opener.show();
    QVERIFY(QTest::qWaitForWindowActive(&opener));
    test::EntryWindow plain, chosen;
    chosen.edit2->setFocus();
    for (test::EntryWindow* w : {&plain, &chosen}) {
        QWidget* start = w == &plain ? static_cast<QWidget*>(w->edit1) : w->edit2;
        QObject::connect(w->button, &QPushButton::clicked, w, [w] { w->close(); });
        for (int showing = 1; showing <= 2; ++showing) {
            w->showBeside(&opener);
            QVERIFY(QTest::qWaitForWindowActive(w));
            QCOMPARE(QApplication::focusWidget(), start);
            QTest::mouseClick(w->button, Qt::LeftButton);
            QVERIFY(!w->isVisible());
        }
    }
}

void TstUi::closeQueryAndModalResult()
{
    // A chooser sets its result, opens the chosen window modally from the same handler and
    // stays behind it; it closes when the handler ends.
    {
        Probe main(QStringLiteral("main")), chooser(QStringLiteral("chooser")), chosen(QStringLiteral("chosen"));
        main.show();
        bool chooserVisibleBehind = false;
        QTimer::singleShot(0, &chooser, [&] {
            const auto closeAtEnd = qScopeGuard([&] { chooser.close(); });
            chooser.handler([&] {
                chooser.setModalResult(ui::ModalResult::Cancel);
                QTimer::singleShot(0, &chosen, [&] {
                    chooserVisibleBehind = chooser.isVisible();
                    chosen.close();
                });
                chosen.showModal();
            });
        });
        QCOMPARE(chooser.showModal(), ui::ModalResult::Cancel);
        QVERIFY(chooserVisibleBehind);
        QVERIFY(!chooser.isVisible());
        QCOMPARE(chooser.closeSteps, 1);
    }

    Probe form;
    form.allowClose = false;
    form.show();
    QVERIFY(!form.close());
    QVERIFY(form.isVisible());
    QCOMPARE(form.closeSteps, 0);
    form.allowClose = true;
    QVERIFY(form.close());
    QCOMPARE(form.closeSteps, 1);

    // An error in the close query refuses the close and is shown.
    class Failing : public Probe
    {
    protected:
        bool FormCloseQuery() override { throw text::Error(QStringLiteral("x")); }
    } failing;
    BoxHook boxes;
    failing.show();
    QVERIFY(!failing.close());
    QCOMPARE(boxes.texts(), QStringList{QStringLiteral("x")});
}

void TstUi::boxTitlesAndButtons_data()
{
    QTest::addColumn<int>("which");
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QStringList>("buttons");
    const QString name = ui::programName();
    QTest::newRow("notice") << 0 << int(BoxKind::Notice) << name << QStringList{QStringLiteral("OK")};
    QTest::newRow("warning") << 1 << int(BoxKind::Warning) << QStringLiteral("Confirmer")
                             << QStringList{QStringLiteral("&Oui")};
    QTest::newRow("question") << 2 << int(BoxKind::Question) << QStringLiteral("Confirmer")
                              << QStringList{QStringLiteral("&Oui"), QStringLiteral("&Non")};
    QTest::newRow("input box") << 3 << int(BoxKind::Input) << QStringLiteral("d")
                               << QStringList{QStringLiteral("OK"), QStringLiteral("Annuler")};
    QTest::newRow("error box") << 5 << int(BoxKind::Error) << name << QStringList{QStringLiteral("OK")};
    QTest::newRow("information") << 6 << int(BoxKind::InformationQuestion) << QStringLiteral("Informations")
                                 << QStringList{QStringLiteral("&Oui"), QStringLiteral("&Non")};
}

void TstUi::boxTitlesAndButtons()
{
    QFETCH(int, which);
    QFETCH(int, kind);
    QFETCH(QString, title);
    QFETCH(QStringList, buttons);
    BoxHook boxes;
    if (which == 6)
        ui::askInformation(QStringLiteral("!نسخة جديدة متوفرة"));
    else
        openBox(which);
    QCOMPARE(boxes.shown().size(), 1);
    const ui::ShownBox& b = boxes.shown().first();
    QCOMPARE(int(b.kind), kind);
    QCOMPARE(b.title, title);
    QCOMPARE(b.buttons, buttons);
}

void TstUi::boxAnswersFromScript()
{
    BoxHook boxes;
    boxes.yes().input(QStringLiteral("1500.00")).cancel().file(QStringLiteral("/tmp/a.png"));
    ui::showMessage(QStringLiteral("notices take no answer"));
    QVERIFY(ui::askYesNo(QStringLiteral("?هل تريد حذف السلعة")));
    QCOMPARE(ui::inputBox(QStringLiteral("إقتطاعات"), QStringLiteral("أدخل مبلغ الإقتطاع:"), QStringLiteral("0.00")),
             QStringLiteral("1500.00"));
    // Cancel returns the default, blanks kept.
    QCOMPARE(ui::inputBox(QStringLiteral("رقم الفاتورة"), QStringLiteral("أدخل رقم الفاتورة :"), QStringLiteral(" ")),
             QStringLiteral(" "));
    QCOMPARE(ui::openFileDialog(QStringLiteral("p"), QString(), QString()), QStringLiteral("/tmp/a.png"));
    QCOMPARE(boxes.pending(), 0);
    QCOMPARE(boxes.unscripted(), 0);
    // With nothing scripted a question answers No, as closing the box does.
    QVERIFY(!ui::askYesNo(QStringLiteral("Voulez Vous Quitter Le Programme?")));
    QCOMPARE(boxes.unscripted(), 1);
    QCOMPARE(boxes.shown().at(2).text, QStringLiteral("أدخل مبلغ الإقتطاع:"));
    QCOMPARE(boxes.shown().at(2).defaultValue, QStringLiteral("0.00"));
    QCOMPARE(boxes.shown().last().result, QStringLiteral("Non"));
}

void TstUi::programNameOfNotices()
{
    QCOMPARE(ui::programName(), QStringLiteral("tst_ui"));  // letters after the first in lower case
    ui::setProgramName(QStringLiteral("Arshivo"));
    BoxHook boxes;
    ui::showMessage(QStringLiteral("لم يتم إدخال اسم، تم الإلغاء."));
    ui::setProgramName(QString());
    QCOMPARE(boxes.shown().first().title, QStringLiteral("Arshivo"));
}

void TstUi::guardedShowsErrorAndGoesOn()
{
    BoxHook boxes;
    Probe form;
    QPushButton* button = new QPushButton(&form);
    int after = 0;
    ui::on(button, &QPushButton::clicked, &form, [&] {
        throw text::ConversionError(QStringLiteral("'12a' n'est pas une valeur entière correcte"));
    });
    ui::on(button, &QPushButton::clicked, &form, [&](bool) { ++after; });
    button->click();
    QCOMPARE(after, 1);  // the other handler still runs
    QVERIFY(!ui::guarded(&form, [] { throw std::runtime_error("disk full"); }));
    QVERIFY(ui::guarded(&form, [] {}));
    QCOMPARE(boxes.shown().size(), 2);
    QCOMPARE(boxes.shown().at(0).kind, BoxKind::Error);
    QCOMPARE(boxes.shown().at(0).text, QStringLiteral("'12a' n'est pas une valeur entière correcte"));
    QCOMPARE(boxes.shown().at(1).text, QStringLiteral("disk full"));

    // A timer tick is a handler too.
    QTimer timer;
    timer.setSingleShot(true);
    ui::on(&timer, &QTimer::timeout, &form, [] { throw text::Error(QStringLiteral("tick")); });
    timer.start(0);
    QTRY_COMPARE(boxes.shown().size(), 3);
}

void TstUi::creationStepErrorDoesNotStopCreation()
{
    class Failing : public ui::Form
    {
    protected:
        void FormCreate() override { throw text::Error(QStringLiteral("❌ خطأ")); }
    };
    BoxHook boxes;
    Failing* first = nullptr;
    Probe* second = nullptr;
    ui::Application::create(first);
    ui::Application::create(second);
    QVERIFY(first && second);
    QCOMPARE(boxes.texts(), QStringList{QStringLiteral("❌ خطأ")});
    ui::Application::destroyAll();
}

void TstUi::windowRegistryFindsGlobalInstances()
{
    Probe* made = nullptr;
    ui::Application::create(made);
    made->setObjectName(QStringLiteral("Form18"));
    Probe loose(QStringLiteral("loose"));
    loose.setObjectName(QStringLiteral("Form34"));
    QCOMPARE(ui::Application::window(QStringLiteral("Form18")), made);
    QCOMPARE(ui::Application::window(QStringLiteral("Form34")), &loose);
    QCOMPARE(ui::Application::window(QStringLiteral("Form99")), nullptr);
    ui::Application::destroyAll();
    QCOMPARE(ui::Application::window(QStringLiteral("Form18")), nullptr);
}

void TstUi::creationOrderRunsBehindFirstWindow()
{
    // The first window is shown with the rest of the order still waiting; the event loop
    // makes the rest in order, one per turn, so a key typed in the first window while a window
    // is being made is handled before the next one is made, not after the whole order.
    queueOrder();
    auto* edit = new QLineEdit(Place1);
    QCOMPARE(made, QStringList{QStringLiteral("Form1")});
    QVERIFY(ui::Application::creationPending());
    QVERIFY(!Place2 && !Place3 && !Place4);
    Place1->show();
    edit->setFocus();
    onMade = [edit](const QString& name) {
        if (name == QStringLiteral("Form2"))
            QCoreApplication::postEvent(edit, new QKeyEvent(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier,
                                                            QStringLiteral("a")));
        else if (!edit->text().isEmpty() && !made.contains(QStringLiteral("typed")))
            made << QStringLiteral("typed");
    };
    QTRY_VERIFY(!ui::Application::creationPending());
    onMade = nullptr;
    QVERIFY(Place2 && Place3 && Place4);
    QCOMPARE(ui::Application::instanceNames(),
             (QStringList{QStringLiteral("Form1"), QStringLiteral("Form2"), QStringLiteral("Form3"),
                          QStringLiteral("Form4")}));
    QVERIFY2(made.contains(QStringLiteral("typed")), qPrintable(made.join(u' ')));
    ui::Application::destroyAll();
    QVERIFY(!Place2 && !Place3 && !Place4);
}

void TstUi::creationOrderFinishedBeforeUse_data()
{
    QTest::addColumn<QString>("use");
    QTest::newRow("registry look-up") << QStringLiteral("window");
    QTest::newRow("window shown beside") << QStringLiteral("beside");
    QTest::newRow("window shown modally") << QStringLiteral("modal");
}

void TstUi::creationOrderFinishedBeforeUse()
{
    // Whatever the loop has made so far, the first look-up or showing of a window makes the
    // rest, in order, before it goes on; the instance that cannot be made is reported and the
    // order goes on without it.
    QFETCH(QString, use);
    queueOrder();
    ui::Application::createLater(Broken);
    Placed<5>* last = nullptr;
    ui::Application::createLater([&last] { ui::Application::create(last); });
    Probe other(QStringLiteral("other"));
    BoxHook boxes;
    testui::ModalWindowsReturnAtOnce modalWindows;
    QVERIFY(ui::Application::creationPending());
    if (use == QStringLiteral("window")) {
        ui::Form* found = ui::Application::window(QStringLiteral("Form4"));
        QCOMPARE(found, Place4);
    } else if (use == QStringLiteral("beside"))
        other.showBeside(Place1);
    else
        other.showModal();
    QVERIFY(!ui::Application::creationPending());
    QCOMPARE(made, (QStringList{QStringLiteral("Form1"), QStringLiteral("Form2"), QStringLiteral("Form3"),
                                QStringLiteral("Form4"), QStringLiteral("Form5")}));
    QVERIFY(!Broken && last);
    QCOMPARE(boxes.texts(), QStringList{QStringLiteral("لا يمكن إنشاء النافذة")});
    other.hide();
    ui::Application::destroyAll();
    QVERIFY(!Place2 && !Place3 && !Place4);
}

void TstUi::creationStepReachesOnlyEarlierInstances()
{
    // A window being made finds the instances made before it and none after, even through the
    // registry, as when every window was made before the loop.
    queueOrder();
    QStringList found;
    onMade = [&found](const QString& name) {
        if (name != QStringLiteral("Form3"))
            return;
        for (const char* other : {"Form2", "Form4"})
            if (ui::Application::window(QString::fromLatin1(other)))
                found << QString::fromLatin1(other);
    };
    QTRY_VERIFY(!ui::Application::creationPending());
    onMade = nullptr;
    QCOMPARE(found, QStringList{QStringLiteral("Form2")});
    ui::Application::destroyAll();

    // The program ending first (the sign-in window closed at once) drops the steps waiting.
    queueOrder();
    ui::Application::destroyAll();
    QVERIFY(!ui::Application::creationPending());
    // A step queued now runs after any that were still waiting: once it has run, a dropped
    // step would have run too.
    bool after = false;
    ui::Application::createLater([&after] { after = true; });
    QTRY_VERIFY(after);
    QCOMPARE(made, QStringList{QStringLiteral("Form1")});
    QVERIFY(!Place2 && !Place3 && !Place4);
}

void TstUi::programEndsWhenFirstWindowCloses()
{
    Probe signIn(QStringLiteral("sign-in"));
    signIn.endsProgramOnClose = true;
    Probe main(QStringLiteral("main"));
    QTimer::singleShot(0, &signIn, [&] {
        main.showBeside(&signIn);
        signIn.hide();  // hiding the first window does not end the program
        QTimer::singleShot(0, &signIn, [&] { signIn.close(); });
    });
    QCOMPARE(ui::Application::exec(&signIn), 0);
    QVERIFY(ui::Application::terminating());
    QCOMPARE(signIn.activations, 1);
    QCOMPARE(main.activations, 1);
    // Once ended, the loop does not start again.
    QCOMPARE(ui::Application::exec(&main), 0);
}


// A memo and the list of a combo box, pick-only or editable, show Arabic text from the right
// edge of a right-to-left window, as its labels do.
void TstUi::arabicTextsReadFromTheRight_data()
{
    QTest::addColumn<QString>("control");
    QTest::newRow("memo") << u"memo"_s;
    QTest::newRow("data-aware memo") << u"dbmemo"_s;
    QTest::newRow("pick-only list") << u"pick"_s;
    QTest::newRow("editable list") << u"editable"_s;
    QTest::newRow("list made editable") << u"toggled"_s;
}

void TstUi::arabicTextsReadFromTheRight()
{
    QFETCH(QString, control);
    const QString text = u"حساب خزينة"_s;
    test::Probe window;
    window.resize(420, 300);
    auto* layout = new QVBoxLayout(&window);
    QWidget* w = nullptr;
    QPlainTextEdit* memo = nullptr;
    QComboBox* combo = nullptr;
    if (control == u"memo"_s || control == u"dbmemo"_s) {
        memo = control == u"memo"_s ? new QPlainTextEdit(&window) : new ui::DBMemo(&window);
        memo->setPlainText(text + u"\n"_s + u"عملية داخلية"_s);
        w = memo;
    } else {
        combo = new QComboBox(&window);
        combo->addItems({u"نـــــقــــــــدا"_s, text, u"عملية داخلية"_s});
        combo->setEditable(control == u"editable"_s);
        if (control == u"toggled"_s) {
            combo->setEditable(true);
            combo->setEditable(false);
            combo->setEditable(true);
        }
        w = combo;
    }
    layout->addWidget(w);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));

    QWidget* surface = nullptr;
    QRect line;
    if (memo) {
        surface = memo->viewport();
        const QTextLine first = memo->document()->firstBlock().layout()->lineAt(0);
        line = QRect(0, int(first.y()), surface->width(), int(first.height()));
    } else {
        combo->showPopup();
        QTRY_VERIFY(combo->view()->isVisible());
        surface = combo->view()->viewport();
        // A row that is not the current one, drawn without the highlight.
        line = combo->view()->visualRect(combo->model()->index(1, 0)).intersected(surface->rect());
    }
    const QImage image = surface->grab().toImage();
    const auto [first, last] = testui::inkColumns(image, line);
    if (combo)
        combo->hidePopup();
    QVERIFY2(first >= 0, "no text drawn");
    // Right-aligned: the text ends near the right edge and starts right of the middle.
    QVERIFY2(line.right() - last < 20 && first > line.center().x() - 40,
             qPrintable(u"text drawn from %1 to %2 in %3 pixels"_s.arg(first).arg(last).arg(line.width())));
}

int runWindowTests(int argc, char** argv)
{
    TstUi tests;
    return QTest::qExec(&tests, argc, argv);
}

#include "tst_ui.moc"
