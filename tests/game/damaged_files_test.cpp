// The real game on damaged stores and damaged art packs: it starts, says what is wrong once, keeps the
// damaged file, plays on, and saves progress as soon as it can again.

#include <sqlite3.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <ostream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "engine/sqlite/sqlite_store.h"
#include "first_writes_script.h"
#include "game_process.h"
#include "game_session.h"
#include "support/count_occurrences.h"
#include "support/temp_dir.h"

namespace {

namespace fs = std::filesystem;
using Keys = std::map<std::string, int>;

// Neither key is lvl_1_2, so a later check for lvl_1_2 can only be met by a write of the run under
// test, never by this seed.
const Keys kEarlierProgress{{"Case1Solve", 10002}, {"lvl_2_2", 2002}};
// The same number is spelled out in the setpriv arguments of the probe and of launch(). All three
// must agree, or the game runs as a user that does not own the files handed over.
constexpr uid_t kOtherUser = 65534;

// A file that cannot be opened reads as an empty string, with no error. Binary mode keeps the
// bytes exact for the comparisons before and after a run.
std::string readAll(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The stream is a temporary, so it is flushed and closed when the statement ends, and the game
// started next sees the complete file.
void writeAll(const fs::path& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

// The bytes are the same on each run: they start 7, 138, 18 (2 * 131 + 7 = 269, less 251) and
// repeat after 251. The first byte already differs from the "S" that opens an SQLite header.
std::string garbage(std::size_t size) {
  std::string bytes(size, '\0');
  for (std::size_t i = 0; i < size; ++i) bytes[i] = static_cast<char>((i * 131 + 7) % 251);
  return bytes;
}

// The state must hold a "keys" object, since indexing a const json value does not create a missing
// member. A value that is not a number makes get<int> throw.
Keys keysOf(const nlohmann::json& state) {
  Keys keys;
  for (const auto& [key, value] : state["keys"].items()) keys[key] = value.get<int>();
  return keys;
}

// A path with no file counts as no keys. The check comes before the open because the same class
// creates the store file when seed() gives it a new path.
Keys storedIn(const std::string& path) {
  if (!fs::exists(path)) return {};
  return eng::SqliteStore(path).entries();
}

void seed(const std::string& path, const Keys& keys) {
  eng::SqliteStore store(path);
  for (const auto& [key, value] : keys) store.setInteger(key, value);
}

// Lines the engine writes once per problem; none may come twice.
std::vector<std::string> repeatedReports(const std::string& log) {
  std::set<std::string> seen;
  std::vector<std::string> repeated;
  std::istringstream lines(log);
  for (std::string line; std::getline(lines, line);) {
    // rfind with position 0 can match only at the start of the line, so it is a prefix test. Other
    // log lines may repeat freely.
    const bool report = line.rfind("store:", 0) == 0 || line.rfind("missing image:", 0) == 0 ||
                        line.rfind("missing sound:", 0) == 0 ||
                        line.rfind("bad particle description:", 0) == 0;
    // insert().second is false when the whole line was seen before. Two reports naming different
    // files are distinct, while one line logged three times is listed twice.
    if (report && !seen.insert(line).second) repeated.push_back(line);
  }
  return repeated;
}

using test_support::countOccurrences;

// Fixture for all the suites here. Each test gets a new object, so a new directory and both flags
// false. The test prepares the store or pack first, and launch() then reads the flags to decide
// how the game is started.
class DamagedFiles : public testing::Test {
 public:
  // Root ignores file modes, so the game is run as an ordinary user that owns the data directory. That
  // user must be able to reach the build (not so when the clone lives in a private home).
  bool otherUserCanRunTheGame() const {
    // After sh -c, the first argument becomes $0 (the game binary) and the second $1 (the assets
    // directory). Both must be reachable as user 65534. A failing setpriv also gives a non-zero
    // status, so it counts as "cannot run".
    const std::string probe = std::string("setpriv --reuid=65534 --regid=65534 --clear-groups -- sh -c ") +
                              "'test -x \"$0\" && test -r \"$1\"/Button\\ Tap.wav' '" + FIVECASES_BINARY +
                              "' '" + FIVECASES_TEST_ASSETS + "' 2>/dev/null";
    return std::system(probe.c_str()) == 0;
  }
  // Call this after seeding, because only files that already exist change owner, and before
  // launch(), which adds the setpriv prefix once the flag is set.
  void handDataToOtherUser() {
    asOtherUser_ = true;
    // The outer directory keeps its owner, so the other user needs the read and search bits for
    // everyone to get to the script and the data directory.
    ASSERT_EQ(chmod(dir_.path().c_str(), 0755), 0);
    ASSERT_EQ(chown(dataDir().c_str(), kOtherUser, kOtherUser), 0);
    for (const auto& entry : fs::recursive_directory_iterator(dataDir()))
      ASSERT_EQ(lchown(entry.path().c_str(), kOtherUser, kOtherUser), 0);
  }

 protected:
  void SetUp() override {
    // The game inherits these variables, so it needs neither a display nor a sound device.
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    // With an empty path, script() would be "/play.txt" and dataDir() "/data", so the test stops
    // before it writes to the root directory.
    ASSERT_FALSE(dir_.path().empty());
    writeAll(script(), firstWritesScript());
    fs::create_directories(dataDir());
  }
  // Runs after a failed or skipped test too, so it undoes what a mend step did not get to. The
  // unmount comes first because the permissions must reach the real directory beneath the tmpfs,
  // before dir_ is destroyed.
  void TearDown() override {
    if (mounted_) umount(dataDir().c_str());
    std::error_code ec;
    fs::permissions(dataDir(), fs::perms::owner_all, fs::perm_options::add, ec);
  }
  std::string script() const { return dir_.path() + "/play.txt"; }
  std::string dataDir() const { return dir_.path() + "/data"; }
  std::string store() const { return dataDir() + "/progress.sqlite"; }

  game_process::Launch launch(const std::string& assets = FIVECASES_TEST_ASSETS) const {
    game_process::Launch l{assets, dataDir(), script()};
    // The "--" ends setpriv's own options, so what follows is taken as the command to run.
    if (asOtherUser_) l.prefix = {"setpriv", "--reuid=65534", "--regid=65534", "--clear-groups", "--"};
    return l;
  }
  game_process::Outcome play(const std::string& assets = FIVECASES_TEST_ASSETS) {
    return game_process::run(launch(assets));
  }

  test_support::TempDir dir_;
  // Set only after mount succeeded, so TearDown never unmounts something this test did not mount.
  bool mounted_ = false;
  bool asOtherUser_ = false;
};

// ---------------------------------------------------------------------------------------------------
// Stores that are not a database of ours: moved aside with their bytes, and a fresh store saves at once.

struct UnusableStore {
  const char* name;
  std::function<void(const std::string& path)> make;
  const char* report;  // the one store line the run logs
};
// GoogleTest finds this by argument-dependent lookup and prints the case name in messages instead
// of the raw bytes of the struct.
void PrintTo(const UnusableStore& c, std::ostream* os) {
  *os << c.name;
}

// DamagedFiles stays free of parameters so that plain TEST_F tests can use it. The parameter comes
// in through WithParamInterface.
class UnusableStores : public DamagedFiles, public testing::WithParamInterface<UnusableStore> {};

TEST_P(UnusableStores, AreMovedAsideAndTheRunSavesIntoAFreshStore) {
  GetParam().make(store());
  // Read before the game starts, since the run moves this file away and puts a new one in its
  // place.
  const std::string original = readAll(store());

  const game_process::Outcome run = play();
  const auto states = run.states();
  ASSERT_EQ(run.exitCode, 0) << run.err;
  ASSERT_EQ(states.size(), 6u) << run.err;
  EXPECT_EQ(keysOf(states[0]), Keys{}) << "nothing of the damaged file is shown";
  // The two counts work together: one store line in total, and one with the expected text, so the
  // expected report is the only thing said about the store.
  EXPECT_EQ(countOccurrences(run.err, "store: "), 1) << run.err;
  EXPECT_EQ(countOccurrences(run.err, GetParam().report), 1) << run.err;

  std::vector<fs::path> aside;
  for (const auto& entry : fs::directory_iterator(dataDir()))
    if (entry.path().filename().string().rfind("progress.sqlite.corrupt-", 0) == 0)
      aside.push_back(entry.path());
  ASSERT_EQ(aside.size(), 1u);
  // Compared inside EXPECT_TRUE, so a failure prints the message and not thousands of binary
  // bytes.
  EXPECT_TRUE(readAll(aside[0]) == original) << "the damaged file is kept as it was";
  EXPECT_EQ(storedIn(store()), keysOf(states.back())) << "everything the run showed was saved";
  EXPECT_EQ(storedIn(store()).count("lvl_1_2"), 1u);
}

INSTANTIATE_TEST_SUITE_P(
    Files, UnusableStores,
    testing::Values(UnusableStore{"Garbage", [](const std::string& p) { writeAll(p, garbage(5000)); },
                                  "is not a valid database"},
                    UnusableStore{"Truncated",
                                  [](const std::string& p) {
                                    // A store of many pages, in one transaction rather than 300 writes.
                                    seed(p, {{"lvl_1_2", 1002}});
                                    // seed() has already made the kv table, so this second
                                    // connection only adds rows. The query counts i from 1 to 300
                                    // and builds keys of 32 to 34 characters, enough to spread
                                    // over several pages.
                                    sqlite3* db = nullptr;
                                    sqlite3_open(p.c_str(), &db);
                                    sqlite3_exec(
                                        db,
                                        "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n "
                                        "WHERE i < 300) INSERT INTO kv SELECT "
                                        "'a_long_key_name_for_many_pages_' || i, i FROM n",
                                        nullptr, nullptr, nullptr);
                                    sqlite3_close(db);
                                    // The connection is closed first, so the file holds all rows.
                                    // The first half keeps the valid SQLite header but lacks later
                                    // pages, which makes this a different kind of damage from
                                    // Garbage.
                                    const std::string whole = readAll(p);
                                    writeAll(p, whole.substr(0, whole.size() / 2));
                                  },
                                  "is not a valid database"},
                    UnusableStore{"WrongSchema",
                                  [](const std::string& p) {
                                    // The result is a sound SQLite database whose kv table has
                                    // other column names. The file opens, so the fault shows in
                                    // the table and the expected report differs from the other
                                    // two.
                                    sqlite3* db = nullptr;
                                    sqlite3_open(p.c_str(), &db);
                                    sqlite3_exec(db,
                                                 "CREATE TABLE kv (name TEXT PRIMARY KEY, amount INTEGER)",
                                                 nullptr, nullptr, nullptr);
                                    sqlite3_close(db);
                                  },
                                  "has a table the store cannot write"}),
    [](const testing::TestParamInfo<UnusableStore>& info) { return info.param.name; });

TEST_F(DamagedFiles, AnEmptyStoreFileIsANewStoreAndSavesWithoutAComplaint) {
  // SQLite treats a file of zero bytes as an empty database, so nothing has to be moved aside and
  // the log must hold no store line at all.
  writeAll(store(), "");
  const game_process::Outcome run = play();
  ASSERT_EQ(run.exitCode, 0) << run.err;
  EXPECT_EQ(countOccurrences(run.err, "store: "), 0) << run.err;
  EXPECT_EQ(storedIn(store()).count("lvl_1_2"), 1u);
}

// ---------------------------------------------------------------------------------------------------
// Stores the game cannot write for now: what they hold is shown, the file is left alone, one line says
// so, and once the cause is gone the next run saves.

struct UnwritableStore {
  const char* name;
  bool onSmallDisk;  // a 64 KiB tmpfs, which only root can mount
  bool byModes;      // made unwritable by file modes, which root ignores
  // Makes the store unwritable, after the earlier progress was saved.
  std::function<void(const std::string& dataDir)> breakIt;
  // Called while the game is still running, so it has to make the store writable without a
  // restart.
  std::function<void(const std::string& dataDir)> mend;
  // Also decides whether the store is seeded. It is false where a directory takes the store's
  // place, as no file can then exist there.
  bool showsEarlierProgress;
};
void PrintTo(const UnwritableStore& c, std::ostream* os) {
  *os << c.name;
}

class UnwritableStores : public DamagedFiles, public testing::WithParamInterface<UnwritableStore> {};

TEST_P(UnwritableStores, ShowWhatTheyHoldAndSaveAtTheFirstWriteAfterTheMend) {
  const UnwritableStore& c = GetParam();
  if (c.onSmallDisk) {
    if (geteuid() != 0) GTEST_SKIP() << "needs root to mount a small tmpfs";
    // The mount covers whatever the data directory held, so it must come before the store is
    // seeded.
    if (mount("tmpfs", dataDir().c_str(), "tmpfs", 0, "size=64k") != 0)
      GTEST_SKIP() << "cannot mount a small tmpfs here: " << strerror(errno);
    mounted_ = true;
  }
  if (c.byModes && geteuid() == 0 && !otherUserCanRunTheGame())
    GTEST_SKIP()
        << "running as root, and an ordinary user cannot reach the build to be refused by file modes";
  if (c.showsEarlierProgress) seed(store(), kEarlierProgress);
  if (c.byModes && geteuid() == 0) handDataToOtherUser();
  c.breakIt(dataDir());
  // When a directory stands in the store's place this stays empty, and the later comparison is
  // skipped by the same is_regular_file test.
  const std::string before = fs::is_regular_file(store()) ? readAll(store()) : "";
  // Taken after breakIt, so its own files, such as the filler, are expected. A journal or a
  // moved-aside copy left by the game would show up as an extra name.
  std::set<std::string> namesBefore;
  for (const auto& entry : fs::directory_iterator(dataDir())) namesBefore.insert(entry.path().filename());

  // One run, in two parts: up to the inventory that writes lvl_1_2 (four state lines), then, with
  // the cause mended, on into stage 2 for its hints.
  const std::string whole = firstWritesScript();
  // Each pass finds the next "state\n" and adds its 6 characters, so cut ends just past the fourth
  // one: a match at offset 10 gives 16, where the next search starts. The script must hold at
  // least four such lines.
  std::size_t cut = 0;
  for (int n = 0; n < 4; ++n) cut = whole.find("state\n", cut) + 6;
  game_process::Session session(launch());
  ASSERT_TRUE(session.started());
  session.send(whole.substr(0, cut));
  // Waiting for the fourth state keeps the checks and the mend from racing the game, which has by
  // then tried to save and failed.
  ASSERT_TRUE(session.waitForStates(4)) << session.sofar().err;
  const auto before4 = session.sofar().states();
  const std::string errBefore = session.sofar().err;
  EXPECT_EQ(keysOf(before4[0]), c.showsEarlierProgress ? kEarlierProgress : Keys{});
  EXPECT_EQ(keysOf(before4[3]).count("lvl_1_2"), 1u) << "the run plays on and knows its progress";
  EXPECT_EQ(countOccurrences(errBefore, "store: "), 1) << errBefore;
  EXPECT_EQ(countOccurrences(errBefore, "store: cannot write " + store()), 1) << errBefore;
  if (fs::is_regular_file(store())) {
    EXPECT_TRUE(readAll(store()) == before) << "the file is left alone";
  }
  std::set<std::string> namesAfter;
  for (const auto& entry : fs::directory_iterator(dataDir())) namesAfter.insert(entry.path().filename());
  EXPECT_EQ(namesAfter, namesBefore) << "nothing is left behind";

  c.mend(dataDir());
  session.send(whole.substr(cut));
  const game_process::Outcome run = session.finish();
  const auto states = run.states();
  ASSERT_EQ(run.exitCode, 0) << run.err;
  ASSERT_EQ(states.size(), 6u) << run.err;
  // The log is cumulative: the "cannot write" line from the first part plus one "takes writes
  // again" line make two.
  EXPECT_EQ(countOccurrences(run.err, "store: "), 2) << run.err;
  EXPECT_EQ(countOccurrences(run.err, "store: " + store() + " takes writes again"), 1) << run.err;
  // Starting from the earlier progress and laying the last state over it means that a seeded key
  // lost on the way makes the comparison with the store fail.
  Keys expected = c.showsEarlierProgress ? kEarlierProgress : Keys{};
  for (const auto& [key, value] : keysOf(states.back())) expected[key] = value;
  EXPECT_EQ(expected.count("lvl_1_2"), 1u);
  EXPECT_EQ(storedIn(store()), expected) << "the first write after the mend saved what was only in memory";

  // And the next launch shows it all, with nothing to say about the store.
  const game_process::Outcome next = play();
  ASSERT_EQ(next.exitCode, 0) << next.err;
  EXPECT_EQ(countOccurrences(next.err, "store: "), 0) << next.err;
  ASSERT_FALSE(next.states().empty());
  EXPECT_EQ(keysOf(next.states()[0]), expected);
}

INSTANTIATE_TEST_SUITE_P(
    Places, UnwritableStores,
    testing::Values(
        UnwritableStore{"DirectoryInItsPlace", false, false,
                        [](const std::string& d) {
                          // The directory is not empty, so a plain rmdir cannot clear it away. The
                          // mend needs remove_all for the same reason.
                          fs::create_directory(d + "/progress.sqlite");
                          writeAll(d + "/progress.sqlite/keep-me", "x");
                        },
                        [](const std::string& d) { fs::remove_all(d + "/progress.sqlite"); }, false},
        UnwritableStore{"ReadOnlyFile", false, true,
                        [](const std::string& d) { chmod((d + "/progress.sqlite").c_str(), 0444); },
                        [](const std::string& d) { chmod((d + "/progress.sqlite").c_str(), 0644); }, true},
        UnwritableStore{"ReadOnlyDirectory", false, true,
                        [](const std::string& d) { chmod(d.c_str(), 0555); },
                        [](const std::string& d) { chmod(d.c_str(), 0755); }, true},
        UnwritableStore{"FullDisk", true, false,
                        [](const std::string& d) {
                          // Fill the small disk to the last block.
                          std::ofstream filler(d + "/filler", std::ios::binary);
                          // Up to 1024 blocks of 512 bytes make 512 KiB, eight times the 64 KiB
                          // disk, so the loop ends on a failed write and not on its count.
                          // Flushing each block brings the error out at once, and the failed
                          // stream then stops the loop.
                          const std::string block(512, 'f');
                          for (int i = 0; i < 1024 && filler.write(block.data(), block.size()); ++i)
                            filler.flush();
                        },
                        [](const std::string& d) { fs::remove(d + "/filler"); }, true}),
    [](const testing::TestParamInfo<UnwritableStore>& info) { return info.param.name; });

// ---------------------------------------------------------------------------------------------------
// Damaged art packs: every damaged file is named once, the pack is left as it is, and the game plays.

struct DamagedPack {
  const char* name;
  std::vector<std::string> extensions;  // files damaged; empty: the pack is an empty directory
  const char* report;
  // When false, the store is not checked, because taps that miss their target may never reach the
  // step that writes lvl_1_2.
  bool progressStillWritten;  // false where the damage is to the pictures the taps aim at
};
void PrintTo(const DamagedPack& c, std::ostream* os) {
  *os << c.name;
}

class DamagedPacks : public DamagedFiles, public testing::WithParamInterface<DamagedPack> {};

TEST_P(DamagedPacks, PlayOnAndNameEachDamagedFileOnce) {
  const DamagedPack& c = GetParam();
  // The damage is done to a copy, so the shared test assets stay intact for other tests.
  const fs::path pack = dir_.path() + "/pack";
  fs::create_directory(pack);
  int damaged = 0;
  if (!c.extensions.empty()) {
    fs::copy(FIVECASES_TEST_ASSETS, pack, fs::copy_options::recursive);
    for (const auto& entry : fs::recursive_directory_iterator(pack)) {
      // extension() includes the dot and the comparison is case-sensitive, so the lists must hold
      // entries like ".png".
      const std::string ext = entry.path().extension().string();
      if (!entry.is_regular_file()) continue;
      for (const std::string& wanted : c.extensions)
        if (ext == wanted) {
          // Sizes run from 300 to 999 bytes: the first damaged file gets 300, the second 301, and
          // the 701st starts again at 300.
          writeAll(entry.path(), garbage(300 + damaged % 700));
          ++damaged;
        }
    }
    // Without a match the pack would be undamaged and the test would prove nothing about damage.
    ASSERT_GT(damaged, 0);
  }
  // Maps each path to its bytes, so comparing the two maps reveals changed, added and removed
  // files alike.
  std::map<std::string, std::string> packBefore;
  for (const auto& entry : fs::recursive_directory_iterator(pack))
    if (entry.is_regular_file()) packBefore[entry.path()] = readAll(entry.path());

  const game_process::Outcome run = play(pack.string());
  const auto states = run.states();
  ASSERT_EQ(run.exitCode, 0) << run.err;
  ASSERT_EQ(states.size(), 6u) << run.err;
  EXPECT_EQ(states[1]["screen"], "LevelScene1") << "the taps reached the crime scene";
  EXPECT_EQ(states[5]["screen"], "LevelScene1_1");
  // The number of reports depends on which files the played screens ask for, so at least one is
  // required here and repeats are ruled out separately.
  EXPECT_GT(countOccurrences(run.err, c.report), 0) << run.err;
  EXPECT_EQ(repeatedReports(run.err), std::vector<std::string>{});
  if (c.progressStillWritten) {
    EXPECT_EQ(storedIn(store()).count("lvl_1_2"), 1u) << run.err;
  }

  std::map<std::string, std::string> packAfter;
  for (const auto& entry : fs::recursive_directory_iterator(pack))
    if (entry.is_regular_file()) packAfter[entry.path()] = readAll(entry.path());
  EXPECT_TRUE(packAfter == packBefore) << "the pack is left as it was";
}

INSTANTIATE_TEST_SUITE_P(
    Packs, DamagedPacks,
    testing::Values(DamagedPack{"Empty", {}, "missing image: ", false},
                    DamagedPack{"GarbageImages", {".png"}, "missing image: ", false},
                    DamagedPack{"GarbageSounds", {".wav", ".mp3"}, "missing sound: ", true},
                    DamagedPack{"GarbageParticles", {".plist"}, "bad particle description: ", true}),
    [](const testing::TestParamInfo<DamagedPack>& info) { return info.param.name; });

}  // namespace
