/*
 * Builds the table from picture file names to closures that paint them, taking the names from the
 * search, finale and puzzle records and, for the fixed screens, from literals. Nothing is painted
 * while the table is built: main later looks up a name, makes a canvas of the manifest's size and
 * calls the closure, on one of several threads. The closures hold references and pointers to the
 * context, the photo and the content records, so all of these must outlive the table. A false
 * result makes main report the picture as not made.
 */
#include "pack_jobs.h"

#include <cstdio>

#include "content/search_scene_data.h"
#include "draw.h"
#include "finale/finale_data.h"
#include "finale_pictures.h"
#include "hud_pictures.h"
#include "particles.h"
#include "puzzle/puzzle_data.h"
#include "puzzle_pictures.h"
#include "search_pictures.h"
#include "shell_pictures.h"

namespace pack {

namespace {

// Adapts a painter that returns nothing to the bool a Painter must give. The callable is copied
// into the wrapper, so a temporary lambda may be passed.
template <typename F>
Painter always(F paint) {
  return [paint](Canvas& canvas) {
    paint(canvas);
    return true;
  };
}

// Pads numbers from 0 up for file names: 3 gives "03" and 12 gives "12".
std::string twoDigits(int n) {
  return (n < 10 ? "0" : "") + std::to_string(n);
}

void addSearchStages(std::map<std::string, Painter>& jobs, const PackContext& pack) {
  for (const SearchSceneData& stage : allSearchSceneData()) {
    // The closures run long after this loop has ended, so they copy this pointer and the counters
    // f and k; the record pointed to has to stay in place until then.
    const SearchSceneData* s = &stage;
    // Frames count from 1 for both the file name and the painter, and a count of 0 adds none.
    for (int f = 1; f <= stage.backgroundFrameCount; ++f) {
      jobs[stage.backgroundFrame(f)] = always([&pack, s, f](Canvas& c) { paintSearchFrame(c, pack, *s, f); });
    }
    // Object numbers run from 0 to 9, so a stage record must hold at least ten objects.
    for (int k = 0; k < 10; ++k) {
      const SearchObject& object = stage.objects[static_cast<std::size_t>(k)];
      jobs[object.image] = always([&pack, s, k](Canvas& c) { paintHiddenObject(c, pack, *s, k); });
      jobs[object.thumbnailImage] = always([&pack, s, k](Canvas& c) { paintThumbnail(c, pack, *s, k); });
    }
    // The clue, body and inventory pictures are optional: a name is read only after its test, and
    // a stage without one adds no entry.
    if (stage.clueImage) jobs[*stage.clueImage] = always([&pack, s](Canvas& c) { paintClue(c, pack, *s); });
    if (stage.deadBodyImage) jobs[*stage.deadBodyImage] = always([](Canvas& c) { paintChalkOutline(c); });
    if (stage.inventoryPopupImage) {
      const int n = stage.caseNumber;
      jobs[*stage.inventoryPopupImage] = always([&pack, n](Canvas& c) { paintInventory(c, pack, n); });
    }
    // The level select's buttons: the crime scene as "levelscreen_level-0C", then "_01" … "_03".
    const std::string button = "levelscreen_level-" + twoDigits(stage.caseNumber) +
                               (stage.stage == 1 ? "" : "_" + twoDigits(stage.stage - 1)) + ".png";
    // The suffix is the stage less one: case 2 gives "levelscreen_level-02.png" at stage 1 and
    // "levelscreen_level-02_02.png" at stage 3.
    jobs[button] = always([&pack, s](Canvas& c) { paintStageButton(c, pack, *s); });
  }
}

void addFinales(std::map<std::string, Painter>& jobs, const PackContext& pack, const Canvas& photo) {
  for (int n = 1; n <= 5; ++n) {
    const FinaleData& finale = finaleDataFor(n);
    jobs[finale.popupImage] = always([&pack, n](Canvas& c) { paintArrestPopup(c, pack, n); });
    jobs[finale.suspect1Image] = always([&pack, n](Canvas& c) { paintSuspect(c, pack, n, 1); });
    jobs[finale.suspect2Image] = always([&pack, n](Canvas& c) { paintSuspect(c, pack, n, 2); });
    jobs[finale.criminalImage] = always([&pack, n](Canvas& c) { paintCriminal(c, pack, n); });
  }
  // Only cases 1, 3 and 4 get puzzle pictures here. The frame, the solved picture and the pieces
  // are all cut from the one photo, which keeps them matching.
  for (int n : {1, 3, 4}) {
    const PuzzleData* puzzle = &puzzleDataFor(n);
    const Canvas* p = &photo;
    jobs[puzzle->backgroundImage] =
        always([&pack, puzzle](Canvas& c) { paintPuzzleBackground(c, pack, *puzzle); });
    jobs[puzzle->outlineImage] = always([p, puzzle](Canvas& c) { paintPuzzleFrame(c, *p, *puzzle); });
    jobs[puzzle->solvedImage] = always([p, puzzle](Canvas& c) { paintSolvedPicture(c, *p, *puzzle); });
    for (int k = 0; k < static_cast<int>(puzzle->pieces.size()); ++k) {
      // Stored without always() because this painter can fail: it returns false when a pixel the
      // piece owns falls outside its canvas. File names count pieces from 1 and the painter from
      // 0, so k = 0 paints pieceImage(1).
      jobs[puzzle->pieceImage(k + 1)] = [p, puzzle, k](Canvas& c) {
        return paintPuzzlePiece(c, *p, *puzzle, k);
      };
    }
  }
  for (int n = 1; n <= 7; ++n) {
    jobs["shirt_" + twoDigits(n) + ".png"] = always([n](Canvas& c) { paintShirt(c, n); });
  }
}

void addScreens(std::map<std::string, Painter>& jobs, const PackContext& pack) {
  const PackContext* p = &pack;
  // The bare text pointer is kept until the painter runs, so pass string literals, not the c_str()
  // of a temporary. The same holds for popup below.
  auto words = [p](const char* text, std::uint32_t color) {
    return always([p, text, color](Canvas& c) { paintWordButton(c, *p, text, color); });
  };
  auto icon = [p](Icon i) { return always([p, i](Canvas& c) { paintRoundButton(c, *p, i); }); };
  auto popup = [p](const char* title, const char* line) {
    return always([p, title, line](Canvas& c) { paintPopupFrame(c, *p, title, line); });
  };
  jobs["mainscreen_bg.png"] = always([](Canvas& c) { paintMenuBackground(c); });
  // Keys must match the manifest letter for letter, odd spellings included, because main finds a
  // painter by the exact name.
  jobs["mainscren_Vector-Smart-Object-copy-11.png"] = always([p](Canvas& c) { paintTitle(c, *p); });
  jobs["mainscren_handcuffs.png"] = always([](Canvas& c) { paintHandcuffs(c); });
  jobs["mainscren_investigation.png"] = always([p](Canvas& c) { paintLabel(c, *p, "Investigation"); });
  jobs["mainscren_Bloody-Hand-Print---VECTOR.png"] = always([](Canvas& c) { paintHandPrint(c); });
  jobs["mainscren_Play.png"] = words("Play", 0x2e9e44);
  jobs["map-screen_bg.png"] = always([](Canvas& c) { paintDeskBackground(c, 0x6d4c33); });
  jobs["map-screen_Map.png"] = always([](Canvas& c) { paintTownMap(c); });
  // Pins are not zero-padded as the shirts are: pin 3 is "map-screen_3.png".
  for (int n = 1; n <= 5; ++n) {
    jobs["map-screen_" + std::to_string(n) + ".png"] = always([p, n](Canvas& c) { paintMapPin(c, *p, n); });
  }
  jobs["home_btn.png"] = words("Home", 0x2f7fbf);
  jobs["levelscreen_bg.png"] = always([](Canvas& c) { paintDeskBackground(c, 0x4e5d6c); });
  jobs["levelscreen_levels_label.png"] = always([p](Canvas& c) { paintLabel(c, *p, "Choose a stage"); });
  jobs["levelscreen_Back.png"] = words("Back", 0x2f7fbf);
  jobs["levelscreen_lock.png"] = always([](Canvas& c) { paintLock(c); });
  jobs["pannle.png"] = always([](Canvas& c) { paintPanel(c); });
  jobs["home.png"] = icon(Icon::Home);
  jobs["Pause.png"] = icon(Icon::Pause);
  jobs["Hint.png"] = icon(Icon::Hint);
  jobs["sound.png"] = icon(Icon::Sound);
  jobs["mute-sound.png"] = icon(Icon::Mute);
  jobs["bg_popup.png"] = always([](Canvas& c) { paintDimmer(c); });
  jobs["Game-over_frame.png"] = popup("Time's up!", "The trail went cold. Try again?");
  jobs["home_frame.png"] = popup("Go home?", "Leave this stage for the map?");
  jobs["pause_frame.png"] = popup("Paused", "Take a breath, detective.");
  jobs["restart_btn.png"] = words("Restart", 0xe08a1e);
  jobs["yes_btn.png"] = words("Yes", 0x2e9e44);
  jobs["no_btn.png"] = words("No", 0xc0392b);
  jobs["pause_play_btn.png"] = words("Resume", 0x2e9e44);
  jobs["inventory_ok.png"] = words("OK", 0x2e9e44);
  jobs["inventory_tick.png"] = always([](Canvas& c) { paintTick(c); });
  jobs["suspect_bg.png"] = always([](Canvas& c) { paintLineUpWall(c); });
  jobs["jail_bg.png"] = always([](Canvas& c) { paintJailBackground(c); });
  jobs["jail_Guilty_Jail.png"] = always([](Canvas& c) { paintJailBars(c); });
  jobs["jail_Arrested.png"] = always([p](Canvas& c) { paintStamp(c, *p, "CASE SOLVED", 0xc62828); });
  jobs["wrong_text.png"] = always([p](Canvas& c) { paintStamp(c, *p, "WRONG!", 0xd32f2f); });
  jobs["lab_bg.png"] = always([](Canvas& c) { paintLabBackground(c); });
  jobs["lab_frame.png"] = always([p](Canvas& c) { paintMicroscopeView(c, *p); });
  jobs["lab_scan-line.png"] = always([](Canvas& c) { paintScanLine(c); });
  jobs["lab_barown-hair.png"] = always([](Canvas& c) { paintHair(c); });
  jobs["level 05_puzzle_bg.png"] = always([](Canvas& c) { paintDeskBackground(c, 0x5d6b4a); });
  // The box leaves 4 pixels free on every side: on a canvas 100 wide it runs from 4 to 96.
  jobs["new clue.png"] = always([p](Canvas& c) {
    drawEmoji(c.cr(), p->glyphs, U'🔑', {4, 4, c.width() - 8.0, c.height() - 8.0});
  });
  jobs["level 05_puzzle_you find new clue.png"] =
      always([p](Canvas& c) { paintBanner(c, *p, "You found a new clue!"); });
  jobs["dot.png"] = always([](Canvas& c) { paintSparkle(c); });
  // Main uses this painter in the cards style too, where the other images become labelled cards.
  jobs[kParticleTexture] = always([](Canvas& c) { paintSparkle(c); });
}

}  // namespace

// Each entry is a plain assignment, so if a file name repeats, the group added later wins.
std::map<std::string, Painter> picturePainters(const PackContext& pack, const Canvas& photo) {
  std::map<std::string, Painter> jobs;
  addSearchStages(jobs, pack);
  addFinales(jobs, pack, photo);
  addScreens(jobs, pack);
  return jobs;
}

}  // namespace pack
