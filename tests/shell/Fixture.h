#pragma once
// A program folder in a temporary directory with Ledgora.mdb and Ledgora_Maj.mdb made by the
// builder from the repository's settings template, start-up rows and the 76 job titles.
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <functional>
#include <memory>

class QWidget;
namespace coredata {
class TDataModule1;
}

namespace db {
class Connection;
}

namespace fixture {

// The sign-in password of the fixture's mot_passe row.
QString signInPassword();

struct Program
{
    Program();
    QTemporaryDir dir;
    QString folder() const { return dir.path(); }
    QString path(const QString& fileName) const;
    // A connection to a database of the folder with the current key.
    std::unique_ptr<db::Connection> connect(const QString& fileName = QStringLiteral("Ledgora.mdb")) const;
    // Runs statements on a database of the folder.
    void exec(const QString& fileName, const QString& sql) const;
    // The job titles of a database, in stored order.
    QStringList jobTitles(const QString& fileName = QStringLiteral("Ledgora.mdb")) const;

private:
    QTemporaryDir scratch;
};

// Every window of the program made over a program folder in the creation order, with a data
// module of the test's own, all made before the test looks at them (the program's style and
// box rules set up first). `seed` fills the folder's databases before the data module opens.
struct AllWindows
{
    explicit AllWindows(const std::function<void(Program&)>& seed = {});
    ~AllWindows();
    Program program;

private:
    std::unique_ptr<coredata::TDataModule1> module;
};

// The program's window of that name, or none.
QWidget* programWindow(const QString& name);
// The names of the program's windows that `keep` accepts.
QStringList programWindowNames(const std::function<bool(QWidget*)>& keep = {});
// Shows the program's window of that name as the program opens it: a window that another window
// opens over its own rows (Form37, Form38) is opened by that window.
void showAsOpened(const QString& name, QWidget* window);

} // namespace fixture
