/*
 * Keeps a tree in which each node owns its children and points back to its parent. World values
 * are not stored: they are worked out on each call by climbing the parents. Removal has two steps:
 * Destroy marks a node and flags the chain above it, then RemoveDestroyed follows the flags down
 * and takes the marked nodes out. Whatever puts a marked node into a tree must therefore flag its
 * new parents too.
 */
#include "engine/scene_node.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <numbers>

namespace Vandelorp::Engine {

// The shift is undone after the inverse matrix is applied, so it is turned and scaled as well:
// scale 2 with shift (10, 4) gives scale 0.5 with shift (-5, -2). A transform flattened to no area
// gives all zeros.
Transform2D Transform2D::Inverse() const {
    const float det = a * d - b * c;
    if (std::fabs(det) < 1e-12f) return {0, 0, 0, 0, 0, 0};
    const float inv = 1.0f / det;
    Transform2D r{d * inv, -b * inv, -c * inv, a * inv, 0, 0};
    r.tx = -(r.a * tx + r.c * ty);
    r.ty = -(r.b * tx + r.d * ty);
    return r;
}

namespace {
// Nodes are made and destroyed on the frame thread, but the count is read by
// tests and tools from anywhere.
std::atomic<std::int64_t> liveNodeCount{0};
}  // namespace

SceneNode::SceneNode(std::string n) : name(std::move(n)) {
    liveNodeCount.fetch_add(1, std::memory_order_relaxed);
}

SceneNode::~SceneNode() {
    liveNodeCount.fetch_sub(1, std::memory_order_relaxed);
}

std::int64_t SceneNode::GetLiveCount() {
    return liveNodeCount.load(std::memory_order_relaxed);
}

SceneNode* SceneNode::AddChild(std::unique_ptr<SceneNode> child) {
    if (!child) return nullptr;
    child->parent = this;
    // A subtree may arrive with marked nodes in it; without this flag RemoveDestroyed would never
    // walk down to them.
    if (child->isDestroyed || child->hasDestroyedBelow) MarkDestroyedBelow();
    children.push_back(std::move(child));
    return children.back().get();
}

std::unique_ptr<SceneNode> SceneNode::DetachChild(SceneNode* child) {
    auto it = std::find_if(children.begin(), children.end(), [&](const auto& c) { return c.get() == child; });
    if (it == children.end()) return nullptr;
    std::unique_ptr<SceneNode> owned = std::move(*it);
    children.erase(it);
    owned->parent = nullptr;
    return owned;
}

// The node joins the end of newParent's list, so it draws after siblings of equal z. newParent
// must lie outside this node's own subtree.
void SceneNode::SetParent(SceneNode* newParent) {
    if (newParent == parent) return;
    if (!parent) return;  // a root or a detached node has no owner to move it from
    std::unique_ptr<SceneNode> self = parent->DetachChild(this);
    if (newParent) newParent->AddChild(std::move(self));
}

SceneNode* SceneNode::FindByName(const std::string& n) {
    if (name == n) return this;
    for (auto& child : children)
        if (SceneNode* found = child->FindByName(n)) return found;
    return nullptr;
}

// Only this node is marked; its descendants go with it. Pointers to it stay valid until the
// removal pass.
void SceneNode::Destroy() {
    isDestroyed = true;
    if (parent) parent->MarkDestroyedBelow();
}

void SceneNode::MarkDestroyedBelow() {
    // A flagged node has flagged parents, except while RemoveDestroyed is
    // under way below it: then the branch is walked in this pass or flagged again.
    for (SceneNode* node = this; node && !node->hasDestroyedBelow; node = node->parent) node->hasDestroyedBelow = true;
}

void SceneNode::RemoveDestroyed(std::vector<std::unique_ptr<SceneNode>>* freedLater) {
    if (!hasDestroyedBelow) return;
    // Cleared first: a node destroyed by a removed node's destructor flags
    // this branch again, for the next pass.
    hasDestroyedBelow = false;
    if (freedLater) {
        for (auto& child : children)
            if (child->isDestroyed && child->isFreedLater) {
                // The node may outlive this parent while it waits to be deleted.
                child->parent = nullptr;
                freedLater->push_back(std::move(child));
            }
    }
    // Entries moved out above are null, so that is tested first. A freed-later node below an
    // ordinary destroyed one is deleted here along with it.
    children.erase(std::remove_if(children.begin(), children.end(), [](const auto& c) { return !c || c->isDestroyed; }),
                   children.end());
    for (auto& child : children) child->RemoveDestroyed(freedLater);
}

// Scales first, then turns, then shifts: with scale (2, 1) and 90 degrees, local (1, 0) lands at
// (0, 2) from the node's position.
Transform2D SceneNode::GetLocalTransform() const {
    const float rad = localRotation * std::numbers::pi_v<float> / 180.0f;
    const float cs = std::cos(rad), sn = std::sin(rad);
    return {cs * localScale.x, sn * localScale.x, -sn * localScale.y,
            cs * localScale.y, localPosition.x,   localPosition.y};
}

Transform2D SceneNode::GetWorldTransform() const {
    Transform2D t = GetLocalTransform();
    for (const SceneNode* p = parent; p; p = p->parent) t = p->GetLocalTransform() * t;
    return t;
}

Vec2 SceneNode::GetWorldPosition() const {
    Transform2D t = GetWorldTransform();
    return {t.tx, t.ty};
}

void SceneNode::SetWorldPosition(Vec2 p) {
    if (!parent) {
        SetLocalPosition(p);
        return;
    }
    // Under a parent scaled to nothing the inverse is all zeros, so the local position becomes (0,
    // 0); z is kept.
    SetLocalPosition(parent->GetWorldTransform().Inverse().Apply(p));
}

Vec2 SceneNode::GetWorldScale() const {
    Vec2 s = localScale;
    for (const SceneNode* p = parent; p; p = p->parent) {
        s.x *= p->localScale.x;
        s.y *= p->localScale.y;
    }
    return s;
}

bool SceneNode::IsActiveInHierarchy() const {
    for (const SceneNode* n = this; n; n = n->parent)
        if (!n->isActive) return false;
    return true;
}

float SceneNode::GetWorldAlpha() const {
    float a = color.a;
    for (const SceneNode* p = parent; p; p = p->parent) a *= p->color.a;
    return a;
}

void SceneNode::Draw(RenderContext&, const Transform2D&, float) const {}

// A plain node can be hit only through a hit area set on it.
bool SceneNode::HitTestLocal(Vec2) const {
    return false;
}

void SceneNode::Update(float) {}

std::vector<SceneNode*> SceneNode::ChildrenInDrawOrder() const {
    std::vector<SceneNode*> order;
    order.reserve(children.size());
    for (const auto& c : children) order.push_back(c.get());
    // Strictly greater, so equal z counts as in order: z values 0, 5, 0 give the 5, then both
    // zeros as listed.
    const auto isFarther = [](const SceneNode* l, const SceneNode* r) {
        return l->localPosition.z > r->localPosition.z;
    };
    // Most children lists are in order already (the update walks every one each frame).
    if (!std::is_sorted(order.begin(), order.end(), isFarther)) std::stable_sort(order.begin(), order.end(), isFarther);
    return order;
}

}  // namespace Vandelorp::Engine
