// Which art pack a binary plays when no --assets is given, for the layouts it may find itself in.

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/pack_location.h"
#include "support/temp_dir.h"

namespace {

namespace fs = std::filesystem;

struct PackCase {
  const char* name;
  std::vector<std::string> existing;  // directories under the root
  std::string expected;               // relative to the root
};

TEST(PackLocation, InstalledPackFirstThenTheBuildTreesThenWhereAnInstallKeepsIt) {
  // The order is the priority, and each place is relative to the directory of the binary.
  const std::vector<std::string> places = {"../share/fivecases/assets", "assets"};
  const std::vector<PackCase> table = {
      {"installed tree", {"bin", "share/fivecases/assets"}, "share/fivecases/assets"},
      {"build tree", {"bin/assets"}, "bin/assets"},
      {"both: the installed layout wins", {"bin/assets", "share/fivecases/assets"}, "share/fivecases/assets"},
      {"neither: named where an install keeps it", {"bin"}, "share/fivecases/assets"},
  };
  for (const PackCase& row : table) {
    SCOPED_TRACE(row.name);
    test_support::TempDir root;
    // Made for every row, listed or not, because a path through "bin/.." can only be followed on
    // disk when bin exists.
    fs::create_directories(fs::path(root.path()) / "bin");
    for (const std::string& dir : row.existing) fs::create_directories(fs::path(root.path()) / dir);
    // The result is compared as text, so it must come back with the ".." resolved:
    // bin/../share/fivecases/assets has to read share/fivecases/assets. When no place exists the
    // first one is still returned, which gives a later error a useful path to name.
    EXPECT_EQ(findPackDir(fs::path(root.path()) / "bin", places),
              (fs::path(root.path()) / row.expected).string());
  }
}

TEST(PackLocation, AFileIsNotAPack) {
  test_support::TempDir root;
  fs::create_directories(fs::path(root.path()) / "bin");
  fs::create_directories(fs::path(root.path()) / "share/fivecases");
  { std::ofstream(fs::path(root.path()) / "share/fivecases/assets") << "not a directory"; }
  // A real directory in the second place, so the search has to pass over the file found first.
  fs::create_directories(fs::path(root.path()) / "bin/assets");
  EXPECT_EQ(findPackDir(fs::path(root.path()) / "bin", {"../share/fivecases/assets", "assets"}),
            (fs::path(root.path()) / "bin/assets").string());
}

TEST(PackLocation, TheRunningBinaryIsThisTest) {
  const fs::path dir = runningBinaryDir();
  ASSERT_FALSE(dir.empty());
  EXPECT_TRUE(fs::is_directory(dir));
  EXPECT_TRUE(dir.is_absolute());
  // Relative places keep working when the whole installed tree is moved.
  for (const std::string& place : packPlacesFromBinary()) {
    EXPECT_TRUE(fs::path(place).is_relative()) << place << ": no absolute path may be compiled in";
  }
}

}  // namespace
