#pragma once
// The key-value store on SQLite: one table (key TEXT PRIMARY KEY, value INTEGER) in WAL mode with
// synchronous=FULL and every write in its own autocommit statement, so a write is durable when it
// returns and survives the process being killed the next moment. Keys and values only ever travel as
// bound parameters.
//
// A file that is not a valid database is moved aside to "NAME.corrupt-YYYYMMDD-HHMMSS" (kept, never
// deleted), logged, and a fresh store is started in its place. A store that cannot be opened or
// written (for example in a read-only directory) keeps working in memory and says so once in the log.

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
