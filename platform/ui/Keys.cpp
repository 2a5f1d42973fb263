#include "platform/ui/Keys.h"

#include "platform/ui/Boxes.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QToolTip>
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

class LengthNotice : public QObject
{
public:
    LengthNotice(QLineEdit* field, QString notice) : QObject(field), field(field), notice(std::move(notice)) {}

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        // Said once the key is released: a tip shown earlier would go with the key's release.
        if (event->type() == QEvent::KeyRelease && cut) {
            cut = false;
            QToolTip::showText(field->mapToGlobal(QPoint(field->width() / 2, field->height())), notice, field);
        }
        if (event->type() != QEvent::KeyPress)
            return false;
        auto* key = static_cast<QKeyEvent*>(event);
        QString incoming;
        if (key->matches(QKeySequence::Paste)) {
            incoming = QGuiApplication::clipboard()->text();
        } else if (!(key->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier))) {
            incoming = key->text();
            if (incoming.isEmpty() || incoming.at(0).unicode() < 0x20 || incoming.at(0).unicode() == 0x7f)
                return false;
        }
        const qsizetype kept = field->text().size() - field->selectedText().size();
        cut = !incoming.isEmpty() && kept + incoming.size() > field->maxLength();
        return false;
    }

private:
    QLineEdit* field;
    QString notice;
    bool cut = false; // the key being pressed goes past the limit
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

void lengthLimit(QLineEdit* field, int length, const QString& notice)
{
    field->setMaxLength(length);
    field->installEventFilter(new LengthNotice(field, notice));
}

} // namespace ui
