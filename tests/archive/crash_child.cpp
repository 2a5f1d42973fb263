// A job run over and over until it is killed, for the crash tests: writing transactions into
// the working database, archiving it, or restoring archives in turn. Prints "round N" after
// each finished round.
#include "ArchiveFixture.h"
#include "archive/ArchiveJobs.h"

#include "platform/db/Connection.h"
#include "platform/db/Transaction.h"

#include <QCoreApplication>
#include <QStringList>
#include <cstdio>

using namespace Qt::StringLiterals;

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments().mid(1);
    if (args.size() < 2)
        return 2;
    const QString job = args[0];
    const QString program = args[1];
    const arshivo::DatabaseKeys keys = fixture::kKeys;
    for (long round = 1;; ++round) {
        if (job == u"commit"_s) {
            db::Connection c;
            c.open(arshivo::workingDatabasePath(program), keys.current);
            db::Transaction tx(c);
            c.exec(u"UPDATE \"Stock\" SET \"Désignation\" = 'round %1'"_s.arg(round));
            tx.commit();
        } else if (job == u"archive"_s) {
            arshivo::archiveDatabase(program, u"loop.mdb"_s, keys);
        } else if (job == u"restore"_s) {
            const QString chosen = args[2 + int(round % 2)];
            if (arshivo::restoreDatabase(program, chosen, keys) != arshivo::RestoreResult::Restored)
                return 3;
        } else {
            return 2;
        }
        std::printf("round %ld\n", round);
        std::fflush(stdout);
    }
}
