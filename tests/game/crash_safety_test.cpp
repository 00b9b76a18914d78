// The game killed with SIGKILL at random moments of scripted play, many times over: after every kill the
// store must open, pass SQLite's integrity check, still hold every key the game had written before the
// kill, hold nothing the game cannot write, and the game must start on it showing that same progress.
//
// "Written before the kill" is what the last whole `state` line printed before the kill showed: the
// game prints the store's keys there, and a key reaches that line only after its write returned.
//
// FIVECASES_CRASH_KILLS sets how many kills (default 300, which CI runs); FIVECASES_CRASH_LANES how many
// games run side by side (default: up to 8). `bash tools/crash.sh N` runs N.

#include <sqlite3.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <mutex>
#include <random>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "first_writes_script.h"
#include "game_process.h"
#include "support/temp_dir.h"

namespace {

namespace fs = std::filesystem;
using Keys = std::map<std::string, long long>;

// Every key the game writes, with every value it may write there.
bool allowedValue(const std::string& key, long long value) {
  for (int c = 1; c <= 5; ++c) {
    for (int n = 2; n <= 4; ++n)
      if (key == "lvl_" + std::to_string(c) + "_" + std::to_string(n)) return value == c * 1000 + n;
    if (key == "Case" + std::to_string(c) + "Solve") return value == 10002;
  }
  // Hints left after one was used: a stage grants at most 3.
  if (key == "get_Hints") return value >= 0 && value <= 2;
  return false;
}

// Keys whose value moves once and then stays; "get_Hints" is overwritten on every hint, so a write
// after the last state line may have changed it.
bool staysOnceWritten(const std::string& key) {
  return key != "get_Hints";
}

struct StoreCheck {
  std::string problem;  // empty when the store is sound
  Keys keys;
};

StoreCheck checkStore(const std::string& path, const Keys& writtenBefore) {
  StoreCheck check;
  if (!fs::exists(path)) {
    if (!writtenBefore.empty()) check.problem = "the store is gone";
    return check;
  }
  sqlite3* db = nullptr;
  if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) {
    check.problem = std::string("does not open: ") + sqlite3_errmsg(db);
    sqlite3_close(db);
    return check;
  }
  std::string integrity;
  sqlite3_stmt* s = nullptr;
  if (sqlite3_prepare_v2(db, "PRAGMA integrity_check", -1, &s, nullptr) == SQLITE_OK &&
      sqlite3_step(s) == SQLITE_ROW)
    integrity = reinterpret_cast<const char*>(sqlite3_column_text(s, 0));
  sqlite3_finalize(s);
  s = nullptr;
  if (integrity != "ok") check.problem = "integrity_check: " + integrity + " " + sqlite3_errmsg(db);
  bool hasTable = false;
  if (sqlite3_prepare_v2(db, "SELECT 1 FROM sqlite_schema WHERE name = 'kv'", -1, &s, nullptr) == SQLITE_OK)
    hasTable = sqlite3_step(s) == SQLITE_ROW;
  sqlite3_finalize(s);
  s = nullptr;
  if (hasTable && sqlite3_prepare_v2(db, "SELECT key, value FROM kv", -1, &s, nullptr) == SQLITE_OK) {
    while (sqlite3_step(s) == SQLITE_ROW)
      check.keys[reinterpret_cast<const char*>(sqlite3_column_text(s, 0))] = sqlite3_column_int64(s, 1);
  }
  sqlite3_finalize(s);
  sqlite3_close(db);
  if (!check.problem.empty()) return check;

  for (const auto& [key, value] : check.keys)
    if (!allowedValue(key, value)) check.problem += "holds " + key + " = " + std::to_string(value) + "; ";
  for (const auto& [key, value] : writtenBefore) {
    const auto it = check.keys.find(key);
    if (it == check.keys.end())
      check.problem += "lost " + key + "; ";
    else if (staysOnceWritten(key) && it->second != value)
      check.problem +=
          key + " changed from " + std::to_string(value) + " to " + std::to_string(it->second) + "; ";
  }
  return check;
}

Keys keysOf(const nlohmann::json& state) {
  Keys keys;
  for (const auto& [key, value] : state["keys"].items()) keys[key] = value.get<long long>();
  return keys;
}

int fromEnvironment(const char* name, int fallback) {
  const char* text = std::getenv(name);
  return text && std::atoi(text) > 0 ? std::atoi(text) : fallback;
}

struct Tally {
  std::mutex lock;
  std::vector<std::string> problems;
  int kills = 0, killsAfterAWrite = 0, keysChecked = 0, restarts = 0;
  double longestRun = 0;
};

// One lane: one data directory, killed again and again, started fresh now and then so the first
// writes into an empty store are killed too.
void runLane(int lane, int kills, const std::string& root, const std::string& script, Tally& tally) {
  std::mt19937 random(static_cast<unsigned>(lane * 7919 + 17));
  const std::string dataDir = root + "/lane" + std::to_string(lane);
  const std::string store = dataDir + "/progress.sqlite";
  const game_process::Launch play{FIVECASES_TEST_ASSETS, dataDir, script};
  const game_process::Launch look{FIVECASES_TEST_ASSETS, dataDir, root + "/state.txt"};
  auto problem = [&](const std::string& what) {
    std::lock_guard<std::mutex> hold(tally.lock);
    tally.problems.push_back("lane " + std::to_string(lane) + ": " + what);
  };

  // A whole run first: it shows the script writes what it should, and how long a run takes.
  const game_process::Outcome whole = game_process::run(play);
  const auto wholeStates = whole.states();
  if (whole.exitCode != 0 || wholeStates.empty() || keysOf(wholeStates.back()).count("lvl_1_2") == 0) {
    problem("the script does not play through: exit " + std::to_string(whole.exitCode) + "\n" + whole.err);
    return;
  }
  std::uniform_real_distribution<double> moment(0.0, whole.seconds);

  for (int done = 0; done < kills;) {
    if (random() % 4 == 0) fs::remove_all(dataDir);
    const game_process::Outcome run = game_process::run(play, moment(random));
    if (!run.killed) continue;  // it finished first: not a kill
    ++done;
    const auto states = run.states();
    const Keys writtenBefore = states.empty() ? Keys{} : keysOf(states.back());
    const StoreCheck check = checkStore(store, writtenBefore);
    if (!check.problem.empty()) problem(check.problem);
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(dataDir, ec))
      if (entry.path().filename().string().find(".corrupt-") != std::string::npos)
        problem("the store was taken for damaged: " + entry.path().string());

    // The game starts on the store as the kill left it and shows exactly what it holds.
    const game_process::Outcome next = game_process::run(look);
    const auto shown = next.states();
    if (next.exitCode != 0 || shown.size() != 1)
      problem("does not start after the kill: exit " + std::to_string(next.exitCode) + "\n" + next.err);
    else if (keysOf(shown[0]) != check.keys)
      problem("shows " + shown[0]["keys"].dump() + " for a store holding " +
              std::to_string(check.keys.size()) + " keys");
    std::lock_guard<std::mutex> hold(tally.lock);
    ++tally.kills;
    ++tally.restarts;
    if (!writtenBefore.empty()) ++tally.killsAfterAWrite;
    tally.keysChecked += static_cast<int>(writtenBefore.size());
    tally.longestRun = std::max(tally.longestRun, run.seconds);
  }
}

TEST(CrashSafety, KillsAtRandomMomentsNeverLoseOrDamageProgress) {
  setenv("SDL_VIDEODRIVER", "dummy", 1);
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  test_support::TempDir dir;
  ASSERT_FALSE(dir.path().empty());
  std::ofstream(dir.path() + "/play.txt") << firstWritesScript();
  std::ofstream(dir.path() + "/state.txt") << "state\n";

  const int kills = fromEnvironment("FIVECASES_CRASH_KILLS", 300);
  const int lanes = std::min(
      kills, fromEnvironment("FIVECASES_CRASH_LANES",
                             std::clamp(static_cast<int>(std::thread::hardware_concurrency()) / 2, 1, 8)));
  Tally tally;
  const auto start = std::chrono::steady_clock::now();
  std::vector<std::thread> threads;
  for (int lane = 0; lane < lanes; ++lane) {
    const int share = kills / lanes + (lane < kills % lanes ? 1 : 0);
    threads.emplace_back(runLane, lane, share, dir.path(), dir.path() + "/play.txt", std::ref(tally));
  }
  for (auto& t : threads) t.join();
  const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();

  std::ostringstream summary;
  summary << "crash safety: " << tally.kills << " kills in " << lanes << " lanes, " << tally.killsAfterAWrite
          << " after at least one write, " << tally.keysChecked << " written keys checked, " << tally.restarts
          << " restarts, " << tally.problems.size() << " problems, " << static_cast<int>(wall) << " s";
  std::cout << summary.str() << std::endl;
  RecordProperty("summary", summary.str());
  EXPECT_EQ(tally.kills, kills);
  EXPECT_GT(tally.killsAfterAWrite, 0) << "no kill came after a write: the kills are too early";
  for (std::size_t i = 0; i < std::min<std::size_t>(tally.problems.size(), 20); ++i)
    ADD_FAILURE() << tally.problems[i];
}

}  // namespace
