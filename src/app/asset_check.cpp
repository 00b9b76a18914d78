/*
 * Checks a directory against the asset manifest and collects what is wrong as findings, which two
 * formatters turn into text. Each manifest entry is looked up on disk and passed to the check for
 * its type; pictures and sounds are tested by their bytes first and then by decoding. Two checks
 * across files follow: gaps in the stage animations, and effects that could clip over the music.
 * The second needs the peaks gathered while the entries were checked, so it has to run after them.
 */
#include "app/asset_check.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <system_error>

#include "app/asset_file_format.h"
#include "app/asset_size_rule.h"
#include "content/asset_manifest.h"
#include "content/search_scene_data.h"
#include "engine/particles/particle_description.h"

namespace fs = std::filesystem;

namespace {

// The peak that counts as 0 dBFS; half of it, 16384, prints as -6.0 dBFS.
constexpr int kFullScale = 32768;

bool endsWith(const std::string& text, const std::string& tail) {
  return text.size() >= tail.size() && text.compare(text.size() - tail.size(), tail.size(), tail) == 0;
}

std::string decibels(int peak) {
  char text[32];
  // The logarithm of 0 is minus infinity, so silence is printed as a fixed -120.0 instead.
  std::snprintf(text, sizeof text, "%.1f dBFS",
                peak > 0 ? 20.0 * std::log10(double(peak) / kFullScale) : -120.0);
  return text;
}

// A file that cannot be opened gives empty bytes, not an exception, so the format checks have to
// cope with an empty list.
FileBytes readBytes(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return FileBytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

class PackChecker {
 public:
  PackChecker(const fs::path& dir, eng::ImageDecoder& images, eng::SoundDecoder& sounds)
      : dir_(dir), images_(images), sounds_(sounds) {}

  AssetCheckReport run() {
    for (const AssetEntry& entry : assetManifest()) {
      // Counts manifest entries, not files found: a missing one is counted too.
      ++report_.checked;
      checkEntry(entry);
    }
    checkFrameSets();
    checkSoundsOverMusic();
    // A member is not moved by a plain return, so the move is spelled out. It leaves the report
    // spent, which is why a checker serves for one run.
    return std::move(report_);
  }

 private:
  void add(AssetFinding::Kind kind, const std::string& subject, const std::string& message) {
    report_.findings.push_back({kind, subject, message});
  }
  void error(const std::string& subject, const std::string& message) {
    add(AssetFinding::Kind::Error, subject, message);
  }

  void checkEntry(const AssetEntry& entry) {
    const fs::path path = dir_ / entry.name;
    std::error_code failed;
    // With an error code the call returns false where it would otherwise throw, so an unreadable
    // path, or a directory of that name, is reported as missing.
    if (!fs::is_regular_file(path, failed)) {
      add(AssetFinding::Kind::Missing, entry.name, "");
      return;
    }
    const FileBytes bytes = readBytes(path);
    if (entry.type == "image") {
      checkPicture(entry, path, bytes);
    } else if (entry.type == "sound") {
      checkSound(entry, path, bytes);
    } else if (entry.type == "particle") {
      checkParticle(entry, bytes);
    }
  }

  void checkPicture(const AssetEntry& entry, const fs::path& path, const FileBytes& bytes) {
    // Checked before decoding, so a file in the wrong format gets that reason rather than a
    // decoder's message, and only one error.
    const std::string format = checkPngBytes(bytes);
    if (!format.empty()) return error(entry.name, format);
    std::string reason;
    const std::optional<eng::Image> image = images_.decodeFile(path.string(), &reason);
    if (!image) return error(entry.name, "the PNG does not decode (" + reason + ")");
    // Compares the size the manifest lists with the decoded one; a verdict that is neither error
    // nor warning adds nothing.
    const SizeCheck size =
        checkPictureSize(entry.category, entry.width, entry.height, image->width(), image->height());
    if (size.verdict == SizeVerdict::Error) error(entry.name, size.message);
    if (size.verdict == SizeVerdict::Warning) add(AssetFinding::Kind::Warning, entry.name, size.message);
  }

  void checkSound(const AssetEntry& entry, const fs::path& path, const FileBytes& bytes) {
    // Any sound whose name does not end in lower-case ".wav" is checked as an MP3.
    const std::string format = endsWith(entry.name, ".wav") ? checkWavBytes(bytes) : checkMp3Bytes(bytes);
    if (!format.empty()) return error(entry.name, format);
    std::string reason;
    const std::optional<eng::DecodedSound> sound = sounds_.decodeFile(path.string(), &reason);
    if (!sound) return error(entry.name, "does not decode (" + reason + ")");
    if (sound->seconds <= 0) return error(entry.name, "holds no sound");
    // From 32767 up. This is only a warning, so the sound still goes on to have its peak recorded.
    if (sound->peak >= kFullScale - 1) {
      add(AssetFinding::Kind::Warning, entry.name, "reaches full scale: it is clipped already");
    }
    // Reached only by sounds that decode and have a length, so a broken file never counts in the
    // comparison with the music.
    peaks_[entry.name] = {entry.category, sound->peak};
  }

  void checkParticle(const AssetEntry& entry, const FileBytes& bytes) {
    std::string reason;
    const std::optional<eng::ParticleDescription> description =
        eng::parseParticleDescription(std::string(bytes.begin(), bytes.end()), &reason);
    if (!description) return error(entry.name, "not a particle description the game reads (" + reason + ")");
    // The parser takes a left-out key as 0; these are the ones without which nothing shows.
    if (description->life <= 0)
      error(entry.name, "particleLifespan is not above 0: no particle lives to be seen");
    // These value checks do not return, so one description can collect several errors in a single
    // run.
    if (description->startSize <= 0)
      error(entry.name, "startParticleSize is not above 0: the particles have no size");
    if (description->duration == 0) error(entry.name, "duration is 0: the effect never emits");
    // An embedded texture wins: once it is present the file name is not looked at, whether or not
    // the picture decodes.
    if (!description->textureImage.empty()) {
      if (!images_.decodeMemory(description->textureImage, &reason)) {
        error(entry.name, "textureImageData is not a picture (" + reason + ")");
      }
      return;
    }
    const std::string& texture = description->textureFileName;
    // The texture is looked up in the pack, so the name must stay inside it.
    const fs::path relative(texture);
    // A plain name such as "dot.png" passes; "fx/dot.png", "../dot.png" and an absolute path are
    // refused before the disk is touched.
    if (relative.is_absolute() || relative.has_parent_path()) {
      return error(entry.name, "textureFileName \"" + texture + "\" is not a file name of the pack");
    }
    std::error_code failed;
    if (!fs::is_regular_file(dir_ / relative, failed)) {
      return error(entry.name, "its texture \"" + texture + "\" is not in the pack");
    }
    if (!images_.decodeFile((dir_ / relative).string(), &reason)) {
      error(entry.name, "its texture \"" + texture + "\" does not decode (" + reason + ")");
    }
  }

  // A stage's search picture is an animation; a frame that is not there makes it jump.
  void checkFrameSets() {
    // Gives one error per stage however many frames are gone: with 2 and 4 absent out of 5 it
    // reads "frames 2, 4 of 5 missing", followed by the file names.
    for (const SearchSceneData& stage : allSearchSceneData()) {
      std::vector<int> absent;
      std::string names;
      for (int n = 1; n <= stage.backgroundFrameCount; ++n) {
        std::error_code failed;
        if (fs::is_regular_file(dir_ / stage.backgroundFrame(n), failed)) continue;
        absent.push_back(n);
        names += (names.empty() ? "" : ", ") + stage.backgroundFrame(n);
      }
      if (absent.empty()) continue;
      std::string which;
      for (int n : absent) which += (which.empty() ? "" : ", ") + std::to_string(n);
      error(stage.screenId + " animation", std::string(absent.size() == 1 ? "frame " : "frames ") + which +
                                               " of " + std::to_string(stage.backgroundFrameCount) +
                                               " missing (" + names + ")");
    }
  }

  // The music plays under every effect: the two peaks together must stay under full scale.
  void checkSoundsOverMusic() {
    int music = 0;
    for (const auto& [name, peak] : peaks_) {
      // The loudest music file stands for all of them, so it must be known before any effect is
      // compared; hence two passes over the peaks.
      if (peak.category == "music") music = std::max(music, peak.value);
    }
    // No music was measured, or it is silent, so there is nothing to add to the effects.
    if (music == 0) return;
    for (const auto& [name, peak] : peaks_) {
      // With music at 8000, an effect at 24767 sums to 32767 and passes; one at 24768 reaches
      // 32768 and is warned about.
      if (peak.category == "music" || peak.value + music < kFullScale) continue;
      add(AssetFinding::Kind::Warning, name,
          "peaks at " + decibels(peak.value) + "; over the music (" + decibels(music) + ") it can clip");
    }
  }

  struct Peak {
    std::string category;
    int value;
  };

  fs::path dir_;
  eng::ImageDecoder& images_;
  eng::SoundDecoder& sounds_;
  AssetCheckReport report_;
  // Filled by checkSound and keyed by file name, so the clipping warnings come out in name order.
  std::map<std::string, Peak> peaks_;
};

std::string plural(int n, const char* one, const char* many) {
  return std::to_string(n) + " " + (n == 1 ? one : many);
}

}  // namespace

int AssetCheckReport::count(AssetFinding::Kind kind) const {
  return static_cast<int>(std::count_if(findings.begin(), findings.end(),
                                        [kind](const AssetFinding& f) { return f.kind == kind; }));
}

AssetCheckReport checkAssetPack(const std::string& dir, eng::ImageDecoder& images,
                                eng::SoundDecoder& sounds) {
  std::error_code failed;
  // Without a directory the answer is a single error and a count of 0, rather than every manifest
  // entry reported missing.
  if (!fs::is_directory(dir, failed)) {
    AssetCheckReport report;
    report.findings.push_back(
        {AssetFinding::Kind::Error, dir, fs::exists(dir, failed) ? "not a directory" : "no such directory"});
    return report;
  }
  return PackChecker(dir, images, sounds).run();
}

std::string formatFinding(const AssetFinding& finding) {
  switch (finding.kind) {
    case AssetFinding::Kind::Missing:
      // A missing file carries no message, so the name alone is printed.
      return "missing: " + finding.subject;
    case AssetFinding::Kind::Error:
      return "error: " + finding.subject + ": " + finding.message;
    case AssetFinding::Kind::Warning:
      return "warning: " + finding.subject + ": " + finding.message;
  }
  // Reached only by a value outside the three kinds; the switch has no default.
  return "";
}

std::string formatSummary(const AssetCheckReport& report, const std::string& dir) {
  return std::to_string(report.checked) + " assets checked in " + dir + ": " +
         std::to_string(report.count(AssetFinding::Kind::Missing)) + " missing, " +
         plural(report.count(AssetFinding::Kind::Error), "error", "errors") + ", " +
         plural(report.count(AssetFinding::Kind::Warning), "warning", "warnings");
}
