#pragma once
// The real `fivecases` binary fed its script a few lines at a time on standard input, so a test can
// change the world between two parts of one run (free the disk, give a file back its write mode) and
// see what the same process does next. It flushes every `state` line, which is how a test knows a
// part has been played.

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <string>
#include <vector>

#include "game_process.h"

namespace game_process {

class Session {
 public:
  explicit Session(const Launch& launch) {
    int in[2], out[2], err[2];
    if (pipe2(in, O_CLOEXEC) != 0 || pipe2(out, O_CLOEXEC) != 0 || pipe2(err, O_CLOEXEC) != 0) return;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, in[0], STDIN_FILENO);
    posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
    posix_spawn_file_actions_adddup2(&actions, err[1], STDERR_FILENO);
    std::vector<std::string> args = commandLine(launch, "-");
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    if (posix_spawnp(&pid_, argv[0], &actions, nullptr, argv.data(), environ) != 0) pid_ = -1;
    posix_spawn_file_actions_destroy(&actions);
    close(in[0]);
    close(out[1]);
    close(err[1]);
    stdin_ = in[1];
    fds_[0] = {out[0], POLLIN, 0};
    fds_[1] = {err[0], POLLIN, 0};
    // A game that ended early must not take the test down with SIGPIPE.
    signal(SIGPIPE, SIG_IGN);
  }
  ~Session() {
    if (pid_ > 0 && !reaped_) {
      kill(pid_, SIGKILL);
      finish();
    }
  }
  Session(const Session&) = delete;
  Session& operator=(const Session&) = delete;

  bool started() const { return pid_ > 0; }

  void send(const std::string& lines) {
    for (std::size_t sent = 0; sent < lines.size();) {
      const ssize_t n = write(stdin_, lines.data() + sent, lines.size() - sent);
      if (n <= 0) return;
      sent += static_cast<std::size_t>(n);
    }
  }

  // Reads what the game prints until it has printed `count` state lines in all; false on timeout or
  // when the game ended first.
  bool waitForStates(std::size_t count, double timeoutSeconds = 30) {
    const auto deadline = std::chrono::steady_clock::now() +
                          std::chrono::milliseconds(static_cast<long>(timeoutSeconds * 1000));
    while (outcome_.states().size() < count) {
      const auto left =
          std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
      if (left.count() <= 0 || !pump(static_cast<int>(left.count()))) return false;
    }
    return true;
  }

  // Ends the script and waits for the game to exit; everything it printed is in the outcome.
  Outcome finish() {
    if (stdin_ >= 0) close(stdin_);
    stdin_ = -1;
    while (pump(-1)) {
    }
    int status = 0;
    if (pid_ > 0 && !reaped_) waitpid(pid_, &status, 0);
    reaped_ = true;
    outcome_.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return outcome_;
  }

  const Outcome& sofar() const { return outcome_; }

 private:
  // One wait for output; false once both pipes are closed.
  bool pump(int timeoutMs) {
    if (fds_[0].fd < 0 && fds_[1].fd < 0) return false;
    if (poll(fds_, 2, timeoutMs) < 0) return false;
    std::string* sinks[2] = {&outcome_.out, &outcome_.err};
    for (int i = 0; i < 2; ++i) {
      if (fds_[i].fd < 0 || !(fds_[i].revents & (POLLIN | POLLHUP | POLLERR))) continue;
      char buffer[65536];
      const ssize_t n = read(fds_[i].fd, buffer, sizeof buffer);
      if (n > 0) {
        sinks[i]->append(buffer, static_cast<std::size_t>(n));
      } else {
        close(fds_[i].fd);
        fds_[i].fd = -1;
      }
    }
    return true;
  }

  pid_t pid_ = -1;
  bool reaped_ = false;
  int stdin_ = -1;
  pollfd fds_[2] = {{-1, POLLIN, 0}, {-1, POLLIN, 0}};
  Outcome outcome_;
};

}  // namespace game_process
