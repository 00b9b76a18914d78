#pragma once
// The constant record of one search stage. Twenty of them, one per case and stage, make up the game's
// content; SearchScene is the one behaviour that plays them.

#include <array>
#include <optional>
#include <string>
#include <vector>

#include "engine/geometry.h"

struct SearchObject {
  std::string image;           // the hidden object's picture
  std::string thumbnailImage;  // its picture in the panel
  eng::Vec2 position;          // design point
};

struct SearchSceneData {
  std::string screenId;                // "LevelScene1" … "LevelScene5_3"
  int caseNumber;                      // 1 … 5
  int stage;                           // 1 = crime scene, 2 … 4 follow-up stages
  std::string backgroundFramePattern;  // one "%d" for the frame number
  int backgroundFrameCount;
  std::array<SearchObject, 10> objects;
  std::optional<std::string> clueImage;
  std::optional<eng::Vec2> cluePosition;
  std::optional<std::string> deadBodyImage;
  std::optional<eng::Vec2> deadBodyPosition;
  std::optional<std::string> inventoryPopupImage;
  int tickCount;
  std::optional<std::string> unlockKey;
  int unlockValue;
  int caseFlag;           // which LEVELS_n: the case number whose flag is set
  std::string nextScene;  // screen identifier
  int startHints;
  bool hintLabelStartsAsStar;
  bool endsInFinaleDirectly;

  // Frame n (1 … backgroundFrameCount) of the animated picture.
  std::string backgroundFrame(int n) const;
  bool isCrimeScene() const { return stage == 1; }
};

// The record of a stage; every case 1 … 5 and stage 1 … 4 has exactly one. Anything else is the caller's
// mistake: asserted, and clamped to the nearest real stage in a release build.
const SearchSceneData& searchSceneDataFor(int caseNumber, int stage);
// All twenty, case by case, stage by stage.
const std::vector<SearchSceneData>& allSearchSceneData();
// The record of a stage's screen identifier, or nullptr.
const SearchSceneData* searchSceneDataForScreen(const std::string& screenId);
