#include "data/cloud_save_sync.h"

#include "core/log.h"
#include "data/cloud_copy.h"
#include "data/data_manager.h"
#include "data/web_req_manager.h"

namespace Vandelorp::Data {

using Utils::Log;

void CloudSaveSync::MergeAtStartUp(DataManager& dataManager, std::function<void()> onDone) {
    webReqManager.GetCloudDataAsync(
        dataManager.GetUserID(), dataManager.GetAuthP(), [this, &dataManager, onDone](const std::string& text) {
            auto done = [this, onDone](Outcome outcome) {
                lastOutcome = outcome;
                if (onDone) onDone();
            };
            std::string problem;
            const std::optional<CloudCopy> copy = CloudCopy::Parse(text, &problem);
            if (!copy) {
                if (!text.empty()) Log::Warning("start-up cloud merge: " + problem + "; the local data stands");
                done(Outcome::NO_CLOUD_COPY);
                return;
            }
            auto sendEverything = [&dataManager, done](Outcome outcome) {
                dataManager.SaveCompleteCloudDataAsync([done, outcome](bool) { done(outcome); });
            };
            auto adopt = [&](Outcome outcome) {
                dataManager.OverwriteLocalGamePropsWithCloudData(copy->values);
                dataManager.SaveLocalData();
                done(outcome);
            };
            if (!copy->HasEntries()) return sendEverything(Outcome::CLOUD_EMPTY_SENT);
            if (!copy->lastUpdatedTime) return adopt(Outcome::NO_STAMP_ADOPTED);
            const std::int64_t cloudTime = *copy->lastUpdatedTime;
            const std::int64_t localTime = dataManager.GetLocalData().localDataLastSaveTime;
            dataManager.NoteCloudStamp(cloudTime);
            if (cloudTime > localTime) return adopt(Outcome::CLOUD_NEWER_ADOPTED);
            if (cloudTime == localTime) return done(Outcome::EQUAL_STAMPS);
            sendEverything(Outcome::LOCAL_NEWER_SENT);
        });
}

}  // namespace Vandelorp::Data
