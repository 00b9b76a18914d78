#pragma once
// The persistent key-value store seam: integers by key. Every write is durable when setInteger
// returns, as long as the store can write at all; flush() is cheap, and asks a store that could not
// write to try again with what it holds.

#include <map>
#include <string>

namespace eng {

class KeyValueStore {
 public:
  virtual ~KeyValueStore() = default;
  virtual int getInteger(const std::string& key) = 0;  // 0 when absent
  virtual void setInteger(const std::string& key, int value) = 0;
  virtual void flush() = 0;
  // Every stored key with its value.
  virtual std::map<std::string, int> entries() = 0;
};

}  // namespace eng
