// Builds the game's default art pack from the asset manifest at build time, so the game is playable
// without its real art.
//
//   make_art_pack --manifest FILE --out DIR [--style scenes|cards]
//                 [--emoji-font FILE] [--text-font FILE] [--jobs N] [--only NAME]...
//
// The "scenes" style (the default) draws every picture as the thing it is: hidden objects as real
// items among look-alikes in drawn places, worded buttons and pop-ups, a puzzle cut from one photo.
// The "cards" style draws every picture as a card labelled with its file name, for art suppliers who
// want to see which file is shown where. --only limits the run to the named files. The sounds are
// not made here but by tools/pack/make_sounds.sh.
//
// Pictures are drawn on several threads; the output is the same bytes whatever the thread count. A
// file is only rewritten when its content would change. Exit code 0 when every file is in place, 1 on
// a usage error or a file that could not be made.

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <filesystem>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "card_pictures.h"
#include "content/asset_manifest.h"
#include "files.h"
#include "glyphs.h"
#include "pack_jobs.h"
#include "particles.h"
#include "puzzle_pictures.h"
#include "stage_items.h"

namespace fs = std::filesystem;

namespace {

struct Options {
  std::string manifest, out;
  std::string style = "scenes";
  std::string emojiFont = "/usr/share/fonts/truetype/noto/NotoColorEmoji.ttf";
  std::string textFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";
  int jobs = 0;
  std::set<std::string> only;
};

bool parseOptions(int argc, char** argv, Options* o) {
  for (int i = 1; i + 1 < argc; i += 2) {
    const std::string flag = argv[i], value = argv[i + 1];
    if (flag == "--manifest") {
      o->manifest = value;
    } else if (flag == "--out") {
      o->out = value;
    } else if (flag == "--style") {
      o->style = value;
    } else if (flag == "--emoji-font") {
      o->emojiFont = value;
    } else if (flag == "--text-font") {
      o->textFont = value;
    } else if (flag == "--jobs") {
      o->jobs = std::atoi(value.c_str());
    } else if (flag == "--only") {
      o->only.insert(value);
    } else {
      return false;
    }
  }
  return argc % 2 == 1 && !o->manifest.empty() && !o->out.empty() &&
         (o->style == "scenes" || o->style == "cards");
}

// Every item the table names must be in the emoji font, or a stage would hide an empty box.
bool emojiTableIsDrawable(pack::Glyphs& glyphs) {
  bool ok = true;
  auto check = [&](const std::u32string& items, const char* where) {
    for (char32_t c : items) {
      if (!glyphs.hasEmoji(c)) {
        std::fprintf(stderr, "the emoji font has no U+%04X (%s)\n", static_cast<unsigned>(c), where);
        ok = false;
      }
    }
  };
  for (const pack::StageItems& s : pack::allStageItems()) {
    check(s.objects, "objects");
    check(s.clue, "clue");
    check(pack::clutterFor(s.scene), pack::sceneName(s.scene));
  }
  return ok;
}

}  // namespace

int main(int argc, char** argv) {
  Options options;
  if (!parseOptions(argc, argv, &options)) {
    std::fprintf(stderr,
                 "usage: %s --manifest FILE --out DIR [--style scenes|cards] [--emoji-font FILE] "
                 "[--text-font FILE] [--jobs N] [--only NAME]...\n",
                 argv[0]);
    return 1;
  }
  pack::Bytes manifestBytes;
  if (!pack::readFile(options.manifest, &manifestBytes)) {
    std::fprintf(stderr, "cannot read %s\n", options.manifest.c_str());
    return 1;
  }
  std::string error;
  const std::vector<AssetEntry> entries =
      parseAssetManifest(std::string(manifestBytes.begin(), manifestBytes.end()), &error);
  if (!error.empty()) {
    std::fprintf(stderr, "%s: %s\n", options.manifest.c_str(), error.c_str());
    return 1;
  }
  std::error_code made;
  fs::create_directories(options.out, made);
  if (made) {
    std::fprintf(stderr, "cannot create %s: %s\n", options.out.c_str(), made.message().c_str());
    return 1;
  }

  pack::Glyphs glyphs(options.emojiFont, options.textFont);
  if (!glyphs.ok()) {
    std::fprintf(stderr, "cannot open the fonts %s and %s\n", options.emojiFont.c_str(),
                 options.textFont.c_str());
    return 1;
  }
  if (!emojiTableIsDrawable(glyphs)) return 1;
  pack::PackContext context{glyphs, {}};
  for (const AssetEntry& e : entries) context.sizes[e.name] = {e.width, e.height};
  const pack::Canvas photo = pack::paintPuzzlePhoto(context);
  const std::map<std::string, pack::Painter> painters = pack::picturePainters(context, photo);
  const bool cards = options.style == "cards";
  pack::CardPainter cardPainter;

  std::vector<const AssetEntry*> todo;
  for (const AssetEntry& e : entries) {
    if (options.only.empty() || options.only.count(e.name)) todo.push_back(&e);
  }
  std::atomic<std::size_t> next{0};
  std::atomic<int> failures{0};
  std::mutex report;
  auto work = [&] {
    for (std::size_t i = next++; i < todo.size(); i = next++) {
      const AssetEntry& entry = *todo[i];
      const fs::path target = fs::path(options.out) / entry.name;
      bool ok = false;
      if (entry.type == "image") {
        auto painter = painters.find(entry.name);
        if (cards && entry.name != pack::kParticleTexture) {
          ok = cardPainter.write(entry, target);
        } else if (painter == painters.end()) {
          std::lock_guard<std::mutex> hold(report);
          std::fprintf(stderr, "no painter draws %s\n", entry.name.c_str());
        } else {
          pack::Canvas canvas(entry.width, entry.height);
          ok = painter->second(canvas) && pack::writeIfChanged(target, canvas.png());
        }
      } else if (entry.type == "sound") {
        continue;  // tools/pack/make_sounds.sh makes them
      } else if (entry.type == "particle") {
        const std::string text = pack::particleDescription(entry.name);
        ok = pack::writeIfChanged(target, pack::Bytes(text.begin(), text.end()));
      }
      if (!ok) {
        std::lock_guard<std::mutex> hold(report);
        std::fprintf(stderr, "could not make %s\n", entry.name.c_str());
        ++failures;
      }
    }
  };
  const unsigned hardware = std::max(1u, std::thread::hardware_concurrency());
  const int threads = options.jobs > 0 ? options.jobs : static_cast<int>(std::min(8u, hardware));
  std::vector<std::thread> pool;
  for (int t = 1; t < threads; ++t) pool.emplace_back(work);
  work();
  for (std::thread& t : pool) t.join();
  return failures == 0 ? 0 : 1;
}
