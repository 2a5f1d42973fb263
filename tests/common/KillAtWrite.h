#pragma once
// Crash tests: a job run in a child process that dies by SIGKILL just before its N-th write to
// the database (the writes counted by db::setWriteHook, and the other changes on the disk a
// test chooses to count), as a killed program or a power cut would leave the file. The child is a fork of the test: it starts with the test's windows,
// table objects and open connection as they are, runs the job, and either dies at write N or,
// when the job ends before it, leaves with the number of writes the job made.
//
// Before a run the test holds no transaction open (the child must take its own locks). After
// it, the test's connection reads the file as the child left it: a hot journal is rolled back
// on its next read, as at the next start. Rows already loaded in table objects are the test's
// old ones: read the file through SQL, or reopen what is read.
#include "platform/db/WriteHook.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QTest>
#include <QThread>
#include <QThreadPool>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <exception>
#include <functional>
#include <sys/wait.h>
#include <unistd.h>

namespace killatwrite {

enum class End {
    Killed,     // died at write N: the writes before it were made, that one and the rest not
    Finished,   // the job ended before write N; `writes` says how many it made
    Failed      // the job threw, or the child could not be started
};

struct Outcome
{
    End end = End::Failed;
    int writes = 0;
};

// The child has only the thread that forks: threads that Qt keeps in its pool (after pictures
// were drawn, documents rendered) would be missing there, and work given to them never done;
// and a thread still ending at the fork may hold a lock (the memory allocator's under the
// address sanitizer) that the child would wait for forever. So the pool is emptied and its
// threads are let end first: they have left their work when waitForDone() returns, and are gone
// from the process a moment later (given up after a long while, as a QTRY would).
inline void endPooledThreads()
{
    QThreadPool::globalInstance()->waitForDone();
    auto pooledLeft = [] {
        QDir tasks(QStringLiteral("/proc/self/task"));
        for (const QString& t : tasks.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
            QFile name(tasks.filePath(t + QStringLiteral("/comm")));
            if (name.open(QIODevice::ReadOnly) && name.readAll().startsWith("Thread (pooled)"))
                return true;
        }
        return false;
    };
    const QDeadlineTimer giveUp(30000);
    while (pooledLeft() && !giveUp.hasExpired())
        QThread::yieldCurrentThread();
}

// Other changes on the disk that count as writes beside the database's (the file helpers'
// temporary files, renames, folders made): `counting` installs, in the child, a hook that calls
// the function it is given just before each such change (sys::setFileChangeHook does).
using MoreChanges = std::function<void(const std::function<void()>& change)>;

inline Outcome run(int n, const std::function<void()>& job, const MoreChanges& counting = {})
{
    int channel[2];
    if (::pipe(channel) != 0)
        return {};
    endPooledThreads();
    std::fflush(nullptr);
    const pid_t child = ::fork();
    if (child < 0) {
        ::close(channel[0]);
        ::close(channel[1]);
        return {};
    }
    if (child == 0) {
        ::close(channel[0]);
        int made = 0;
        const std::function<void()> change = [n, &made] {
            if (++made == n)
                ::kill(::getpid(), SIGKILL);
        };
        db::setWriteHook([&change](db::WriteKind, int, const QString&) { change(); });
        if (counting)
            counting(change);
        int code = 0;
        try {
            job();
        } catch (...) {
            code = 2;
        }
        if (::write(channel[1], &made, sizeof made) != sizeof made)
            code = 3;
        ::_exit(code);   // no destructors, no flush: the parent owns everything the child shares
    }
    ::close(channel[1]);
    int status = 0;
    while (::waitpid(child, &status, 0) < 0) {
        if (errno != EINTR) { // no such child (any more): nothing to tell of its end
            ::close(channel[0]);
            return {};
        }
    }
    Outcome out;
    if (WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) {
        out.end = End::Killed;
        out.writes = n - 1;
    } else if (WIFEXITED(status) && WEXITSTATUS(status) == 0
               && ::read(channel[0], &out.writes, sizeof out.writes) == sizeof out.writes) {
        out.end = End::Finished;
    }
    ::close(channel[0]);
    return out;
}

// Kills the job at its first write, then its second, and so on, until it runs to its end:
// `prepare` puts the database and the test's objects back as they were before each run, `check`
// reads what each run left (`n` the write it died at, or the end). Returns the number of runs,
// 0 when a run failed or a check failed (the test's own failure is already reported).
inline int atEveryWrite(const std::function<void()>& prepare, const std::function<void()>& job,
                        const std::function<void(int n, const Outcome&)>& check, const MoreChanges& counting = {})
{
    for (int n = 1;; ++n) {
        prepare();
        const Outcome out = run(n, job, counting);
        if (out.end == End::Failed)
            return 0;
        check(n, out);
        if (QTest::currentTestFailed())
            return 0;
        if (out.end == End::Finished)
            return n;
    }
}

} // namespace killatwrite
