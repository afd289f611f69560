/*
 * Reads the atlas into a map by name, takes four pictures out of it, and puts a painted star
 * wherever a box or the surprise gift is still invalid.
 */
#include "dialogs/reward_dialog_art.h"

#include <map>

#include "core/log.h"
#include "dialogs/atlas_reader.h"
#include "dialogs/dialog_art.h"

namespace Vandelorp::DialogsScreen {

using Engine::Sprite;

RewardDialogArt RewardDialogArt::Load(const Engine::AssetCatalogue* catalogue) {
    RewardDialogArt art;
    std::map<std::string, Sprite> sprites;
    std::string error;
    // A null catalogue stops the test before Read dereferences it.
    if (!catalogue || !AtlasReader::Read(*catalogue, ATLAS, sprites, error))
        Utils::Log::Error("reward dialogs: " + (catalogue ? error : std::string("no asset catalogue")) +
                          "; painted pictures are used");
    std::string missing;
    art.giftClosed = AtlasReader::Take(sprites, "gift-closed", missing);
    art.giftOpened = AtlasReader::Take(sprites, "gift-open", missing);
    art.giftGlow = AtlasReader::Take(sprites, "gift-glow", missing);
    art.surpriseGift = AtlasReader::Take(sprites, "surprise-gift", missing);
    // After a failed read that left the map empty, the error above already gives the cause, so the
    // names are not logged too.
    if (!missing.empty() && !sprites.empty()) Utils::Log::Error(std::string(ATLAS) + ".json lacks " + missing);
    // Stand-ins: the dialogs' own painted star for a gift, so the layout holds.
    for (Sprite* s : {&art.giftClosed, &art.giftOpened, &art.surpriseGift})
        if (!s->IsValid()) *s = DialogArt::PaintIcon(DialogIcon::STAR);
    // giftGlow gets no star, so it may be returned invalid.
    return art;
}

}  // namespace Vandelorp::DialogsScreen
