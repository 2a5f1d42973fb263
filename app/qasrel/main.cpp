// Qasrel: the bursar's office program (shell/Program.h).
#include "shell/Program.h"

#include <QApplication>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    return shell::runQasrel();
}
