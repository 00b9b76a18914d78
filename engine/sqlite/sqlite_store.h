#pragma once
// The key-value store on SQLite: one table (key TEXT PRIMARY KEY, value INTEGER) in WAL mode with
// synchronous=FULL and every write in its own autocommit statement, so a write is durable when it
// returns and survives the process being killed the next moment. Keys and values only ever travel as
// bound parameters.
//
// A file that is not a valid database is moved aside to "NAME.corrupt-YYYYMMDD-HHMMSS" (kept, never
// deleted), logged, and a fresh store is started in its place. A store that cannot be opened or
// written (for example in a read-only directory) keeps working in memory and says so once in the log.
//
// Details a caller may rely on:
// - Missing parent directories are created when possible. An empty path is an in-memory store
//   from the start, with no log line.
// - Damage is found at open by "PRAGMA quick_check" and a read of every row, because opening itself
//   succeeds on any bytes. The damaged file's -wal/-shm/-journal companions move aside with it, so
//   they are never replayed into the fresh store. A 0-byte file is a new, empty store.
// - At open a no-op write transaction proves the file takes writes; a file that can be read but not
//   written hands its values to the in-memory store, so progress still shows for the run.
// - A write that fails later (disk full, file limit) moves the run to memory once, carrying every
//   value read at open or written since, the failed write included. A read that fails answers from
//   those values and is logged once.
// - flush() folds the write-ahead log into the main file (a passive checkpoint); it is not needed
//   for durability. Values outside int's range (written by other tools) read as INT_MIN/INT_MAX.

#include <map>
#include <memory>
#include <string>

#include "engine/key_value_store.h"

namespace eng {

class SqliteStore : public KeyValueStore {
 public:
  explicit SqliteStore(std::string path);
  ~SqliteStore() override;
  int getInteger(const std::string& key) override;
  void setInteger(const std::string& key, int value) override;
  void flush() override;
  std::map<std::string, int> entries() override;
  bool isPersistent() const;  // false once it fell back to memory
  const std::string& path() const { return path_; }

 private:
  struct Impl;
  std::string path_;
  std::unique_ptr<Impl> impl_;
};

}  // namespace eng
