// Plays the whole game headless, as the whole-game test does, records every audio call at its frame,
// and mixes the pack's real sounds along that timeline the way the mixer does (the looping music
// plus each effect on its own channel, summed into 16-bit samples), then counts the samples that
// reach full scale and so clip.
//
//   play_mix [PACK_DIR]     default: the build's generated pack
//
// Prints the game time played, the calls heard, the peak of the sum and the clipped samples.
// Exits 1 if the play got stuck or a sound does not decode.
#include <SDL.h>
#include <SDL_mixer.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/game_app.h"
#include "content/search_scene_data.h"
#include "engine/headless/headless_app.h"
#include "engine/log.h"
#include "finale/case_finale.h"
#include "finale/finale_data.h"
#include "game/screen.h"
#include "puzzle/puzzle_data.h"
#include "search/search_scene.h"
#include "shell/hello_world.h"
#include "shell/level_scene.h"
#include "shell/map_screen.h"

namespace {

constexpr double kFrame = eng::headless::HeadlessApp::kFrameTime;
constexpr int kRate = 44100;

[[noreturn]] void fail(const std::string& why) {
  std::fprintf(stderr, "play_mix: %s\n", why.c_str());
  std::exit(1);
}

struct TimedCall {
  double time;
  std::string call;
};

// ---- the player ---------------------------------------------------------------------------------

class Player {
 public:
  Player(const std::string& pack, const std::string& store) : app_(options(pack, store), &game_) {}

  const std::vector<TimedCall>& calls() const { return calls_; }
  double time() const { return app_.time(); }

  void playWholeGame() {
    collect();
    expectScreen("HelloWorld");
    tapNode(screenAs<HelloWorld>()->playButtonSprite());
    settleOn("Map_Screen");
    for (int c = 1; c <= 5; ++c) playCase(c);
    expectScreen("HelloWorld");
    wait(10.0);  // a moment on the menu, with the music
  }

 private:
  static eng::headless::HeadlessOptions options(const std::string& pack, const std::string& store) {
    eng::headless::HeadlessOptions o;
    o.assetRoot = pack;
    o.storePath = store;
    return o;
  }

  // Every frame's calls are stamped with the time of the frame they were made in.
  void collect() {
    for (std::string& call : app_.takeAudioCalls()) calls_.push_back({app_.time(), std::move(call)});
  }
  void step() {
    app_.stepFrame();
    collect();
  }
  void wait(double seconds) {
    const double end = app_.time() + seconds - 1e-9;
    while (app_.time() < end) step();
  }

  std::string screenId() {
    Screen* s = screenOf(app_.director().runningScene());
    return s == nullptr ? std::string() : s->screenId();
  }
  template <class T>
  T* screenAs() {
    auto* s = dynamic_cast<T*>(screenOf(app_.director().runningScene()));
    if (!s) fail("stuck on " + screenId());
    return s;
  }
  void expectScreen(const std::string& id) {
    if (screenId() != id) fail("stuck on " + screenId() + ", expected " + id);
  }
  eng::Vec2 design(eng::Vec2 d) {
    const eng::Size w = app_.director().winSize();
    return {d.x * w.width / 1024.0f, d.y * w.height / 768.0f};
  }
  void tapWorld(eng::Vec2 p) {
    app_.tap(p);
    step();
  }
  void tapNode(const eng::Node* node) {
    if (!node) fail("nothing to tap on " + screenId());
    const eng::Rect box = node->boundingBox();
    tapWorld({box.origin.x + box.size.width / 2, box.origin.y + box.size.height / 2});
  }
  void settleOn(const std::string& id, double limitSeconds = 3.0) {
    const eng::Scene* before = app_.director().runningScene();
    const double start = app_.time();
    while (app_.director().runningScene() == before && app_.time() - start < limitSeconds) step();
    while (app_.director().isFading() && app_.time() - start < limitSeconds + 3) step();
    expectScreen(id);
  }

  void playCase(int c) {
    tapNode(screenAs<Map_Screen>()->marker(c));
    settleOn("LevelScene");
    for (int stage = 1; stage <= 4; ++stage) {
      tapNode(screenAs<LevelScene>()->stageButton(c, stage));
      settleOn(searchSceneDataFor(c, stage).screenId);
      playStage();
    }
    expectScreen(finaleDataFor(c).screenId);
    doFinaleTask();
    const FinaleData& row = screenAs<CaseFinale>()->finaleData();
    tapWorld(design(row.guiltySuspect == 1 ? kSuspect1Position : kSuspect2Position));
    settleOn(row.afterSolving, 8.0);
  }

  // A player looks for a while between finds, so effects fall on the music at many points of it.
  void playStage() {
    SearchScene* stage = screenAs<SearchScene>();
    const SearchSceneData& data = stage->data();
    if (data.isCrimeScene()) tapNode(stage->deadBodySprite());
    for (int k = 0; k < 5; ++k) {
      wait(1.3);
      tapWorld(design(data.objects[static_cast<std::size_t>(k)].position));
    }
    wait(2.5 + 2 * kFrame);
    for (int k = 5; k < 10; ++k) {
      wait(1.3);
      tapWorld(design(data.objects[static_cast<std::size_t>(k)].position));
    }
    if (data.endsInFinaleDirectly) return settleOn(data.nextScene);
    wait(1.0 + 2 * kFrame);
    if (stage->isPopupOpen(SearchScene::PopupKind::Clue)) tapNode(stage->clueButton());
    if (!stage->isPopupOpen(SearchScene::PopupKind::Inventory)) fail("no inventory in " + data.screenId);
    tapNode(stage->popupNodes(SearchScene::PopupKind::Inventory).itemA);
    settleOn(data.nextScene);
  }

  void doFinaleTask() {
    const std::string id = screenId();
    if (id == "Laboratory") {
      wait(5.0 + 2 * kFrame);
      tapWorld(design({512, 80}));
    } else if (id == "Puzzle_5") {
      pullShirtsAndTapTheClue();
      wait(2.0 + 2 * kFrame);
    } else {
      const int c = screenAs<CaseFinale>()->finaleData().caseNumber;
      for (const PuzzlePiece& piece : puzzleDataFor(c).pieces) {
        app_.touchDown(design(piece.home));
        app_.touchMove(design(piece.target));
        app_.touchUp(design(piece.target));
        step();
      }
      wait(0.4 + 2.0 + 4 * kFrame);
    }
    if (screenAs<CaseFinale>()->phase() != CaseFinale::Phase::Choosing) fail("no choice in " + id);
  }
  void pullShirtsAndTapTheClue() {
    const eng::Vec2 clue = design({538.913208f, 380.919556f});
    for (int moved = 0; moved < 8; ++moved) {
      app_.touchDown(clue);
      nlohmann::json after;
      screenOf(app_.director().runningScene())->describe(after);
      if (after["selectedShirt"].get<int>() == 0) {
        app_.touchUp(clue);
        return;
      }
      const eng::Vec2 away = design({100.0f + 120.0f * static_cast<float>(moved), 690});
      app_.touchMove(away);
      app_.touchUp(away);
      step();
    }
    fail("the clue never came free");
  }

  GameApp game_;
  eng::headless::HeadlessApp app_;
  std::vector<TimedCall> calls_;
};

// ---- the mix ------------------------------------------------------------------------------------

using Samples = std::vector<std::int16_t>;  // interleaved stereo at 44.1 kHz

class Decoder {
 public:
  Decoder() {
    if (SDL_Init(SDL_INIT_AUDIO) != 0 || Mix_OpenAudio(kRate, AUDIO_S16SYS, 2, 1024) != 0) {
      fail(std::string("no mixer: ") + Mix_GetError());
    }
  }
  ~Decoder() {
    Mix_CloseAudio();
    SDL_Quit();
  }
  const Samples& sound(const std::string& path) {
    auto found = cache_.find(path);
    if (found != cache_.end()) return found->second;
    std::unique_ptr<Mix_Chunk, decltype(&Mix_FreeChunk)> chunk(Mix_LoadWAV(path.c_str()), &Mix_FreeChunk);
    if (!chunk) fail(path + " does not decode: " + Mix_GetError());
    const auto* begin = reinterpret_cast<const std::int16_t*>(chunk->abuf);
    return cache_[path] = Samples(begin, begin + chunk->alen / 2);
  }

 private:
  std::map<std::string, Samples> cache_;
};

struct MixResult {
  std::size_t samples = 0, clipped = 0;
  int peak = 0;  // of the sum, before any clamping
  int effects = 0;
};

// The music loops from where it was started and holds while paused; every effect plays to its end
// unless the effects are stopped. Channels are not limited: a pack that clips with sixteen effects at
// once clips all the same.
MixResult mix(const std::vector<TimedCall>& calls, double seconds, const std::string& pack,
              Decoder& decoder) {
  const std::size_t frames = static_cast<std::size_t>(seconds * kRate);
  std::vector<std::int32_t> sum(frames * 2, 0);
  struct Playing {
    const Samples* sound;
    std::size_t start;  // frame the effect started at
  };
  std::vector<Playing> effects;
  const Samples* music = nullptr;
  bool musicLoops = false, musicPaused = false;
  std::size_t musicAt = 0;  // frame within the music
  MixResult result;

  std::size_t next = 0;
  for (std::size_t f = 0; f < frames; ++f) {
    while (next < calls.size() && calls[next].time * kRate <= static_cast<double>(f)) {
      const std::string& call = calls[next++].call;
      if (call.rfind("effect ", 0) == 0) {
        effects.push_back({&decoder.sound(pack + "/" + call.substr(7)), f});
        ++result.effects;
      } else if (call.rfind("music ", 0) == 0) {
        musicLoops = call.size() > 5 && call.compare(call.size() - 5, 5, " loop") == 0;
        music = &decoder.sound(pack + "/" + call.substr(6, call.size() - 6 - (musicLoops ? 5 : 0)));
        musicAt = 0;
        musicPaused = false;
      } else if (call == "pause-music") {
        musicPaused = true;
      } else if (call == "resume-music") {
        musicPaused = false;
      } else if (call == "stop-music") {
        music = nullptr;
      } else if (call == "stop-effects") {
        effects.clear();
      }
    }
    for (int c = 0; c < 2; ++c) {
      std::int32_t s = 0;
      if (music && !musicPaused && musicAt * 2 < music->size()) s += (*music)[musicAt * 2 + c];
      for (const Playing& e : effects) {
        const std::size_t at = (f - e.start) * 2 + c;
        if (at < e.sound->size()) s += (*e.sound)[at];
      }
      sum[f * 2 + c] = s;
    }
    if (music && !musicPaused && ++musicAt * 2 >= music->size()) {
      if (musicLoops) {
        musicAt = 0;
      } else {
        music = nullptr;
      }
    }
    effects.erase(std::remove_if(effects.begin(), effects.end(),
                                 [f](const Playing& e) { return (f + 1 - e.start) * 2 >= e.sound->size(); }),
                  effects.end());
  }
  for (std::int32_t s : sum) {
    result.peak = std::max(result.peak, std::abs(s));
    if (s >= 32767 || s <= -32768) ++result.clipped;
  }
  result.samples = sum.size();
  return result;
}

}  // namespace

int main(int argc, char** argv) {
  setenv("SDL_VIDEODRIVER", "dummy", 0);
  setenv("SDL_AUDIODRIVER", "dummy", 0);
  eng::showDebugLog(false);  // the game's touches are not what this is about
  const std::string pack = argc > 1 ? argv[1] : FIVECASES_PACK_DIR;
  std::string store = (std::filesystem::temp_directory_path() / "fivecases-play-mix-XXXXXX").string();
  if (!mkdtemp(store.data())) fail("no temporary directory");
  std::vector<TimedCall> calls;
  double seconds = 0;
  {
    Player player(pack, store + "/progress.sqlite");
    player.playWholeGame();
    calls = player.calls();
    seconds = player.time();
  }
  std::error_code ignored;
  std::filesystem::remove_all(store, ignored);

  Decoder decoder;
  const MixResult result = mix(calls, seconds, pack, decoder);
  std::printf(
      "%s: %.1f s of play, %d effects over the music; peak of the sum %.2f dBFS; "
      "%zu of %zu samples at full scale (%.1f a minute)\n",
      pack.c_str(), seconds, result.effects, 20 * std::log10(std::max(result.peak, 1) / 32768.0),
      result.clipped, result.samples, result.clipped * 60.0 / seconds);
  return 0;
}
