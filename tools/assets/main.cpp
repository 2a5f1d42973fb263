// Writes the program's own sounds and animations into the folder given on the command line.
#include "Assets.h"

#include <QCoreApplication>
#include <QTextStream>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = QCoreApplication::arguments();
    if (args.size() != 2) {
        QTextStream(stderr) << "usage: qasrel_assetgen <folder>\n";
        return 2;
    }
    QString error;
    if (!assets::writeAll(args.at(1), &error)) {
        QTextStream(stderr) << error << '\n';
        return 1;
    }
    return 0;
}
