// Writes the program's own sounds and animations into the folder given on the command line;
// with --seals, the printed budget's seal pictures only.
#include "Assets.h"
#include "Seals.h"

#include <QCoreApplication>
#include <QTextStream>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = QCoreApplication::arguments();
    const bool seals = args.size() == 3 && args.at(1) == QStringLiteral("--seals");
    if (args.size() != 2 && !seals) {
        QTextStream(stderr) << "usage: qasrel_assetgen [--seals] <folder>\n";
        return 2;
    }
    QString error;
    if (!(seals ? assets::writeSeals(args.at(2), &error) : assets::writeAll(args.at(1), &error))) {
        QTextStream(stderr) << error << '\n';
        return 1;
    }
    return 0;
}
