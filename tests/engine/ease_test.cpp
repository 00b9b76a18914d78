#include "engine/ease.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

namespace {

struct CurvePoint {
  std::string name;
  std::function<float(float)> curve;
  float t;
  double expected;
};

std::string pointName(const CurvePoint& p) {
  std::string t = std::to_string(static_cast<int>(std::lround(p.t * 100)));
  return p.name + "_at_" + t + "pct";
}

// Expected values are worked out by hand from the closed forms, not by running the curves:
// bounceOut's arcs are 7.5625·(t − c)² + k; elastic at 0.25, 0.6 and 0.4 with period 0.3 hits sin = ±½
// exactly, which gives powers of two; period 0.45 was evaluated in double precision from the textbook
// formula.
std::vector<CurvePoint> curveTable() {
  auto elastic03 = [](float t) { return eng::ease::elasticInOut(t, 0.3f); };
  auto elastic045 = [](float t) { return eng::ease::elasticInOut(t, 0.45f); };
  return {
      {"bounceOut", eng::ease::bounceOut, 0.0f, 0.0},
      {"bounceOut", eng::ease::bounceOut, 0.25f, 0.47265625},
      {"bounceOut", eng::ease::bounceOut, 0.5f, 0.765625},
      {"bounceOut", eng::ease::bounceOut, 0.75f, 0.97265625},
      {"bounceOut", eng::ease::bounceOut, 1.0f, 1.0},
      // The first arc lands exactly on 1; the second bounces from 0.75.
      {"bounceOut", eng::ease::bounceOut, 1.5f / 2.75f, 0.75},
      {"bounceOut", eng::ease::bounceOut, 1.0f / 2.75f, 1.0},

      {"backOut", eng::ease::backOut, 0.0f, 0.0},
      {"backOut", eng::ease::backOut, 0.25f, 0.8174096875},
      {"backOut", eng::ease::backOut, 0.5f, 1.0876975},
      {"backOut", eng::ease::backOut, 0.75f, 1.0641365625},
      {"backOut", eng::ease::backOut, 1.0f, 1.0},

      {"backInOut", eng::ease::backInOut, 0.0f, 0.0},
      {"backInOut", eng::ease::backInOut, 0.1f, -0.037518552},
      {"backInOut", eng::ease::backInOut, 0.25f, -0.09968184375},
      {"backInOut", eng::ease::backInOut, 0.5f, 0.5},
      {"backInOut", eng::ease::backInOut, 0.75f, 1.09968184375},
      {"backInOut", eng::ease::backInOut, 1.0f, 1.0},

      {"elasticInOut03", elastic03, 0.0f, 0.0},
      {"elasticInOut03", elastic03, 0.25f, -0.0078125},
      {"elasticInOut03", elastic03, 0.4f, -0.0625},
      {"elasticInOut03", elastic03, 0.5f, 0.5},
      {"elasticInOut03", elastic03, 0.6f, 1.0625},
      {"elasticInOut03", elastic03, 0.75f, 1.0078125},
      {"elasticInOut03", elastic03, 1.0f, 1.0},

      {"elasticInOut045", elastic045, 0.0f, 0.0},
      {"elasticInOut045", elastic045, 0.4f, -0.11746158},
      {"elasticInOut045", elastic045, 0.6f, 1.11746158},
      {"elasticInOut045", elastic045, 1.0f, 1.0},
  };
}

class CurveValue : public ::testing::TestWithParam<CurvePoint> {};

TEST_P(CurveValue, MatchesTheClosedForm) {
  const CurvePoint& p = GetParam();
  EXPECT_NEAR(p.curve(p.t), p.expected, 2e-6);
}

INSTANTIATE_TEST_SUITE_P(Eases, CurveValue, ::testing::ValuesIn(curveTable()),
                         [](const ::testing::TestParamInfo<CurvePoint>& info) {
                           return pointName(info.param);
                         });

// Actions rely on the ends being exact, not just close: a node must land where it was sent.
TEST(Eases, EndsAreExact) {
  for (float period : {0.3f, 0.45f, 1.0f}) {
    SCOPED_TRACE(period);
    EXPECT_EQ(eng::ease::elasticInOut(0.0f, period), 0.0f);
    EXPECT_EQ(eng::ease::elasticInOut(1.0f, period), 1.0f);
  }
  EXPECT_EQ(eng::ease::backOut(0.0f), 0.0f);
  EXPECT_EQ(eng::ease::backOut(1.0f), 1.0f);
  EXPECT_EQ(eng::ease::backInOut(0.0f), 0.0f);
  EXPECT_EQ(eng::ease::backInOut(1.0f), 1.0f);
  EXPECT_EQ(eng::ease::bounceOut(0.0f), 0.0f);
  EXPECT_NEAR(eng::ease::bounceOut(1.0f), 1.0f, 1e-6);
}

// The four bounces meet without a jump, so a dropped object never teleports mid-fall.
TEST(Eases, BounceOutIsContinuousAtItsArcBoundaries) {
  for (float edge : {1 / 2.75f, 2 / 2.75f, 2.5f / 2.75f}) {
    SCOPED_TRACE(edge);
    EXPECT_NEAR(eng::ease::bounceOut(edge - 1e-4f), eng::ease::bounceOut(edge + 1e-4f), 2e-3);
  }
}

TEST(Eases, ElasticWithoutAUsablePeriodStillEndsAndStaysFinite) {
  for (float period : {0.0f, -1.0f}) {
    SCOPED_TRACE(period);
    for (float t : {0.1f, 0.5f, 0.9f}) EXPECT_TRUE(std::isfinite(eng::ease::elasticInOut(t, period)));
    EXPECT_EQ(eng::ease::elasticInOut(1.0f, period), 1.0f);
    EXPECT_NEAR(eng::ease::elasticInOut(0.5f, period), 0.5f, 1e-6);
  }
}

}  // namespace
