#pragma once
// An up-down control bound to an edit field: its arrows (and the Up and Down keys in the
// field) read the field's number, step it by one within the range and write it back as plain
// digits (no thousands separator), which runs the field's change handler as typing does. A
// field that does not hold a number starts from the control's last position.
#include <QPointer>
#include <QWidget>

class QLineEdit;
class QToolButton;

namespace ui {

class UpDown : public QWidget
{
    Q_OBJECT

public:
    explicit UpDown(QWidget* parent = nullptr);

    void setAssociate(QLineEdit* edit);
    QLineEdit* associate() const { return edit; }
    void setRange(int min, int max);
    int minimum() const { return low; }
    int maximum() const { return high; }
    int position() const { return pos; }
    // Sets the position (kept within the range) and writes it into the field.
    void setPosition(int position);

    void stepUp() { step(1); }
    void stepDown() { step(-1); }

    QToolButton* upButton() const { return up; }
    QToolButton* downButton() const { return down; }

protected:
    bool eventFilter(QObject* object, QEvent* event) override;

private:
    void step(int delta);

    QPointer<QLineEdit> edit;
    QObject* watched = nullptr; // the field whose keys are filtered, until it is destroyed
    QMetaObject::Connection forget;
    QToolButton* up;
    QToolButton* down;
    int low = 0;
    int high = 100;
    int pos = 0;
};

} // namespace ui
