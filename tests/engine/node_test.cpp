/*
 * Checks how nodes are ordered, placed, measured and owned. Table-driven cases replay operations
 * on a parent, or set up a single node, and compare the outcome with a value worked out by hand;
 * plain tests cover transforms, rectangles and lifetimes. The lifetime tests count destructor
 * calls through Tracked: a node removed inside a scene must survive until releaseRemoved(), while
 * one removed outside a scene must die at once. Handles returned by addChild are borrowed from the
 * parent, so once a node is destroyed a test may read the counter but not the handle.
 */
#include "engine/node.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/headless/headless_app.h"
#include "engine/layer.h"

namespace {

using eng::Node;
using eng::Rect;
using eng::Size;
using eng::Vec2;

// A node that reports its own destruction, so ownership rules can be observed from outside.
class Tracked : public Node {
 public:
  // The counter is borrowed and written from the destructor, so it has to outlive the node. The
  // tests declare it before the scene or root that owns the nodes, which makes it go away last.
  explicit Tracked(int* destroyed) : destroyed_(destroyed) {}
  ~Tracked() override { ++*destroyed_; }

 private:
  int* destroyed_;
};

// --- drawing order ---

struct OrderOp {
  enum Kind { Add, Reorder, SetZ } kind;
  char name;
  // The z to add with, or the new z for the two operations that move an existing child.
  int z;
};

struct OrderCase {
  std::string name;
  std::vector<OrderOp> ops;
  std::string expected;  // children's names in drawing order
};

// Reads the order back as a string, so a failure shows both orders at a glance. A child missing
// from the map makes at() throw instead of being skipped.
std::string drawingOrder(const Node& parent, const std::map<const Node*, char>& names) {
  std::string out;
  for (Node* c : parent.children()) out += names.at(c);
  return out;
}

class DrawingOrder : public ::testing::TestWithParam<OrderCase> {};

// Replays the operations, then reads the children back. Lower z comes first, and among equal z the
// child added or moved last comes last, which puts it on top. Two maps are needed because
// operations name a child by letter while the parent's list gives pointers.
TEST_P(DrawingOrder, FollowsZThenArrival) {
  Node parent;
  std::map<char, Node*> byName;
  std::map<const Node*, char> names;
  for (const OrderOp& op : GetParam().ops) {
    switch (op.kind) {
      case OrderOp::Add: {
        Node* n = parent.addChild(std::make_unique<Node>(), op.z);
        byName[op.name] = n;
        names[n] = op.name;
        break;
      }
      case OrderOp::Reorder:
        parent.reorderChild(byName.at(op.name), op.z);
        break;
      // Goes through the node instead of its parent, and must re-sort the parent's list just as
      // reorderChild does.
      case OrderOp::SetZ:
        byName.at(op.name)->setZOrder(op.z);
        break;
    }
  }
  EXPECT_EQ(drawingOrder(parent, names), GetParam().expected);
  // Moving a child within the list must not lose its link to the parent.
  for (const auto& [name, node] : byName) {
    SCOPED_TRACE(name);
    EXPECT_EQ(node->parent(), &parent);
  }
}

const OrderOp::Kind kAdd = OrderOp::Add, kReorder = OrderOp::Reorder, kSetZ = OrderOp::SetZ;

// In LowerZFirst the z values are a5, b-1, c0 and d5: b and c come first by z, then a before d
// because a arrived earlier, giving "bcad". In AddAfterReorderIsNewer, reordering a at its own z
// gives "ba", and c then lands behind both as "bac".
INSTANTIATE_TEST_SUITE_P(
    Nodes, DrawingOrder,
    ::testing::Values(
        OrderCase{"EqualZLastAddedOnTop", {{kAdd, 'a', 0}, {kAdd, 'b', 0}, {kAdd, 'c', 0}}, "abc"},
        OrderCase{"LowerZFirst", {{kAdd, 'a', 5}, {kAdd, 'b', -1}, {kAdd, 'c', 0}, {kAdd, 'd', 5}}, "bcad"},
        OrderCase{"ReorderToSameZBecomesNewest",
                  {{kAdd, 'a', 1}, {kAdd, 'b', 1}, {kAdd, 'c', 1}, {kReorder, 'a', 1}},
                  "bca"},
        OrderCase{
            "ReorderDown", {{kAdd, 'a', 0}, {kAdd, 'b', 0}, {kAdd, 'c', 3}, {kReorder, 'c', -2}}, "cab"},
        OrderCase{"SetZOrderMovesWithinParent",
                  {{kAdd, 'a', 2}, {kAdd, 'b', 2}, {kSetZ, 'a', 2}, {kSetZ, 'b', 9}},
                  "ab"},
        OrderCase{"SetZOrderToEqualOfOthers",
                  {{kAdd, 'a', 0}, {kAdd, 'b', 4}, {kAdd, 'c', 4}, {kSetZ, 'a', 4}},
                  "bca"},
        OrderCase{"AddAfterReorderIsNewer",
                  {{kAdd, 'a', 0}, {kAdd, 'b', 0}, {kReorder, 'a', 0}, {kAdd, 'c', 0}},
                  "bac"}),
    [](const ::testing::TestParamInfo<OrderCase>& info) { return info.param.name; });

// reorderChild ignores a node that belongs to another parent: neither the stranger's z and parent
// nor this parent's list may change.
TEST(Nodes, ReorderOfAStrangerChangesNothing) {
  Node parent, other;
  Node* a = parent.addChild(std::make_unique<Node>(), 0);
  Node* stranger = other.addChild(std::make_unique<Node>(), 7);
  parent.reorderChild(stranger, -5);
  EXPECT_EQ(stranger->zOrder(), 7);
  EXPECT_EQ(stranger->parent(), &other);
  ASSERT_EQ(parent.children().size(), 1u);
  EXPECT_EQ(parent.children()[0], a);
}

// --- geometry ---

struct BoxCase {
  // Becomes part of the test's name, so it must be unique in the table and made of letters and
  // digits.
  std::string name;
  Size content;
  Vec2 anchor;
  Vec2 position;
  float scaleX, scaleY;
  Rect expected;
};

class BoundingBox : public ::testing::TestWithParam<BoxCase> {};

// The expected origin is position minus anchor times content size times scale, and the size takes
// the scale without its sign. For PerAxisOffCentreAnchor, x is 0 - 0.25 * 40 * 0.5 = -5 and y is 0
// - 0.5 * 20 * 2 = -20, with size 20 by 40. For MirroredOriginAnchor a scale of -2 runs the
// content from x 100 back to 20, so the box starts at 20 and its width is still a positive 80.
TEST_P(BoundingBox, IsTheContentAsPlacedAndScaled) {
  const BoxCase& c = GetParam();
  Node n;
  n.setContentSize(c.content);
  n.setAnchorPoint(c.anchor);
  n.setPosition(c.position);
  n.setScaleX(c.scaleX);
  n.setScaleY(c.scaleY);
  const Rect box = n.boundingBox();
  EXPECT_FLOAT_EQ(box.minX(), c.expected.minX());
  EXPECT_FLOAT_EQ(box.minY(), c.expected.minY());
  EXPECT_FLOAT_EQ(box.size.width, c.expected.size.width);
  EXPECT_FLOAT_EQ(box.size.height, c.expected.size.height);
}

INSTANTIATE_TEST_SUITE_P(
    Nodes, BoundingBox,
    ::testing::Values(
        BoxCase{"CentredAnchor", {40, 20}, {0.5f, 0.5f}, {100, 200}, 1, 1, {{80, 190}, {40, 20}}},
        BoxCase{"OriginAnchor", {40, 20}, {0, 0}, {100, 200}, 1, 1, {{100, 200}, {40, 20}}},
        BoxCase{"TopRightAnchor", {40, 20}, {1, 1}, {100, 200}, 1, 1, {{60, 180}, {40, 20}}},
        BoxCase{"ScaledAroundCentre", {40, 20}, {0.5f, 0.5f}, {100, 200}, 2, 2, {{60, 180}, {80, 40}}},
        BoxCase{"ScaledAroundOrigin", {40, 20}, {0, 0}, {100, 200}, 2, 3, {{100, 200}, {80, 60}}},
        BoxCase{"PerAxisOffCentreAnchor", {40, 20}, {0.25f, 0.5f}, {0, 0}, 0.5f, 2, {{-5, -20}, {20, 40}}},
        BoxCase{"MirroredX", {40, 20}, {0.5f, 0.5f}, {100, 200}, -1, 1, {{80, 190}, {40, 20}}},
        BoxCase{"MirroredOriginAnchor", {40, 20}, {0, 0}, {100, 200}, -2, 1, {{20, 200}, {80, 20}}},
        BoxCase{"ShrunkToNothing", {40, 20}, {0.5f, 0.5f}, {100, 200}, 0, 0, {{100, 200}, {0, 0}}},
        BoxCase{"NoContent", {0, 0}, {0.5f, 0.5f}, {7, 9}, 3, 3, {{7, 9}, {0, 0}}}),
    [](const ::testing::TestParamInfo<BoxCase>& info) { return info.param.name; });

TEST(Nodes, WorldTransformComposesEveryAncestor) {
  Node root;  // a root at the origin, like a scene
  root.setAnchorPoint({0, 0});
  Node* group = root.addChild(std::make_unique<Node>());
  // With the default centre anchor the group's 10 by 10 content would shift its children by 5
  // units, 10 in the world after scaling.
  group->setAnchorPoint({0, 0});
  group->setContentSize({10, 10});
  group->setPosition(100, 50);
  group->setScale(2);
  Node* leaf = group->addChild(std::make_unique<Node>());
  leaf->setContentSize({4, 4});
  leaf->setPosition(5, 5);  // centre anchor: content spans (3,3)-(7,7) in the group

  // The leaf's own (0,0) is (3,3) in the group, then 3 * 2 + 100 = 106 and 3 * 2 + 50 = 56 in the
  // world. Its far corner (4,4) is (7,7) in the group and so (114,64).
  const eng::Transform world = leaf->worldTransform();
  EXPECT_EQ(world.apply({0, 0}), (Vec2{106, 56}));
  EXPECT_EQ(world.apply({4, 4}), (Vec2{114, 64}));
  // The bounding box stays in the parent's coordinates, untouched by the group's scale.
  const Rect box = leaf->boundingBox();
  EXPECT_EQ(box.origin, (Vec2{3, 3}));
  EXPECT_EQ(box.size, (Size{4, 4}));
}

// --- rectangle rules ---

struct PointCase {
  const char* name;
  Vec2 point;
  bool inside;
};

// All four borders belong to the rectangle. The points that miss by 0.01 would expose a tolerance
// added to the comparison.
TEST(Rects, ContainsPointCountsEdgesAndCorners) {
  const Rect r{{10, 20}, {30, 40}};  // x 10..40, y 20..60
  const PointCase cases[] = {
      {"centre", {25, 40}, true},           {"left edge", {10, 40}, true},
      {"right edge", {40, 40}, true},       {"bottom edge", {25, 20}, true},
      {"top edge", {25, 60}, true},         {"bottom-left", {10, 20}, true},
      {"top-right", {40, 60}, true},        {"left of it", {9.99f, 40}, false},
      {"right of it", {40.01f, 40}, false}, {"below it", {25, 19.99f}, false},
      {"above it", {25, 60.01f}, false},    {"diagonal out", {41, 61}, false},
  };
  for (const PointCase& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(r.containsPoint(c.point), c.inside);
  }
}

// Rectangles that share just an edge or a corner count as intersecting, and so does one of zero
// size lying on the edge. "Beside but level" spans x -6 to -1, so it matches in y but leaves a gap
// of 1 in x.
TEST(Rects, IntersectionCountsTouchingEdgesBothWays) {
  const Rect r{{0, 0}, {10, 10}};
  struct Case {
    const char* name;
    Rect other;
    bool hits;
  } cases[] = {
      {"overlapping", {{5, 5}, {10, 10}}, true},
      {"inside", {{2, 2}, {1, 1}}, true},
      {"enclosing", {{-5, -5}, {30, 30}}, true},
      {"sharing the right edge", {{10, 0}, {5, 10}}, true},
      {"sharing the top edge", {{0, 10}, {10, 5}}, true},
      {"touching one corner", {{10, 10}, {3, 3}}, true},
      {"touching from the left", {{-4, 3}, {4, 2}}, true},
      {"a point on the edge", {{10, 5}, {0, 0}}, true},
      {"just right of it", {{10.01f, 0}, {5, 10}}, false},
      {"just above it", {{0, 10.01f}, {10, 5}}, false},
      {"far away", {{50, 50}, {1, 1}}, false},
      {"beside but level", {{-6, 0}, {5, 10}}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(r.intersectsRect(c.other), c.hits);
    // Asked the other way round too, since the answer must not depend on which rectangle is the
    // receiver.
    EXPECT_EQ(c.other.intersectsRect(r), c.hits);
  }
}

// --- ownership ---

TEST(Nodes, RemovedFromASceneLivesUntilTheFrameEnds) {
  int destroyed = 0;
  eng::Scene scene;
  Node* holder = scene.addChild(std::make_unique<Node>());
  Tracked* child = holder->addChild(std::make_unique<Tracked>(&destroyed));
  child->addChild(std::make_unique<Tracked>(&destroyed));
  // Being in a scene is what makes the removal below deferred instead of immediate.
  ASSERT_EQ(child->scene(), &scene);

  child->removeFromParent();
  EXPECT_TRUE(holder->children().empty());
  EXPECT_EQ(child->parent(), nullptr);
  EXPECT_EQ(destroyed, 0);    // the handle is still good during this frame
  child->setPosition(1, 2);   // and usable
  child->removeFromParent();  // a second removal is harmless
  EXPECT_EQ(destroyed, 0);

  // Drops the scene's hold on removed nodes; child dangles from here on.
  scene.releaseRemoved();
  EXPECT_EQ(destroyed, 2);  // the node and its subtree
}

TEST(Nodes, AChildOfASubtreeDetachedThisFrameAlsoWaitsForTheFrameEnd) {
  // The director's list for the frame still points at every node of the detached subtree.
  int destroyed = 0;
  eng::Scene scene;
  Tracked* parent = scene.addChild(std::make_unique<Tracked>(&destroyed));
  Tracked* child = parent->addChild(std::make_unique<Tracked>(&destroyed));
  parent->removeFromParent();
  // The parent is already detached, so the child can no longer reach the scene by walking up its
  // parents, yet its destruction must still be put off.
  child->removeFromParent();
  EXPECT_EQ(destroyed, 0);
  scene.releaseRemoved();
  EXPECT_EQ(destroyed, 2);
}

// Without a scene there is nobody to hold the node until the frame ends, so removal destroys it
// and its subtree before returning. The child handle is dead after that call.
TEST(Nodes, RemovedOutsideASceneIsDestroyedAtOnce) {
  int destroyed = 0;
  Node root;
  Tracked* child = root.addChild(std::make_unique<Tracked>(&destroyed));
  child->addChild(std::make_unique<Tracked>(&destroyed));
  EXPECT_EQ(child->scene(), nullptr);
  child->removeFromParent();
  EXPECT_EQ(destroyed, 2);
  EXPECT_TRUE(root.children().empty());
}

// Both an action and a scheduled callback remove the node that is running them. Whichever runs
// second works on a node that is already detached, so the node has to stay alive through both
// steps.
TEST(Nodes, ACallBackMayRemoveItsOwnNode) {
  int destroyed = 0;
  eng::Scene scene;
  Tracked* node = scene.addChild(std::make_unique<Tracked>(&destroyed));
  node->scheduleOnce(
      "leave", [node] { node->removeFromParent(); }, 0);
  node->runAction(eng::callFunc([node] { node->removeFromParent(); }));
  // Stepped by hand, as no director runs here. The action detaches the node first; the schedule
  // with delay 0 then fires on the detached node and removes it again.
  node->stepActions(1.0 / 60);
  node->stepSchedules(1.0 / 60);
  EXPECT_TRUE(scene.children().empty());
  EXPECT_EQ(destroyed, 0);
  scene.releaseRemoved();
  EXPECT_EQ(destroyed, 1);
}

TEST(Nodes, DestroyingAParentDestroysTheWholeSubtree) {
  int destroyed = 0;
  {
    Node root;
    Tracked* a = root.addChild(std::make_unique<Tracked>(&destroyed), 3);
    a->addChild(std::make_unique<Tracked>(&destroyed), -1);
    root.addChild(std::make_unique<Tracked>(&destroyed));
  }
  // Two direct children and one grandchild, each destroyed exactly once whatever their z.
  EXPECT_EQ(destroyed, 3);
}

// scene() finds the scene at the top from three levels down, and a scene answers with itself.
TEST(Nodes, SceneFindsItsRootFromAnyDepth) {
  eng::Scene scene;
  Node* a = scene.addChild(std::make_unique<Node>());
  Node* b = a->addChild(std::make_unique<Node>());
  Node* c = b->addChild(std::make_unique<Node>());
  EXPECT_EQ(c->scene(), &scene);
  EXPECT_EQ(scene.scene(), &scene);
  // A scene sits at the origin, so its children's positions are world positions.
  c->setPosition(30, 40);
  c->setContentSize({2, 2});
  c->setAnchorPoint({0, 0});
  EXPECT_EQ(c->worldTransform().apply({0, 0}), (Vec2{30, 40}));
}

TEST(Nodes, ALayerCoversTheWholeWorldFromTheOrigin) {
  // An odd window size, so a layer that copied a default size would show.
  eng::headless::HeadlessApp app{eng::headless::HeadlessOptions{{300, 170}, "", "", ""}};
  eng::Scene scene;
  eng::Layer* layer = scene.addChild(std::make_unique<eng::Layer>(app.director()));
  const Rect box = layer->boundingBox();
  EXPECT_EQ(box.origin, (Vec2{0, 0}));
  EXPECT_EQ(box.size, (Size{300, 170}));
  Node* child = layer->addChild(std::make_unique<Node>());
  child->setContentSize({10, 10});
  child->setPosition(150, 85);
  // The child's default centre anchor puts its local (5,5), the middle of a 10 by 10 box, at its
  // position. The layer adds no offset, so that is also the world point.
  EXPECT_EQ(child->worldTransform().apply({5, 5}), (Vec2{150, 85}));  // layer coordinates are world ones
  EXPECT_FALSE(layer->isTouchEnabled());
}

}  // namespace
