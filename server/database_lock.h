// One server per database: a lock file beside it, FILE.lock, held with
// flock for the whole life of the process that took it, and naming that
// process (its pid, and once it listens its address) for the one refused.
// The kernel lets the lock go when the process ends, however it ends, so a
// server killed with SIGKILL leaves no lock that stops the next one.
#ifndef SERVER_DATABASE_LOCK_H_
#define SERVER_DATABASE_LOCK_H_

#include <string>
#include <string_view>

namespace server {

// The name of the lock file: the database's with this after it.
constexpr std::string_view LockSuffix = ".lock";

struct DatabaseLock {
  int Fd = -1;  // the lock file, held locked; -1 when none is held
  std::string Path;
};

// TakeDatabaseLock: takes the lock of the database at databasePath, and
// writes this process's pid into the lock file.
// Given:    databasePath, as the command line names it.
// Returned: true and lock; else false and error, "DB: why": another
//           process holds it ("in use by another transit-server (pid N,
//           http://ADDRESS:PORT/)", as far as the holder has said), or the
//           lock file cannot be made or locked.
// Notes:    The lock file is left in place when the lock is let go:
//           removing it could let two processes lock two files of one name.
bool TakeDatabaseLock(const std::string& databasePath, DatabaseLock& lock, std::string& error);

// SayHolder: writes what the lock file tells a refused process, as
// "pid N, http://ADDRESS:PORT/" (where the server listens).
// Returned: false and error, "DB.lock: why", when it cannot be written.
bool SayHolder(DatabaseLock& lock, std::string_view holder, std::string& error);

// HolderText: "pid N" and, when given, ", " and where it listens.
std::string HolderText(long pid, std::string_view address);

// ReleaseDatabaseLock: lets the lock go (nothing when none is held).
void ReleaseDatabaseLock(DatabaseLock& lock);

}  // namespace server

#endif  // SERVER_DATABASE_LOCK_H_
