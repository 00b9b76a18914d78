/*
 * Walks the scene graph by recursion down the child lists, or by the parent links up to the root.
 */
#include "engine/tree_walk.h"

namespace eng {

namespace {

void collect(Node& node, std::vector<Node*>& out) {
  const std::vector<Node*> children = node.children();
  std::size_t i = 0;
  // Stops at the first child whose z is 0 or more, so the list must come sorted by z: -2, -1, 0, 3
  // puts two before the node and two after.
  for (; i < children.size() && children[i]->zOrder() < 0; ++i) collect(*children[i], out);
  out.push_back(&node);
  for (; i < children.size(); ++i) collect(*children[i], out);
}

}  // namespace

std::vector<Node*> nodesInDrawingOrder(Node& root) {
  std::vector<Node*> out;
  collect(root, out);
  return out;
}

bool treeContains(const Node& root, const Node* target) {
  if (&root == target) return true;
  for (const Node* child : root.children()) {
    if (treeContains(*child, target)) return true;
  }
  return false;
}

bool isShownWithAncestors(const Node& node) {
  for (const Node* n = &node; n; n = n->parent()) {
    if (!n->isVisible() || n->scaleX() == 0 || n->scaleY() == 0) return false;
  }
  return true;
}

}  // namespace eng
