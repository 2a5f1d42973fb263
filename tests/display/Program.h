#pragma once
// Qasrel as `bash scripts/run` leaves it, on the shipped database with a test school, one fresh
// program folder per run.
//
// The school's folder is made once per test program: the program folder's files (the program
// and its sounds and animations, linked from the build's program folder), the databases and
// settings.ini as the builder ships them (qasrel-dbbuilder, run as the build runs it), then the
// test school loaded into that database (tests/shell/School: institution, staff with spouses and
// children, suppliers, stock and vouchers, canteen days, budget, operations, payment orders).
// Each run copies that folder and starts the program in the copy; it is read back with SQL
// through the program's own database layer, with the key of the copy's settings.ini.
#include "Screen.h"

#include <QProcess>
#include <QString>
#include <QStringList>

#include <memory>

namespace db {
class Connection;
}

namespace display {

// The folder of the test program's pictures and logs: <build>/tests/display/<class>/.
QString outputFolder();
void setOutputFolder(const QString& folder);

// The school's program folder, made on first use (see above).
QString schoolFolder();

class Run
{
public:
    // A fresh copy of the school's folder for the case `name` (its pictures are named after it).
    explicit Run(const QString& name);
    ~Run();
    Run(const Run&) = delete;
    Run& operator=(const Run&) = delete;

    QString folder() const { return dir; }
    QString name() const { return caseName; }
    qint64 pid() const;
    bool running() const;

    // Starts Qasrel in the folder; the sign-in window is then waited for, the password typed and
    // Enter pressed, and the main window waited for. False, with the reason, when a step does
    // not come.
    bool start(QString* why);
    bool signIn(QString* why, const QString& password = QStringLiteral("qasrel"));

    // The program's shown windows (managed), oldest first; the one titled so, waited for.
    QList<XWindow> windows() const;
    XWindow waitWindow(const QString& title, int tries = 1500) const;
    XWindow waitWindow(const std::function<bool(const XWindow&)>& which, int tries = 1500) const;
    // Waits until no window of the program has that title.
    bool waitGone(const QString& title, int tries = 1500) const;
    // The topmost window of the program that is a message box or other transient window.
    XWindow box() const;

    // Waits until the program has handled the input sent so far, and the window manager the
    // windows it asked to show (Screen::settle, Screen::settleManager).
    bool settle() const;
    // A picture of the whole screen, once the program has settled, kept in the output folder as
    // <name>-<n>-<what>.png.
    QString shot(const QString& what);

    // Runs statements on the copy's working database before the program starts (a case's own
    // rows beside the school's).
    void exec(const QString& statements);
    // The rows of a query on the working database, columns joined by '|', rows by '\n'; an
    // error (the program holding a write) is read again once the folder's files change, within
    // a bound.
    QString sql(const QString& query) const;
    // An amount column of the rows `where` selects, as its column stores it (a currency column
    // in ten-thousandths), with two decimals; rows joined by '\n'.
    QString amounts(const QString& table, const QString& column, const QString& where) const;
    // Once the program has handled what was sent to it, reads the query again after each change
    // of the folder's files until it gives `expected` (within tries x 20 ms); returns the last
    // value read.
    QString sqlUntil(const QString& query, const QString& expected, int tries = 100) const;

    // Ends the program (its own process, by its id).
    void stop();

    // The judgments that did not hold (Person::expect).
    QStringList failures;

private:
    QString caseName;
    QString dir;
    std::unique_ptr<QProcess> process;
    mutable std::unique_ptr<db::Connection> connection;
    int shots = 0;
};

// Quotes a text for SQL.
QString quoted(const QString& text);

} // namespace display
