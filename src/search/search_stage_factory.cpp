/*
 * Forwards to SearchScene, so callers can create a stage without including its header.
 */
#include "search/search_stage_factory.h"

#include "search/search_scene.h"

std::unique_ptr<eng::Scene> createSearchStage(eng::Director& director, const SearchSceneData& data) {
  return SearchScene::createScene(director, data);
}
