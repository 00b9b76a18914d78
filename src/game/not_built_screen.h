#pragma once
// An honest stand-in for a screen that is not built yet: it says so on screen and answers the back key.

#include <memory>
#include <string>

#include "engine/director.h"

std::unique_ptr<eng::Scene> makeNotBuiltScene(eng::Director& director, const std::string& screenId);
