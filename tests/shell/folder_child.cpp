// Qasrel's start on a program folder, as far as its hold on the folder goes, for the tests of
// two programs on one folder: the boxes are printed ("box: <text>") instead of shown,
// "holding" once the folder is held, "front" each time a second start asks for the window.
// Ends with 3 when the folder was not taken; runs until killed otherwise.
#include "shell/FolderHold.h"

#include "platform/ui/Boxes.h"

#include <QApplication>
#include <QWidget>
#include <cstdio>

namespace {
void print(const QString& line)
{
    std::fputs((line + u'\n').toUtf8().constData(), stdout);
    std::fflush(stdout);
}
} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    if (app.arguments().size() < 2)
        return 2;
    ui::setProgramName(QStringLiteral("Qasrel"));
    ui::BoxHook boxes;
    boxes.onShown = [](const ui::ShownBox& box) { print(QStringLiteral("box: ") + box.text); };
    const auto hold = shell::FolderHold::take(app.arguments().at(1));
    if (!hold)
        return 3;
    QWidget window;
    window.show();
    QObject::connect(hold.get(), &shell::FolderHold::broughtToFront, [] { print(QStringLiteral("front")); });
    print(QStringLiteral("holding"));
    return app.exec();
}
