#include "engine/sqlite/sqlite_store.h"

#include <sqlite3.h>

#include <climits>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <set>
#include <system_error>

#include "engine/log.h"
#include "engine/sqlite/statement.h"

namespace eng {

namespace {

namespace fs = std::filesystem;
using sqlite::exec;
using sqlite::Statement;
using sqlite::StatementReset;

constexpr const char* kCreateTable =
    "CREATE TABLE IF NOT EXISTS kv (key TEXT PRIMARY KEY NOT NULL, value INTEGER NOT NULL)";
constexpr const char* kUpsert =
    "INSERT INTO kv (key, value) VALUES (?1, ?2) ON CONFLICT(key) DO UPDATE SET value = excluded.value";

bool isDamage(int code) {
  const int primary = code & 0xff;
  return primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT;
}

// Errors that say the table is not ours to write (other columns, no unique key, a constraint or trigger
// that refuses our rows), as opposed to the disk or the permissions refusing for now.
bool isForeignSchema(int code) {
  const int primary = code & 0xff;
  return primary == SQLITE_ERROR || primary == SQLITE_CONSTRAINT || primary == SQLITE_MISMATCH;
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

// A URI naming the file read-only and immutable: no locks, no journal, no -wal/-shm, so reading a store
// that cannot be written leaves nothing behind. Every byte outside the unreserved set is escaped, so
// nothing in the path can add a parameter.
std::string immutableUri(const std::string& absolutePath) {
  std::string uri = "file:";
  for (const unsigned char c : absolutePath) {
    const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                       c == '/' || c == '-' || c == '.' || c == '_' || c == '~';
    if (plain) {
      uri += static_cast<char>(c);
    } else {
      char escaped[4];
      std::snprintf(escaped, sizeof escaped, "%%%02X", c);
      uri += escaped;
    }
  }
  return uri + "?immutable=1";
}

std::string absolutePath(const std::string& path) {
  std::error_code ec;
  const fs::path absolute = fs::absolute(path, ec);
  return ec ? path : absolute.lexically_normal().string();
}

int readRows(sqlite3* db, std::map<std::string, int>* into) {
  Statement s;
  int rc = s.prepare(db, "SELECT key, value FROM kv");
  if (rc != SQLITE_OK) return rc;
  while ((rc = sqlite3_step(s.get())) == SQLITE_ROW) {
    const unsigned char* key = sqlite3_column_text(s.get(), 0);
    if (key) (*into)[reinterpret_cast<const char*>(key)] = clampToInt(sqlite3_column_int64(s.get(), 1));
  }
  return rc == SQLITE_DONE ? SQLITE_OK : rc;
}

}  // namespace

struct SqliteStore::Impl {
  sqlite3* db = nullptr;  // open while the file takes writes; closed after a failed one
  Statement upsert;
  // Every value read at open or written since; what reads answer from.
  std::map<std::string, int> known;
  // Keys whose value in `known` the file has not taken yet.
  std::set<std::string> unsaved;
  bool memoryOnly = false;  // no file at all, or a damaged one that could not be moved aside
  bool failing = false;     // the last attempt to write failed and was logged

  ~Impl() { close(); }

  void close() {
    upsert.release();
    if (db) sqlite3_close_v2(db);
    db = nullptr;
  }

  enum class Opened { Ok, Damaged, Foreign, Unwritable };

  // Opens the file for writing and proves that it takes a write of our table; on anything but Ok the
  // handle is closed again and *reason says why. sqlite3_open_v2 succeeds on any bytes at all, so the
  // first statements are what find a damaged file.
  Opened openWritable(const std::string& path, std::string* reason) {
    // No SQLITE_OPEN_URI, and the path is absolute, so "file:..." is a file name.
    int rc = sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    // Closed before the first read: reading a file left by a write-ahead-log store would make -wal/-shm
    // files with the file's own read-only mode.
    if (rc == SQLITE_OK && sqlite3_db_readonly(db, "main") == 1) rc = SQLITE_READONLY;
    // A second copy of the game starting up may hold the write lock for a moment.
    if (rc == SQLITE_OK) sqlite3_busy_timeout(db, 2000);
    std::string check, mode, tables;
    if (rc == SQLITE_OK) rc = exec(db, "PRAGMA quick_check", &check);
    if (rc == SQLITE_OK && check != "ok") rc = SQLITE_CORRUPT;
    // Someone else's database with no table of ours is not ours to write into.
    if (rc == SQLITE_OK)
      rc = exec(db,
                "SELECT (SELECT count(*) FROM sqlite_schema WHERE type = 'table' AND name = 'kv') || ',' || "
                "(SELECT count(*) FROM sqlite_schema)",
                &tables);
    const bool foreignDatabase = rc == SQLITE_OK && tables.rfind("0,", 0) == 0 && tables != "0,0";
    if (rc == SQLITE_OK) rc = exec(db, "PRAGMA journal_mode=DELETE", &mode);
    if (rc == SQLITE_OK && mode != "delete") rc = SQLITE_CANTOPEN;
    if (rc == SQLITE_OK) rc = exec(db, "PRAGMA synchronous=FULL");
    if (rc == SQLITE_OK && !foreignDatabase) rc = exec(db, kCreateTable);
    if (rc == SQLITE_OK && !foreignDatabase) rc = upsert.prepare(db, kUpsert);
    if (rc == SQLITE_OK && !foreignDatabase) rc = probeWrite();
    if (rc == SQLITE_OK && foreignDatabase) {
      *reason = "a database without the store's table";
      close();
      return Opened::Foreign;
    }
    if (rc == SQLITE_OK) return Opened::Ok;
    *reason = db ? sqlite3_errmsg(db) : sqlite3_errstr(rc);
    if (*reason == "not an error" || *reason == "another row available") *reason = sqlite3_errstr(rc);
    close();
    if (isDamage(rc)) return Opened::Damaged;
    return isForeignSchema(rc) ? Opened::Foreign : Opened::Unwritable;
  }

  // A row written and rolled back: a table that refuses our rows says so now, not at the first save.
  int probeWrite() {
    int rc = exec(db, "BEGIN IMMEDIATE");
    if (rc != SQLITE_OK) return rc;
    rc = writeRow("\x01store-probe", 1);
    exec(db, "ROLLBACK");
    return rc;
  }

  // What a file holds that cannot be written now; nothing when it cannot be read either.
  void readSnapshot(const std::string& path) {
    sqlite3* snapshot = nullptr;
    if (sqlite3_open_v2(immutableUri(path).c_str(), &snapshot, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI,
                        nullptr) == SQLITE_OK)
      readRows(snapshot, &known);
    sqlite3_close_v2(snapshot);
  }

  int writeRow(const std::string& key, int value) {
    StatementReset reset{upsert.get()};
    sqlite3_bind_text(upsert.get(), 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
    sqlite3_bind_int64(upsert.get(), 2, value);
    const int rc = sqlite3_step(upsert.get());
    return rc == SQLITE_DONE ? SQLITE_OK : rc;
  }

  // Every unsaved value in one transaction, so the file moves from one whole state to the next.
  int writeUnsaved() {
    int rc = exec(db, "BEGIN IMMEDIATE");
    for (auto it = unsaved.begin(); rc == SQLITE_OK && it != unsaved.end(); ++it)
      rc = writeRow(*it, known[*it]);
    if (rc == SQLITE_OK) rc = exec(db, "COMMIT");
    if (rc != SQLITE_OK && sqlite3_get_autocommit(db) == 0) exec(db, "ROLLBACK");
    return rc;
  }

  void save(const std::string& path) {
    if (memoryOnly || unsaved.empty()) return;
    std::string reason;
    if (!db && openWritable(path, &reason) != Opened::Ok) {
      reportFailure(path, reason);
      return;
    }
    const int rc = writeUnsaved();
    if (rc != SQLITE_OK) {
      reportFailure(path, sqlite3_errmsg(db));
      // A fresh connection at the next try: the cause may be gone by then (space freed, mode changed).
      close();
      return;
    }
    unsaved.clear();
    if (failing) logLine("store: %s takes writes again; progress is saved", path.c_str());
    failing = false;
  }

  void reportFailure(const std::string& path, const std::string& reason) {
    if (!failing)
      logLine("store: cannot write %s (%s); progress is kept in memory and saved when it can be",
              path.c_str(), reason.c_str());
    failing = true;
  }
};

SqliteStore::SqliteStore(std::string path) : impl_(std::make_unique<Impl>()) {
  Impl& s = *impl_;
  if (path.empty()) {
    s.memoryOnly = true;
    return;
  }
  path_ = absolutePath(path);
  std::error_code ec;
  // The caller normally makes the directory; a missing one is made here when that is allowed, and a
  // failure shows up below as a file that cannot be opened.
  fs::create_directories(fs::path(path_).parent_path(), ec);

  std::string reason;
  Impl::Opened opened = s.openWritable(path_, &reason);
  if (opened == Impl::Opened::Damaged || opened == Impl::Opened::Foreign) {
    const std::string aside = asideName(path_);
    fs::rename(path_, aside, ec);
    if (ec) {
      logLine(
          "store: %s is damaged (%s) and cannot be moved aside (%s); progress is kept in memory for this run",
          path_.c_str(), reason.c_str(), ec.message().c_str());
      s.memoryOnly = true;
      return;
    }
    // Journal files belong to the damaged database; left in place they would be replayed into the
    // fresh one.
    for (const char* suffix : {"-wal", "-shm", "-journal"}) {
      std::error_code ignored;
      if (fs::exists(path_ + suffix, ignored)) fs::rename(path_ + suffix, aside + suffix, ignored);
    }
    const char* what =
        opened == Impl::Opened::Damaged ? "is not a valid database" : "has a table the store cannot write";
    logLine("store: %s %s; moved aside to %s, starting a fresh store", path_.c_str(), what, aside.c_str());
    opened = s.openWritable(path_, &reason);
  }
  if (opened == Impl::Opened::Ok) {
    if (readRows(s.db, &s.known) != SQLITE_OK) s.readSnapshot(path_);
    return;
  }
  s.readSnapshot(path_);
  s.reportFailure(path_, reason);
}

SqliteStore::~SqliteStore() = default;

int SqliteStore::getInteger(const std::string& key) {
  const auto it = impl_->known.find(key);
  return it == impl_->known.end() ? 0 : it->second;
}

void SqliteStore::setInteger(const std::string& key, int value) {
  Impl& s = *impl_;
  s.known[key] = value;
  s.unsaved.insert(key);
  s.save(path_);
}

void SqliteStore::flush() {
  impl_->save(path_);
}

std::map<std::string, int> SqliteStore::entries() {
  return impl_->known;
}

bool SqliteStore::isPersistent() const {
  return impl_->db != nullptr && impl_->unsaved.empty();
}

}  // namespace eng
