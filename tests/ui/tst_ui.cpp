// The window layer: activation policy, boxes and their test hook, the handler guard, key
// rules, code-change rules of controls, scrolling notices and string grids.
#include "platform/media/Sounds.h"
#include "platform/text/Error.h"
#include "platform/ui/Activation.h"
#include "platform/ui/Application.h"
#include "platform/ui/Boxes.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Form.h"
#include "platform/ui/Guarded.h"
#include "platform/ui/Keys.h"
#include "platform/ui/ScrollingNotice.h"
#include "platform/ui/StringGrid.h"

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

namespace {

// A window that counts its activation steps and can run a handler of its own.
class Probe : public ui::Form
{
public:
    explicit Probe(QString name = {})
    {
        setObjectName(name);
        resize(300, 200);
    }
    int activations = 0;
    std::function<void()> onActivate;
    bool allowClose = true;
    int closeSteps = 0;

    // Runs f as one of this window's handlers.
    void handler(const std::function<void()>& f) { ui::guarded(this, f); }

protected:
    void FormActivate() override
    {
        ++activations;
        if (onActivate)
            onActivate();
    }
    bool FormCloseQuery() override { return allowClose; }
    void FormClose() override { ++closeSteps; }
};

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
    void closeQueryAndModalResult();

    void boxTitlesAndButtons_data();
    void boxTitlesAndButtons();
    void boxAnswersFromScript();
    void programNameOfNotices();

    void guardedShowsErrorAndGoesOn();
    void creationStepErrorDoesNotStopCreation();

    void enterMovesToNextField();
    void enterClicksFocusedButton();
    void enterWithoutPreviewStaysInField();
    void digitsOnlyField_data();
    void digitsOnlyField();

    void checkBoxAndRadioRules();
    void editComboAndDatePickerRules();
    void focusRules();

    void scrollingNotice_data();
    void scrollingNotice();
    void stringGrid();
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

// A window whose fields move on with Enter.
struct EntryWindow : Probe
{
    QLineEdit* edit1 = new QLineEdit(this);
    QLineEdit* edit2 = new QLineEdit(this);
    QPlainTextEdit* memo = new QPlainTextEdit(this);
    QPushButton* button = new QPushButton(QStringLiteral("تسجيل"), this);
    QLineEdit* edit3 = new QLineEdit(this);
    QToolButton* tool = new QToolButton(this);
    EntryWindow()
    {
        auto* layout = new QVBoxLayout(this);
        for (QWidget* w : {static_cast<QWidget*>(edit1), static_cast<QWidget*>(edit2), static_cast<QWidget*>(memo),
                           static_cast<QWidget*>(button), static_cast<QWidget*>(edit3), static_cast<QWidget*>(tool)})
            layout->addWidget(w);
    }
};

void TstUi::enterMovesToNextField()
{
    for (bool device : {true, false}) {
        media::SoundHook sounds(device);
        EntryWindow w;
        w.keyPreview = true;
        w.enterMovesFocus = true;
        w.show();
        QVERIFY(QTest::qWaitForWindowActive(&w));
        w.edit1->setFocus();
        QTest::keyClick(w.edit1, Qt::Key_Return);
        QCOMPARE(QApplication::focusWidget(), w.edit2);
        QTest::keyClick(w.edit2, Qt::Key_Enter);
        QCOMPARE(QApplication::focusWidget(), w.memo);
        QTest::keyClick(w.memo, Qt::Key_Return);
        QCOMPARE(w.memo->toPlainText(), QString());  // the memo gets no new line
        QCOMPARE(QApplication::focusWidget(), w.button);
        QTest::keyClick(w.edit1, Qt::Key_A);          // other keys pass
        QCOMPARE(sounds.played, device ? QStringList(3, media::keySoundFile()) : QStringList());
    }
}

void TstUi::enterClicksFocusedButton()
{
    media::SoundHook sounds(false);
    EntryWindow w;
    w.keyPreview = true;
    w.enterMovesFocus = true;
    int clicks = 0;
    ui::on(w.button, &QPushButton::clicked, &w, [&] { ++clicks; });
    w.show();
    QVERIFY(QTest::qWaitForWindowActive(&w));
    // Tool buttons never take the focus: a handler can ask whether a grid has it.
    QCOMPARE(w.tool->focusPolicy(), Qt::NoFocus);
    w.button->setFocus();
    QTest::keyClick(w.button, Qt::Key_Return);
    QCOMPARE(clicks, 1);
    QCOMPARE(QApplication::focusWidget(), w.edit3);

    // Without key preview the button still clicks on Enter, and the focus stays.
    EntryWindow plain;
    int plainClicks = 0;
    ui::on(plain.button, &QPushButton::clicked, &plain, [&] { ++plainClicks; });
    plain.show();
    QVERIFY(QTest::qWaitForWindowActive(&plain));
    plain.button->setFocus();
    QTest::keyClick(plain.button, Qt::Key_Return);
    QCOMPARE(plainClicks, 1);
    QCOMPARE(QApplication::focusWidget(), plain.button);
}

void TstUi::enterWithoutPreviewStaysInField()
{
    // The key step without preview runs only for keys sent to the window itself.
    EntryWindow w;
    w.enterMovesFocus = true;
    w.show();
    QVERIFY(QTest::qWaitForWindowActive(&w));
    w.edit1->setFocus();
    QTest::keyClick(w.edit1, Qt::Key_Return);
    QCOMPARE(QApplication::focusWidget(), w.edit1);
    QTest::keyClick(&w, Qt::Key_Return);
    QCOMPARE(QApplication::focusWidget(), w.edit2);
}

void TstUi::digitsOnlyField_data()
{
    QTest::addColumn<QString>("allowed");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("refusals");
    QTest::newRow("digits") << QString() << QStringLiteral("1250") << QStringLiteral("1250") << 0;
    QTest::newRow("letter refused, nothing erased") << QString() << QStringLiteral("12a3") << QStringLiteral("123") << 1;
    QTest::newRow("arabic letter") << QString() << QStringLiteral("7ب") << QStringLiteral("7") << 1;
    QTest::newRow("decimal point refused") << QString() << QStringLiteral("3.5") << QStringLiteral("35") << 1;
    QTest::newRow("quantity separators") << QStringLiteral(",.") << QStringLiteral("3.5,2") << QStringLiteral("3.5,2") << 0;
    QTest::newRow("postal account") << QStringLiteral("-/\\") << QStringLiteral("0012-34/5\\x")
                                    << QStringLiteral("0012-34/5\\") << 1;
}

void TstUi::digitsOnlyField()
{
    QFETCH(QString, allowed);
    QFETCH(QString, typed);
    QFETCH(QString, text);
    QFETCH(int, refusals);
    BoxHook boxes;
    QLineEdit edit;
    ui::digitsOnly(&edit, allowed);
    for (QChar c : typed) {
        if (c.unicode() < 0x80) {
            QTest::keyClick(&edit, c.toLatin1());
        } else {
            QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(c));
            QCoreApplication::sendEvent(&edit, &press);
        }
    }
    QCOMPARE(edit.text(), text);
    QCOMPARE(boxes.shown().size(), refusals);
    if (refusals)
        QCOMPARE(boxes.shown().first().text, QStringLiteral("عليك ادخال الارقام فقط"));
    // Backspace and Delete pass.
    const int before = int(edit.text().size());
    QTest::keyClick(&edit, Qt::Key_Backspace);
    edit.setCursorPosition(0);
    QTest::keyClick(&edit, Qt::Key_Delete);
    QCOMPARE(edit.text().size(), qMax(0, before - 2));
    QCOMPARE(boxes.shown().size(), refusals);
}

void TstUi::checkBoxAndRadioRules()
{
    Probe form;
    QStringList log;
    QCheckBox box(&form);
    ui::onCheckBoxClick(&box, &form, [&] { log << QStringLiteral("box"); });
    box.setChecked(true);   // code change runs the click handler
    box.setChecked(true);   // no change, nothing
    box.setChecked(false);
    QCOMPARE(log, QStringList(2, QStringLiteral("box")));

    log.clear();
    QRadioButton r1(&form), r2(&form);
    ui::onRadioClick(&r1, &form, [&] { log << QStringLiteral("r1"); });
    ui::onRadioClick(&r2, &form, [&] { log << QStringLiteral("r2"); });
    r1.setChecked(true);
    r2.setChecked(true);    // r1 unchecked by the group: only r2's handler
    r2.setChecked(true);    // already checked: nothing
    ui::uncheckRadio(&r2);  // the group may be left with none checked
    QCOMPARE(log, (QStringList{QStringLiteral("r1"), QStringLiteral("r2")}));
    QVERIFY(!r1.isChecked() && !r2.isChecked());
}

void TstUi::editComboAndDatePickerRules()
{
    Probe form;
    int edits = 0, combos = 0, dates = 0;
    QLineEdit edit(&form);
    ui::onEditChange(&edit, &form, [&] { ++edits; });
    edit.setText(QStringLiteral("0"));
    edit.setText(QStringLiteral("0"));  // same text: no handler
    edit.setText(QString());
    edit.setText(QStringLiteral("0"));  // empty then "0" runs again
    QCOMPARE(edits, 3);

    QComboBox combo(&form);
    combo.addItems({QStringLiteral("الوظيفة"), QStringLiteral(" أستاذ "), QStringLiteral("عون")});
    ui::onComboChange(&combo, &form, [&] { ++combos; });
    ui::setComboText(&combo, QStringLiteral(" أستاذ "));
    QCOMPARE(combo.currentIndex(), 1);  // blanks of items kept
    ui::setComboIndex(&combo, 2);
    QCOMPARE(combos, 0);
    Q_EMIT combo.activated(2);  // the user picks the same item again
    QCOMPARE(combos, 1);

    ui::DatePicker picker(&form);
    QObject::connect(&picker, &ui::DatePicker::Change, &form, [&] { ++dates; });
    picker.setDate(QDate(2025, 3, 1));
    QCOMPARE(dates, 0);
    QCOMPARE(picker.text(), QStringLiteral("01-03-2025"));
    picker.QDateEdit::setDate(QDate(2025, 3, 2));  // as the user's editing does
    QCOMPARE(dates, 1);
    picker.setDisplayFormat(QStringLiteral("yyyy-MMM-dd"));
    QCOMPARE(picker.text(), QStringLiteral("2025-مارس-02"));
    picker.setDisplayFormat(QStringLiteral("MMMM-yyyy"));
    picker.setDate(QDate(2025, 8, 2));
    QCOMPARE(picker.text(), QStringLiteral("أوت-2025"));
}

void TstUi::focusRules()
{
    Probe form;
    QLineEdit edit(&form);
    int exits = 0, enters = 0;
    ui::onExit(&edit, &form, [&] { ++exits; });
    ui::onEnter(&edit, &form, [&] { ++enters; });
    QFocusEvent toBox(QEvent::FocusOut, Qt::ActiveWindowFocusReason);
    QCoreApplication::sendEvent(&edit, &toBox);
    QFocusEvent popup(QEvent::FocusOut, Qt::PopupFocusReason);
    QCoreApplication::sendEvent(&edit, &popup);
    QCOMPARE(exits, 0);
    QFocusEvent tab(QEvent::FocusOut, Qt::TabFocusReason);
    QCoreApplication::sendEvent(&edit, &tab);
    QFocusEvent back(QEvent::FocusIn, Qt::MouseFocusReason);
    QCoreApplication::sendEvent(&edit, &back);
    QCOMPARE(exits, 1);
    QCOMPARE(enters, 1);
    // A box opening from the exit handler does not run it again.
    BoxHook boxes;
    ui::onExit(&edit, &form, [&] { ui::showWarning(QStringLiteral("رقم الحوالة موجود سابقا !")); });
    QCoreApplication::sendEvent(&edit, &tab);
    QCOMPARE(boxes.shown().size(), 1);
    QCOMPARE(exits, 2);
}

void TstUi::scrollingNotice_data()
{
    QTest::addColumn<int>("step");
    QTest::addColumn<int>("bound");
    QTest::addColumn<int>("resetTo");
    QTest::addColumn<int>("start");
    QTest::addColumn<QList<int>>("positions");
    QTest::newRow("main window, leftwards") << -1 << -3180 << 615 << -3178 << QList<int>{-3179, 615, 614};
    QTest::newRow("employee file, rightwards") << 1 << 1020 << -800 << 1018 << QList<int>{1019, -800, -799};
}

void TstUi::scrollingNotice()
{
    QFETCH(int, step);
    QFETCH(int, bound);
    QFETCH(int, resetTo);
    QFETCH(int, start);
    QFETCH(QList<int>, positions);
    QWidget band;
    band.setLayoutDirection(Qt::RightToLeft);
    QLabel label(&band);
    ui::ScrollingNotice notice(&label, 20, step, bound, resetTo);
    notice.setPosition(start);
    for (int expected : positions) {
        notice.tick();
        QCOMPARE(notice.position(), expected);
        QCOMPARE(label.x(), expected);
    }
}

void TstUi::stringGrid()
{
    ui::StringGrid grid(13, 14);
    QCOMPARE(grid.cell(12, 13), QString());
    grid.setCell(12, 13, QStringLiteral("0.00"));
    grid.setCell(1, 2, QStringLiteral("12500.00"));
    grid.setRowCount(3);
    QCOMPARE(grid.cell(1, 2), QStringLiteral("12500.00"));
    QVERIFY_THROWS_EXCEPTION(text::Error, grid.cell(12, 13));
    QVERIFY_THROWS_EXCEPTION(text::Error, grid.setCell(-1, 0, QString()));
    grid.setRowCount(14);
    QCOMPARE(grid.cell(12, 13), QString());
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

int runWindowTests(int argc, char** argv)
{
    TstUi tests;
    return QTest::qExec(&tests, argc, argv);
}

#include "tst_ui.moc"
