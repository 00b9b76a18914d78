#pragma once
// Walks of the scene graph that the Director shares between its frame, its drawing and its input.

#include <vector>

#include "engine/node.h"

namespace eng {

// Every node under root (root included) in drawing order: children with a negative z before their
// parent, the others after it. Invisible nodes are included: they still run actions and schedules.
std::vector<Node*> nodesInDrawingOrder(Node& root);

// True if target is root or lies under it. Used to tell whether a remembered handle still belongs to
// a live tree without dereferencing it.
bool treeContains(const Node& root, const Node* target);

// True if the node and all its ancestors are visible and at a non-zero scale.
bool isShownWithAncestors(const Node& node);

}  // namespace eng
