#pragma once
// Small RAII helpers over the SQLite C API for the store: a prepared statement that is finalised with its
// owner, a reset guard that never lets a statement hold a read lock between calls, and a one-shot runner.

#include <sqlite3.h>

#include <string>

namespace eng::sqlite {

class Statement {
 public:
  Statement() = default;
  Statement(const Statement&) = delete;
  Statement& operator=(const Statement&) = delete;
  ~Statement() { sqlite3_finalize(stmt_); }
  int prepare(sqlite3* db, const char* sql) {
    release();
    return sqlite3_prepare_v2(db, sql, -1, &stmt_, nullptr);
  }
  void release() {
    sqlite3_finalize(stmt_);
    stmt_ = nullptr;
  }
  sqlite3_stmt* get() const { return stmt_; }
  explicit operator bool() const { return stmt_ != nullptr; }

 private:
  sqlite3_stmt* stmt_ = nullptr;
};

struct StatementReset {
  sqlite3_stmt* stmt;
  ~StatementReset() {
    sqlite3_reset(stmt);
    sqlite3_clear_bindings(stmt);
  }
};

// Runs one statement to the end; *firstText gets the first column of the first row, if asked for.
inline int exec(sqlite3* db, const char* sql, std::string* firstText = nullptr) {
  Statement s;
  int rc = s.prepare(db, sql);
  if (rc != SQLITE_OK) return rc;
  bool first = true;
  while ((rc = sqlite3_step(s.get())) == SQLITE_ROW) {
    if (first && firstText) {
      const unsigned char* text = sqlite3_column_text(s.get(), 0);
      *firstText = text ? reinterpret_cast<const char*>(text) : "";
    }
    first = false;
  }
  return rc == SQLITE_DONE ? SQLITE_OK : rc;
}

}  // namespace eng::sqlite
