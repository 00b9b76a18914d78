#include "app/art_pack_doc.h"

#include <map>
#include <sstream>
#include <string_view>
#include <vector>

#include "app/asset_notes.h"
#include "app/asset_size_rule.h"
#include "content/asset_manifest.h"
#include "content/search_scene_data.h"
#include "engine/particles/particle_description.h"

namespace {

// The part a file has in a stage: "background, frame 2 of 5", "object 3", "thumbnail 3".
std::map<std::string, std::string> rolesInStages() {
  std::map<std::string, std::string> roles;
  for (const SearchSceneData& stage : allSearchSceneData()) {
    for (int n = 1; n <= stage.backgroundFrameCount; ++n) {
      roles[stage.backgroundFrame(n)] =
          "background, frame " + std::to_string(n) + " of " + std::to_string(stage.backgroundFrameCount);
    }
    for (std::size_t k = 0; k < stage.objects.size(); ++k) {
      roles[stage.objects[k].image] = "object " + std::to_string(k + 1);
      roles[stage.objects[k].thumbnailImage] = "thumbnail " + std::to_string(k + 1);
    }
  }
  return roles;
}

std::string formatOf(const std::string& name) {
  const std::size_t dot = name.rfind('.');
  const std::string extension = dot == std::string::npos ? "" : name.substr(dot + 1);
  if (extension == "png") return "PNG";
  if (extension == "wav") return "WAV";
  if (extension == "mp3") return "MP3";
  if (extension == "plist") return "plist (XML)";
  return extension;
}

std::string transparencyText(Transparency t) {
  switch (t) {
    case Transparency::Opaque:
      return "opaque";
    case Transparency::Cutout:
      return "transparent around";
    case Transparency::EitherWay:
      return "either";
  }
  return "";
}

// A file name as Markdown code; names hold blanks, never backticks.
std::string code(const std::string& text) {
  return "`" + text + "`";
}

// The prose is kept as written, wrapped for reading as plain text too.
constexpr const char* kIntroduction = R"(# The art pack

<!-- Written by the program art_pack_doc from assets/manifest.txt and the game's tables; a test
     keeps it in step. Do not edit by hand: run
     cmake --build build --target art_pack_doc && build/tools/art_pack_doc > docs/art-pack.md -->

Everything the game shows or plays comes from one directory, the art pack. This document lists every
file the game asks for, screen by screen, with the size it was designed for, its format and whether it
is transparent. Check a pack with `fivecases --check-assets DIR` (the README says what each line of
its output means) and play it with `fivecases --assets DIR`.

## Files and formats

- One flat directory. File names are exactly as listed, blanks and case included, odd spellings too
  (`pannle.png`, `Hint_Partical.plist`): the game asks for these names.
- **Pictures** are PNG files (8-bit RGBA with straight, not premultiplied, alpha; RGB for opaque
  pictures). The layout is 1024 × 768 and the game scales it as a whole to the window; each picture
  is drawn at its own pixel size, so draw it at the size listed.
- **Sounds** are WAV (PCM, 16-bit) or MP3 (MPEG layer III) files, as the name says; 44.1 kHz, mono
  or stereo, plays without resampling. Keep every file's peak at −3 dBFS or lower and the music well
  below the effects (the generated pack has effects at about −4.5 dBFS and the music at about
  −18 dBFS), so that the music and an effect together never clip. The music loops: make its end run
  into its start, and write the MP3 with a LAME header (as `lame` does), which lets the decoder drop
  the encoder's padding so the loop has no gap.
- **Particle descriptions** are XML property lists (`.plist`) as particle editors write them; see
  [Particle descriptions](#particle-descriptions).

## Sizes

A picture of another shape than designed (width and height scaled by factors more than 1 % apart) is
an error: it would be drawn distorted or cut. For these kinds of picture any other size is an error
too, because their size is part of how the game plays:

| kind | why |
|---|---|
)";

constexpr const char* kAfterSizes = R"(
Any other picture may be scaled evenly: the checker warns, and the game draws it larger or smaller
than designed.

Transparency: *opaque* pictures cover their whole box; *transparent around* means the drawing is cut
out, with transparent pixels around it, so what is behind shows through; *either* is the artist's
choice.

)";

constexpr const char* kParticles = R"(## Particle descriptions

The two descriptions (`right.plist`, `Hint_Partical.plist`) are XML property lists: a `<plist>`
whose `<dict>` holds `<key>` / value pairs, values as `<real>`, `<integer>`, `<string>`, `<true/>`
or `<false/>`. The game needs:

- `maxParticles` above 0;
- a texture: `textureFileName` naming a PNG of the pack (the generated pack uses
  `particle_texture.png`), or `textureImageData`, a PNG in base64, gzip- or zlib-packed or not (it
  wins over the file name);
- `particleLifespan` and `startParticleSize` above 0, and no `duration` of 0, or nothing can be seen.

A key left out reads as 0, except `duration` (−1: for ever), `finishParticleSize` (−1: each particle
keeps its start size), the colours (white) and the blend functions (source alpha over one minus
source alpha); without `emissionRate` the pool is kept full. `emitterType` is 0 for gravity, 1 for
radial (which uses the radius and rotation keys). Other keys are ignored. The numeric keys the game
reads:

)";

constexpr const char* kStageObjects =
    R"(Thumbnail k shows the same item as object k. The objects sit at fixed points of the scene, so
they must be hidden by what is drawn around them, never under the panel or past the window's edge.

)";

void writeIntroduction(std::ostream& out) {
  out << kIntroduction;
  for (const ExactSizeCategory& exact : exactSizeCategories()) {
    out << "| " << exact.category << " | " << exact.reason << " |\n";
  }
  out << kAfterSizes;
}

void writeImageRow(std::ostream& out, const AssetEntry& entry,
                   const std::map<std::string, std::string>& roles) {
  const CategoryNote* note = categoryNote(entry.category);
  const auto role = roles.find(entry.name);
  out << "| " << code(entry.name) << " | " << (role != roles.end() ? role->second : entry.category) << " | "
      << entry.width << " × " << entry.height << " | " << (note ? transparencyText(note->transparency) : "?")
      << " |\n";
}

void writeFileRow(std::ostream& out, const AssetEntry& entry) {
  const FileNote* note = fileNote(entry.name);
  out << "| " << code(entry.name) << " | " << entry.category << " | " << formatOf(entry.name) << " | "
      << (note ? std::string(note->note) : "?") << " |\n";
}

void writeStageNotes(std::ostream& out, const std::string& section) {
  const SearchSceneData* stage = searchSceneDataForScreen(section);
  if (!stage) return;
  out << "Case " << stage->caseNumber << ", stage " << stage->stage
      << ". The search picture is an animation of " << stage->backgroundFrameCount
      << " frames shown in turn,\n"
      << code(stage->backgroundFrame(1)) << " to "
      << code(stage->backgroundFrame(stage->backgroundFrameCount))
      << ": one scene, lined up, differing only in what moves.\n"
      << kStageObjects;
}

void writeSections(std::ostream& out) {
  const std::map<std::string, std::string> roles = rolesInStages();
  out << "## Every asset, screen by screen\n";
  std::string section;
  bool pictures = false;
  for (const AssetEntry& entry : assetManifest()) {
    const bool picture = entry.type == "image";
    if (entry.section != section || picture != pictures) {
      if (entry.section != section) {
        out << "\n### " << entry.section << "\n\n";
        writeStageNotes(out, entry.section);
      } else {
        out << "\n";
      }
      section = entry.section;
      pictures = picture;
      out << (picture ? "| file | kind | size | transparency |\n|---|---|---|---|\n"
                      : "| file | kind | format | what it is for |\n|---|---|---|---|\n");
    }
    if (picture) {
      writeImageRow(out, entry, roles);
    } else {
      writeFileRow(out, entry);
    }
  }
  out << "\n";
}

void writeKinds(std::ostream& out) {
  out << "## Kinds of picture\n\n| kind | what it is | transparency |\n|---|---|---|\n";
  std::vector<std::string> seen;
  for (const AssetEntry& entry : assetManifest()) {
    if (entry.type != "image") continue;
    bool known = false;
    for (const std::string& category : seen) known = known || category == entry.category;
    if (known) continue;
    seen.push_back(entry.category);
    const CategoryNote* note = categoryNote(entry.category);
    out << "| " << entry.category << " | " << (note ? std::string(note->what) : "?") << " | "
        << (note ? transparencyText(note->transparency) : "?") << " |\n";
  }
  out << "\n";
}

void writeParticles(std::ostream& out) {
  out << kParticles;
  // Wrapped like the prose.
  std::string line;
  const std::vector<std::string> keys = eng::particleDescriptionNumberKeys();
  for (std::size_t i = 0; i < keys.size(); ++i) {
    const std::string item = code(keys[i]) + (i + 1 == keys.size() ? "." : ",");
    if (!line.empty() && line.size() + 1 + item.size() > 100) {
      out << line << "\n";
      line.clear();
    }
    line += (line.empty() ? "" : " ") + item;
  }
  out << line << "\n";
}

}  // namespace

std::string artPackDocument() {
  std::ostringstream out;
  writeIntroduction(out);
  writeKinds(out);
  writeSections(out);
  writeParticles(out);
  return out.str();
}
