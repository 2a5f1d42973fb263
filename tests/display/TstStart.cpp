// The program starts on the display, signs in and opens a window where its code lays it out.
#include "Person.h"
#include "Suite.h"

#include "shell/Entries.h"

#include "platform/ui/Form.h"

#include <QLineEdit>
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

// The harness's own roads: a paste from the test program's clipboard lands in a plain box of the
// program (the employee file's name box, while adding), with Ctrl+V and with Shift+Insert.
void TstStart::pasteIntoABox()
{
    Run run(u"paste"_s);
    steps(run, [&] {
        Person p(run);
        p.startAndSignIn();
        p.open(u"ToolButton25"_s, u"Form2"_s);
        p.click(u"Form2"_s, u"ToolButton9"_s);
        p.click(u"Form2"_s, u"Edit1"_s);
        QVERIFY(p.paste(u"حمداني"_s));
        p.click(u"Form2"_s, u"Edit2"_s);
        QVERIFY(p.paste(u"ياسين"_s, u"shift+Insert"_s));
        p.shot(u"pasted"_s);
        // Shown as the program's own window shows the same text in the box.
        p.follow(u"Form2"_s, u"ToolButton9"_s);
        Twin::instance().widget<QLineEdit>(u"Form2"_s, u"Edit1"_s)->setText(u"حمداني"_s);
        QVERIFY(p.showsAsTwin(u"Form2"_s, u"Edit1"_s));
        p.follow(u"Form2"_s, u"ToolButton15"_s);
    });
}

// Every window the main window's tool bar opens modally is shown at the size its own code lays it
// out (so its controls are where the twin finds them), pictured, and closed by its close box.
void TstStart::everyWindowWhereItsCodePutsIt()
{
    Run run(u"every-window"_s);
    steps(run, [&] {
        Person p(run);
        p.startAndSignIn();
        for (int i = 0; i < shell::kWindowEntryCount; ++i) {
            const QString form = QString::fromLatin1(shell::kWindowEntries[i].window);
            const QString button = QString::fromLatin1(shell::kWindowEntries[i].toolButton);
            p.open(button, form);
            // What a window says as it opens (a notice) is answered first.
            while (p.boxShown())
                p.acknowledge(p.box());
            const XWindow w = p.window(form);
            p.expect(w.client.size() == Twin::instance().form(form)->size(),
                     form + u" is not the size its code lays it out"_s);
            p.shot(form);
            p.closeBox(form);
            if (p.boxShown())
                p.answerQuestion(p.box(), u"&Non"_s);
            require(run.waitGone(Twin::instance().form(form)->windowTitle()), form + u" did not close"_s);
        }
    });
}
