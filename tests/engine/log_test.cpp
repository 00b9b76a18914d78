// Warnings always reach standard error; debug lines only while the debug log is shown.

#include <string>

#include <gtest/gtest.h>

#include "engine/log.h"

namespace {

std::string captured(bool debugShown) {
  eng::showDebugLog(debugShown);
  testing::internal::CaptureStderr();
  eng::logDebug("debug %s %d", "tap", 1);
  eng::logLine("warning %s", "missing");
  eng::logDebug("%s", std::string(700, 'd').c_str());  // longer than the writer's stack buffer
  std::string text = testing::internal::GetCapturedStderr();
  eng::showDebugLog(true);
  return text;
}

TEST(Log, DebugLinesAreShownUntilHidden) {
  EXPECT_TRUE(eng::debugLogShown()) << "scripted play and tests rely on seeing debug lines by default";
  EXPECT_EQ(captured(true), "debug tap 1\nwarning missing\n" + std::string(700, 'd') + "\n");
}

TEST(Log, HiddenDebugLogKeepsWarnings) {
  EXPECT_EQ(captured(false), "warning missing\n");
  EXPECT_TRUE(eng::debugLogShown());
}

}  // namespace
