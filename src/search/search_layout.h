#pragma once
// Where the search stages put their panel, buttons, labels and pop-ups, in design coordinates, and
// the timings they share. Every stage uses the same values; only the picture and the objects differ.

#include <array>

#include "engine/geometry.h"

namespace search_layout {

constexpr eng::Vec2 kPanel{511.027222f, 43.531349f};
constexpr eng::Vec2 kHomeButton{73.768211f, 85.441422f};
constexpr eng::Vec2 kPauseButton{824.500977f, 85.441422f};
constexpr eng::Vec2 kHintButton{957.365417f, 85.441422f};
constexpr eng::Vec2 kSoundButton{205.578217f, 85.441422f};

constexpr eng::Vec2 kHintLabel{957.365417f, 33.560482f};
constexpr eng::Vec2 kClockLabel{133.593414f, 35.560482f};
constexpr eng::Vec2 kScoreLabel{826.528198f, 33.560482f};

// The five thumbnail slots of the panel; both sets share them.
constexpr std::array<float, 5> kSlotX{306.421783f, 408.238129f, 510.054474f, 612.843567f, 714.822021f};
constexpr float kThumbInPanelY = 45.476883f;
constexpr float kThumbBelowEdgeY = -45.476883f;

// The picture starts above the panel strip; touches on the strip are never a miss.
constexpr float kPanelStripHeight = 110;

constexpr eng::Vec2 kPopupCentre{512, 384};
constexpr eng::Vec2 kGameOverFrame{512, 360};
constexpr eng::Vec2 kGameOverScore{516, 235};
constexpr eng::Vec2 kLeftButton{352, 235};
constexpr eng::Vec2 kRightButton{677, 235};
constexpr eng::Vec2 kMiddleButton{512, 235};
// The third tick sits one unit lower: that is how the inventory picture was drawn.
constexpr std::array<eng::Vec2, 3> kTicks{{{315, 405}, {511, 405}, {704, 404}}};

constexpr int kPanelZ = 0;
constexpr int kLabelZ = 2;
constexpr int kObjectZ = 2;
constexpr int kPopupZ = 3;
constexpr int kTopZ = 50;

constexpr float kFrameDelay = 0.2f;
constexpr int kFrameLoops = 2;
constexpr float kThumbDropSeconds = 1.0f;
constexpr float kSwapDelay = 2.5f;      // from the fifth find to the second set
constexpr float kEvidenceDelay = 1.0f;  // from the tenth find to the clue
constexpr float kFloatSeconds = 0.5f;
constexpr float kFloatRise = 50;
constexpr float kFarAway = 1000000;  // design units: found objects leave the window for good
constexpr float kFade = 1.0f;

constexpr const char* kMusic = "BGM.mp3";
constexpr const char* kFont = "Arial";

}  // namespace search_layout
