#pragma once
// A fault-injection point for crash tests. When a hook is set, the database layer calls it just
// before each write it carries out, with the write's number counted from 1 since the hook was
// set:
//  - every statement run through db::Statement that can change the file (INSERT, UPDATE,
//    DELETE, CREATE, ...), on its first step; outside a transaction it is also its own commit;
//  - every statement run through Connection::exec, every Connection::backupTo (the copy's
//    writes) and Connection::rekey;
//  - the COMMIT of each outermost db::Transaction (WriteKind::Commit); a transaction's BEGIN,
//    SAVEPOINT, RELEASE and ROLLBACK are not counted.
// A hook that ends the process (tests/common/KillAtWrite.h raises SIGKILL) stops the program
// exactly where a power cut or a killed process would: the write and everything after it never
// happen. A hook may also throw to make the write fail.
//
// Only tests set a hook. Nothing in the program does, and no setting, argument or environment
// variable reaches it: unset, the layer does nothing more than test one pointer.
#include <QString>
#include <functional>

namespace db {

enum class WriteKind { Statement, Commit };

using WriteHook = std::function<void(WriteKind kind, int number, const QString& sql)>;

// Sets the hook for every connection of the process and restarts the count; an empty function
// removes it.
void setWriteHook(WriteHook hook);

namespace detail {
extern WriteHook* writeHook;
void runWriteHook(WriteKind kind, const char* sql);
} // namespace detail

} // namespace db
