/*
 * Keeps shared faces in a map by id and links them into fallback chains. Loading or adding under a
 * used id swaps only the map entry, so chains built earlier keep the old face. SetFallbacks looks
 * ids up at once, so fallbacks must be registered first.
 */
#include "engine/font_library.h"

namespace Vandelorp::Engine {

namespace {

// Whether target can be reached from face through fallback chains (a cycle
// would keep the faces alive for ever).
bool Reaches(const FontFace& face, const FontFace* target) {
    for (const auto& f : face.GetFallbacks())
        if (f.get() == target || Reaches(*f, target)) return true;
    return false;
}

}  // namespace

bool FontLibrary::LoadFile(const std::string& id, const std::string& path, int faceIndex, std::string* error) {
    auto face = FontFace::LoadFile(path, faceIndex, error);
    if (!face) return false;
    faces[id] = std::move(face);
    return true;
}

void FontLibrary::Add(const std::string& id, std::shared_ptr<FontFace> face) {
    if (face) faces[id] = std::move(face);
}

std::shared_ptr<FontFace> FontLibrary::Get(const std::string& id) const {
    auto it = faces.find(id);
    return it == faces.end() ? nullptr : it->second;
}

bool FontLibrary::SetFallbacks(const std::string& id, const std::vector<std::string>& fallbackIds) {
    auto face = Get(id);
    if (!face) return false;
    std::vector<std::shared_ptr<FontFace>> chain;
    for (const std::string& f : fallbackIds) {
        auto fallback = Get(f);
        // If A already falls back to B, giving B the fallback A fails here, because Reaches finds
        // B from A. The old chain is still in place then.
        if (!fallback || fallback == face || Reaches(*fallback, face.get())) return false;
        chain.push_back(std::move(fallback));
    }
    face->SetFallbacks(std::move(chain));
    return true;
}

}  // namespace Vandelorp::Engine
