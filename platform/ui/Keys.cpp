#include "platform/ui/Keys.h"

#include "platform/ui/Boxes.h"

#include <QKeyEvent>
#include <QWidget>

namespace ui {

namespace {
class DigitsFilter : public QObject
{
public:
    DigitsFilter(QWidget* field, QString allowed) : QObject(field), extra(std::move(allowed)) {}

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() != QEvent::KeyPress)
            return false;
        auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_Backspace || key->key() == Qt::Key_Delete)
            return false;
        if (key->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier))
            return false;
        const QString typed = key->text();
        if (typed.isEmpty() || typed.at(0).unicode() < 0x20 || typed.at(0).unicode() == 0x7f)
            return false;
        for (QChar c : typed)
            if (!(c >= u'0' && c <= u'9') && !extra.contains(c)) {
                // The refused key inserts nothing: turning it into Backspace would erase a
                // character typed correctly.
                showMessage(digitsOnlyMessage());
                return true;
            }
        return false;
    }

private:
    QString extra;
};
} // namespace

QString digitsOnlyMessage()
{
    return QStringLiteral("عليك ادخال الارقام فقط");
}

void digitsOnly(QWidget* field, const QString& alsoAllowed)
{
    field->installEventFilter(new DigitsFilter(field, alsoAllowed));
}

} // namespace ui
