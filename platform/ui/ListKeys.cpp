#include "platform/ui/ListKeys.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPointer>
#include <algorithm>

namespace ui {

namespace {

// The longest pause between two keys of one search: a bursar types a two-digit category on the
// keyboard's top row, Shift held on an AZERTY keyboard.
constexpr qint64 kBetweenKeysMs = 1000;

struct Search
{
    QPointer<QComboBox> list;
    QString typed;
    QElapsedTimer last;
};

Search& search()
{
    static Search s;
    return s;
}

bool begins(const QComboBox* list, int i, const QString& typed)
{
    return list->itemText(i).trimmed().startsWith(typed, Qt::CaseInsensitive);
}

int firstBeginning(const QComboBox* list, const QString& typed)
{
    for (int i = 0; i < list->count(); ++i)
        if (begins(list, i, typed))
            return i;
    return -1;
}

// The item after the current one that begins with `typed`, round the end of the list.
int nextBeginning(const QComboBox* list, const QString& typed)
{
    const int n = list->count();
    for (int step = 1; step <= n; ++step) {
        const int i = (qMax(list->currentIndex(), -1) + step + n) % n;
        if (begins(list, i, typed))
            return i;
    }
    return -1;
}

bool sameCharacter(const QString& typed)
{
    return std::all_of(typed.begin(), typed.end(), [&](QChar c) { return c == typed.front(); });
}

} // namespace

bool pickTyped(QComboBox* list, const QKeyEvent* key)
{
    const QString text = key->text();
    if (list->isEditable() || text.size() != 1 || !text.at(0).isPrint() || text.at(0).isSpace() ||
        (key->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)))
        return false;
    Search& s = search();
    if (s.list != list || !s.last.isValid() || s.last.elapsed() > kBetweenKeysMs)
        s.typed.clear();
    s.list = list;
    s.last.restart();
    s.typed += text;
    int picked = firstBeginning(list, s.typed);
    if (picked < 0 && s.typed.size() > 1 && sameCharacter(s.typed))
        picked = nextBeginning(list, text);
    if (picked < 0) {
        // Nothing begins so: the key begins a new search.
        s.typed = text;
        picked = firstBeginning(list, s.typed);
    }
    if (picked >= 0 && picked != list->currentIndex()) {
        list->setCurrentIndex(picked);
        Q_EMIT list->activated(picked);
        Q_EMIT list->textActivated(list->itemText(picked));
    }
    return true;
}

namespace {

class ListKeys : public QObject
{
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        auto* list = qobject_cast<QComboBox*>(watched);
        if (!list)
            return false;
        // A search is typed in one stay in the list.
        if (event->type() == QEvent::FocusIn && search().list == list)
            search().typed.clear();
        return event->type() == QEvent::KeyPress && pickTyped(list, static_cast<QKeyEvent*>(event));
    }
};

} // namespace

void typedKeysPick(QComboBox* list)
{
    static QPointer<ListKeys> keys;
    if (!keys)
        keys = new ListKeys(QCoreApplication::instance());
    // Installed again, a filter moves first: the list's own key handlers (a pick-only switch)
    // come after.
    list->removeEventFilter(keys);
    list->installEventFilter(keys);
}

void keepListFocus(QObject* object, QEvent* event)
{
    if (event->type() != QEvent::DeferredDelete)
        return;
    // A combo box made a pick-only list drops its text box later; the text box hands the focus on
    // to the combo box, so that, deleted, it would take the combo box's focus with it.
    auto* edit = qobject_cast<QLineEdit*>(object);
    auto* combo = edit ? qobject_cast<QComboBox*>(edit->parentWidget()) : nullptr;
    if (combo && combo->lineEdit() != edit && edit->focusProxy() == combo)
        edit->setFocusProxy(nullptr);
}

} // namespace ui
