// Dates typed on the keyboards a bursar's machine has: a French (AZERTY) keyboard, whose digits
// are typed with Shift and "-" without; the Arabic ones (the Middle East layout, the North
// African AZERTY one, the one of Eastern Arabic digits); Latin and Arabic together, switched by
// Alt+Shift in the middle of a date. Real X keys on the layout loaded into the server: the date
// the keys spell is the date stored.
#include "Person.h"
#include "Suite.h"

#include <QComboBox>
#include <QTest>

using namespace display;
using namespace Qt::StringLiterals;

namespace {

const QString kSituation = u"Form18"_s;

// The text of an item of the twin's list (the program's own list).
QString itemOf(const QString& form, const QString& list, int index)
{
    auto* box = Twin::instance().widget<QComboBox>(form, list);
    require(box && box->count() > index, list + u" has no item %1"_s.arg(index));
    return box->itemText(index);
}

// A box's whole text typed over: a click on it, End, Shift+Home, the text.
void retype(Person& p, const QString& form, const QString& box, const QString& text)
{
    p.click(form, box);
    p.key(u"End"_s);
    p.key(u"shift+Home"_s);
    p.type(text);
}

} // namespace

void TstKeyboards::datesTyped_data()
{
    QTest::addColumn<QString>("layouts");
    QTest::addColumn<QString>("variants");
    QTest::addColumn<QString>("options");
    QTest::addColumn<QStringList>("keys"); // typed in turn; "switch": Alt+Shift, to the other layout
    QTest::addColumn<QString>("stored");
    QTest::newRow("French AZERTY") << u"fr"_s << QString() << QString() << QStringList{u"22-03-2026"_s}
                                   << u"2026-03-22"_s;
    QTest::newRow("Arabic AZERTY") << u"ara"_s << u"azerty"_s << QString() << QStringList{u"22-03-2026"_s}
                                   << u"2026-03-22"_s;
    QTest::newRow("Arabic, the month by its name")
        << u"ara"_s << QString() << QString() << QStringList{u"24-مارس-2026"_s} << u"2026-03-24"_s;
    QTest::newRow("Arabic, its own digits")
        << u"ara"_s << u"digits"_s << QString() << QStringList{u"٢٢-٠٣-٢٠٢٦"_s} << u"2026-03-22"_s;
    QTest::newRow("French and Arabic, switched in the date")
        << u"fr,ara"_s << u","_s << u"grp:alt_shift_toggle"_s
        << QStringList{u"22-"_s, u"switch"_s, u"مارس"_s, u"switch"_s, u"-2026"_s} << u"2026-03-22"_s;
    QTest::newRow("English") << u"us"_s << QString() << QString() << QStringList{u"22-03-2026"_s}
                             << u"2026-03-22"_s;
}

// The situation: a revenue typed, its receipt date typed day first on the keyboard of the row
// after a click and Home, then saved: the receipt date stored is the date the keys spell, never
// one made of its pieces (22 taken with the month shown, 03 begun as another date).
void TstKeyboards::datesTyped()
{
    QFETCH(QString, layouts);
    QFETCH(QString, variants);
    QFETCH(QString, options);
    QFETCH(QStringList, keys);
    QFETCH(QString, stored);
    // (Loaded before the program starts, which reads it then; the English one back once it ended.)
    const KeyboardInUse keyboard(layouts, variants, options);
    QVERIFY2(keyboard.loaded, "the keyboard's layout could not be loaded");
    Run run(u"dates-typed-"_s +
            QString::fromLatin1(QTest::currentDataTag()).replace(u' ', u'-').remove(u','));
    steps(run, [&] {
        Person p(run);
        p.startAndSignIn();
        p.open(u"ToolButton6"_s, kSituation);
        retype(p, kSituation, u"Edit1"_s, u"25000"_s);
        retype(p, kSituation, u"Edit6"_s, u"0109876"_s);
        p.click(kSituation, u"DateTimePicker2"_s);
        p.key(u"Home"_s);
        const int group = Screen::instance().keyboardGroup();
        for (const QString& k : keys) {
            if (k == u"switch"_s)
                p.key(u"alt+Shift_L"_s);
            else
                p.type(k);
        }
        p.expect(Screen::instance().keyboardGroup() == group, u"the layout was not switched back"_s);
        p.shot(u"typed"_s);
        p.pick(kSituation, u"ComboBox4"_s, itemOf(kSituation, u"ComboBox4"_s, 0).left(4));
        p.pick(kSituation, u"ComboBox1"_s, itemOf(kSituation, u"ComboBox1"_s, 1).left(4));
        p.click(kSituation, u"BitBtn3"_s);
        p.acknowledgeIfShown(u"revenue-refused"_s);
        p.expectEqual(
            run.sqlUntil(u"SELECT date(\"Date_Quit\") FROM \"Recette\" WHERE \"N°_Quit\" = '0109876'"_s,
                         stored),
            stored, u"the receipt date typed"_s);
        p.shot(u"saved"_s);
    });
}
