#pragma once
// Checks an art pack for what the game needs of it: every file of the manifest is there, decodes as
// its type with the game's own decoders, pictures have their designed sizes, the animations have
// all their frames, the particle descriptions parse and can be seen, and sounds do not clip over
// the music.

#include <string>
#include <vector>

#include "engine/image.h"
#include "engine/sound_decoder.h"

struct AssetFinding {
  // Missing and Error make a pack incomplete; a Warning is worth a look but plays.
  enum class Kind { Missing, Error, Warning };
  Kind kind;
  std::string subject;  // a file name, "SCREEN animation", or the directory
  std::string message;  // empty for Missing
};

struct AssetCheckReport {
  std::vector<AssetFinding> findings;  // in manifest order
  int checked = 0;                     // manifest entries looked at
  int count(AssetFinding::Kind kind) const;
  bool complete() const { return count(AssetFinding::Kind::Missing) + count(AssetFinding::Kind::Error) == 0; }
};

AssetCheckReport checkAssetPack(const std::string& dir, eng::ImageDecoder& images, eng::SoundDecoder& sounds);

// One line of the checker's output: "missing: NAME", "error: NAME: MESSAGE", "warning: NAME: MESSAGE".
std::string formatFinding(const AssetFinding& finding);
// The closing summary: "648 assets checked in DIR: 2 missing, 1 error, 0 warnings".
std::string formatSummary(const AssetCheckReport& report, const std::string& dir);
