#pragma once
// Creates the files the program starts from, each only when it is missing: Ledgora.mdb (every
// table, the rows needed to start, the shipped data), Ledgora_Maj.mdb (the job titles) and
// settings.ini (from the template, the access code stored as a salted hash). A user's file is
// never touched.
#include "core/data/Passwords.h"

#include "platform/db/Schema.h"

#include <QString>
#include <QStringList>

namespace db {
class Connection;
}

namespace coredata {

struct BuildOptions
{
    QString folder;         // the program folder
    QString dataDir;        // settings/settings.ini.in, tables/*.csv, seed/*.csv
    QString signInPassword; // the first sign-in password, stored hashed
    int iterations = passwords::kDefaultIterations;
    // The institution record's access code: empty keeps the template's; given, it is the code
    // of a new settings.ini, and replaces the code of an existing one (the only change ever
    // made to a user's file).
    QString accessCode{};
};

struct BuildReport
{
    bool settingsCreated = false;
    bool mainCreated = false;
    bool updateCreated = false;
    bool accessCodeChanged = false; // an existing settings.ini took the given access code
    QStringList loaded; // data files loaded, each told as reportLines tells it
};

// What the builder says of a build, a line for each file of the folder, then one for each data
// file loaded: "أنشئ الملف Ledgora.mdb", "بقي الملف settings.ini كما كان", ...
QStringList reportLines(const BuildReport& report);

// Throws text::Error. A build that writes holds the program folder while it does (sys::FolderLock,
// as Qasrel and Arshivo hold it): while another program holds it (a running Qasrel, Arshivo, a
// build running or stopped) it is refused at once, naming that program, and writes nothing; the
// lock file it made for its hold goes again at its end. Every missing file is made whole in a
// hidden folder of its own inside the program folder, then moved to its name (never over a file
// that appeared there meanwhile), settings.ini last: a build that fails (a full disk, a data
// file that does not load, a read-only settings.ini for a new access code) leaves the folder as
// it found it, with no file of its own and no folder it made. Its undo removes only a file it
// moved in, while its name still names that very file (its disk and node), unwritten since: never
// a file another program made or wrote meanwhile.
// Every build that holds the folder, and every start of Qasrel, first removes what a build cut
// off (killed, a power cut) left in `folder`: a hidden folder whose whole name is
// ".qasrel-dbbuilder-" and six ASCII letters or digits, of this user, that a build marked as its
// place (the file ".qasrel-dbbuilder" it writes there first; or left empty, cut off before
// that), holding nothing else but the files a build makes there, and held by no build running
// now. Nothing else is touched (removeBuilderLeftovers; the build also removes the temporary
// file of a settings.ini it was writing, as sys::removeStaleParts does at Qasrel's start).
// Returns the names removed.
BuildReport buildProgramFiles(const BuildOptions& options);
QStringList removeBuilderLeftovers(const QString& folder);

// Loads one CSV file into a table: header = column names; "." decimals, dates "dd-mm-yyyy";
// an empty cell is "" in a text column and NULL elsewhere. Returns the number of rows.
int loadCsv(db::Connection& connection, const db::TableDef& table, const QString& path);

// The table a data file fills: its base name (Unicode normalised).
QString tableNameOfFile(const QString& path);

} // namespace coredata
