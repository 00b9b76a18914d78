#pragma once
// What the twenty stage records hold that follows no naming rule: the picture's frame names, where the
// hidden objects, the clue and the body were painted, and the few stages that start differently.
// search_scene_data.cpp turns these rows into full records; the names follow from case and stage.

#include <array>
#include <optional>

#include "engine/geometry.h"

struct StageLayout {
  int caseNumber;
  int stage;  // 1 = crime scene
  const char* backgroundFramePattern;
  int backgroundFrameCount;
  std::array<eng::Vec2, 10> objectPositions;
  std::optional<eng::Vec2> cluePosition;      // follow-up stages with a clue button
  std::optional<eng::Vec2> deadBodyPosition;  // crime scenes
  int startHints;
  bool hintLabelStartsAsStar;
  bool endsInFinaleDirectly;  // no clue, no pop-up: straight on to the finale
};

using CaseStageLayouts = std::array<StageLayout, 4>;

const CaseStageLayouts& case1StageLayouts();
const CaseStageLayouts& case2StageLayouts();
const CaseStageLayouts& case3StageLayouts();
const CaseStageLayouts& case4StageLayouts();
const CaseStageLayouts& case5StageLayouts();
