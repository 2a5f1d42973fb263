// Arshivo: the archive program. One window; takes no arguments.
#include "archive/Unit40.h"
#include "platform/ui/Application.h"
#include "platform/ui/Boxes.h"

#include <QApplication>

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    ui::setProgramName(QStringLiteral("Arshivo"));
    ui::Application::setup();
    ui::Application::create(arshivo::Form1);
    return ui::Application::exec(arshivo::Form1);
}
