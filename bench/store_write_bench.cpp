// What the store's rollback journal costs per durable write against a write-ahead log with the same
// synchronous=FULL: the store's own setInteger beside a bare WAL upsert, both on the same disk in one
// run, in random order, with their ratio printed.
#include <sqlite3.h>
#include <stdlib.h>

#include <cstdio>
#include <filesystem>
#include <random>
#include <string>

#include "engine/sqlite/sqlite_store.h"
#include "paired_runs.h"

namespace {

class BenchDir {
 public:
  BenchDir() {
    std::string pattern = (std::filesystem::temp_directory_path() / "fivecases-store-bench-XXXXXX").string();
    if (mkdtemp(pattern.data())) path_ = pattern;
  }
  ~BenchDir() {
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
  }
  std::string file(const char* name) const { return path_ + "/" + name; }

 private:
  std::string path_;
};

// A bare write-ahead-log upsert with the same durability, for comparison.
class WalTable {
 public:
  explicit WalTable(const std::string& path) {
    ok_ = sqlite3_open(path.c_str(), &db_) == SQLITE_OK &&
          sqlite3_exec(db_,
                       "PRAGMA journal_mode=WAL; PRAGMA synchronous=FULL;"
                       "CREATE TABLE kv (key TEXT PRIMARY KEY NOT NULL, value INTEGER NOT NULL)",
                       nullptr, nullptr, nullptr) == SQLITE_OK &&
          sqlite3_prepare_v2(db_,
                             "INSERT INTO kv (key, value) VALUES ('get_Hints', ?1) ON CONFLICT(key) DO "
                             "UPDATE SET value = excluded.value",
                             -1, &upsert_, nullptr) == SQLITE_OK;
  }
  ~WalTable() {
    sqlite3_finalize(upsert_);
    sqlite3_close(db_);
  }
  WalTable(const WalTable&) = delete;
  WalTable& operator=(const WalTable&) = delete;
  bool ok() const { return ok_; }
  bool write(int value) {
    sqlite3_bind_int(upsert_, 1, value);
    const bool done = sqlite3_step(upsert_) == SQLITE_DONE;
    sqlite3_reset(upsert_);
    return done;
  }

 private:
  sqlite3* db_ = nullptr;
  sqlite3_stmt* upsert_ = nullptr;
  bool ok_ = false;
};

}  // namespace

int main() {
  BenchDir dir;
  eng::SqliteStore store(dir.file("progress.sqlite"));
  WalTable wal(dir.file("wal.sqlite"));
  if (!store.isPersistent() || !wal.ok()) {
    std::fprintf(stderr, "store_write_bench: could not open both stores in %s\n", dir.file("").c_str());
    return 1;
  }
  int i = 0;
  bool failed = false;
  const bench::Side journal{"store", [&] { store.setInteger("get_Hints", ++i); }};
  const bench::Side walSide{"wal", [&] { failed = !wal.write(++i) || failed; }};
  std::mt19937 random(7);
  const bench::PairedResult result = bench::runPaired(journal, walSide, 15, 20, random);
  bench::printPaired("durable write of one key", journal, walSide, result);
  if (failed || !store.isPersistent()) {
    std::fprintf(stderr, "store_write_bench: a write failed\n");
    return 1;
  }
  return 0;
}
