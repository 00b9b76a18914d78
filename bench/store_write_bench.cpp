// What the store's rollback journal costs per durable write against a write-ahead log with the same
// synchronous=FULL: the store's own setInteger beside a bare WAL upsert, both on the same disk in one
// run. Run with --benchmark_filter=Store for these two.
#include <benchmark/benchmark.h>
#include <sqlite3.h>
#include <stdlib.h>

#include <filesystem>
#include <string>

#include "engine/sqlite/sqlite_store.h"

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

void BM_StoreWriteRollbackJournal(benchmark::State& state) {
  BenchDir dir;
  eng::SqliteStore store(dir.file("progress.sqlite"));
  int i = 0;
  for (auto _ : state) store.setInteger("get_Hints", ++i);
  if (!store.isPersistent()) state.SkipWithError("the store fell back to memory");
}
BENCHMARK(BM_StoreWriteRollbackJournal)->Unit(benchmark::kMicrosecond);

void BM_StoreWriteWriteAheadLog(benchmark::State& state) {
  BenchDir dir;
  sqlite3* db = nullptr;
  sqlite3_open(dir.file("wal.sqlite").c_str(), &db);
  sqlite3_exec(db,
               "PRAGMA journal_mode=WAL; PRAGMA synchronous=FULL;"
               "CREATE TABLE kv (key TEXT PRIMARY KEY NOT NULL, value INTEGER NOT NULL)",
               nullptr, nullptr, nullptr);
  sqlite3_stmt* upsert = nullptr;
  sqlite3_prepare_v2(
      db,
      "INSERT INTO kv (key, value) VALUES ('get_Hints', ?1) ON CONFLICT(key) DO UPDATE SET value "
      "= excluded.value",
      -1, &upsert, nullptr);
  int i = 0;
  for (auto _ : state) {
    sqlite3_bind_int(upsert, 1, ++i);
    if (sqlite3_step(upsert) != SQLITE_DONE) state.SkipWithError("write failed");
    sqlite3_reset(upsert);
  }
  sqlite3_finalize(upsert);
  sqlite3_close(db);
}
BENCHMARK(BM_StoreWriteWriteAheadLog)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
