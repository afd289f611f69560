// The offer dialogs' painted pictures: painted in the background they are the
// very pictures the frame thread paints.
#include "dialogs/offer_art.h"

#include "engine/texture.h"

#include <gtest/gtest.h>

#include <cstring>

namespace Vandelorp::DialogsScreen {
namespace {

bool IsSamePicture(const Engine::Sprite& a, const Engine::Sprite& b) {
    SDL_Surface* x = a.GetTexture()->GetSurface();
    SDL_Surface* y = b.GetTexture()->GetSurface();
    if (x->w != y->w || x->h != y->h) return false;
    for (int row = 0; row < x->h; ++row)
        if (std::memcmp(static_cast<const Uint8*>(x->pixels) + row * x->pitch,
                        static_cast<const Uint8*>(y->pixels) + row * y->pitch, static_cast<std::size_t>(x->w) * 4) != 0)
            return false;
    return true;
}

TEST(OfferArtTest, PaintedInTheBackgroundItIsThePictureOfTheFrameThread) {
    std::future<OfferArt> painting = OfferArt::PaintInBackground();
    const OfferArt here = OfferArt::Paint();
    const OfferArt there = painting.get();
    ASSERT_TRUE(here.sunray.IsValid());
    ASSERT_TRUE(there.sunray.IsValid());
    ASSERT_TRUE(there.iconSet.IsValid());
    EXPECT_EQ(there.sunray.GetWidth(), OfferArt::SUNRAY_PIXELS);
    EXPECT_EQ(there.iconSet.GetWidth(), OfferArt::ICON_SET_PIXELS);
    EXPECT_TRUE(IsSamePicture(here.sunray, there.sunray));
    EXPECT_TRUE(IsSamePicture(here.iconSet, there.iconSet));
    EXPECT_FALSE(IsSamePicture(here.sunray, here.iconSet));
}

}  // namespace
}  // namespace Vandelorp::DialogsScreen
