#pragma once
#include <memory>

#include "content/search_scene_data.h"
#include "engine/director.h"

// A new scene holding one newly built SearchScene for the stage's record.
std::unique_ptr<eng::Scene> createSearchStage(eng::Director& director, const SearchSceneData& data);
