// The start-up merge of a signed-in player's cloud copy: fetch it, and let the
// newer side win as a whole for level, hints, shuffles and wallpaper progress
// by comparing the cloud's "lastUpdatedtime" with the local save's time. The
// cloud newer: its values are adopted and saved locally; the local save newer
// (or the cloud copy empty): everything is sent; equal: nothing. Without an
// answer, or with a copy that fails the cloud copy's checks (CloudCopy) or has
// values but no time stamp to compare, the local record stands and nothing is
// sent; only a checked stamp is ever compared or remembered.
#pragma once

#include "data/cloud_sync.h"

namespace Vandelorp::Data {

class WebReqManager;

class CloudSaveSync : public ICloudSync {
public:
    // What the last merge did.
    enum class Outcome {
        NONE,                 // no merge yet
        NO_CLOUD_COPY,        // no answer, or one that is not a JSON object: local kept, nothing sent
        CLOUD_COPY_REFUSED,   // a value out of its range, or values without a stamp: local kept, nothing sent
        CLOUD_EMPTY_SENT,     // {}: everything sent
        CLOUD_NEWER_ADOPTED,  // the cloud's stamp is newer: its values adopted, saved locally
        EQUAL_STAMPS,         // nothing to do
        LOCAL_NEWER_SENT,     // the local save is newer: everything sent
    };

    explicit CloudSaveSync(WebReqManager& webReqManager) : webReqManager(webReqManager) {}

    void MergeAtStartUp(DataManager& dataManager, std::function<void()> onDone) override;
    Outcome GetLastOutcome() const { return lastOutcome; }

private:
    WebReqManager& webReqManager;
    Outcome lastOutcome = Outcome::NONE;
};

}  // namespace Vandelorp::Data
