#pragma once
// The program's message boxes shown for real, each in its own event loop, taking the focus from
// the window as it does for a bursar, and answered by a click on one of their buttons. Where a
// scripted answer (ui::BoxHook) returns at once and the focus never moves, this shows what the
// box's taking over does to the control being typed in.
//
//     testui::RealBoxes boxes;
//     boxes.answer(u"&Oui"_s);      // the next question: its "&Oui" button clicked
//     QTest::mouseClick(exit, Qt::LeftButton);
//     QCOMPARE(boxes.texts(), ...);
//
// A box with one button (a notice, a warning, an error) is answered by that button; a question
// with no answer left is answered by "Annuler" where it has one, else by "&Non", and counted in
// unscripted(). No ui::BoxHook may be alive meanwhile.
#include <QAbstractButton>
#include <QApplication>
#include <QEvent>
#include <QMessageBox>
#include <QPointer>
#include <QStringList>
#include <QTest>

namespace testui {

class RealBoxes : public QObject
{
public:
    RealBoxes() { qApp->installEventFilter(this); }
    ~RealBoxes() override { qApp->removeEventFilter(this); }
    RealBoxes(const RealBoxes&) = delete;
    RealBoxes& operator=(const RealBoxes&) = delete;

    // The button (its text, "&Oui", "&Non", "Annuler") that the next question is answered by.
    RealBoxes& answer(const QString& button)
    {
        answers << button;
        return *this;
    }
    // The texts of the boxes shown, in order.
    QStringList texts() const { return shown; }
    void clear() { shown.clear(); }
    int pending() const { return int(answers.size()); }
    int unscripted() const { return missing; }
    // Where the focus was when the last box came up, and whether the box had it when clicked.
    QPointer<QWidget> focusBefore;
    bool tookFocus = false;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        auto* box = qobject_cast<QMessageBox*>(watched);
        if (!box || event->type() != QEvent::Show || seen.contains(box))
            return false;
        seen << box;
        shown << box->text();
        focusBefore = QApplication::focusWidget();
        QString button;
        const QList<QAbstractButton*> buttons = box->buttons();
        if (buttons.size() == 1) {
            button = buttons.first()->text();
        } else if (!answers.isEmpty()) {
            button = answers.takeFirst();
        } else {
            ++missing;
            for (QAbstractButton* b : buttons)
                if (b->text() == QStringLiteral("Annuler"))
                    button = b->text();
            if (button.isEmpty())
                button = QStringLiteral("&Non");
        }
        clickWhenActive(box, button, 0);
        return false;
    }

private:
    // The click comes once the box runs its own loop and has taken the focus (a condition, not
    // a delay: each turn of the loop looks again).
    void clickWhenActive(QPointer<QMessageBox> box, QString button, int turns)
    {
        QMetaObject::invokeMethod(
            this,
            [this, box, button, turns] {
                if (!box || !box->isVisible())
                    return;
                if (!box->isActiveWindow() && turns < 2000) {
                    clickWhenActive(box, button, turns + 1);
                    return;
                }
                tookFocus = box->isActiveWindow() && box->isAncestorOf(QApplication::focusWidget());
                for (QAbstractButton* b : box->buttons())
                    if (b->text() == button) {
                        QTest::mouseClick(b, Qt::LeftButton);
                        return;
                    }
                box->reject();
            },
            Qt::QueuedConnection);
    }

    QStringList answers;
    QStringList shown;
    QList<QPointer<QMessageBox>> seen;
    int missing = 0;
};

} // namespace testui
