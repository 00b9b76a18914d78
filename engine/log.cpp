#include "engine/log.h"

#include <atomic>
#include <cstdarg>
#include <cstdio>
#include <string>

namespace eng {

namespace {

// Process-wide like standard error itself, which is what it filters.
std::atomic<bool> debugShown{true};

void writeLine(const char* format, va_list args) {
  // The whole line, newline included, goes out in one write, so lines from the game and from a test
  // harness sharing stderr never interleave mid-line. Short lines (nearly all) need no allocation.
  char small[512];
  va_list retry;
  va_copy(retry, args);
  const int n = std::vsnprintf(small, sizeof small, format, args);
  if (n < 0) {
    va_end(retry);
    return;
  }
  const auto length = static_cast<std::size_t>(n);
  if (length < sizeof small - 1) {
    va_end(retry);
    small[length] = '\n';
    std::fwrite(small, 1, length + 1, stderr);
  } else {
    std::string line(length + 1, '\0');
    std::vsnprintf(line.data(), line.size(), format, retry);
    va_end(retry);
    line[length] = '\n';
    std::fwrite(line.data(), 1, line.size(), stderr);
  }
  std::fflush(stderr);
}

}  // namespace

void logLine(const char* format, ...) {
  va_list args;
  va_start(args, format);
  writeLine(format, args);
  va_end(args);
}

void logDebug(const char* format, ...) {
  if (!debugShown.load(std::memory_order_relaxed)) return;
  va_list args;
  va_start(args, format);
  writeLine(format, args);
  va_end(args);
}

void showDebugLog(bool shown) {
  debugShown.store(shown, std::memory_order_relaxed);
}

bool debugLogShown() {
  return debugShown.load(std::memory_order_relaxed);
}

}  // namespace eng
