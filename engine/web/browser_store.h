#pragma once
// The key-value store in the browser: the page's IndexedDB. The loader reads every stored value
// before the game starts (see web/store.js), so reads answer from memory; each write goes to
// IndexedDB in its own strict-durability transaction at once, so a reload or a closed tab keeps it.
// A browser that refuses storage (private browsing, storage turned off) leaves the store in memory
// for the visit, said once in the log.

#include <map>
#include <string>

#include "engine/key_value_store.h"

namespace eng::web {

class BrowserStore : public KeyValueStore {
 public:
  BrowserStore();
  int getInteger(const std::string& key) override;
  void setInteger(const std::string& key, int value) override;
  void flush() override {}
  std::map<std::string, int> entries() override { return values_; }
  bool isPersistent() const { return persistent_; }

 private:
  std::map<std::string, int> values_;
  bool persistent_ = false;
};

// The page's stored values as the loader hands them over: one "key<TAB>value" per line. Lines
// that do not parse are skipped.
std::map<std::string, int> parseStoredValues(const std::string& text);

}  // namespace eng::web
