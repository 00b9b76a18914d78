/*
 * Turns one stream of random numbers into play: a weighted draw picks the kind of input, further
 * draws pick its points and frame counts, and the app is then fed and stepped. All draws share one
 * generator, so adding, removing or reordering a draw changes what a given seed plays from there
 * on. Taps on shown nodes also depend on what the running scene holds at that moment.
 */
#include "monkey.h"

#include <cstdio>
#include <vector>

#include "app/screen_registry.h"
#include "engine/tree_walk.h"

namespace {

// How often each kind of input comes, out of their sum.
enum class Input { TapAnywhere, TapShown, Drag, TwoAtOnce, Back, Background, Wait, Jump };
struct Weight {
  Input input;
  int weight;
};
// The weights add up to 101, so a jump comes about once in 101 inputs. The sum is taken at run
// time, so a weight can change alone.
constexpr Weight kWeights[] = {{Input::TapAnywhere, 25}, {Input::TapShown, 40}, {Input::Drag, 10},
                               {Input::TwoAtOnce, 5},    {Input::Back, 2},      {Input::Background, 2},
                               {Input::Wait, 16},        {Input::Jump, 1}};

std::string describe(const char* what, eng::Vec2 p) {
  // This text also feeds the soak's digest, so a new format changes the digest for the same play.
  char text[64];
  std::snprintf(text, sizeof text, "%s %.1f %.1f", what, p.x, p.y);
  return text;
}

}  // namespace

eng::Vec2 Monkey::anywhere(eng::headless::HeadlessApp& app) {
  const eng::Size world = app.director().winSize();
  // Braces evaluate left to right, so x is drawn before y, which keeps a seed repeatable.
  return {static_cast<float>(uniform(0, world.width)), static_cast<float>(uniform(0, world.height))};
}

eng::Vec2 Monkey::somethingShown(eng::headless::HeadlessApp& app) {
  eng::Scene* scene = app.director().runningScene();
  if (scene == nullptr) return anywhere(app);
  const eng::Size world = app.director().winSize();
  std::vector<eng::Vec2> centres;
  for (eng::Node* node : eng::nodesInDrawingOrder(*scene)) {
    const eng::Size size = node->contentSize();
    if (!node->isVisible() || node->opacity() == 0 || size.width <= 0 || size.height <= 0) continue;
    const eng::Vec2 centre = node->worldTransform().apply({size.width / 2, size.height / 2});
    if (centre.x < 0 || centre.y < 0 || centre.x > world.width || centre.y > world.height) continue;
    centres.push_back(centre);
  }
  if (centres.empty()) return anywhere(app);
  // Both ends of the draw are included, hence the minus 1; the early return above keeps an empty
  // list from giving the invalid range 0 to -1.
  return centres[static_cast<std::size_t>(between(0, static_cast<int>(centres.size()) - 1))];
}

eng::Vec2 Monkey::aPoint(eng::headless::HeadlessApp& app) {
  return between(0, 1) == 0 ? anywhere(app) : somethingShown(app);
}

void Monkey::frames(eng::headless::HeadlessApp& app, int count) {
  // Stops early once the app has ended, as it can after a back key.
  for (int i = 0; i < count && !app.hasEnded(); ++i) app.stepFrame();
}

std::string Monkey::act(eng::headless::HeadlessApp& app) {
  int total = 0;
  for (const Weight& w : kWeights) total += w.weight;
  int pick = between(0, total - 1);
  Input input = Input::Wait;
  for (const Weight& w : kWeights) {
    // With pick 70, 25 and then 40 are taken off, leaving 5, which is below 10 and selects Drag.
    if (pick < w.weight) {
      input = w.input;
      break;
    }
    pick -= w.weight;
  }

  switch (input) {
    case Input::TapAnywhere:
    case Input::TapShown: {
      const eng::Vec2 p = input == Input::TapShown ? somethingShown(app) : anywhere(app);
      app.tap(p);
      frames(app, between(1, 3));
      return describe("tap", p);
    }
    case Input::Drag: {
      const eng::Vec2 from = aPoint(app);
      app.touchDown(from);
      const int steps = between(1, 8);
      eng::Vec2 at = from;
      for (int i = 0; i < steps; ++i) {
        // Each move gets its own frame, and the finger lifts at the last point reached.
        at = anywhere(app);
        app.touchMove(at);
        frames(app, 1);
      }
      app.touchUp(at);
      frames(app, 1);
      return describe("drag from", from);
    }
    case Input::TwoAtOnce: {
      // Two fingers (or a double tap) landing in the same frame.
      const eng::Vec2 a = aPoint(app);
      // Half the time both fingers share one point, which makes the double tap.
      const eng::Vec2 b = between(0, 1) == 0 ? a : aPoint(app);
      app.touchDown(a, 0);
      app.touchDown(b, 1);
      app.touchUp(a, 0);
      app.touchUp(b, 1);
      frames(app, 1);
      return describe("two at once", a);
    }
    case Input::Back:
      app.backKey();
      frames(app, 1);
      return "back";
    case Input::Background:
      app.enterBackground();
      // Zero frames is possible: a return to the foreground with no frame in between.
      frames(app, between(0, 30));
      app.enterForeground();
      frames(app, 1);
      return "background and foreground";
    case Input::Wait: {
      const int count = between(1, 200);
      frames(app, count);
      return "wait " + std::to_string(count) + " frames";
    }
    case Input::Jump: {
      // Straight to any screen, as its factory builds it: the finales lie behind ten finds in a row,
      // which random taps seldom make before the clock runs out.
      const auto& ids = allScreenIds();
      const std::string& id = ids[static_cast<std::size_t>(between(0, static_cast<int>(ids.size()) - 1))];
      app.director().replaceScene(createScreen(id, app.director()));
      frames(app, 1);
      return "jump to " + id;
    }
  }
  return "nothing";
}
