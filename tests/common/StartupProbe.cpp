// The start-up probe: Qasrel's own run (shell::runQasrel, as its main() calls it) on the
// program folder it sits in, with the boxes written to standard output instead of being shown
// (questions answer No). It prints "sign-in window: " and that window's caption as soon as it
// is shown, then "created: " and the names of every instance in their order of creation once
// the order is complete, and ends. Used by the start-up test and bench_startup; never part of
// the program.
#include "shell/Program.h"
#include "shell/Unit23.h"

#include "platform/ui/Application.h"
#include "platform/ui/Boxes.h"

#include <QApplication>
#include <QTimer>
#include <cstdio>

namespace {

void printLine(const QString& line)
{
    std::fputs(line.toUtf8().constData(), stdout);
    std::fputc('\n', stdout);
    std::fflush(stdout);
}

QString kindName(ui::BoxKind kind)
{
    switch (kind) {
    case ui::BoxKind::Notice:
        return QStringLiteral("notice");
    case ui::BoxKind::Warning:
        return QStringLiteral("warning");
    case ui::BoxKind::Question:
        return QStringLiteral("question");
    case ui::BoxKind::InformationQuestion:
        return QStringLiteral("information");
    case ui::BoxKind::Error:
        return QStringLiteral("error");
    case ui::BoxKind::Input:
        return QStringLiteral("input");
    case ui::BoxKind::OpenFile:
        return QStringLiteral("file");
    case ui::BoxKind::SaveFile:
        return QStringLiteral("save file");
    }
    return {};
}

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    ui::BoxHook boxes;
    boxes.onShown = [](const ui::ShownBox& box) {
        printLine(QStringLiteral("box ") + kindName(box.kind) + QStringLiteral(": ") + box.text);
    };
    // The first turn of the event loop, once the program has shown its sign-in window.
    QTimer::singleShot(0, [] {
        if (Form23 && Form23->isVisible())
            printLine(QStringLiteral("sign-in window: ") + Form23->windowTitle());
        // The rest of the creation order runs on behind the sign-in window, as in use; the
        // probe ends after its last step.
        ui::Application::createLater([] {
            printLine(QStringLiteral("created: ") + ui::Application::instanceNames().join(u' '));
            ui::Application::terminate();
        });
    });
    return shell::runQasrel();
}
