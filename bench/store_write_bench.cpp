// What the store's rollback journal costs per durable write against a write-ahead log with the same
// synchronous=FULL: the store's own setInteger beside a bare WAL upsert of the same row, on the same
// disk, side by side in one run. Prints the journal/WAL ratio.
// Usage: store_write_bench [repetitions] [writes per batch]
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
    if (!mkdtemp(pattern.data())) std::abort();
    path_ = pattern;
  }
  ~BenchDir() {
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
  }
  std::string file(const char* name) const { return path_ + "/" + name; }

 private:
  std::string path_;
};

// The same table and upsert as the store, on a write-ahead log.
class WalTable {
 public:
  explicit WalTable(const std::string& path) {
    sqlite3_open(path.c_str(), &db_);
    sqlite3_exec(db_,
                 "PRAGMA journal_mode=WAL; PRAGMA synchronous=FULL;"
                 "CREATE TABLE kv (key TEXT PRIMARY KEY NOT NULL, value INTEGER NOT NULL)",
                 nullptr, nullptr, nullptr);
    sqlite3_prepare_v2(db_,
                       "INSERT INTO kv (key, value) VALUES ('get_Hints', ?1) ON CONFLICT(key) DO UPDATE SET "
                       "value = excluded.value",
                       -1, &upsert_, nullptr);
  }
  ~WalTable() {
    sqlite3_finalize(upsert_);
    sqlite3_close(db_);
  }
  WalTable(const WalTable&) = delete;
  WalTable& operator=(const WalTable&) = delete;
  void write(int value) {
    sqlite3_bind_int(upsert_, 1, value);
    if (sqlite3_step(upsert_) != SQLITE_DONE) std::abort();
    sqlite3_reset(upsert_);
  }

 private:
  sqlite3* db_ = nullptr;
  sqlite3_stmt* upsert_ = nullptr;
};

}  // namespace

int main(int argc, char** argv) {
  const int repetitions = argc > 1 ? std::atoi(argv[1]) : 21;
  const int writes = argc > 2 ? std::atoi(argv[2]) : 20;
  BenchDir dir;
  eng::SqliteStore store(dir.file("progress.sqlite"));
  WalTable wal(dir.file("wal.sqlite"));
  int value = 0;
  const bench::Side journal{"journal", [&] { store.setInteger("get_Hints", ++value); }};
  const bench::Side log{"wal", [&] { wal.write(++value); }};
  std::mt19937 random(7);
  const bench::PairedResult result = bench::runPaired(journal, log, repetitions, writes, random);
  bench::printPaired("one durable write of a stored key", journal, log, result);
  if (!store.isPersistent()) {
    std::fprintf(stderr, "the store fell back to memory: the figure is not a write\n");
    return 1;
  }
  return 0;
}
