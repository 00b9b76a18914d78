// Apart from the report itself, so the browser build, which has no headless backend, can use it.
#include "app/state_report.h"
#include "engine/headless/headless_app.h"

nlohmann::json stateReport(eng::headless::HeadlessApp& app) {
  return stateReport(app.director(), app.store(), app.takeAudioCalls());
}
