// Mirroring a layout for a right-to-left language: a node placed for
// left-to-right text moves across its parent's vertical middle line (x -> -x);
// a text label's pivot and left or right alignment swap with it, so that it
// reads from the other side. Mirroring twice restores the node.
#pragma once

#include <vector>

namespace Vandelorp::Engine {

class SceneNode;

void MirrorHorizontally(SceneNode& node);

// A set of nodes (a screen's icon-and-label rows) kept on the side of the
// current language's direction; they are laid out left to right.
class MirroredNodes {
public:
    void Add(SceneNode& node) { nodes.push_back(&node); }
    // Every direct child of row.
    void AddChildrenOf(SceneNode& row);
    // Mirrors the nodes when the direction changes.
    void SetRightToLeft(bool isRightToLeft);
    bool IsRightToLeft() const { return isMirrored; }

private:
    std::vector<SceneNode*> nodes;
    bool isMirrored = false;
};

}  // namespace Vandelorp::Engine
