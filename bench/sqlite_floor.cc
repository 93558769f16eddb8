// The floor under transit-server's throughput: SQLite's own committed
// inserts on this machine, each a transaction of its own on the disc, with
// the server's settings (WAL, synchronous=FULL) and a row of the size of
// an entry's version.  The server commits one such transaction per entry
// answered, so that it cannot answer faster than this; bench/server.sh
// prints the two side by side.
//   build-bench/bench/sqlite_floor FOLDER [INSERTS]
#include <sqlite3.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

constexpr int DefaultInserts = 2000;

bool Run(sqlite3* db, const char* sql) {
  char* message = nullptr;
  if (sqlite3_exec(db, sql, nullptr, nullptr, &message) == SQLITE_OK) return true;
  std::fprintf(stderr, "sqlite_floor: %s: %s\n", sql, message != nullptr ? message : "failed");
  sqlite3_free(message);
  return false;
}

// Inserts count rows, each committed alone, with one statement prepared
// once.
bool Insert(sqlite3* db, int count) {
  sqlite3_stmt* insert = nullptr;
  if (sqlite3_prepare_v2(db,
                         "INSERT INTO versions (observer, latitude, longitude, contact, time) "
                         "VALUES (?, '48.2082', '16.3738', 'II', '05:39:30.50')",
                         -1, &insert, nullptr) != SQLITE_OK) {
    std::fprintf(stderr, "sqlite_floor: prepare: %s\n", sqlite3_errmsg(db));
    return false;
  }
  bool ok = true;
  for (int i = 0; i < count && ok; ++i) {
    const std::string observer = "School " + std::to_string(i);
    ok = Run(db, "BEGIN IMMEDIATE") &&
         sqlite3_bind_text(insert, 1, observer.c_str(), -1, SQLITE_TRANSIENT) == SQLITE_OK &&
         sqlite3_step(insert) == SQLITE_DONE && sqlite3_reset(insert) == SQLITE_OK &&
         Run(db, "COMMIT");
  }
  if (!ok) std::fprintf(stderr, "sqlite_floor: insert: %s\n", sqlite3_errmsg(db));
  sqlite3_finalize(insert);
  return ok;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2 || argc > 3) {
    std::fprintf(stderr, "usage: sqlite_floor FOLDER [INSERTS]\n");
    return 2;
  }
  const int count = argc == 3 ? std::atoi(argv[2]) : DefaultInserts;
  const std::string path = std::string(argv[1]) + "/floor.db";
  sqlite3* db = nullptr;
  if (sqlite3_open(path.c_str(), &db) != SQLITE_OK) {
    std::fprintf(stderr, "sqlite_floor: %s: %s\n", path.c_str(), sqlite3_errmsg(db));
    return 1;
  }
  const bool ready =
      Run(db, "PRAGMA journal_mode = WAL") && Run(db, "PRAGMA synchronous = FULL") &&
      Run(db,
          "CREATE TABLE versions (id INTEGER PRIMARY KEY, observer TEXT, latitude TEXT, "
          "longitude TEXT, contact TEXT, time TEXT)");
  const auto start = std::chrono::steady_clock::now();
  const bool inserted = ready && count > 0 && Insert(db, count);
  const double seconds =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  sqlite3_close(db);
  if (!inserted) return 1;
  std::printf("  SQLite's committed inserts %.0f per second (%d in %.2f s)\n", count / seconds,
              count, seconds);
  return 0;
}
