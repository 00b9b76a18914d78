#include "finale/finale_factory.h"

#include "shell/not_built_screen.h"

std::unique_ptr<eng::Scene> createFinale(eng::Director& director, const std::string& screenId) {
  return makeNotBuiltScene(director, screenId);
}
