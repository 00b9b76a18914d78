/*
 * Parses the tab-separated asset list into entries and checks a directory against it. Each line
 * passes through field splitting, then checks on type, category, name and size, while the
 * surrounding loop tracks which section heading applies. The built-in list is parsed once and
 * shared by later calls.
 */
#include "content/asset_manifest.h"

#include <cstdio>
#include <filesystem>
#include <sstream>
#include <system_error>

// The extern is needed: a const object at namespace scope would otherwise have internal linkage
// and not refer to the text defined elsewhere.
extern const char* const kAssetManifestText;

namespace {

// Empty fields are kept, so the count is the number of tabs plus one and a doubled tab shows up as
// a wrong field count.
std::vector<std::string> splitTabs(const std::string& line) {
  std::vector<std::string> fields;
  std::size_t start = 0;
  while (true) {
    const std::size_t tab = line.find('\t', start);
    fields.push_back(line.substr(start, tab == std::string::npos ? std::string::npos : tab - start));
    if (tab == std::string::npos) return fields;
    start = tab + 1;
  }
}

bool parsePositive(const std::string& text, int* value) {
  // Five digits at most means 99999 at most, so the sum below cannot overflow an int.
  if (text.empty() || text.size() > 5) return false;
  int result = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return false;
    result = result * 10 + (c - '0');
  }
  if (result <= 0) return false;
  *value = result;
  return true;
}

// "WIDTHxHEIGHT" for images; sounds and particle descriptions carry "-" because their size means nothing.
bool parseSize(const std::string& type, const std::string& text, AssetEntry* entry, std::string* reason) {
  if (type != "image") {
    if (text == "-") return true;
    *reason = "a " + type + " has no size, expected \"-\"";
    return false;
  }
  const std::size_t x = text.find('x');
  // Splits at the first 'x': "640x480" gives 640 and 480, while "640x480x2" fails because "480x2"
  // is not all digits.
  if (x == std::string::npos || !parsePositive(text.substr(0, x), &entry->width) ||
      !parsePositive(text.substr(x + 1), &entry->height)) {
    *reason = "size \"" + text + "\" is not WIDTHxHEIGHT";
    return false;
  }
  return true;
}

// The fields are type, category, size and name, in that order. The entry is filled before the
// checks run, so after a failure it holds partial data and must be dropped, as the caller does.
bool parseLine(const std::string& line, AssetEntry* entry, std::string* reason) {
  const std::vector<std::string> fields = splitTabs(line);
  if (fields.size() != 4) {
    *reason = "expected 4 tab-separated fields, found " + std::to_string(fields.size());
    return false;
  }
  entry->type = fields[0];
  entry->category = fields[1];
  entry->name = fields[3];
  if (entry->type != "image" && entry->type != "sound" && entry->type != "particle") {
    *reason = "unknown type \"" + entry->type + "\"";
    return false;
  }
  if (entry->category.empty()) {
    *reason = "empty category";
    return false;
  }
  // Names may hold blanks inside ("Button Tap.wav") but never at the ends, where they would be invisible.
  if (entry->name.empty() || entry->name.front() == ' ' || entry->name.back() == ' ' ||
      entry->name.find('/') != std::string::npos) {
    *reason = "bad file name \"" + entry->name + "\"";
    return false;
  }
  return parseSize(entry->type, fields[2], entry, reason);
}

}  // namespace

// Stops at the first bad line and returns the entries read before it, so a non-empty error means
// the list is incomplete. The error pointer may be null; on success the string is cleared.
std::vector<AssetEntry> parseAssetManifest(const std::string& text, std::string* error) {
  std::vector<AssetEntry> entries;
  std::istringstream lines(text);
  std::string line;
  int number = 0;
  // Starts true so that a comment on the very first line can be a heading.
  bool afterBlank = true;
  std::string heading, section;
  while (std::getline(lines, line)) {
    ++number;
    // getline strips only the '\n', so a file with Windows line ends would otherwise carry '\r'
    // into the names and never show an empty line.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.empty()) {
      afterBlank = true;
      // A heading followed by a blank line before any entry is dropped, and the previous section
      // stays in force.
      heading.clear();
      continue;
    }
    if (line[0] == '#') {
      // The first line of a comment block after a blank line; the block's later lines are remarks.
      const std::size_t text = line.find_first_not_of("# ");
      if (afterBlank && text != std::string::npos) heading = line.substr(text);
      afterBlank = false;
      continue;
    }
    // The section changes only when an entry follows its heading, and then holds for later entries
    // until another heading takes over.
    if (!heading.empty()) section = heading;
    heading.clear();
    afterBlank = false;
    AssetEntry entry;
    entry.section = section;
    std::string reason;
    if (!parseLine(line, &entry, &reason)) {
      if (error) *error = "manifest line " + std::to_string(number) + ": " + reason;
      return entries;
    }
    entries.push_back(std::move(entry));
  }
  if (error) error->clear();
  return entries;
}

const std::vector<AssetEntry>& assetManifest() {
  static const std::vector<AssetEntry> kManifest = [] {
    std::string error;
    std::vector<AssetEntry> entries = parseAssetManifest(kAssetManifestText, &error);
    // A broken list is reported once and the entries before the bad line are still used.
    if (!error.empty()) std::fprintf(stderr, "asset manifest: %s\n", error.c_str());
    return entries;
  }();
  return kManifest;
}

std::vector<std::string> missingAssets(const std::string& dir) {
  std::vector<std::string> missing;
  const std::filesystem::path root(dir);
  for (const AssetEntry& entry : assetManifest()) {
    std::error_code ignored;
    // Names are looked up directly under the directory; section and category add no subfolder. A
    // file whose status cannot be read counts as missing, since the error is discarded and the
    // test gives false.
    if (!std::filesystem::is_regular_file(root / entry.name, ignored)) missing.push_back(entry.name);
  }
  return missing;
}
