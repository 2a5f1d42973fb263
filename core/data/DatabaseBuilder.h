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
    QStringList loaded; // data files loaded, "<file>: <rows>"
};

// Throws text::Error. Every missing file is made whole in a hidden folder of its own inside the
// program folder, then moved to its name (never over a file that appeared there meanwhile),
// settings.ini last: a build that fails (a full disk, a data file that does not load, a
// read-only settings.ini for a new access code) leaves the folder as it found it, with no file
// of its own and no folder it made.
// Every build, and every start of Qasrel, first removes what a build cut off (killed, a power
// cut) left in `folder`: a hidden folder named ".qasrel-dbbuilder-" and six letters or digits,
// of this user, holding nothing but the files a build makes there, and held by no build running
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
