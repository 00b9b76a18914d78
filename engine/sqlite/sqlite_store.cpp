#include "engine/sqlite/sqlite_store.h"

#include <sqlite3.h>

#include <climits>
#include <ctime>
#include <filesystem>
#include <system_error>

#include "engine/log.h"

namespace eng {

namespace {

namespace fs = std::filesystem;

// Owns one prepared statement; reset after every use so it never holds a read lock between calls.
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

bool isDamage(int code) {
  const int primary = code & 0xff;
  return primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT;
}

int clampToInt(sqlite3_int64 v) {
  if (v > INT_MAX) return INT_MAX;
  if (v < INT_MIN) return INT_MIN;
  return static_cast<int>(v);
}

std::string timestamp() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  char text[32];
  std::strftime(text, sizeof text, "%Y%m%d-%H%M%S", &local);
  return text;
}

// "NAME.corrupt-YYYYMMDD-HHMMSS", with a counter when two damaged files turn up within a second.
std::string asideName(const std::string& path) {
  const std::string base = path + ".corrupt-" + timestamp();
  std::error_code ec;
  std::string candidate = base;
  for (int n = 1; fs::exists(candidate, ec); ++n) candidate = base + "-" + std::to_string(n);
  return candidate;
}

}  // namespace

struct SqliteStore::Impl {
  sqlite3* db = nullptr;
  Statement select, upsert, all;
  bool persistent = false;
  // What the file held when opened plus every write since, so a store that has to fall back to memory mid-run
  // keeps the progress it already knew.
  std::map<std::string, int> known;
  LogOnce reported;

  ~Impl() { close(); }

  void close() {
    select.release();
    upsert.release();
    all.release();
    if (db) sqlite3_close_v2(db);
    db = nullptr;
  }

  std::string lastError() const { return db ? sqlite3_errmsg(db) : "out of memory"; }

  // Runs one statement that may return rows; fills *firstText with the first column of the first row.
  int exec(const char* sql, std::string* firstText = nullptr) {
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

  enum class Opened { Ok, Damaged, Unwritable };

  // Opens and checks a database file; on anything but Ok the handle is closed again and *reason says
  // why. The first statements are the ones that find a damaged file: sqlite3_open_v2 succeeds on any
  // bytes at all.
  Opened openFile(const std::string& path, std::string* reason) {
    int rc = sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    if (rc == SQLITE_OK && sqlite3_db_readonly(db, "main") == 1) rc = SQLITE_READONLY;
    // A second copy of the game starting up may hold the write lock for a moment.
    if (rc == SQLITE_OK) sqlite3_busy_timeout(db, 2000);
    std::string mode, check;
    if (rc == SQLITE_OK) rc = exec("PRAGMA quick_check", &check);
    if (rc == SQLITE_OK && check != "ok") rc = SQLITE_CORRUPT;
    if (rc == SQLITE_OK) rc = exec("PRAGMA journal_mode=WAL", &mode);
    // Without WAL (it needs the -wal and -shm files beside the store) the durability promise is off.
    if (rc == SQLITE_OK && mode != "wal") rc = SQLITE_CANTOPEN;
    if (rc == SQLITE_OK) rc = exec("PRAGMA synchronous=FULL");
    if (rc == SQLITE_OK)
      rc = exec("CREATE TABLE IF NOT EXISTS kv (key TEXT PRIMARY KEY NOT NULL, value INTEGER NOT NULL)");
    // A write that changes nothing, to learn now rather than at the first real save that the file
    // cannot take one.
    if (rc == SQLITE_OK) rc = exec("BEGIN IMMEDIATE");
    if (rc == SQLITE_OK) rc = exec("COMMIT");
    if (rc == SQLITE_OK) rc = prepareStatements();
    if (rc == SQLITE_OK) rc = loadKnown();
    if (rc == SQLITE_OK) {
      persistent = true;
      return Opened::Ok;
    }
    *reason = db ? sqlite3_errmsg(db) : sqlite3_errstr(rc);
    if (*reason == "not an error" || *reason == "another row available") *reason = sqlite3_errstr(rc);
    // Keep what a readable but unwritable file holds, so the progress is still shown this run.
    if (!isDamage(rc) && db) loadKnown();
    close();
    return isDamage(rc) ? Opened::Damaged : Opened::Unwritable;
  }

  int prepareStatements() {
    int rc = select.prepare(db, "SELECT value FROM kv WHERE key = ?1");
    if (rc == SQLITE_OK)
      rc = upsert.prepare(db,
                          "INSERT INTO kv (key, value) VALUES (?1, ?2) ON CONFLICT(key) DO UPDATE SET value "
                          "= excluded.value");
    if (rc == SQLITE_OK) rc = all.prepare(db, "SELECT key, value FROM kv ORDER BY key");
    return rc;
  }

  int loadKnown() {
    Statement s;
    int rc = s.prepare(db, "SELECT key, value FROM kv");
    if (rc != SQLITE_OK) return rc;
    while ((rc = sqlite3_step(s.get())) == SQLITE_ROW) {
      const unsigned char* key = sqlite3_column_text(s.get(), 0);
      if (key) known[reinterpret_cast<const char*>(key)] = clampToInt(sqlite3_column_int64(s.get(), 1));
    }
    return rc == SQLITE_DONE ? SQLITE_OK : rc;
  }

  void openMemory() {
    close();
    persistent = false;
    if (sqlite3_open_v2(":memory:", &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) != SQLITE_OK ||
        exec("CREATE TABLE kv (key TEXT PRIMARY KEY NOT NULL, value INTEGER NOT NULL)") != SQLITE_OK ||
        prepareStatements() != SQLITE_OK) {
      // Only an allocation failure gets here; the map alone then carries the run.
      close();
      return;
    }
    for (const auto& [key, value] : known) writeRow(key, value);
  }

  int writeRow(const std::string& key, int value) {
    if (!upsert) return SQLITE_MISUSE;
    StatementReset reset{upsert.get()};
    sqlite3_bind_text(upsert.get(), 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
    sqlite3_bind_int64(upsert.get(), 2, value);
    const int rc = sqlite3_step(upsert.get());
    return rc == SQLITE_DONE ? SQLITE_OK : rc;
  }

  void fallBackToMemory(const std::string& path, const std::string& reason) {
    logLine("store: cannot write %s (%s); progress is kept in memory for this run", path.c_str(),
            reason.c_str());
    openMemory();
  }
};

SqliteStore::SqliteStore(std::string path) : path_(std::move(path)), impl_(std::make_unique<Impl>()) {
  if (path_.empty()) {
    impl_->openMemory();
    return;
  }
  std::error_code ec;
  const fs::path parent = fs::path(path_).parent_path();
  // The caller normally makes the directory; a missing one is made here when that is allowed, and a
  // failure shows up below as a file that cannot be opened.
  if (!parent.empty()) fs::create_directories(parent, ec);

  std::string reason;
  Impl::Opened opened = impl_->openFile(path_, &reason);
  if (opened == Impl::Opened::Damaged) {
    const std::string aside = asideName(path_);
    fs::rename(path_, aside, ec);
    if (ec) {
      impl_->fallBackToMemory(path_, "damaged and cannot be moved aside: " + ec.message());
      return;
    }
    // Journal files belong to the damaged database; left in place they would be replayed into the
    // fresh one.
    for (const char* suffix : {"-wal", "-shm", "-journal"}) {
      std::error_code ignored;
      if (fs::exists(path_ + suffix, ignored)) fs::rename(path_ + suffix, aside + suffix, ignored);
    }
    logLine("store: %s is not a valid database; moved aside to %s, starting a fresh store", path_.c_str(),
            aside.c_str());
    impl_->known.clear();
    opened = impl_->openFile(path_, &reason);
  }
  if (opened != Impl::Opened::Ok) impl_->fallBackToMemory(path_, reason);
}

SqliteStore::~SqliteStore() = default;

int SqliteStore::getInteger(const std::string& key) {
  Impl& s = *impl_;
  if (s.select) {
    StatementReset reset{s.select.get()};
    sqlite3_bind_text(s.select.get(), 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
    const int rc = sqlite3_step(s.select.get());
    if (rc == SQLITE_ROW) return clampToInt(sqlite3_column_int64(s.select.get(), 0));
    if (rc == SQLITE_DONE) return 0;
    if (s.reported.first("read")) logLine("store: cannot read %s (%s)", key.c_str(), s.lastError().c_str());
  }
  const auto it = s.known.find(key);
  return it == s.known.end() ? 0 : it->second;
}

void SqliteStore::setInteger(const std::string& key, int value) {
  Impl& s = *impl_;
  s.known[key] = value;
  const int rc = s.writeRow(key, value);
  if (rc == SQLITE_OK || !s.persistent) return;
  // The disk went away under us (full, unplugged, permissions changed): keep the run going in
  // memory with everything known so far, this write included.
  s.fallBackToMemory(path_, s.lastError());
}

void SqliteStore::flush() {
  // Every write is already committed and synced; folding the log into the main file keeps the store
  // a single self-contained file for anyone who copies it.
  if (impl_->persistent)
    sqlite3_wal_checkpoint_v2(impl_->db, nullptr, SQLITE_CHECKPOINT_PASSIVE, nullptr, nullptr);
}

std::map<std::string, int> SqliteStore::entries() {
  Impl& s = *impl_;
  if (!s.all) return s.known;
  std::map<std::string, int> out;
  StatementReset reset{s.all.get()};
  int rc;
  while ((rc = sqlite3_step(s.all.get())) == SQLITE_ROW) {
    const unsigned char* key = sqlite3_column_text(s.all.get(), 0);
    if (key) out[reinterpret_cast<const char*>(key)] = clampToInt(sqlite3_column_int64(s.all.get(), 1));
  }
  return rc == SQLITE_DONE ? out : s.known;
}

bool SqliteStore::isPersistent() const {
  return impl_->persistent;
}

}  // namespace eng
