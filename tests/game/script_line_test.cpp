// The reader of one scripted-play line, on its own: what is blank, how words split, what each
// command reads.

#include <gtest/gtest.h>

#include "app/script_line.h"

namespace {

using Kind = ScriptLine::Kind;

// Pairs one input line with the kind the reader must report. The name becomes part of the
// generated test's name, so it has to be unique and made of letters, digits or underscores.
struct LineCase {
  const char* name;
  // A std::string rather than a C string, so that a case can hold a NUL byte.
  std::string line;
  Kind kind;
};

class ReadLine : public testing::TestWithParam<LineCase> {};

TEST_P(ReadLine, GivesTheKindOfCommand) {
  const ScriptLine read = readScriptLine(GetParam().line);
  EXPECT_EQ(read.kind, GetParam().kind) << read.error;
}

// The first cases vary the whitespace around and between words. The last ones must be refused:
// 3600.5 lies just above the longest wait accepted below, and inf and nan are refused although a
// number parser may read them.
INSTANTIATE_TEST_SUITE_P(Lines, ReadLine,
                         testing::Values(LineCase{"Empty", "", Kind::Blank},
                                         LineCase{"VerticalTab", "\v", Kind::Blank},
                                         LineCase{"FormFeed", "\f", Kind::Blank},
                                         LineCase{"EveryBlank", " \t\v\f\r\n", Kind::Blank},
                                         LineCase{"Comment", " \v# tap 1 2", Kind::Blank},
                                         LineCase{"StateInFormFeeds", "\fstate\v", Kind::State},
                                         LineCase{"TapSplitByVerticalTab", "tap\v1\f2", Kind::Tap},
                                         LineCase{"QuitWithCarriageReturn", "quit\r", Kind::Quit},
                                         LineCase{"NulIsNoBlank", std::string(1, '\0'), Kind::Bad},
                                         LineCase{"CommandsAreLowerCase", "STATE", Kind::Bad},
                                         LineCase{"WaitTooLong", "wait 3600.5", Kind::Bad},
                                         LineCase{"WaitInfinite", "wait inf", Kind::Bad},
                                         LineCase{"TapNan", "tap nan 1", Kind::Bad}),
                         [](const testing::TestParamInfo<LineCase>& info) { return info.param.name; });

// The numbers cover a sign, a fraction and an exponent: 3e2 must arrive as 300. Two blanks or a
// tab separate words equally well.
TEST(ReadLine, KeepsTheArgumentsOfEachCommand) {
  const ScriptLine tap = readScriptLine("move  -12.5\t3e2");
  EXPECT_EQ(tap.kind, Kind::Move);
  EXPECT_EQ(tap.x, -12.5);
  EXPECT_EQ(tap.y, 300);
  EXPECT_EQ(readScriptLine("wait 3600").seconds, 3600);
  // The path is the rest of the line, inner blanks kept, outer ones dropped.
  EXPECT_EQ(readScriptLine("screenshot \v /tmp/a b.png \f").path, "/tmp/a b.png");
  // The vertical tab is trimmed as whitespace, so no path remains.
  EXPECT_EQ(readScriptLine("screenshot\v").kind, Kind::Bad);
}

}  // namespace
