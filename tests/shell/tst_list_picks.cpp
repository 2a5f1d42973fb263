// Every list of the program, in its window as the program makes it over a realistic school's
// year, takes the item two typed characters spell: the keys come one by one with the event loop
// running between them, as a typist's do, the focus stays in the list after the first, and the
// list shows the item that begins with both (a category "14", not "1" then "4"). Windows and
// lists are found in the creation order: a list added anywhere is checked with no change here.
#include "Fixture.h"
#include "School.h"

#include "platform/db/Connection.h"
#include "platform/media/Sounds.h"
#include "platform/ui/Boxes.h"

#include "tests/common/ModalWindows.h"
#include "tests/common/Reachable.h"
#include "tests/common/Typing.h"

#include <QAbstractItemView>
#include <QCheckBox>
#include <QComboBox>
#include <QtTest>
#include <memory>

using namespace Qt::StringLiterals;

namespace {

// The window's lists of its own (not the editors a grid opens in a cell).
QList<QComboBox*> listsOf(QWidget* window)
{
    QList<QComboBox*> out;
    for (QComboBox* c : window->findChildren<QComboBox*>()) {
        bool inGrid = false;
        for (QWidget* p = c->parentWidget(); p && p != window; p = p->parentWidget())
            inGrid = inGrid || qobject_cast<QAbstractItemView*>(p);
        if (c->window() == window && !inGrid)
            out << c;
    }
    return out;
}

QString itemText(const QComboBox* list, int i)
{
    return list->itemText(i).trimmed();
}

// The first item whose text begins with `typed`, or -1.
int firstBeginning(const QComboBox* list, const QString& typed)
{
    for (int i = 0; i < list->count(); ++i)
        if (itemText(list, i).startsWith(typed, Qt::CaseInsensitive))
            return i;
    return -1;
}

// An item that two typed characters spell and the first alone does not: an item that begins
// with its first character is above it ("1" above "14"). Digits first: the lists of numbers are
// where the second key was lost. -1 when the list has none.
int spelledByTwo(const QComboBox* list)
{
    int found = -1;
    for (int i = 0; i < list->count(); ++i) {
        const QString t = itemText(list, i);
        if (t.size() < 2 || !t.at(0).isPrint() || t.at(0).isSpace() || t.at(1).isSpace())
            continue;
        if (firstBeginning(list, t.left(2)) != i || firstBeginning(list, t.left(1)) == i)
            continue;
        if (found < 0 || (t.at(0).isDigit() && !itemText(list, found).at(0).isDigit()))
            found = i;
    }
    return found;
}

// Brings a window into the mode where its lists are open to the user, as a person does first.
void openLists(const QString& name, QWidget* window)
{
    if (name != u"Form25"_s)
        return;
    // The retirement statement: a year ticked opens its job title, category and step lists.
    for (int k = 1; k <= 6; ++k) {
        auto* tick = window->findChild<QCheckBox*>(u"CheckBox"_s + QString::number(k));
        if (tick && tick->isEnabled() && !tick->isChecked())
            QTest::mouseClick(tick, Qt::LeftButton, {}, QPoint(4, tick->height() / 2));
    }
}

} // namespace

class TstListPicks : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void cleanupTestCase();
    void twoCharactersPick_data();
    void twoCharactersPick();

private:
    std::unique_ptr<fixture::AllWindows> windows;
    QStringList picked; // "window.list", for each list the walk typed into
};

void TstListPicks::initTestCase()
{
    windows = std::make_unique<fixture::AllWindows>([](fixture::Program& p) { school::load(*p.connect()); });
}

void TstListPicks::cleanupTestCase()
{
    windows.reset();
    // The walk reaches the lists of numbers: the retirement statement's categories.
    QVERIFY2(std::any_of(picked.begin(), picked.end(), [](const QString& s) { return s.startsWith(u"Form25."_s); }),
             qPrintable(picked.join(u", "_s)));
}

void TstListPicks::twoCharactersPick_data()
{
    QTest::addColumn<QString>("name");
    for (const QString& name :
         fixture::programWindowNames([](QWidget* w) { return !listsOf(w).isEmpty(); }))
        QTest::newRow(qPrintable(name)) << name;
}

void TstListPicks::twoCharactersPick()
{
    QFETCH(QString, name);
    QWidget* window = fixture::programWindow(name);
    QVERIFY(window);
    ui::BoxHook boxes;
    testui::ModalWindowsReturnAtOnce modalWindows;
    media::SoundHook sounds(false);
    fixture::showAsOpened(name, window);
    QVERIFY(QTest::qWaitForWindowActive(window));
    openLists(name, window);

    testui::Keyboard keys;
    for (QComboBox* list : listsOf(window)) {
        const testui::Reachable reachable(list);
        const int target = spelledByTwo(list);
        if (target < 0 || !list->isVisible() || !list->isEnabled())
            continue;
        const QString item = itemText(list, target);
        const QByteArray what = name.toUtf8() + "." + list->objectName().toUtf8() + ", " + item.left(2).toUtf8() +
                                " typed for " + item.toUtf8();
        // Brought by Tab, on an item that begins otherwise when there is one.
        for (int i = 0; i < list->count(); ++i)
            if (!itemText(list, i).startsWith(item.left(1))) {
                list->setCurrentIndex(i);
                break;
            }
        list->setFocus(Qt::TabFocusReason);
        QVERIFY2(list->hasFocus(), what);
        keys.typeAtPace(item.left(1));
        // A list the window itself keeps closed in this mode (opened here for the walk) is
        // closed again by the window's step after a pick: not a list the user types into.
        if (!list->isEnabled())
            continue;
        QVERIFY2(list->hasFocus(), what + ": the focus left the list after the first key for " +
                                       (QApplication::focusWidget() ? QApplication::focusWidget()->objectName().toUtf8()
                                                                    : QByteArray("nothing")));
        keys.typeAtPace(item.mid(1, 1));
        QVERIFY2(list->currentText().trimmed() == item, what + ": " + list->currentText().toUtf8());
        picked << name + u'.' + list->objectName() + u' ' + item;
    }
    window->hide();
}

QTEST_MAIN(TstListPicks)
#include "tst_list_picks.moc"
