/*
 * Checks SqliteStore against real files: what it keeps, and what it does and logs when a file is
 * damaged, foreign, read-only or cannot grow. Each test gets its own temporary directory with a
 * path for progress.db, and files the store rejects are looked for beside it under a
 * progress.db.corrupt- name. Kills, file size limits and changes of user would disturb the test
 * process itself, so they happen in forked children that answer with exit codes and, where the log
 * matters, a piped standard error. The parent then reopens the file to see what was really stored.
 */
#include "engine/sqlite/sqlite_store.h"
#include "support/count_occurrences.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <ostream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using eng::SqliteStore;

// A missing file gives an empty vector, the same as an empty one.
std::vector<char> readBytes(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void writeBytes(const fs::path& path, const std::vector<char>& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

using test_support::countOccurrences;

std::vector<std::string> namesIn(const fs::path& dir) {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(dir)) names.push_back(entry.path().filename().string());
  // Directory iteration has no fixed order; sorting lets a test compare against a written list.
  std::sort(names.begin(), names.end());
  return names;
}

class StoreTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // mkdtemp writes the final name into this buffer, so it has to be a writable array and not a
    // pointer to a literal.
    char pattern[] = "/tmp/store_test_XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    dir_ = pattern;
    path_ = (dir_ / "progress.db").string();
  }
  void TearDown() override {
    // The error_code overloads keep cleanup from throwing, and adding the owner's rights first
    // lets the directory be emptied even if a test took them away.
    std::error_code ec;
    fs::permissions(dir_, fs::perms::owner_all, fs::perm_options::add, ec);
    fs::remove_all(dir_, ec);
  }
  std::vector<fs::path> movedAside() const {
    std::vector<fs::path> found;
    for (const auto& entry : fs::directory_iterator(dir_)) {
      const std::string name = entry.path().filename().string();
      // Finding the prefix at position 0 means the name starts with it. SQLite's -wal and -shm
      // companions are left out so that one rejected database counts once.
      if (name.rfind("progress.db.corrupt-", 0) == 0 && name.find("-wal") == std::string::npos &&
          name.find("-shm") == std::string::npos)
        found.push_back(entry.path());
    }
    return found;
  }

  fs::path dir_;
  std::string path_;
};

TEST_F(StoreTest, ReadsZeroWhenAbsentAndKeepsTheLastWriteAcrossReopen) {
  {
    SqliteStore store(path_);
    EXPECT_TRUE(store.isPersistent());
    EXPECT_EQ(store.getInteger("lvl_1_2"), 0);
    store.setInteger("lvl_1_2", 1002);
    store.setInteger("get_Hints", 2);
    store.setInteger("get_Hints", 1);  // overwrite, not a second row
    store.setInteger("negative", -7);
    EXPECT_EQ(store.getInteger("lvl_1_2"), 1002);
    EXPECT_EQ(store.getInteger("get_Hints"), 1);
    EXPECT_EQ(store.getInteger("lvl_1_3"), 0);
    // Checked while the store is still open, so a journal or WAL file lingering after a write
    // would fail here.
    EXPECT_EQ(namesIn(dir_), std::vector<std::string>{"progress.db"})
        << "between writes the store is one file";
  }
  SqliteStore reopened(path_);
  EXPECT_EQ(reopened.getInteger("lvl_1_2"), 1002);
  EXPECT_EQ(reopened.getInteger("get_Hints"), 1);
  EXPECT_EQ(reopened.getInteger("negative"), -7);
  // Comparing all entries also shows that nothing beyond the three keys was stored.
  const std::map<std::string, int> expected{{"get_Hints", 1}, {"lvl_1_2", 1002}, {"negative", -7}};
  EXPECT_EQ(reopened.entries(), expected);
}

TEST_F(StoreTest, KeysThatLookLikeSqlAreStoredLiterally) {
  const std::vector<std::string> keys = {
      "it's",   "\"double\"", "x'); DROP TABLE kv; --",   "lvl_1_2' OR '1'='1", "key = ?1",
      "%s%n%d", "",           "caf\xc3\xa9 \xe2\x98\x95",
  };
  {
    SqliteStore store(path_);
    store.setInteger("lvl_1_2", 1002);
    // Each key gets its own number, so keys that get mixed up are noticed: "key = ?1" holds 104,
    // and the key that merely begins with lvl_1_2 holds 103 next to the real lvl_1_2 with 1002.
    for (std::size_t i = 0; i < keys.size(); ++i) store.setInteger(keys[i], static_cast<int>(100 + i));
    EXPECT_EQ(store.getInteger("lvl_1_2"), 1002) << "an injected key must not touch other rows";
  }
  SqliteStore reopened(path_);
  std::map<std::string, int> expected{{"lvl_1_2", 1002}};
  for (std::size_t i = 0; i < keys.size(); ++i) {
    SCOPED_TRACE("key [" + keys[i] + "]");
    EXPECT_EQ(reopened.getInteger(keys[i]), static_cast<int>(100 + i));
    expected[keys[i]] = static_cast<int>(100 + i);
  }
  EXPECT_EQ(reopened.entries(), expected);
}

TEST_F(StoreTest, EmptyPathIsAQuietInMemoryStore) {
  // Capturing begins before the constructor because opening is when a complaint would come. An
  // empty path is a request for memory, not a failure, so isPersistent is false with nothing
  // logged.
  testing::internal::CaptureStderr();
  SqliteStore store("");
  store.setInteger("Case1Solve", 10002);
  EXPECT_EQ(store.getInteger("Case1Solve"), 10002);
  EXPECT_FALSE(store.isPersistent());
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
}

TEST_F(StoreTest, MissingParentDirectoriesAreCreated) {
  const std::string nested = (dir_ / "a" / "b" / "progress.db").string();
  {
    SqliteStore store(nested);
    EXPECT_TRUE(store.isPersistent());
    store.setInteger("lvl_2_2", 2002);
  }
  EXPECT_TRUE(fs::exists(nested));
  EXPECT_EQ(SqliteStore(nested).getInteger("lvl_2_2"), 2002);
}

// Runs fn in a child process and returns its exit status as waitpid reports it.
template <class Fn>
int inChild(Fn fn) {
  const pid_t pid = fork();
  if (pid == 0) {
    fn();
    // _exit skips exit handlers, static destructors and the stdio buffers copied from the parent,
    // so the child cannot repeat the test program's own output or cleanup. A function that returns
    // normally counts as status 0.
    _exit(0);
  }
  int status = 0;
  waitpid(pid, &status, 0);
  return status;
}

TEST_F(StoreTest, AWriteSurvivesTheWriterBeingKilledTheNextMoment) {
  // lvl_1_2 comes twice, so the last round checks that an overwrite, 1002 to 7, survives as well
  // as a new row.
  const std::vector<std::pair<std::string, int>> writes = {
      {"lvl_1_2", 1002}, {"lvl_1_3", 1003}, {"Case1Solve", 10002}, {"get_Hints", 1}, {"lvl_1_2", 7}};
  std::map<std::string, int> expected;
  for (const auto& [key, value] : writes) {
    SCOPED_TRACE(key + " = " + std::to_string(value));
    // The initializers make copies under the same names because C++17 does not let a lambda
    // capture structured bindings directly.
    const int writer = inChild([&, key = key, value = value] {
      SqliteStore store(path_);
      store.setInteger(key, value);
      // SIGKILL cannot be caught, so neither the store's destructor nor any other cleanup runs.
      // Whatever setInteger had put off until closing would be lost.
      raise(SIGKILL);
    });
    ASSERT_TRUE(WIFSIGNALED(writer) && WTERMSIG(writer) == SIGKILL) << "the writer must die by SIGKILL";
    expected[key] = value;

    // A fresh process that never saw the writer reads every value written so far.
    const int reader = inChild([&] {
      SqliteStore store(path_);
      for (const auto& [k, v] : expected)
        if (store.getInteger(k) != v) _exit(1);
      // Exit code 1 means a wrong value; 2 means the values were right but the store had fallen
      // back to memory.
      _exit(store.isPersistent() ? 0 : 2);
    });
    ASSERT_TRUE(WIFEXITED(reader));
    EXPECT_EQ(WEXITSTATUS(reader), 0);

    // This store closes at the end of each round, before the next fork. SQLite connections must
    // not be carried into a child process.
    SqliteStore here(path_);
    EXPECT_EQ(here.entries(), expected);
  }
}

struct DamagedFile {
  const char* name;
  // Returns the damaged bytes and may use the path as scratch space on the way; the test then
  // overwrites the file there with the result.
  std::vector<char> (*make)(const std::string& path);
};

std::vector<char> garbage(const std::string&) {
  std::vector<char> bytes(5000);
  // A fixed formula gives the same bytes on every run. They begin 7, 138, which is not the text
  // that opens a SQLite file.
  for (std::size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<char>((i * 131 + 7) % 251);
  return bytes;
}

// A real store, big enough to span several pages, cut short the way a full disk or a bad copy cuts it.
std::vector<char> truncatedAt(const std::string& path, double keep) {
  // The temporary store creates the table and closes at the end of this statement, before the
  // plain SQLite connection below opens the same file.
  SqliteStore(path).setInteger("lvl_1_2", 1002);
  // The many pages in one transaction: 400 durable writes would only make the test slow.
  sqlite3* db = nullptr;
  sqlite3_open(path.c_str(), &db);
  // Adds rows 0 to 399. The insert names no columns, so it relies on kv having exactly the key and
  // the value, in that order.
  EXPECT_EQ(sqlite3_exec(
                db,
                "WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i < 399) INSERT INTO "
                "kv SELECT 'progress_key_with_a_long_name_' || i, i FROM n",
                nullptr, nullptr, nullptr),
            SQLITE_OK);
  sqlite3_close(db);
  std::vector<char> bytes = readBytes(path);
  // With keep at 0.5 the header survives and still describes a database larger than the bytes that
  // are left.
  bytes.resize(static_cast<std::size_t>(bytes.size() * keep));
  return bytes;
}
std::vector<char> truncatedHalf(const std::string& path) {
  return truncatedAt(path, 0.5);
}
std::vector<char> truncatedHeader(const std::string& path) {
  std::vector<char> bytes = truncatedAt(path, 1.0);
  // SQLite's header is 100 bytes long, so 60 leave not even that whole.
  bytes.resize(60);
  return bytes;
}

class DamagedStoreTest : public StoreTest, public ::testing::WithParamInterface<DamagedFile> {};

TEST_P(DamagedStoreTest, IsMovedAsideWithItsBytesAndAFreshStoreStarts) {
  // Building the bytes may leave a sound database at the path, so they have to be written back
  // before the store opens it.
  const std::vector<char> original = GetParam().make(path_);
  ASSERT_FALSE(original.empty());
  writeBytes(path_, original);

  testing::internal::CaptureStderr();
  {
    SqliteStore store(path_);
    EXPECT_TRUE(store.isPersistent());
    // The truncated samples were cut from a store that held 3 under this key; reading 0 shows that
    // no rows were rescued from the damage.
    EXPECT_EQ(store.getInteger("progress_key_with_a_long_name_3"), 0);
    store.setInteger("lvl_3_2", 3002);
  }
  const std::string log = testing::internal::GetCapturedStderr();

  const std::vector<fs::path> aside = movedAside();
  ASSERT_EQ(aside.size(), 1u) << log;
  EXPECT_EQ(readBytes(aside[0]), original) << "the damaged file is kept as it was";
  EXPECT_NE(log.find("store: " + path_ + " is not a valid database; moved aside to " + aside[0].string() +
                     ", starting a fresh store"),
            std::string::npos)
      << log;

  testing::internal::CaptureStderr();
  SqliteStore reopened(path_);
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "") << "the fresh store is a valid database";
  EXPECT_EQ(reopened.getInteger("lvl_3_2"), 3002);
  // Reopening must not move anything aside again.
  EXPECT_EQ(movedAside().size(), 1u);
}

INSTANTIATE_TEST_SUITE_P(Files, DamagedStoreTest,
                         ::testing::Values(DamagedFile{"Garbage", garbage},
                                           DamagedFile{"TruncatedHalf", truncatedHalf},
                                           DamagedFile{"TruncatedInsideTheHeader", truncatedHeader}),
                         [](const ::testing::TestParamInfo<DamagedFile>& info) { return info.param.name; });

// SQLite itself takes a zero-length file for a new database, so there is nothing here to preserve
// or report.
TEST_F(StoreTest, AnEmptyFileIsANewStoreNotADamagedOne) {
  writeBytes(path_, {});
  testing::internal::CaptureStderr();
  SqliteStore store(path_);
  store.setInteger("lvl_4_2", 4002);
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
  EXPECT_TRUE(store.isPersistent());
  EXPECT_TRUE(movedAside().empty());
}

// Root ignores file modes, so the read-only cases drop to an ordinary user in the child that runs the
// store. The directory and its files are handed to that user first.
constexpr uid_t kOtherUser = 65534;

void handToOtherUserIfRoot(const fs::path& dir) {
  // An ordinary user already owns the files and is bound by their modes.
  if (geteuid() != 0) return;
  ASSERT_EQ(chown(dir.c_str(), kOtherUser, kOtherUser), 0);
  for (const auto& entry : fs::directory_iterator(dir))
    ASSERT_EQ(lchown(entry.path().c_str(), kOtherUser, kOtherUser), 0);
}

void becomeOtherUserIfRoot() {
  if (geteuid() != 0) return;
  // The group has to change first: once the user id is given up, the process may no longer change
  // its group. Exit code 90 stays clear of the codes the tests use for the store.
  if (setgid(kOtherUser) != 0 || setuid(kOtherUser) != 0) _exit(90);
}

// Runs fn in a child and returns its exit code (or -1); *log gets what it wrote to standard error. A
// pipe, not a file, so a file size limit in the child cannot swallow its log.
template <class Fn>
int inChildLogging(std::string* log, Fn fn) {
  int fds[2];
  // The pipe must exist before the fork so that both processes share it. A result of -2 means it
  // could not be made, apart from the -1 for a child that did not exit by itself.
  if (pipe(fds) != 0) return -2;
  const pid_t pid = fork();
  if (pid == 0) {
    close(fds[0]);
    dup2(fds[1], STDERR_FILENO);
    fn();
    _exit(0);
  }
  // The parent has to close its own copy of the write end, or read would never report the end of
  // the child's output.
  close(fds[1]);
  log->clear();
  char buffer[4096];
  // Reading to the end comes before waitpid: a child that filled the pipe while nobody read it
  // would block and never exit.
  for (ssize_t n; (n = read(fds[0], buffer, sizeof buffer)) > 0;)
    log->append(buffer, static_cast<std::size_t>(n));
  close(fds[0]);
  int status = 0;
  waitpid(pid, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// A store as an older build of the game left it: write-ahead-log mode, recorded in the file's header.
void writeLegacyWalStore(const std::string& path, const std::map<std::string, int>& values) {
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
  std::string sql =
      "PRAGMA journal_mode=WAL; CREATE TABLE kv (key TEXT PRIMARY KEY NOT NULL, value INTEGER NOT NULL);";
  // Keys go into the SQL text unescaped, so this helper only suits keys without quotes, such as
  // those in kProgress.
  for (const auto& [k, v] : values) sql += "INSERT INTO kv VALUES ('" + k + "', " + std::to_string(v) + ");";
  EXPECT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
  // Closing the last connection folds the log into the main file and removes the side files, while
  // the WAL mode stays recorded in the header.
  sqlite3_close(db);
  ASSERT_EQ(readBytes(path).at(18), 2) << "the header says WAL";
}

void writeCurrentStore(const std::string& path, const std::map<std::string, int>& values) {
  SqliteStore store(path);
  for (const auto& [k, v] : values) store.setInteger(k, v);
}

struct StoreMaker {
  const char* name;
  void (*make)(const std::string& path, const std::map<std::string, int>& values);
};
// GoogleTest finds this by argument-dependent lookup and prints the name; without it, the
// parameter would appear as raw bytes with pointer values in them.
void PrintTo(const StoreMaker& m, std::ostream* os) {
  *os << m.name;
}
const StoreMaker kStoreMakers[] = {{"Current", writeCurrentStore}, {"LegacyWal", writeLegacyWalStore}};

const std::map<std::string, int> kProgress{{"lvl_1_2", 1002}, {"lvl_1_3", 1003}, {"Case1Solve", 10002}};

class StoreFileTest : public StoreTest, public ::testing::WithParamInterface<StoreMaker> {};

TEST_P(StoreFileTest, AFullDiskAtLaunchStillShowsWhatTheFileHolds) {
  GetParam().make(path_, kProgress);
  std::string log;
  // No file may grow by a byte: as full as a disk gets.
  const int code = inChildLogging(&log, [&] {
    // By default SIGXFSZ ends the process. When it is ignored, a write beyond the limit fails with
    // an error that the store has to handle.
    signal(SIGXFSZ, SIG_IGN);
    // Only the soft limit drops to 0. It lives in the child, so the parent can still open and read
    // the file normally afterwards.
    const rlimit limit{0, RLIM_INFINITY};
    setrlimit(RLIMIT_FSIZE, &limit);
    SqliteStore store(path_);
    // For the WAL variant this means reading without the usual -wal and -shm files, which cannot
    // be given any bytes here.
    if (store.entries() != kProgress) _exit(1);
    if (store.getInteger("Case1Solve") != 10002) _exit(2);
    store.setInteger("lvl_2_2", 2002);
    if (store.getInteger("lvl_2_2") != 2002) _exit(3);
    // Success here is a store that admits it is not persistent. Codes 1 to 3 tell which read went
    // wrong, and 4 means it claimed to have saved.
    _exit(store.isPersistent() ? 4 : 0);
  });
  EXPECT_EQ(code, 0) << log;
  EXPECT_EQ(countOccurrences(log, "store: cannot write " + path_ + " ("), 1) << log;
  EXPECT_EQ(SqliteStore(path_).entries(), kProgress) << "the file is left as it was";
}

TEST_P(StoreFileTest, AReadOnlyStoreLeavesNothingBehindAndSavesOnceWritableAgain) {
  GetParam().make(path_, kProgress);
  ASSERT_EQ(chmod(path_.c_str(), 0444), 0);
  handToOtherUserIfRoot(dir_);
  std::string log;
  const int readOnlyRun = inChildLogging(&log, [&] {
    becomeOtherUserIfRoot();
    SqliteStore store(path_);
    if (store.entries() != kProgress) _exit(1);
    // This value lives only in the child's memory and goes with it, which is why the writable run
    // below sets it again.
    store.setInteger("lvl_2_2", 2002);
    _exit(store.isPersistent() ? 2 : 0);
  });
  EXPECT_EQ(readOnlyRun, 0) << log;
  EXPECT_EQ(countOccurrences(log, "store: cannot write " + path_ + " ("), 1) << log;
  // Checked after the child has exited, for both kinds of file, so a journal, -wal or -shm file
  // that stayed behind would be listed.
  EXPECT_EQ(namesIn(dir_), std::vector<std::string>{"progress.db"}) << "no side file outlives the run";

  ASSERT_EQ(chmod(path_.c_str(), 0644), 0);
  const int writableRun = inChildLogging(&log, [&] {
    becomeOtherUserIfRoot();
    SqliteStore store(path_);
    store.setInteger("lvl_2_2", 2002);
    _exit(store.isPersistent() ? 0 : 1);
  });
  EXPECT_EQ(writableRun, 0) << log;
  std::map<std::string, int> expected = kProgress;
  expected["lvl_2_2"] = 2002;
  EXPECT_EQ(SqliteStore(path_).entries(), expected);
}

INSTANTIATE_TEST_SUITE_P(Kinds, StoreFileTest, ::testing::ValuesIn(kStoreMakers),
                         [](const ::testing::TestParamInfo<StoreMaker>& info) { return info.param.name; });

TEST_F(StoreTest, AnUnwritablePlaceKeepsProgressInMemoryAndSaysSoOnce) {
  std::string path;
  if (geteuid() == 0) {
    // Root ignores directory permissions; a path that runs through a regular file can never be made.
    writeBytes(dir_ / "plain_file", {'x'});
    path = (dir_ / "plain_file" / "sub" / "progress.db").string();
  } else {
    const fs::path locked = dir_ / "locked";
    fs::create_directory(locked);
    ASSERT_EQ(chmod(locked.c_str(), 0555), 0);
    path = (locked / "progress.db").string();
  }

  // The constructor, the three writes and the flush all run under this capture, and together they
  // may log the failure only once.
  testing::internal::CaptureStderr();
  SqliteStore store(path);
  EXPECT_EQ(store.getInteger("lvl_5_2"), 0);
  store.setInteger("lvl_5_2", 5002);
  store.setInteger("lvl_5_3", 5003);
  store.setInteger("lvl_5_2", 5004);
  store.flush();
  const std::string log = testing::internal::GetCapturedStderr();

  EXPECT_FALSE(store.isPersistent());
  // The later write to the same key wins in memory as it would in the file: 5002 gives way to
  // 5004.
  EXPECT_EQ(store.getInteger("lvl_5_2"), 5004);
  EXPECT_EQ(store.getInteger("lvl_5_3"), 5003);
  EXPECT_EQ((std::map<std::string, int>{{"lvl_5_2", 5004}, {"lvl_5_3", 5003}}), store.entries());
  EXPECT_EQ(countOccurrences(log, "store: cannot write " + path + " ("), 1) << log;
  EXPECT_NE(log.find("); progress is kept in memory and saved when it can be"), std::string::npos) << log;
  EXPECT_FALSE(fs::exists(path));
}

// A disk that fills up mid-run and frees again: the file size limit turns the store's growing writes
// into errors, as real a failure as a full disk, and raising it is the space coming back.
TEST_F(StoreTest, WritesThatFailedReachTheFileAtTheFirstWriteThatCan) {
  std::string log;
  const int kKeys = 60;
  // The 60 keys are 214 or 215 characters long, about 12.9 KB of text before SQLite's own page
  // overhead and any index. That is meant to run past the 16 KB limit, and exit code 11 reports if
  // it no longer does.
  auto keyOf = [](int i) { return "progress_key_" + std::string(200, 'x') + std::to_string(i); };
  const int code = inChildLogging(&log, [&] {
    SqliteStore store(path_);
    store.setInteger("lvl_1_2", 1002);
    if (!store.isPersistent()) _exit(10);
    signal(SIGXFSZ, SIG_IGN);
    // Only the soft limit is lowered. The hard limit stays unlimited, so the child may raise the
    // soft one again without special rights.
    rlimit limit{16 * 1024, RLIM_INFINITY};
    setrlimit(RLIMIT_FSIZE, &limit);
    for (int i = 0; i < kKeys; ++i) store.setInteger(keyOf(i), i * 3);
    if (store.isPersistent()) _exit(11);  // the limit never bit
    // Every value has to be readable during the failure, whether it reached the file before the
    // limit or is only held in memory.
    for (int i = 0; i < kKeys; ++i)
      if (store.getInteger(keyOf(i)) != i * 3) _exit(12);
    limit.rlim_cur = RLIM_INFINITY;
    setrlimit(RLIMIT_FSIZE, &limit);
    // One unrelated write after the space returns has to carry all the held values into the file
    // as well, with no flush call.
    store.setInteger("lvl_1_3", 1003);
    _exit(store.isPersistent() ? 0 : 13);
  });
  EXPECT_EQ(code, 0) << log;
  EXPECT_EQ(countOccurrences(log, "store: cannot write " + path_ + " ("), 1) << log;
  EXPECT_EQ(countOccurrences(log, "store: " + path_ + " takes writes again"), 1) << log;

  testing::internal::CaptureStderr();
  SqliteStore reopened(path_);
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
  // Sixty keys and the two written before and after the limit make 62 rows.
  std::map<std::string, int> expected{{"lvl_1_2", 1002}, {"lvl_1_3", 1003}};
  for (int i = 0; i < kKeys; ++i) expected[keyOf(i)] = i * 3;
  EXPECT_EQ(reopened.entries(), expected) << "every value, from before and during the failure";
}

struct ForeignSchema {
  const char* name;
  // Run on a new database, so the result is a sound SQLite file whose only oddity is its schema.
  const char* sql;
};
void PrintTo(const ForeignSchema& f, std::ostream* os) {
  *os << f.name;
}

class ForeignSchemaTest : public StoreTest, public ::testing::WithParamInterface<ForeignSchema> {};

TEST_P(ForeignSchemaTest, IsMovedAsideAndAFreshStoreTakesTheProgress) {
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(path_.c_str(), &db), SQLITE_OK);
  ASSERT_EQ(sqlite3_exec(db, GetParam().sql, nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
  sqlite3_close(db);
  // Read after the connection is closed, so these are the final bytes that the moved file must
  // match.
  const std::vector<char> original = readBytes(path_);

  testing::internal::CaptureStderr();
  {
    SqliteStore store(path_);
    store.setInteger("lvl_3_2", 3002);
    EXPECT_TRUE(store.isPersistent());
  }
  const std::string log = testing::internal::GetCapturedStderr();
  const std::vector<fs::path> aside = movedAside();
  ASSERT_EQ(aside.size(), 1u) << log;
  EXPECT_EQ(readBytes(aside[0]), original) << "the foreign file is kept as it was";
  EXPECT_EQ(countOccurrences(log, "store: " + path_ + " has a table the store cannot write; moved aside to " +
                                      aside[0].string()),
            1)
      << log;

  testing::internal::CaptureStderr();
  SqliteStore reopened(path_);
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
  // Nothing is copied over from the foreign file: the row 'a' = 1 in the NoUniqueKey case must not
  // turn up here.
  EXPECT_EQ(reopened.entries(), (std::map<std::string, int>{{"lvl_3_2", 3002}}));
}

// Each schema fails the store differently: the columns have other names, a key could occur twice,
// a trigger aborts inserts, a check refuses values, or there is no kv table at all. The check
// accepts negative numbers, so a trial write of -1 would succeed where 3002 is refused.
INSTANTIATE_TEST_SUITE_P(
    Schemas, ForeignSchemaTest,
    ::testing::Values(
        ForeignSchema{"OtherColumns", "CREATE TABLE kv (name TEXT PRIMARY KEY, amount INTEGER)"},
        ForeignSchema{"NoUniqueKey",
                      "CREATE TABLE kv (key TEXT, value INTEGER); INSERT INTO kv VALUES ('a', 1)"},
        ForeignSchema{
            "RefusingTrigger",
            "CREATE TABLE kv (key TEXT PRIMARY KEY NOT NULL, value INTEGER NOT NULL);"
            "CREATE TRIGGER no_writes BEFORE INSERT ON kv BEGIN SELECT RAISE(ABORT, 'read only'); END"},
        ForeignSchema{
            "ACheckThatRefusesValues",
            "CREATE TABLE kv (key TEXT PRIMARY KEY NOT NULL, value INTEGER NOT NULL CHECK (value < 0))"},
        ForeignSchema{"SomeoneElsesDatabase", "CREATE TABLE photos (id INTEGER PRIMARY KEY, file TEXT)"}),
    [](const ::testing::TestParamInfo<ForeignSchema>& info) { return info.param.name; });

// SQLite reads names starting with "file:" as URIs when asked to; a data directory of that name must
// still be a directory, and what follows "?" part of a file name.
TEST_F(StoreTest, APathThatLooksLikeAUriIsAPlainFileName) {
  const fs::path before = fs::current_path();
  // The names must be relative to begin with "file:", so the test moves into its own directory for
  // a while.
  fs::current_path(dir_);
  for (const std::string relative : {"file:saves/progress.db", "file:mem/progress.db?mode=memory"}) {
    SCOPED_TRACE(relative);
    {
      SqliteStore store(relative);
      store.setInteger("lvl_4_2", 4002);
      EXPECT_TRUE(store.isPersistent());
    }
    EXPECT_TRUE(fs::exists(dir_ / relative)) << "the file is where the name says";
    // The absolute path begins with a slash and cannot be read as a URI, so finding the value
    // through it proves that it is in this very file.
    EXPECT_EQ(SqliteStore((dir_ / relative).string()).getInteger("lvl_4_2"), 4002);
  }
  // Read as URIs, the names would lose their "file:" and lead to saves and mem instead.
  EXPECT_FALSE(fs::exists(dir_ / "saves"));
  EXPECT_FALSE(fs::exists(dir_ / "mem"));
  // The old directory has to be restored before TearDown deletes the one the process is standing
  // in.
  fs::current_path(before);
}
}  // namespace
