#include "engine/log.h"

#include <cstdarg>
#include <cstdio>

namespace eng {

void logLine(const char* format, ...) {
  // One formatted line per call; stderr is unbuffered, but the line is written in one call so lines
  // from a game and its test harness never interleave mid-line.
  char buffer[2048];
  va_list args;
  va_start(args, format);
  int n = std::vsnprintf(buffer, sizeof buffer - 1, format, args);
  va_end(args);
  if (n < 0) return;
  std::size_t len = static_cast<std::size_t>(n) < sizeof buffer - 1 ? static_cast<std::size_t>(n) : sizeof buffer - 2;
  buffer[len] = '\n';
  std::fwrite(buffer, 1, len + 1, stderr);
  std::fflush(stderr);
}

}  // namespace eng
