#include "platform/ui/Keys.h"

#include "platform/db/Schema.h"
#include "platform/ui/Boxes.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPointer>
#include <QToolTip>
#include <QValidator>
#include <QWidget>

#include <climits>
#include <optional>

namespace ui {

namespace {

// What a box takes: digits and the characters of `extra`; for a count, no number above `largest`.
struct Rule
{
    QString extra;
    std::optional<qint64> largest;

    // The message refusing a box's text when `incoming` goes into it and makes it `result`;
    // empty when the rule takes it.
    QString refusal(const QString& incoming, const QString& result) const
    {
        for (QChar c : incoming)
            if (!(c >= u'0' && c <= u'9') && !extra.contains(c))
                return digitsOnlyMessage();
        if (largest && !result.isEmpty()) {
            // Past 18 digits a number no longer fits in 64 bits, let alone in the field.
            bool ok = false;
            const qint64 n = result.size() <= 18 ? result.toLongLong(&ok) : 0;
            if (!ok || n > *largest)
                return countTooLargeMessage(*largest);
        }
        return {};
    }
};

// A character a key types, or none (control keys, shortcuts).
bool typesCharacter(const QKeyEvent* key)
{
    if (key->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier))
        return false;
    const QString typed = key->text();
    return !typed.isEmpty() && typed.at(0).unicode() >= 0x20 && typed.at(0).unicode() != 0x7f;
}

// The box's text once `incoming` replaces its selection (or goes in at the caret), cut at the
// box's length as the box cuts it.
QString withInserted(const QLineEdit* box, const QString& incoming)
{
    QString text = box->text();
    const qsizetype selected = box->hasSelectedText() ? box->selectedText().size() : 0;
    const QString kept = incoming.left(qMax<qsizetype>(0, box->maxLength() - (text.size() - selected)));
    if (selected > 0)
        return text.replace(box->selectionStart(), selected, kept);
    return text.insert(box->cursorPosition(), kept);
}

// The rule at the box's keys: a refused key or Ctrl+V says why at once and inserts nothing.
class KeyGate : public QObject
{
public:
    KeyGate(QWidget* field, Rule rule) : QObject(field), rule(std::move(rule)) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() != QEvent::KeyPress)
            return false;
        auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_Backspace || key->key() == Qt::Key_Delete)
            return false;
        const auto* box = qobject_cast<const QLineEdit*>(watched);
        QString incoming;
        if (box && key->matches(QKeySequence::Paste))
            incoming = QGuiApplication::clipboard()->text();
        else if (typesCharacter(key))
            incoming = key->text();
        else
            return false;
        const QString why = rule.refusal(incoming, box ? withInserted(box, incoming) : QString());
        if (why.isEmpty())
            return false;
        // The refused key inserts nothing: turning it into Backspace would erase a character
        // typed correctly.
        showMessage(why);
        return true;
    }

private:
    Rule rule;
};

// The same rule on every other road into a line edit (the context menu's paste, a drop, the
// middle button, an input method): the box's validator, which puts back the text before a
// change it refuses; the message follows once the box is back. A text set by the program is
// never refused.
class TextGate : public QValidator
{
public:
    TextGate(QLineEdit* box, Rule rule) : QValidator(box), box(box), rule(std::move(rule))
    {
        connect(box, &QLineEdit::inputRejected, this, [this] {
            if (!refused)
                return;
            const QString judged = *refused;
            const QString why = message;
            refused.reset();
            QMetaObject::invokeMethod(
                this,
                [this, judged, why] {
                    // Still showing the refused text: the program put it there, nobody typed it.
                    if (this->box && this->box->text() != judged)
                        showMessage(why);
                },
                Qt::QueuedConnection);
        });
    }

    State validate(QString& text, int&) const override
    {
        const QString why = rule.refusal(text, text);
        if (why.isEmpty()) {
            refused.reset();
            return Acceptable;
        }
        refused = text;
        message = why;
        return Invalid;
    }

private:
    QPointer<QLineEdit> box;
    Rule rule;
    mutable std::optional<QString> refused; // the text judged last, when refused
    mutable QString message;
};

void install(QWidget* field, const Rule& rule)
{
    field->installEventFilter(new KeyGate(field, rule));
    if (auto* box = qobject_cast<QLineEdit*>(field))
        box->setValidator(new TextGate(box, rule));
}

// Flattens the text of a one-line box as it arrives, through the box's validator, the one door
// every road into the box goes through.
class OneLine : public QValidator
{
public:
    explicit OneLine(QLineEdit* box) : QValidator(box)
    {
        setObjectName(QStringLiteral("qasrel_oneLine"));
        // The box's text put again by its validator counts as not typed; it was.
        connect(box, &QLineEdit::textEdited, this, [this, box] {
            if (flattened) {
                flattened = false;
                box->setModified(true);
            }
        });
    }

    State validate(QString& text, int& pos) const override
    {
        const QString flat = oneLineText(text);
        if (flat != text) {
            pos = int(oneLineText(text.left(pos)).size());
            text = flat;
            flattened = true;
        }
        return Acceptable;
    }

private:
    mutable bool flattened = false;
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
            incoming = oneLineText(QGuiApplication::clipboard()->text());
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

QString countTooLargeMessage(qint64 largest)
{
    return QStringLiteral("لا يقبل هذا الحقل عددا أكبر من %1").arg(largest);
}

void digitsOnly(QWidget* field, const QString& alsoAllowed)
{
    install(field, Rule{alsoAllowed, std::nullopt});
}

void moneyBox(QLineEdit* box)
{
    install(box, Rule{QStringLiteral(".,-"), std::nullopt});
    box->setProperty(moneyBoxProperty(), true);
}

const char* moneyBoxProperty()
{
    return "qasrel_moneyBox";
}

void countBox(QLineEdit* box, const db::FieldDef& field)
{
    std::optional<qint64> largest;
    if (field.type == db::FieldType::Int16)
        largest = 32767;
    else if (field.type == db::FieldType::Int32 || field.type == db::FieldType::AutoInc)
        largest = INT_MAX;
    install(box, Rule{QString(), largest});
}

void countBox(QLineEdit* box, qint64 largest)
{
    install(box, Rule{QString(), largest});
}

QString oneLineText(const QString& text)
{
    QString out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c == u'\r' && i + 1 < text.size() && text.at(i + 1) == u'\n')
            continue; // a Windows line end is one break
        out += c == u'\r' || c == u'\n' || c == u'\t' ? QChar(u' ') : c;
    }
    return out;
}

void oneLine(QLineEdit* box)
{
    if (!box->validator())
        box->setValidator(new OneLine(box));
}

void lengthLimit(QLineEdit* field, int length, const QString& notice)
{
    field->setMaxLength(length);
    field->installEventFilter(new LengthNotice(field, notice));
}

} // namespace ui
