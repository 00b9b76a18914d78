#pragma once
// The key-value store on SQLite: one table (key TEXT PRIMARY KEY, value INTEGER) with a rollback
// journal (journal_mode=DELETE) and synchronous=FULL, every write committed before setInteger returns,
// so a write is durable when it returns and survives the process being killed the next moment.
// Keys and values only ever travel as bound parameters.
//
// Why a rollback journal and not a write-ahead log: between writes the store is one file and nothing
// else. A read needs no side file, so a file that cannot be written (read-only, full disk) is still
// read without leaving -wal/-shm files behind, and the footprint on disk is the file plus, during a
// write only, a journal of the few pages it changes.
//
// Every value read at open or written since is held in memory, and reads answer from there. The
// file is how they outlive the run:
// - A file that is not a valid database, or whose table this store cannot write (a foreign schema),
//   is moved aside to "NAME.corrupt-YYYYMMDD-HHMMSS" (kept, never deleted), logged, and a fresh store
//   is started in its place. A 0-byte file is a new, empty store.
// - A file that can be read but not written (read-only, full disk, read-only directory) still shows
//   what it holds: it is read without locks or side files.
// - A write that fails (disk full, file limit, permissions) is logged once, and every later write tries
//   the file again, carrying along every value the file has not taken yet; the first one that gets
//   through logs that the store takes writes again.
// - The path is made absolute before SQLite sees it, and opened without URI names, so a directory
//   called "file:..." is just a directory. Missing parent directories are created when possible.
//   An empty path is an in-memory store, with no log line.
// - Values outside int's range (written by other tools) read as INT_MIN/INT_MAX.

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
  // Tries the file again with whatever it has not taken yet; a no-op when it holds everything.
  void flush() override;
  std::map<std::string, int> entries() override;
  // True while the file holds every value known this run.
  bool isPersistent() const;
  const std::string& path() const { return path_; }

 private:
  struct Impl;
  std::string path_;
  std::unique_ptr<Impl> impl_;
};

}  // namespace eng
