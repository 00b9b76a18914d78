#pragma once
// The one-line picture of a session that scripted play's `state` command prints and the browser
// page hands to its tests.

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/director.h"

namespace eng::headless {
class HeadlessApp;
}

// screen, paused, fading, MUSIC, HINTS, LEVELS, SCORE, keys, audio, ads and scene (the running
// screen's own fields, with at least "id"). audio is the list of audio calls made since the previous
// report, so each call is reported once.
nlohmann::json stateReport(eng::Director& director, eng::KeyValueStore& store,
                           std::vector<std::string> audioCalls);

// The same for a headless session; reading it takes the session's audio calls.
nlohmann::json stateReport(eng::headless::HeadlessApp& app);
