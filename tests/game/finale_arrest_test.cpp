// The arrest sequence shared by the five finales: the time line of both timings, the silent run, the
// wrong choice and its interval, the back key in every phase, and pixel sizes on a wide window.

#include <map>
#include <set>

#include "engine/menu.h"
#include "finale/finale_data.h"
#include "finale_rig.h"

namespace {

using finale_test::effect;
using finale_test::FinaleRig;
using finale_test::kFrame;

// Schedules land on frame boundaries and chain up to three delays, so an event may come a few frames
// after its exact time; the time line's steps are 0.2 s apart at their closest.
constexpr double kTolerance = 4 * kFrame;

eng::Vec2 guiltyPosition(const FinaleData& d) {
  return d.guiltySuspect == 1 ? kSuspect1Position : kSuspect2Position;
}
eng::Vec2 innocentPosition(const FinaleData& d) {
  return d.guiltySuspect == 1 ? kSuspect2Position : kSuspect1Position;
}

std::string caseName(int caseNumber) {
  return finaleDataFor(caseNumber).screenId;
}

// Steps frames until the Director starts a fade (or the limit passes); returns the time since start.
double secondsUntilFade(FinaleRig& rig, double start, double limit) {
  while (!rig.director().isFading() && rig.app.time() - start < limit) rig.app.stepFrame();
  return rig.app.time() - start;
}

void finishFade(FinaleRig& rig) {
  for (int i = 0; i < 600 && rig.director().isFading(); ++i) rig.app.stepFrame();
}

// ---------------------------------------------------------------------------------------------------
// The time line after the tap on the guilty suspect.

struct TimelineEvent {
  const char* name;
  double timingA;
  double timingB;
  bool isSound;
};

const TimelineEvent kTimeline[] = {
    {"effect Button Tap.wav", 0.0, 0.0, true}, {"criminal slides in", 0.8, 0.8, false},
    {"criminal at its stop", 1.6, 1.6, false}, {"bars fall", 2.8, 2.0, false},
    {"bars on the criminal", 3.8, 3.0, false}, {"effect Close Vault.mp3", 3.8, 3.0, true},
    {"stamp pops", 4.8, 3.0, false},           {"stamp at its size", 5.2, 3.4, false},
    {"key written", 5.9, 4.1, false},          {"fade starts", 5.9 + kFrame, 4.1 + kFrame, false},
};

// "effect Stamp.wav" #1 and #2: timing B adds one at the pop, so count them apart.
struct StampSounds {
  std::vector<double> timingA;
  std::vector<double> timingB;
};
const StampSounds kStampSounds{{4.0}, {3.0, 3.2}};

struct TimelineCase {
  int caseNumber;
  int music;
};

std::string timelineName(const ::testing::TestParamInfo<TimelineCase>& info) {
  return caseName(info.param.caseNumber) + (info.param.music == 1 ? "_SoundOn" : "_SoundOff");
}

class ArrestTimeline : public ::testing::TestWithParam<TimelineCase> {};

TEST_P(ArrestTimeline, FollowsTheCaseTimingAndEndsOnItsTarget) {
  const TimelineCase param = GetParam();
  const FinaleData& data = finaleDataFor(param.caseNumber);
  FinaleRig rig(data.screenId, {1024, 768}, param.music);

  // Kept, because the leaving screen still lives during the fade while the Director runs the next one.
  CaseFinale* finale = rig.finale();
  finale->ArrestSuspect();
  EXPECT_EQ(rig.phase(), "choosing");
  EXPECT_FALSE(finale->isTouchEnabled());

  std::map<std::string, double> seen;
  std::vector<double> stampTimes;
  std::vector<std::string> allAudio;
  const double start = rig.app.time();
  auto note = [&](const std::string& name) { seen.emplace(name, rig.app.time() - start); };
  auto noteAudio = [&] {
    for (const std::string& call : rig.audio()) {
      allAudio.push_back(call);
      if (call == effect("Stamp.wav")) {
        stampTimes.push_back(rig.app.time() - start);
      } else {
        note(call);
      }
    }
  };

  rig.tap(guiltyPosition(data));
  noteAudio();
  EXPECT_EQ(rig.phase(), "jailing");
  eng::Sprite* criminal = rig.sprite(data.criminalImage);
  eng::Sprite* bars = rig.sprite("jail_Guilty_Jail.png");
  eng::Sprite* stamp = rig.sprite("jail_Arrested.png");
  ASSERT_NE(criminal, nullptr);
  ASSERT_NE(bars, nullptr);
  ASSERT_NE(stamp, nullptr);
  EXPECT_TRUE(finale_test::nearPoint(criminal->position(), rig.world(data.criminalStart), 0.01f));
  EXPECT_EQ(stamp->scaleX(), 0.0f);

  const eng::Vec2 stop = rig.world(data.criminalStop);
  const eng::Vec2 barsRest = rig.world({510.054474f, 383.918945f});
  while (seen.count("fade starts") == 0 && rig.app.time() - start < 8.0) {
    rig.app.stepFrame();
    noteAudio();
    if (rig.app.store().getInteger(data.solvedKey) == keys::kSolvedValue) note("key written");
    if (rig.director().isFading()) {
      note("fade starts");
      break;  // the jail nodes live on during the fade, but every node event lies before it
    }
    // An end state counts only once its action is over: an ease may pass through it on the way.
    const bool criminalMoving = criminal->numberOfRunningActions() > 0;
    if (criminalMoving) note("criminal slides in");
    if (!criminalMoving && finale_test::nearPoint(criminal->position(), stop, 0.01f))
      note("criminal at its stop");
    const bool barsMoving = bars->numberOfRunningActions() > 0;
    if (barsMoving) note("bars fall");
    if (!barsMoving && finale_test::nearPoint(bars->position(), barsRest, 0.01f))
      note("bars on the criminal");
    if (stamp->scaleX() > 0) note("stamp pops");
    if (stamp->scaleX() > 0 && stamp->numberOfRunningActions() == 0 && stamp->scaleX() == 1.0f &&
        stamp->scaleY() == 1.0f) {
      note("stamp at its size");
    }
  }

  const bool timingB = data.timing == 'B';
  for (const TimelineEvent& event : kTimeline) {
    SCOPED_TRACE(event.name);
    if (event.isSound && param.music == 0) {
      EXPECT_EQ(seen.count(event.name), 0u);
      continue;
    }
    ASSERT_EQ(seen.count(event.name), 1u);
    const double expected = timingB ? event.timingB : event.timingA;
    EXPECT_GE(seen[event.name], expected - kFrame / 2);
    EXPECT_LE(seen[event.name], expected + kTolerance);
  }
  if (param.music == 1) {
    const std::vector<double>& expected = timingB ? kStampSounds.timingB : kStampSounds.timingA;
    ASSERT_EQ(stampTimes.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
      EXPECT_NEAR(stampTimes[i], expected[i], kTolerance) << "Stamp.wav #" << i + 1;
    }
  } else {
    // The next screen may stop the effects when it is built; only a played effect would be a fault.
    for (const std::string& call : allAudio) EXPECT_NE(call.rfind("effect ", 0), 0u) << call;
  }

  EXPECT_EQ(CaseFinale::phaseName(finale->phase()), std::string("solved"));
  finishFade(rig);
  EXPECT_EQ(rig.screenId(), data.afterSolving);
  EXPECT_EQ(rig.app.store().getInteger(data.solvedKey), keys::kSolvedValue);
}

INSTANTIATE_TEST_SUITE_P(EveryCase, ArrestTimeline,
                         ::testing::Values(TimelineCase{1, 1}, TimelineCase{2, 1}, TimelineCase{3, 1},
                                           TimelineCase{4, 1}, TimelineCase{5, 1}, TimelineCase{1, 0},
                                           TimelineCase{5, 0}),
                         timelineName);

// ---------------------------------------------------------------------------------------------------
// Per case: the jail scene, the hidden suspects, the wrong choice.

class ArrestPerCase : public ::testing::TestWithParam<int> {
 protected:
  const FinaleData& data() const { return finaleDataFor(GetParam()); }
};

std::string perCaseName(const ::testing::TestParamInfo<int>& info) {
  return caseName(info.param);
}

TEST_P(ArrestPerCase, JailSceneCoversEverythingTheTaskLeftOnScreen) {
  FinaleRig rig(data().screenId);
  std::vector<eng::Node*> taskNodes = eng::nodesInDrawingOrder(*rig.finale());
  rig.finale()->ArrestSuspect();
  rig.tap(guiltyPosition(data()));

  eng::Sprite* jail = rig.sprite("jail_bg.png");
  ASSERT_NE(jail, nullptr);
  EXPECT_EQ(jail->zOrder(), data().jailZ);
  const int jailIndex = rig.drawIndex(jail);
  for (eng::Node* node : taskNodes) {
    // The puzzles' target markers sit at z 2 over a jail of z 0, but nothing of them is ever drawn.
    if (node == rig.finale() || node->opacity() == 0) continue;
    EXPECT_LT(rig.drawIndex(node), jailIndex)
        << "a task node of z " << node->zOrder() << " draws over the jail";
  }
  // Bars over the criminal over the backdrop, the stamp over all of them.
  EXPECT_LT(jailIndex, rig.drawIndex(rig.sprite(data().criminalImage)));
  EXPECT_LT(rig.drawIndex(rig.sprite(data().criminalImage)),
            rig.drawIndex(rig.sprite("jail_Guilty_Jail.png")));
  EXPECT_LT(rig.drawIndex(rig.sprite("jail_Guilty_Jail.png")),
            rig.drawIndex(rig.sprite("jail_Arrested.png")));
}

TEST_P(ArrestPerCase, HiddenSuspectsTakeNoTapDuringTheJailScene) {
  FinaleRig rig(data().screenId);
  rig.finale()->ArrestSuspect();
  rig.tap(guiltyPosition(data()));
  rig.app.advance(1.0);
  rig.audio();

  rig.tap(innocentPosition(data()));
  rig.tap(guiltyPosition(data()));
  rig.app.stepFrame();

  EXPECT_TRUE(rig.audio().empty());
  EXPECT_EQ(rig.sprites("wrong_text.png").size(), 0u);
  EXPECT_EQ(rig.sprites("jail_bg.png").size(), 1u);
  EXPECT_EQ(rig.phase(), "jailing");
}

TEST_P(ArrestPerCase, WrongChoiceStampsTheInnocentAndReturnsToTheCrimeScene) {
  FinaleRig rig(data().screenId);
  rig.finale()->ArrestSuspect();
  const double start = rig.app.time();
  rig.tap(innocentPosition(data()));

  EXPECT_EQ(rig.audio(), std::vector<std::string>{effect("Wrong_tap.wav")});
  EXPECT_EQ(rig.phase(), "rejected");
  eng::Sprite* wrong = rig.sprite("wrong_text.png");
  ASSERT_NE(wrong, nullptr);
  EXPECT_EQ(wrong->zOrder(), 500);
  EXPECT_TRUE(finale_test::nearPoint(wrong->position(), rig.world(data().wrongMessagePosition), 0.01f));
  EXPECT_EQ(wrong->scaleX(), 0.0f);
  rig.app.advance(0.45);
  EXPECT_EQ(wrong->scaleX(), 1.0f);
  EXPECT_EQ(wrong->scaleY(), 1.0f);
  // Nothing of the popup goes away: both suspects stay on screen until the switch.
  EXPECT_GT(rig.sprite("suspect_bg.png")->scaleX(), 0.0f);
  EXPECT_EQ(rig.sprites("jail_bg.png").size(), 0u);

  EXPECT_NEAR(secondsUntilFade(rig, start, 3.0), data().wrongDelay + kFrame, kTolerance);
  finishFade(rig);
  EXPECT_EQ(rig.screenId(), data().crimeScene);
  EXPECT_EQ(rig.app.store().getInteger(data().solvedKey), 0);
}

TEST_P(ArrestPerCase, SecondWrongTapAddsAStampButKeepsTheSwitchTime) {
  FinaleRig rig(data().screenId);
  rig.finale()->ArrestSuspect();
  const double start = rig.app.time();
  rig.tap(innocentPosition(data()));
  rig.app.advance(0.5);
  rig.audio();
  rig.tap(innocentPosition(data()));

  EXPECT_EQ(rig.audio(), std::vector<std::string>{effect("Wrong_tap.wav")});
  ASSERT_EQ(rig.sprites("wrong_text.png").size(), 2u);
  EXPECT_EQ(rig.state()["wrongMessages"], 2);
  EXPECT_NEAR(secondsUntilFade(rig, start, 3.0), data().wrongDelay + kFrame, kTolerance);
}

TEST_P(ArrestPerCase, GuiltyTapAfterAWrongOneStartsTheJailButNeverSolves) {
  FinaleRig rig(data().screenId);
  rig.finale()->ArrestSuspect();
  const double start = rig.app.time();
  rig.tap(innocentPosition(data()));
  rig.app.advance(0.5);
  rig.tap(guiltyPosition(data()));

  EXPECT_EQ(rig.sprites("jail_bg.png").size(), 1u);
  EXPECT_EQ(rig.phase(), "rejected");
  EXPECT_NEAR(secondsUntilFade(rig, start, 3.0), data().wrongDelay + kFrame, kTolerance);
  finishFade(rig);
  EXPECT_EQ(rig.screenId(), data().crimeScene);
  rig.app.advance(8.0);
  EXPECT_EQ(rig.app.store().getInteger(data().solvedKey), 0);
}

TEST_P(ArrestPerCase, SolvingAgainWritesTheSameValue) {
  FinaleRig rig(data().screenId);
  rig.app.store().setInteger(data().solvedKey, keys::kSolvedValue);
  rig.finale()->ArrestSuspect();
  rig.tap(guiltyPosition(data()));
  rig.app.advance(6.5);
  EXPECT_EQ(rig.app.store().getInteger(data().solvedKey), keys::kSolvedValue);
  finishFade(rig);
  EXPECT_EQ(rig.screenId(), data().afterSolving);
}

INSTANTIATE_TEST_SUITE_P(EveryCase, ArrestPerCase, ::testing::Values(1, 2, 3, 4, 5), perCaseName);

// ---------------------------------------------------------------------------------------------------
// The back key leaves for the case map at once, whatever the finale is doing.

struct BackKeyCase {
  int caseNumber;
  const char* phase;
};

std::string backKeyName(const ::testing::TestParamInfo<BackKeyCase>& info) {
  return caseName(info.param.caseNumber) + "_" + info.param.phase;
}

class ArrestBackKey : public ::testing::TestWithParam<BackKeyCase> {};

TEST_P(ArrestBackKey, LeavesForTheMapAtOnceAndWritesNothing) {
  const FinaleData& data = finaleDataFor(GetParam().caseNumber);
  const std::string phase = GetParam().phase;
  FinaleRig rig(data.screenId);
  if (phase != "task") rig.finale()->ArrestSuspect();
  if (phase == "jailing") {
    rig.tap(guiltyPosition(data));
    rig.app.advance(3.0);
  }
  if (phase == "rejected") {
    rig.tap(innocentPosition(data));
    rig.app.advance(0.5);
  }
  ASSERT_EQ(rig.phase(), phase);
  rig.audio();

  rig.app.backKey();
  rig.app.stepFrame();
  EXPECT_EQ(rig.screenId(), "Map_Screen");
  EXPECT_FALSE(rig.director().isFading());
  EXPECT_TRUE(rig.audio().empty());

  // Whatever the finale had waiting died with it.
  rig.app.advance(8.0);
  EXPECT_EQ(rig.screenId(), "Map_Screen");
  EXPECT_EQ(rig.app.store().getInteger(data.solvedKey), 0);
}

std::vector<BackKeyCase> backKeyCases() {
  std::vector<BackKeyCase> cases;
  for (int c = 1; c <= 5; ++c) {
    for (const char* phase : {"task", "choosing", "jailing", "rejected"}) cases.push_back({c, phase});
  }
  return cases;
}

INSTANTIATE_TEST_SUITE_P(EveryPhase, ArrestBackKey, ::testing::ValuesIn(backKeyCases()), backKeyName);

// ---------------------------------------------------------------------------------------------------
// Every finale's own task logs the touch-up point in world pixels, whatever it was touching.

TEST_P(ArrestPerCase, TaskLogsTheTouchUpPointInWorldPixels) {
  FinaleRig rig(data().screenId, {1280, 720});
  ::testing::internal::CaptureStderr();
  rig.down({100, 700});
  rig.up({100, 700});
  const std::string log = ::testing::internal::GetCapturedStderr();
  EXPECT_NE(log.find("x==>125.000000,y==>656.250000"), std::string::npos) << log;
}

// ---------------------------------------------------------------------------------------------------
// A window that is not 1024 × 768: portraits and stamps keep their pixel size, the rest is stretched.

TEST(ArrestOnWideWindow, PortraitsAndStampsKeepTheirPixelSize) {
  for (int caseNumber : {1, 5}) {
    const FinaleData& data = finaleDataFor(caseNumber);
    SCOPED_TRACE(data.screenId);
    FinaleRig rig(data.screenId, {1280, 720});
    rig.finale()->ArrestSuspect();

    std::vector<eng::MenuItem*> items;
    for (eng::Node* node : eng::nodesInDrawingOrder(*rig.director().runningScene())) {
      if (auto* item = dynamic_cast<eng::MenuItem*>(node)) items.push_back(item);
    }
    ASSERT_EQ(items.size(), 2u);
    for (eng::MenuItem* item : items) {
      EXPECT_EQ(item->scaleX(), 1.0f);
      EXPECT_EQ(item->scaleY(), 1.0f);
    }
    EXPECT_TRUE(finale_test::nearPoint(items[0]->position(), rig.world(kSuspect1Position), 0.01f));
    EXPECT_TRUE(finale_test::nearPoint(items[1]->position(), rig.world(kSuspect2Position), 0.01f));
    eng::Sprite* popup = rig.sprite(data.popupImage);
    ASSERT_NE(popup, nullptr);
    EXPECT_FLOAT_EQ(popup->scaleX(), 1.25f);
    EXPECT_FLOAT_EQ(popup->scaleY(), 720.0f / 768.0f);

    rig.tap(guiltyPosition(data));
    rig.app.advance(data.timing == 'A' ? 5.5 : 3.8);
    eng::Sprite* stamp = rig.sprite("jail_Arrested.png");
    EXPECT_EQ(stamp->scaleX(), 1.0f);
    EXPECT_EQ(stamp->scaleY(), 1.0f);
    EXPECT_TRUE(finale_test::nearPoint(rig.sprite(data.criminalImage)->position(),
                                       rig.world(data.criminalStop), 0.01f));
    EXPECT_FLOAT_EQ(rig.sprite("jail_bg.png")->scaleX(), 1.25f);
  }
}

TEST(ArrestOnWideWindow, WrongMessageEndsAtItsPixelSize) {
  const FinaleData& data = finaleDataFor(3);
  FinaleRig rig(data.screenId, {800, 800});
  rig.finale()->ArrestSuspect();
  rig.tap(innocentPosition(data));
  rig.app.advance(0.45);
  eng::Sprite* wrong = rig.sprite("wrong_text.png");
  ASSERT_NE(wrong, nullptr);
  EXPECT_EQ(wrong->scaleX(), 1.0f);
  EXPECT_EQ(wrong->scaleY(), 1.0f);
  EXPECT_TRUE(finale_test::nearPoint(wrong->position(), rig.world(data.wrongMessagePosition), 0.01f));
}

}  // namespace
