// The seam through which a signed-in player's cloud copy is merged into the
// record at start-up. DataManager calls it when a user is signed in; the cloud
// save (web requests and the newer-side-wins merge) plugs in here. Until one is
// attached, a signed-in record has no cloud copy to merge and stays as loaded.
#pragma once

#include <functional>

namespace Vandelorp::Data {

class DataManager;

class ICloudSync {
public:
    virtual ~ICloudSync() = default;
    // Fetches the cloud copy of the signed-in account, merges it into
    // dataManager's record (saving locally or sending as the merge decides),
    // and calls onDone on the frame thread when finished, whatever the outcome.
    virtual void MergeAtStartUp(DataManager& dataManager, std::function<void()> onDone) = 0;
};

}  // namespace Vandelorp::Data
