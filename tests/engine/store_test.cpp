#include "engine/sqlite/sqlite_store.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using eng::SqliteStore;

std::vector<char> readBytes(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void writeBytes(const fs::path& path, const std::vector<char>& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

int countOccurrences(const std::string& text, const std::string& needle) {
  int n = 0;
  for (std::size_t at = text.find(needle); at != std::string::npos; at = text.find(needle, at + 1)) ++n;
  return n;
}

class StoreTest : public ::testing::Test {
 protected:
  void SetUp() override {
    char pattern[] = "/tmp/store_test_XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    dir_ = pattern;
    path_ = (dir_ / "progress.db").string();
  }
  void TearDown() override {
    std::error_code ec;
    fs::permissions(dir_, fs::perms::owner_all, fs::perm_options::add, ec);
    fs::remove_all(dir_, ec);
  }
  std::vector<fs::path> movedAside() const {
    std::vector<fs::path> found;
    for (const auto& entry : fs::directory_iterator(dir_)) {
      const std::string name = entry.path().filename().string();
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
  }
  SqliteStore reopened(path_);
  EXPECT_EQ(reopened.getInteger("lvl_1_2"), 1002);
  EXPECT_EQ(reopened.getInteger("get_Hints"), 1);
  EXPECT_EQ(reopened.getInteger("negative"), -7);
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
    _exit(0);
  }
  int status = 0;
  waitpid(pid, &status, 0);
  return status;
}

TEST_F(StoreTest, AWriteSurvivesTheWriterBeingKilledTheNextMoment) {
  const std::vector<std::pair<std::string, int>> writes = {
      {"lvl_1_2", 1002}, {"lvl_1_3", 1003}, {"Case1Solve", 10002}, {"get_Hints", 1}, {"lvl_1_2", 7}};
  std::map<std::string, int> expected;
  for (const auto& [key, value] : writes) {
    SCOPED_TRACE(key + " = " + std::to_string(value));
    const int writer = inChild([&, key = key, value = value] {
      SqliteStore store(path_);
      store.setInteger(key, value);
      raise(SIGKILL);
    });
    ASSERT_TRUE(WIFSIGNALED(writer) && WTERMSIG(writer) == SIGKILL) << "the writer must die by SIGKILL";
    expected[key] = value;

    // A fresh process that never saw the writer reads every value written so far.
    const int reader = inChild([&] {
      SqliteStore store(path_);
      for (const auto& [k, v] : expected)
        if (store.getInteger(k) != v) _exit(1);
      _exit(store.isPersistent() ? 0 : 2);
    });
    ASSERT_TRUE(WIFEXITED(reader));
    EXPECT_EQ(WEXITSTATUS(reader), 0);

    SqliteStore here(path_);
    EXPECT_EQ(here.entries(), expected);
  }
}

struct DamagedFile {
  const char* name;
  std::vector<char> (*make)(const std::string& path);
};

std::vector<char> garbage(const std::string&) {
  std::vector<char> bytes(5000);
  for (std::size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<char>((i * 131 + 7) % 251);
  return bytes;
}

// A real store, big enough to span several pages, cut short the way a full disk or a bad copy cuts it.
std::vector<char> truncatedAt(const std::string& path, double keep) {
  {
    SqliteStore store(path);
    for (int i = 0; i < 400; ++i) store.setInteger("progress_key_with_a_long_name_" + std::to_string(i), i);
  }
  std::vector<char> bytes = readBytes(path);
  bytes.resize(static_cast<std::size_t>(bytes.size() * keep));
  return bytes;
}
std::vector<char> truncatedHalf(const std::string& path) {
  return truncatedAt(path, 0.5);
}
std::vector<char> truncatedHeader(const std::string& path) {
  std::vector<char> bytes = truncatedAt(path, 1.0);
  bytes.resize(60);
  return bytes;
}

class DamagedStoreTest : public StoreTest, public ::testing::WithParamInterface<DamagedFile> {};

TEST_P(DamagedStoreTest, IsMovedAsideWithItsBytesAndAFreshStoreStarts) {
  const std::vector<char> original = GetParam().make(path_);
  ASSERT_FALSE(original.empty());
  writeBytes(path_, original);

  testing::internal::CaptureStderr();
  {
    SqliteStore store(path_);
    EXPECT_TRUE(store.isPersistent());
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
  EXPECT_EQ(movedAside().size(), 1u);
}

INSTANTIATE_TEST_SUITE_P(Files, DamagedStoreTest,
                         ::testing::Values(DamagedFile{"Garbage", garbage},
                                           DamagedFile{"TruncatedHalf", truncatedHalf},
                                           DamagedFile{"TruncatedInsideTheHeader", truncatedHeader}),
                         [](const ::testing::TestParamInfo<DamagedFile>& info) { return info.param.name; });

TEST_F(StoreTest, AnEmptyFileIsANewStoreNotADamagedOne) {
  writeBytes(path_, {});
  testing::internal::CaptureStderr();
  SqliteStore store(path_);
  store.setInteger("lvl_4_2", 4002);
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
  EXPECT_TRUE(store.isPersistent());
  EXPECT_TRUE(movedAside().empty());
}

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

  testing::internal::CaptureStderr();
  SqliteStore store(path);
  EXPECT_EQ(store.getInteger("lvl_5_2"), 0);
  store.setInteger("lvl_5_2", 5002);
  store.setInteger("lvl_5_3", 5003);
  store.setInteger("lvl_5_2", 5004);
  store.flush();
  const std::string log = testing::internal::GetCapturedStderr();

  EXPECT_FALSE(store.isPersistent());
  EXPECT_EQ(store.getInteger("lvl_5_2"), 5004);
  EXPECT_EQ(store.getInteger("lvl_5_3"), 5003);
  EXPECT_EQ((std::map<std::string, int>{{"lvl_5_2", 5004}, {"lvl_5_3", 5003}}), store.entries());
  EXPECT_EQ(countOccurrences(log, "store: cannot write " + path + " ("), 1) << log;
  EXPECT_NE(log.find("); progress is kept in memory for this run"), std::string::npos) << log;
  EXPECT_FALSE(fs::exists(path));
}

// A disk that fills up mid-run: the file size limit turns the store's next growing write into an
// error, which is as real a failure as a full disk, without needing one.
TEST_F(StoreTest, AWriteThatFailsLaterMovesTheRunToMemoryWithEverythingKnown) {
  const std::string logPath = (dir_ / "child.log").string();
  const int kKeys = 60;
  const int child = inChild([&] {
    const int logFd = open(logPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    dup2(logFd, STDERR_FILENO);
    SqliteStore store(path_);
    if (!store.isPersistent()) _exit(10);
    store.setInteger("lvl_1_2", 1002);
    signal(SIGXFSZ, SIG_IGN);
    const rlimit limit{48 * 1024, 48 * 1024};
    setrlimit(RLIMIT_FSIZE, &limit);
    std::map<std::string, int> expected{{"lvl_1_2", 1002}};
    for (int i = 0; i < kKeys; ++i) {
      store.setInteger("key_" + std::to_string(i), i * 3);
      expected["key_" + std::to_string(i)] = i * 3;
    }
    if (store.isPersistent()) _exit(11);
    for (const auto& [k, v] : expected)
      if (store.getInteger(k) != v) _exit(12);
    if (store.entries() != expected) _exit(13);
    store.setInteger("lvl_1_2", 7);
    _exit(store.getInteger("lvl_1_2") == 7 ? 0 : 14);
  });
  ASSERT_TRUE(WIFEXITED(child));
  EXPECT_EQ(WEXITSTATUS(child), 0);
  std::ifstream in(logPath);
  const std::string log{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  EXPECT_EQ(countOccurrences(log, "store: cannot write " + path_ + " ("), 1) << log;

  // What reached the disk before the failure is still a valid store holding those writes.
  testing::internal::CaptureStderr();
  SqliteStore reopened(path_);
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
  EXPECT_EQ(reopened.getInteger("lvl_1_2"), 1002);
  const auto onDisk = reopened.entries();
  EXPECT_LT(onDisk.size(), static_cast<std::size_t>(kKeys) + 1) << "the limit never bit";
  for (const auto& [k, v] : onDisk) {
    if (k == "lvl_1_2") continue;
    EXPECT_EQ(v, std::stoi(k.substr(4)) * 3) << k;
  }
}

}  // namespace
