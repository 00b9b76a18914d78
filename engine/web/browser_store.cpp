/*
 * Keeps integers by key in a map that answers the reads, filled once from the page's text dump at
 * construction. A write changes the map first and goes on to the page only if the page reported no
 * problem at construction.
 */
#include "engine/web/browser_store.h"

#include <emscripten.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <sstream>

#include "engine/log.h"

namespace {

// The loader keeps the store in Module.fivecasesStore (web/store.js).
EM_JS(char*, pageStoredValues, (), {
  const text = Module.fivecasesStore ? Module.fivecasesStore.dump() : "";
  return stringToNewUTF8(text);
});

// Empty when the page can write to IndexedDB, else why not.
EM_JS(char*, pageStoreProblem, (), {
  const problem = Module.fivecasesStore ? Module.fivecasesStore.problem : "the page has no store";
  return stringToNewUTF8(problem || "");
});

EM_JS(void, pageStoreWrite, (const char* key, int value), {
  if (Module.fivecasesStore) Module.fivecasesStore.put(UTF8ToString(key), value);
});

// Takes ownership: stringToNewUTF8 allocates on the C heap, so the text is freed here once copied.
std::string takeString(char* text) {
  std::string copy = text ? text : "";
  free(text);
  return copy;
}

}  // namespace

namespace eng::web {

std::map<std::string, int> parseStoredValues(const std::string& text) {
  std::map<std::string, int> values;
  std::istringstream lines(text);
  std::string line;
  while (std::getline(lines, line)) {
    const auto tab = line.find('\t');
    if (tab == std::string::npos || tab == 0) continue;
    const std::string number = line.substr(tab + 1);
    char* end = nullptr;
    // strtol sets errno only on failure, so an old ERANGE left standing would reject a good
    // number.
    errno = 0;
    const long value = std::strtol(number.c_str(), &end, 10);
    // The whole rest of the line must be one number that fits an int: "12x" leaves end at the x
    // and is skipped.
    if (number.empty() || *end != '\0' || errno == ERANGE || value < INT_MIN || value > INT_MAX) continue;
    values[line.substr(0, tab)] = static_cast<int>(value);
  }
  return values;
}

BrowserStore::BrowserStore() : values_(parseStoredValues(takeString(pageStoredValues()))) {
  const std::string problem = takeString(pageStoreProblem());
  persistent_ = problem.empty();
  if (!persistent_)
    logLine("store: the browser keeps no storage (%s); progress lasts for this visit only", problem.c_str());
}

int BrowserStore::getInteger(const std::string& key) {
  // A lookup with find, so asking for an unknown key gives 0 without adding it to entries().
  const auto found = values_.find(key);
  return found == values_.end() ? 0 : found->second;
}

void BrowserStore::setInteger(const std::string& key, int value) {
  values_[key] = value;
  if (persistent_) pageStoreWrite(key.c_str(), value);
}

}  // namespace eng::web
