#pragma once
// The real `fivecases` binary as a child process, headless on a script: run to the end, or killed with
// SIGKILL at a chosen moment. What it printed before it ended is kept, and its `state` lines parsed.

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

extern char** environ;

namespace game_process {

struct Outcome {
  int exitCode = -1;     // when it exited
  bool killed = false;   // when it died by our SIGKILL
  std::string out, err;  // everything it wrote before that
  double seconds = 0;    // wall time from start to its end

  std::vector<nlohmann::json> states() const {
    std::vector<nlohmann::json> found;
    std::istringstream lines(out);
    // Only whole lines: the last one may have been cut by the kill.
    for (std::string line; std::getline(lines, line);) {
      if (lines.eof()) break;
      if (line.rfind("state ", 0) == 0) found.push_back(nlohmann::json::parse(line.substr(6)));
    }
    return found;
  }
};

struct Launch {
  std::string assets;
  std::string dataDir;
  std::string scriptPath;
  // Put before the game's own command line, for example to run it as another user.
  std::vector<std::string> prefix = {};
};

// The prefix, the game and its options for a headless run of the script at scriptPath ("-": stdin).
inline std::vector<std::string> commandLine(const Launch& launch, const std::string& scriptPath) {
  std::vector<std::string> args = launch.prefix;
  for (const std::string& word :
       {std::string(FIVECASES_BINARY), std::string("--assets"), launch.assets, std::string("--data-dir"),
        launch.dataDir, std::string("--headless"), std::string("--script"), scriptPath})
    args.push_back(word);
  return args;
}

// Runs the game on the script; kills it after killAfter seconds if it is still running then. The
// environment must already say SDL_VIDEODRIVER=dummy and SDL_AUDIODRIVER=dummy.
inline Outcome run(const Launch& launch, std::optional<double> killAfter = std::nullopt) {
  Outcome outcome;
  int outPipe[2], errPipe[2];
  if (pipe2(outPipe, O_CLOEXEC) != 0) return outcome;
  if (pipe2(errPipe, O_CLOEXEC) != 0) {
    close(outPipe[0]);
    close(outPipe[1]);
    return outcome;
  }
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, outPipe[1], STDOUT_FILENO);
  posix_spawn_file_actions_adddup2(&actions, errPipe[1], STDERR_FILENO);
  std::vector<std::string> args = commandLine(launch, launch.scriptPath);
  std::vector<char*> argv;
  for (std::string& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  const auto start = std::chrono::steady_clock::now();
  pid_t pid = -1;
  const int spawned = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  close(outPipe[1]);
  close(errPipe[1]);
  if (spawned != 0) {
    close(outPipe[0]);
    close(errPipe[0]);
    return outcome;
  }

  const auto deadline = killAfter ? start + std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                                                std::chrono::duration<double>(*killAfter))
                                  : std::chrono::steady_clock::time_point::max();
  bool sentKill = false;
  pollfd fds[2] = {{outPipe[0], POLLIN, 0}, {errPipe[0], POLLIN, 0}};
  std::string* sinks[2] = {&outcome.out, &outcome.err};
  int open = 2;
  while (open > 0) {
    int timeoutMs = -1;
    if (!sentKill && killAfter) {
      const auto left =
          std::chrono::duration_cast<std::chrono::microseconds>(deadline - std::chrono::steady_clock::now());
      if (left.count() <= 0) {
        kill(pid, SIGKILL);
        sentKill = true;
      } else {
        timeoutMs = static_cast<int>((left.count() + 999) / 1000);
      }
    }
    if (poll(fds, 2, timeoutMs) < 0) break;
    for (int i = 0; i < 2; ++i) {
      if (fds[i].fd < 0 || !(fds[i].revents & (POLLIN | POLLHUP | POLLERR))) continue;
      char buffer[65536];
      const ssize_t n = read(fds[i].fd, buffer, sizeof buffer);
      if (n > 0) {
        sinks[i]->append(buffer, static_cast<std::size_t>(n));
      } else {
        close(fds[i].fd);
        fds[i].fd = -1;
        --open;
      }
    }
  }
  int status = 0;
  waitpid(pid, &status, 0);
  outcome.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  outcome.killed = sentKill && WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
  outcome.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return outcome;
}

}  // namespace game_process
