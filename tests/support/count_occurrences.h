#pragma once
// How often a log line or message appears in captured output: the tests' way of saying "logged once".

#include <string>

namespace test_support {

inline int countOccurrences(const std::string& text, const std::string& needle) {
  int n = 0;
  for (std::size_t at = text.find(needle); at != std::string::npos; at = text.find(needle, at + 1)) ++n;
  return n;
}

}  // namespace test_support
