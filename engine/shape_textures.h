// Anti-aliased white discs and rings at exact pixel radii, made once and
// cached, from which circles, rings and rounded-rectangle corners are drawn
// (tinted), so their edges are smooth on every back end.
#pragma once

#include <memory>
#include <vector>

#include "engine/texture.h"

namespace Vandelorp::Engine {

class ShapeTextures {
public:
    // Above this radius shapes are drawn as triangles instead.
    static constexpr int MAX_RADIUS = 512;
    static constexpr size_t MAX_ENTRIES = 64;

    // A (2r) x (2r) picture of a disc of radius r pixels (thickness 0) or of a
    // ring of that outer radius and thickness. Null if r is out of range.
    std::shared_ptr<Texture> Get(int radius, int thickness = 0);

private:
    struct Entry {
        int radius, thickness;
        std::shared_ptr<Texture> texture;
        unsigned long lastUse;
    };
    std::vector<Entry> entries;
    unsigned long useCounter = 0;
};

}  // namespace Vandelorp::Engine
