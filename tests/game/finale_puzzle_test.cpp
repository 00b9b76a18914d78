// The drag-and-snap picture puzzles of cases 1, 3 and 4: picking, dragging, the snap test against the
// piece's own marker, the return home, completion and its advertisement.

#include <cmath>

#include "finale_rig.h"
#include "puzzle/puzzle_data.h"

namespace {

using finale_test::effect;
using finale_test::FinaleRig;
using finale_test::jsonPoint;
using finale_test::kFrame;
using finale_test::nearPoint;

class PicturePuzzleTest : public ::testing::TestWithParam<int> {
 protected:
  PicturePuzzleTest() : data(puzzleDataFor(GetParam())), rig(data.screenId) {}

  int count() const { return static_cast<int>(data.pieces.size()); }
  const PuzzlePiece& piece(int k) const { return data.pieces[static_cast<std::size_t>(k - 1)]; }
  eng::Vec2 position(int k) {
    return jsonPoint(rig.state()["piecePositions"].at(static_cast<std::size_t>(k - 1)));
  }
  bool placed(int k) { return rig.state()["placed"].at(static_cast<std::size_t>(k - 1)).get<bool>(); }
  int selected() { return rig.state()["selectedPiece"].get<int>(); }
  eng::Sprite* sprite(int k) { return rig.sprite(data.pieceImage(k)); }

  // The player's way of placing a piece: press on it where it lies, move onto its target, let go.
  void place(int k) {
    rig.down(position(k));
    rig.move(piece(k).target);
    rig.up(piece(k).target);
  }
  // Two markers meet when their centres are less than one marker apart on both axes.
  bool markersMeet(eng::Vec2 a, eng::Vec2 b) {
    const eng::Size dot = rig.sprite(kMarkerImage)->contentSize();
    return std::fabs(a.x - b.x) <= dot.width && std::fabs(a.y - b.y) <= dot.height;
  }

  const PuzzleData& data;
  FinaleRig rig;
};

std::string puzzleName(const ::testing::TestParamInfo<int>& info) {
  return puzzleDataFor(info.param).screenId;
}

TEST_P(PicturePuzzleTest, StartsWithEveryPieceHomeAndInvisibleMarkers) {
  ASSERT_EQ(rig.state()["placed"].size(), data.pieces.size());
  for (int k = 1; k <= count(); ++k) {
    EXPECT_TRUE(nearPoint(position(k), piece(k).home, 0.01f)) << "piece " << k;
    EXPECT_FALSE(placed(k));
  }
  const auto markers = rig.sprites(kMarkerImage);
  EXPECT_EQ(markers.size(), data.pieces.size() + 1);  // one per piece and the drag marker
  for (const eng::Sprite* marker : markers) EXPECT_EQ(marker->opacity(), 0);
}

TEST_P(PicturePuzzleTest, TapWithoutMovingLeavesThePieceHome) {
  for (int k = 1; k <= count(); ++k) {
    SCOPED_TRACE(k);
    rig.down(piece(k).home);
    EXPECT_EQ(selected(), k);
    rig.up(piece(k).home);
    EXPECT_EQ(selected(), 0);
    EXPECT_TRUE(nearPoint(position(k), piece(k).home, 0.01f));
    EXPECT_FALSE(placed(k));
  }
  EXPECT_TRUE(rig.audio().empty());
}

TEST_P(PicturePuzzleTest, PieceSnapsOnlyAtItsOwnTarget) {
  int crossings = 0;
  for (int k = 1; k <= count(); ++k) {
    for (int j = 1; j <= count(); ++j) {
      if (j == k || markersMeet(piece(k).target, piece(j).target)) continue;
      SCOPED_TRACE("piece " + std::to_string(k) + " over the target of " + std::to_string(j));
      std::vector<int> order;
      for (int i = 1; i <= count(); ++i) order.push_back(rig.drawIndex(sprite(i)));

      rig.down(piece(k).home);
      rig.move(piece(j).target);
      EXPECT_FALSE(placed(k));
      EXPECT_FALSE(placed(j));
      EXPECT_EQ(selected(), k);
      EXPECT_TRUE(nearPoint(position(k), piece(j).target, 0.01f));  // under the finger
      // Not raised while dragged: it keeps its place among the pieces.
      for (int i = 1; i <= count(); ++i)
        EXPECT_EQ(rig.drawIndex(sprite(i)), order[static_cast<std::size_t>(i - 1)]);

      rig.up(piece(j).target);
      EXPECT_TRUE(nearPoint(position(k), piece(k).home, 0.01f));  // home at once
      ++crossings;
    }
  }
  EXPECT_GT(crossings, 0);
  EXPECT_TRUE(rig.audio().empty());
}

TEST_P(PicturePuzzleTest, SnapToleranceIsOneMarkerAroundTheTarget) {
  struct Offset {
    float dx, dy;
    bool snaps;
  };
  // The placeholder marker is 16 × 16: boxes that touch meet, one unit further they do not.
  const Offset offsets[] = {{0, 0, true},           {15.5f, 0, true},  {0, -15.5f, true},
                            {-15.5f, 15.5f, true},  {16.5f, 0, false}, {0, 16.5f, false},
                            {-16.5f, -16.5f, false}};
  ASSERT_EQ(rig.sprite(kMarkerImage)->contentSize().width, 16.0f);
  for (const Offset& o : offsets) {
    SCOPED_TRACE(std::to_string(o.dx) + ", " + std::to_string(o.dy));
    FinaleRig fresh(data.screenId);
    const eng::Vec2 target = piece(1).target;
    fresh.down(piece(1).home);
    fresh.move({target.x + o.dx, target.y + o.dy});
    EXPECT_EQ(fresh.state()["placed"].at(0).get<bool>(), o.snaps);
  }
}

TEST_P(PicturePuzzleTest, SnapHappensDuringTheMoveAndTheReleaseChangesNothing) {
  for (int k = 1; k <= count(); ++k) {
    SCOPED_TRACE(k);
    rig.down(piece(k).home);
    rig.move({(piece(k).home.x + piece(k).target.x) / 2, (piece(k).home.y + piece(k).target.y) / 2});
    EXPECT_FALSE(placed(k));
    rig.move(piece(k).target);
    EXPECT_TRUE(placed(k));
    EXPECT_EQ(selected(), 0);
    EXPECT_TRUE(nearPoint(position(k), piece(k).snap, 0.01f));
    EXPECT_EQ(rig.audio(), std::vector<std::string>{effect("Button Tap.wav")});

    rig.move({60, 700});
    rig.up({60, 700});
    EXPECT_TRUE(nearPoint(position(k), piece(k).snap, 0.01f));

    // A placed piece can never be picked up again.
    rig.down(piece(k).snap);
    rig.move({60, 700});
    rig.up({60, 700});
    EXPECT_TRUE(nearPoint(position(k), piece(k).snap, 0.01f));
    EXPECT_TRUE(placed(k));
  }
}

TEST_P(PicturePuzzleTest, LowestUnplacedPieceUnderTheFingerIsTaken) {
  // Two fingers strand pieces where the puzzle never puts them by itself: a held piece stays where it
  // is when the other finger takes another one.
  const eng::Vec2 spot = piece(2).snap;
  ASSERT_FALSE(markersMeet(spot, piece(1).target));
  rig.down(piece(1).home, 0);
  rig.move(spot, 0);
  rig.down(piece(2).home, 1);
  EXPECT_EQ(selected(), 2);
  rig.move(piece(2).target, 1);  // piece 2 snaps onto the spot, over the stranded piece 1
  ASSERT_TRUE(placed(2));
  rig.up(piece(2).target, 1);
  rig.up(spot, 0);
  ASSERT_TRUE(nearPoint(position(1), spot, 0.01f));
  EXPECT_GT(rig.drawIndex(sprite(2)), rig.drawIndex(sprite(1)));

  // The placed piece on top does not hide the unplaced one below.
  rig.down(spot);
  EXPECT_EQ(selected(), 1);
  rig.up(spot);

  // Of two unplaced pieces, the lower number wins although the higher one lies on top.
  const int high = count();
  const eng::Vec2 lowHome = piece(3).home;
  ASSERT_FALSE(markersMeet(lowHome, piece(high).target));
  rig.down(piece(high).home, 0);
  rig.move(lowHome, 0);
  EXPECT_GT(rig.drawIndex(sprite(high)), rig.drawIndex(sprite(3)));
  rig.down(lowHome, 1);
  EXPECT_EQ(selected(), 3);
}

TEST_P(PicturePuzzleTest, CompletesOnlyAfterTheLastPiece) {
  for (int k = 1; k < count(); ++k) {
    place(k);
    rig.app.advance(0.5);
  }
  rig.app.advance(1.0);
  EXPECT_FALSE(rig.state()["solvedShown"].get<bool>());
  EXPECT_EQ(rig.director().advertisementRequests(), 0u);

  const double t0 = rig.app.time();
  place(count());
  rig.advanceTo(t0 + 0.4 - 2 * kFrame);
  EXPECT_FALSE(rig.state()["solvedShown"].get<bool>());
  rig.advanceTo(t0 + 0.4 + 2 * kFrame);
  EXPECT_TRUE(rig.state()["solvedShown"].get<bool>());
  EXPECT_EQ(rig.director().advertisementRequests(), 1u);
  EXPECT_EQ(rig.app.urlRequests(), std::vector<std::string>{"test-ad-unit"});
  eng::Sprite* solved = rig.sprite(data.solvedImage);
  ASSERT_NE(solved, nullptr);
  for (int k = 1; k <= count(); ++k) EXPECT_GT(rig.drawIndex(solved), rig.drawIndex(sprite(k)));

  // Touches still work in the two seconds before the choice, but there is no piece left to take.
  rig.down(piece(1).snap);
  EXPECT_EQ(selected(), 0);
  rig.up(piece(1).snap);
  rig.advanceTo(t0 + 2.4 - 2 * kFrame);
  EXPECT_EQ(rig.phase(), "task");
  rig.advanceTo(t0 + 2.4 + 2 * kFrame);
  EXPECT_EQ(rig.phase(), "choosing");
  rig.app.advance(5.0);
  EXPECT_EQ(rig.director().advertisementRequests(), 1u);
}

TEST_P(PicturePuzzleTest, CheckAlreadyWaitingShowsThePictureWhenItRuns) {
  for (int k = 1; k < count() - 1; ++k) place(k);
  rig.app.advance(1.0);
  const double t0 = rig.app.time();
  place(count() - 1);
  rig.app.advance(0.3);
  place(count());  // the check of the previous placement is still waiting
  rig.advanceTo(t0 + 0.4 + 2 * kFrame);
  EXPECT_TRUE(rig.state()["solvedShown"].get<bool>());
  rig.advanceTo(t0 + 2.4 + 2 * kFrame);
  EXPECT_EQ(rig.phase(), "choosing");
  EXPECT_EQ(rig.director().advertisementRequests(), 1u);
}

INSTANTIATE_TEST_SUITE_P(EveryPuzzle, PicturePuzzleTest, ::testing::Values(1, 3, 4), puzzleName);

TEST(PicturePuzzleRecords, CaseThreeHasFivePiecesAndAllShowTheSameSolvedPicture) {
  EXPECT_EQ(puzzleDataFor(3).pieces.size(), 5u);
  EXPECT_EQ(puzzleDataFor(1).pieces.size(), 4u);
  EXPECT_EQ(puzzleDataFor(4).pieces.size(), 4u);
  EXPECT_EQ(puzzleDataFor(3).solvedImage, puzzleDataFor(1).solvedImage);
  EXPECT_EQ(puzzleDataFor(4).solvedImage, puzzleDataFor(1).solvedImage);
}

TEST(PicturePuzzleOnWideWindow, PiecesSnapToTheirScaledPlaces) {
  const PuzzleData& data = puzzleDataFor(4);
  FinaleRig rig(data.screenId, {1280, 720});
  rig.down(data.pieces[0].home);
  rig.move(data.pieces[0].target);
  ASSERT_TRUE(rig.state()["placed"].at(0).get<bool>());
  eng::Sprite* first = rig.sprite(data.pieceImage(1));
  EXPECT_TRUE(nearPoint(first->position(), rig.world(data.pieces[0].snap), 0.01f));
  EXPECT_FLOAT_EQ(first->scaleX(), 1.25f);
  EXPECT_FLOAT_EQ(first->scaleY(), 720.0f / 768.0f);
}

}  // namespace
