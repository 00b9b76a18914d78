/*
 * Expands the compact stage rows of the five cases into full records. The first call to
 * allSearchSceneData runs buildAll, which passes each row through recordFrom, and the result stays
 * in one static vector. Both lookups read that vector: searchSceneDataFor computes an index and
 * searchSceneDataForScreen compares identifiers. The index relies on cases and stages being
 * appended in ascending order, four to a case.
 */
#include "content/search_scene_data.h"

#include <cassert>
#include <cstdio>

#include "content/stage_layouts.h"

namespace {

// The finale that follows stage 4 of each case.
constexpr const char* kFinaleOfCase[5] = {"Puzzle_1", "Laboratory", "Puzzle_3", "Puzzle_4", "Puzzle_5"};

std::string twoDigits(int n) {
  char text[8];
  std::snprintf(text, sizeof text, "%02d", n);
  return text;
}

// Stage 1 has no suffix and later stages count from 1, so case 5 stage 4 becomes "LevelScene5_3".
std::string screenIdOf(int caseNumber, int stage) {
  std::string id = "LevelScene" + std::to_string(caseNumber);
  if (stage > 1) id += "_" + std::to_string(stage - 1);
  return id;
}

// Crime scenes name their files "L{c}_object_{nn}.png"; follow-up stages add their screen suffix,
// "L{c}_{ss}_object_{nn}.png".
std::string objectFilePrefix(int caseNumber, int stage) {
  std::string prefix = "L" + std::to_string(caseNumber) + "_";
  if (stage > 1) prefix += twoDigits(stage - 1) + "_";
  return prefix;
}

// Stage 2 clues were named with a blank before "clue", the later ones with an underscore.
std::string clueImageOf(int caseNumber, int stage) {
  const std::string c = std::to_string(caseNumber);
  if (stage == 2) return "level 0" + c + "_01 clue 01.png";
  // The stage suffix appears twice in the name: case 3 stage 4 gives "level 03_03_clue 03.png".
  const std::string ss = twoDigits(stage - 1);
  return "level 0" + c + "_" + ss + "_clue " + ss + ".png";
}

SearchSceneData recordFrom(const StageLayout& layout) {
  const int c = layout.caseNumber;
  const int stage = layout.stage;
  const std::string cText = std::to_string(c);
  SearchSceneData data{};
  data.screenId = screenIdOf(c, stage);
  data.caseNumber = c;
  data.stage = stage;
  data.backgroundFramePattern = layout.backgroundFramePattern;
  data.backgroundFrameCount = layout.backgroundFrameCount;
  const std::string prefix = objectFilePrefix(c, stage);
  // k counts from 1 as the file names do, while both arrays start at 0.
  for (int k = 1; k <= 10; ++k) {
    SearchObject& object = data.objects[k - 1];
    object.image = prefix + "object_" + twoDigits(k) + ".png";
    object.thumbnailImage = prefix + "thumb_" + twoDigits(k) + ".png";
    object.position = layout.objectPositions[k - 1];
  }
  if (layout.cluePosition) {
    data.clueImage = clueImageOf(c, stage);
    data.cluePosition = layout.cluePosition;
  }
  if (layout.deadBodyPosition) {
    data.deadBodyImage = "level 0" + cText + "_deadbody.png";
    data.deadBodyPosition = layout.deadBodyPosition;
  }
  if (!layout.endsInFinaleDirectly) data.inventoryPopupImage = "inventory popup_0" + cText + ".png";
  data.tickCount = layout.endsInFinaleDirectly ? 0 : stage - 1;
  // Case 2 stage 3 yields key "lvl_2_4" and value 2004. Stage 4 has no later stage to unlock, so
  // its key stays empty and its value stays 0 from the data{} initialisation.
  if (stage < 4) {
    data.unlockKey = "lvl_" + cText + "_" + std::to_string(stage + 1);
    data.unlockValue = c * 1000 + stage + 1;
  }
  data.caseFlag = c;
  data.nextScene = stage < 4 ? "LevelScene" : kFinaleOfCase[c - 1];
  data.startHints = layout.startHints;
  data.hintLabelStartsAsStar = layout.hintLabelStartsAsStar;
  data.endsInFinaleDirectly = layout.endsInFinaleDirectly;
  return data;
}

std::vector<SearchSceneData> buildAll() {
  std::vector<SearchSceneData> all;
  all.reserve(20);
  for (const CaseStageLayouts* layouts : {&case1StageLayouts(), &case2StageLayouts(), &case3StageLayouts(),
                                          &case4StageLayouts(), &case5StageLayouts()}) {
    for (const StageLayout& layout : *layouts) all.push_back(recordFrom(layout));
  }
  return all;
}

}  // namespace

// Replaces only the first "%d", so "level 01_0%d.png" with n = 3 gives "level 01_03.png". n is not
// checked against backgroundFrameCount, and a pattern without the marker comes back unchanged.
std::string SearchSceneData::backgroundFrame(int n) const {
  std::string name = backgroundFramePattern;
  const auto at = name.find("%d");
  if (at != std::string::npos) name.replace(at, 2, std::to_string(n));
  return name;
}

const std::vector<SearchSceneData>& allSearchSceneData() {
  // Built once and const from then on, so the references and pointers the lookups hand out are not
  // invalidated by later calls.
  static const std::vector<SearchSceneData> kAll = buildAll();
  return kAll;
}

const SearchSceneData& searchSceneDataFor(int caseNumber, int stage) {
  assert(caseNumber >= 1 && caseNumber <= 5 && stage >= 1 && stage <= 4);
  // A release build that is asked for a stage that does not exist plays the nearest real one rather
  // than reading past the table.
  if (caseNumber < 1) caseNumber = 1;
  if (caseNumber > 5) caseNumber = 5;
  if (stage < 1) stage = 1;
  if (stage > 4) stage = 4;
  // Case 3 stage 2 gives (3 - 1) * 4 + (2 - 1) = 9, the tenth record.
  return allSearchSceneData()[static_cast<std::size_t>((caseNumber - 1) * 4 + (stage - 1))];
}

const SearchSceneData* searchSceneDataForScreen(const std::string& screenId) {
  for (const SearchSceneData& data : allSearchSceneData()) {
    if (data.screenId == screenId) return &data;
  }
  return nullptr;
}
