#pragma once
// The table of every asset file the game names (assets/manifest.txt, compiled in). The placeholder
// generator and the `--check-assets` option both read it.

#include <string>
#include <vector>

struct AssetEntry {
  std::string type;      // "image", "sound" or "particle"
  std::string category;  // what the file is in the game (background, button, object, …): sets the colour
  std::string name;      // file name, exactly as the game asks for it
  int width = 0;         // images: the size it is drawn at
  int height = 0;
  std::string section;   // the heading its group of lines sits under ("Main menu", "LevelScene1", …)
};

// The compiled-in manifest.
const std::vector<AssetEntry>& assetManifest();
// Parses manifest text; on a malformed line returns what it read so far and sets *error (naming the line
// number); *error is cleared on success. Blank lines and lines starting with '#' are skipped; a comment
// block after a blank line whose next line is an entry is a heading: its first line names the section
// of the entries below it.
std::vector<AssetEntry> parseAssetManifest(const std::string& text, std::string* error);
// Every manifest entry missing from dir, in manifest order. Names are matched exactly (case counts) and
// only a regular file counts as present.
std::vector<std::string> missingAssets(const std::string& dir);
