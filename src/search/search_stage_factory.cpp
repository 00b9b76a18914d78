#include "search/search_stage_factory.h"

#include "shell/not_built_screen.h"

std::unique_ptr<eng::Scene> createSearchStage(eng::Director& director, const SearchSceneData& data) {
  return makeNotBuiltScene(director, data.screenId);
}
