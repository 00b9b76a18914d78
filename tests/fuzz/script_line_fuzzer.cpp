// Any bytes as a scripted-play text, read line by line: no crash, no sanitizer report, and every
// line is read as blank, a command with sane arguments, or bad with a reason.

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "app/script_line.h"

namespace {

void require(bool condition) {
  if (!condition) std::abort();
}

void check(const ScriptLine& line) {
  using Kind = ScriptLine::Kind;
  switch (line.kind) {
    case Kind::Bad:
      require(!line.error.empty());
      break;
    case Kind::Tap:
    case Kind::Down:
    case Kind::Move:
    case Kind::Up:
      require(std::isfinite(line.x) && std::isfinite(line.y));
      break;
    case Kind::Wait:
      require(line.seconds >= 0 && line.seconds <= ScriptLine::kMaxWaitSeconds);
      break;
    case Kind::Screenshot:
      require(!line.path.empty() && !isScriptSpace(line.path.front()) && !isScriptSpace(line.path.back()));
      break;
    default:
      break;
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  std::size_t start = 0;
  while (start <= text.size()) {
    std::size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    check(readScriptLine(text.substr(start, end - start)));
    start = end + 1;
  }
  return 0;
}
