#include "game/not_built_screen.h"

#include "game/screen.h"

namespace {

// Says plainly which screen is missing, so nobody mistakes it for the real one, and lets the player
// get back to the map the way every screen past the map does.
class NotBuiltScreen : public Screen {
 public:
  NotBuiltScreen(eng::Director& director, const std::string& screenId) : Screen(director, screenId) {
    setBackKeyEnabled(true);
    setTouchEnabled(true);
    addLabel("not built yet: " + screenId, 40, eng::Color3B{255, 255, 255}, {512, 384}, 0);
  }

  void onTouchesBegan(const eng::Touches& touches) override { storeTouch(touches); }
  void onTouchesMoved(const eng::Touches& touches) override { storeTouch(touches); }
  void onTouchesEnded(const eng::Touches& touches) override {
    storeTouch(touches);
    logTouchUp();
  }
  void onBackKey() override { switchTo("Map_Screen", 0); }

  void describe(nlohmann::json& scene) const override { scene["notBuilt"] = true; }
};

}  // namespace

std::unique_ptr<eng::Scene> makeNotBuiltScene(eng::Director& director, const std::string& screenId) {
  return makeScreenScene<NotBuiltScreen>(director, screenId);
}
