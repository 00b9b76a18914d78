#pragma once
// The one-line picture of a scripted session that the `state` command prints.

#include <nlohmann/json.hpp>

#include "engine/headless/headless_app.h"

// screen, paused, fading, MUSIC, HINTS, LEVELS, SCORE, keys, audio, ads and scene (the running
// screen's own fields, with at least "id"). Reading it takes the audio calls made since the previous
// report, so each call is reported once.
nlohmann::json stateReport(eng::headless::HeadlessApp& app);
