#include "platform/ui/Keys.h"

#include "platform/db/Schema.h"
#include "platform/text/Bidi.h"
#include "platform/ui/Boxes.h"

#include <QAbstractSpinBox>
#include <QAction>
#include <QClipboard>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>
#include <QPointer>
#include <QToolTip>
#include <QValidator>
#include <QWidget>

#include <algorithm>
#include <climits>
#include <optional>

namespace ui {

namespace {

// A paste being made into a box: the text pasted, the box's text before it, how much of that
// text the paste keeps (all of it, or all but the selection it replaces), and whether the paste
// takes the box's whole text (an empty box, or its whole text selected and replaced).
struct Pasting
{
    QPointer<const QLineEdit> box;
    QString pasted;
    QString before;
    qsizetype kept = 0;
    bool whole = false;
};

std::optional<Pasting>& pasting()
{
    static std::optional<Pasting> current;
    return current;
}

// While it lives, what comes into `box` is a paste.
class PasteScope
{
public:
    PasteScope(const QLineEdit* box, const QString& pasted, bool replacesSelection) : saved(pasting())
    {
        const QString before = box->text();
        const qsizetype selected =
            replacesSelection && box->hasSelectedText() ? box->selectedText().size() : 0;
        const bool whole = before.isEmpty() || selected == before.size();
        pasting() = Pasting{box, pasted, before, before.size() - selected, whole};
    }
    ~PasteScope() { pasting() = saved; }
    PasteScope(const PasteScope&) = delete;
    PasteScope& operator=(const PasteScope&) = delete;

private:
    std::optional<Pasting> saved;
};

// What a paste brings, cleaned: no direction mark; no line end or tab around it, nor blank where
// it is the box's whole text.
QString cleanPiece(const QString& piece, bool whole)
{
    const QString clean = text::withoutDirectionMarks(piece);
    const auto around = [whole](QChar c) {
        return c == u'\r' || c == u'\n' || c == u'\t' || (whole && c.isSpace());
    };
    qsizetype from = 0, to = clean.size();
    while (from < to && around(clean.at(from)))
        ++from;
    while (to > from && around(clean.at(to - 1)))
        --to;
    return clean.mid(from, to - from);
}

struct Arrived
{
    QString text;
    int cursor = 0;
};

// The box's text as it comes in (arrivingText), and where the caret goes in it: after the pasted
// text, or where it was.
Arrived arrive(const QLineEdit* box, const QString& text, int cursor, Arrival kind)
{
    // No direction mark; in a one-line box, no line end at either end of its text, and a blank for
    // each break inside.
    const auto finish = [kind](const QString& t, int at) -> Arrived {
        const QString clean = text::withoutDirectionMarks(t);
        const int caret = int(text::withoutDirectionMarks(t.left(at)).size());
        if (kind == Arrival::Figure)
            return {clean, caret};
        const auto isBreak = [](QChar c) { return c == u'\r' || c == u'\n' || c == u'\t'; };
        qsizetype from = 0, to = clean.size();
        while (from < to && isBreak(clean.at(from)))
            ++from;
        while (to > from && isBreak(clean.at(to - 1)))
            --to;
        const QString kept = clean.mid(from, to - from);
        return {oneLineText(kept),
                int(oneLineText(kept.left(qBound(from, qsizetype(caret), to) - from)).size())};
    };
    const std::optional<Pasting>& p = pasting();
    if (!p || !box || p->box != box || text.size() < p->kept)
        return finish(text, cursor);
    // Where the paste went: the text holds what it kept of the text before it, before and after
    // what came in. What came in is the pasted text cleaned, as much of it as the box has room for.
    const QString& before = p->before;
    qsizetype head = 0;
    while (head < p->kept && head < before.size() && text.at(head) == before.at(head))
        ++head;
    const qsizetype tail = p->kept - head;
    const QString pasted =
        cleanPiece(p->pasted, p->whole).left(qMax<qsizetype>(0, box->maxLength() - p->kept));
    const QString upTo = text.left(head) + pasted;
    return finish(upTo + text.right(tail), int(upTo.size()));
}

// The text a paste by the keys brings into the box, cleaned as the box will take it.
QString pastedByKeys(const QLineEdit* box)
{
    const bool whole = box->text().isEmpty() || box->selectedText() == box->text();
    return cleanPiece(QGuiApplication::clipboard()->text(), whole);
}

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
        if (key->key() == Qt::Key_Backspace || key->key() == Qt::Key_Delete || modifierOnly(key))
            return false;
        const auto* box = qobject_cast<const QLineEdit*>(watched);
        QString incoming;
        if (box && key->matches(QKeySequence::Paste))
            incoming = pastedByKeys(box);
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

    State validate(QString& text, int& pos) const override
    {
        const Arrived in = arrive(box, text, pos, Arrival::Figure);
        const QString why = rule.refusal(in.text, in.text);
        if (why.isEmpty()) {
            refused.reset();
            if (in.text != text) {
                text = in.text;
                pos = in.cursor;
            }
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
    detail::watchPastes();
    field->installEventFilter(new KeyGate(field, rule));
    if (auto* box = qobject_cast<QLineEdit*>(field))
        box->setValidator(new TextGate(box, rule));
}

// Flattens the text of a one-line box as it arrives, through the box's validator, the one door
// every road into the box goes through.
class OneLine : public QValidator
{
public:
    explicit OneLine(QLineEdit* box) : QValidator(box), box(box)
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
        const Arrived in = arrive(box, text, pos, Arrival::Text);
        if (in.text != text) {
            pos = in.cursor;
            text = in.text;
            flattened = true;
        }
        return Acceptable;
    }

private:
    const QLineEdit* box;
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
            incoming = oneLineText(pastedByKeys(field));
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

bool modifierOnly(const QKeyEvent* event)
{
    switch (event->key()) {
    case Qt::Key_Shift:
    case Qt::Key_Control:
    case Qt::Key_Alt:
    case Qt::Key_AltGr:
    case Qt::Key_Meta:
    case Qt::Key_Super_L:
    case Qt::Key_Super_R:
    case Qt::Key_Hyper_L:
    case Qt::Key_Hyper_R:
    case Qt::Key_CapsLock:
    case Qt::Key_NumLock:
    case Qt::Key_ScrollLock:
    case Qt::Key_Mode_switch:
    case Qt::Key_Direction_L:
    case Qt::Key_Direction_R:
        return true;
    default:
        break;
    }
    const QString typed = event->text();
    if (!typed.isEmpty())
        return std::all_of(typed.begin(), typed.end(), text::isDirectionMark);
    // A key the toolkit knows no name for that types nothing (a group's latch or lock).
    return event->key() == Qt::Key_unknown || event->key() == 0;
}

QString arrivingText(const QLineEdit* box, const QString& text, Arrival kind)
{
    return arrive(box, text, int(text.size()), kind).text;
}

namespace {

// A paste into a line edit (the paste keys, the middle button, a drop, the context menu's paste),
// made known to arrive() while the box takes it. True when the event was handled.
bool pasteRoad(QObject* watched, QEvent* event)
{
    static const QEvent* delivering = nullptr;
    const QEvent::Type type = event->type();
    if (event == delivering || (type != QEvent::KeyPress && type != QEvent::MouseButtonRelease &&
                                type != QEvent::Drop && type != QEvent::ChildPolished))
        return false;
    auto* box = qobject_cast<QLineEdit*>(watched);
    // A date picker reads a paste as typed keys, by its own roads.
    if (!box || qobject_cast<const QAbstractSpinBox*>(box->parentWidget()))
        return false;
    // The context menu's paste, wired as the menu is made ready to show.
    if (type == QEvent::ChildPolished) {
        if (auto* menu = qobject_cast<QMenu*>(static_cast<QChildEvent*>(event)->child()))
            for (QAction* action : menu->actions())
                if (action->objectName() == QLatin1String("edit-paste") ||
                    action->text().endsWith(
                        u'\t' + QKeySequence(QKeySequence::Paste).toString(QKeySequence::NativeText))) {
                    QObject::disconnect(action, nullptr, box, nullptr);
                    QObject::connect(action, &QAction::triggered, box, [box] {
                        const PasteScope scope(box, QGuiApplication::clipboard()->text(), true);
                        box->paste();
                    });
                }
        return false;
    }
    if (box->isReadOnly())
        return false;
    bool replacesSelection = false;
    QString pasted;
    if (type == QEvent::KeyPress) {
        if (!static_cast<QKeyEvent*>(event)->matches(QKeySequence::Paste))
            return false;
        replacesSelection = true;
        pasted = QGuiApplication::clipboard()->text();
    } else if (type == QEvent::MouseButtonRelease) {
        if (static_cast<QMouseEvent*>(event)->button() != Qt::MiddleButton ||
            !QGuiApplication::clipboard()->supportsSelection())
            return false;
        pasted = QGuiApplication::clipboard()->text(QClipboard::Selection);
    } else {
        // (A text moved inside the box is the box's own.)
        const auto* drop = static_cast<QDropEvent*>(event);
        const QMimeData* dropped = drop->mimeData();
        if (!dropped || !dropped->hasText() || drop->source() == box)
            return false;
        pasted = dropped->text();
    }
    // The event goes on as it would have, its filters and the box's own handling included, with
    // the paste known for what it is.
    const PasteScope scope(box, pasted, replacesSelection);
    const QEvent* outer = delivering;
    delivering = event;
    QCoreApplication::sendEvent(box, event);
    delivering = outer;
    event->accept();
    return true;
}

class PasteRoads : public QObject
{
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override { return pasteRoad(watched, event); }
};

} // namespace

void detail::watchPastes()
{
    static QPointer<PasteRoads> roads;
    if (!roads && QCoreApplication::instance()) {
        roads = new PasteRoads(QCoreApplication::instance());
        QCoreApplication::instance()->installEventFilter(roads);
    }
}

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
    detail::watchPastes();
    if (!box->validator())
        box->setValidator(new OneLine(box));
}

void lengthLimit(QLineEdit* field, int length, const QString& notice)
{
    field->setMaxLength(length);
    field->installEventFilter(new LengthNotice(field, notice));
}

} // namespace ui
