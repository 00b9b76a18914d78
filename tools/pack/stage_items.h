#pragma once
// Which real-world items the generated pack hides in each search stage, and what kind of place each
// stage shows. The painters draw from this table and the pack tests read the same one, so a stage whose
// clutter would give away one of its own objects is caught before anyone plays it.

#include <array>
#include <string>
#include <vector>

namespace pack {

enum class SceneKind { LivingRoom, Street, Office, Park, Kitchen, Laboratory };

struct StageItems {
  int caseNumber;
  int stage;  // 1 = crime scene
  SceneKind scene;
  std::u32string objects;  // one emoji code point per hidden object, object k at index k - 1
  std::u32string clue;     // one code point: the evidence the stage's clue button shows (if it has one)
};

// The twenty stages, case by case, stage by stage.
const std::vector<StageItems>& allStageItems();
const StageItems& stageItemsFor(int caseNumber, int stage);

// The look-alikes scattered over every picture of a kind of place; never one of that stage's objects.
const std::u32string& clutterFor(SceneKind scene);

const char* sceneName(SceneKind scene);

}  // namespace pack
