// qasrel-dbbuilder <folder> [--password <sign-in password>] [--access-code <code>] [--data <data folder>]
// Creates Ledgora.mdb, Ledgora_Maj.mdb and settings.ini in the folder, each only when missing.
// --access-code sets the institution record's access code, also in an existing settings.ini.
#include "core/data/DatabaseBuilder.h"

#include "platform/text/Error.h"

#include <QCoreApplication>
#include <QStringList>
#include <QTextStream>

#include <cstdio>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QTextStream err(stderr);
    QTextStream out(stdout);
    QStringList args = app.arguments();
    args.removeFirst();

    coredata::BuildOptions options;
    options.signInPassword = QStringLiteral("qasrel"); // README names it and asks to change it
    options.dataDir = QStringLiteral(QASREL_DATA_DIR);
    for (qsizetype i = 0; i < args.size(); ++i) {
        const QString& a = args[i];
        if ((a == QStringLiteral("--password") || a == QStringLiteral("--data") ||
             a == QStringLiteral("--access-code")) &&
            i + 1 < args.size()) {
            QString& value = a == QStringLiteral("--password") ? options.signInPassword
                             : a == QStringLiteral("--data")   ? options.dataDir
                                                               : options.accessCode;
            value = args[++i];
            if (value.isEmpty()) {
                options.folder.clear();
                break;
            }
        } else if (!a.startsWith(QStringLiteral("--")) && options.folder.isEmpty()) {
            options.folder = a;
        } else {
            options.folder.clear();
            break;
        }
    }
    if (options.folder.isEmpty()) {
        err << QStringLiteral("الاستعمال: qasrel-dbbuilder <مجلد البرنامج> [--password <كلمة مرور الدخول>] "
                              "[--access-code <رمز الدخول>] [--data <مجلد البيانات>]\n");
        return 2;
    }

    try {
        for (const QString& line : coredata::reportLines(coredata::buildProgramFiles(options)))
            out << line << '\n';
    } catch (const text::Error& e) {
        err << "qasrel-dbbuilder: " << e.message() << '\n';
        return 1;
    }
    return 0;
}
