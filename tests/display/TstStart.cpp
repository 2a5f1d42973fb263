// The program starts on the display, signs in and opens a window where its code lays it out.
#include "Person.h"
#include "Suite.h"

#include "platform/ui/Form.h"

#include <QTest>

using namespace display;
using namespace Qt::StringLiterals;

void TstStart::signInAndOpen()
{
    Run run(u"start"_s);
    steps(run, [&] {
        Person p(run);
        p.startAndSignIn();
        p.shot(u"main"_s);
        const XWindow main = p.window(u"Form1"_s);
        QCOMPARE(main.client.size(), Twin::instance().form(u"Form1"_s)->size());
        p.open(u"ToolButton28"_s, u"Form28"_s);
        p.shot(u"orders"_s);
    });
}
