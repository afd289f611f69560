/*
 * Decides at start-up which side's progress stands, the cloud's or the device's. The fetched text
 * passes through CloudCopy::Parse, and the two time stamps are compared only if it yields a
 * stamped copy. Each path ends in one call of done, directly or after a send.
 */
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
            // The outcome is stored before onDone runs, so that callback can already read it
            // through GetLastOutcome.
            auto done = [this, onDone](Outcome outcome) {
                lastOutcome = outcome;
                if (onDone) onDone();
            };
            std::string problem;
            bool isRefused = false;
            const std::optional<CloudCopy> copy = CloudCopy::Parse(text, &problem, &isRefused);
            if (!copy) {
                if (!text.empty()) Log::Warning("start-up cloud merge: " + problem + "; the local data stands");
                done(isRefused ? Outcome::CLOUD_COPY_REFUSED : Outcome::NO_CLOUD_COPY);
                return;
            }
            auto sendEverything = [&dataManager, done](Outcome outcome) {
                // The send's result is ignored: start-up goes on after a failed send too, and the
                // outcome names the decision, not a confirmed delivery.
                dataManager.SaveCompleteCloudDataAsync([done, outcome](bool) { done(outcome); });
            };
            if (!copy->HasEntries()) return sendEverything(Outcome::CLOUD_EMPTY_SENT);
            // Our saves always carry the stamp: values without one cannot be
            // told older or newer than the local record, which stands.
            if (!copy->lastUpdatedTime) {
                Log::Warning("start-up cloud merge: the cloud copy has no time stamp; the local data stands");
                return done(Outcome::CLOUD_COPY_REFUSED);
            }
            const std::int64_t cloudTime = *copy->lastUpdatedTime;
            const std::int64_t localTime = dataManager.GetLocalData().localDataLastSaveTime;
            // Noted before any save, since SaveLocalData moves its stamp past the known cloud
            // stamp: with the cloud at 1000 and the clock at 990, it writes 1001.
            dataManager.NoteCloudStamp(cloudTime);
            if (cloudTime > localTime) {
                dataManager.AdoptCloudCopy(*copy);
                dataManager.SaveLocalData();
                return done(Outcome::CLOUD_NEWER_ADOPTED);
            }
            // A send carries the local save's time as its stamp, so equal stamps are what a
            // completed send leaves behind.
            if (cloudTime == localTime) return done(Outcome::EQUAL_STAMPS);
            sendEverything(Outcome::LOCAL_NEWER_SENT);
        });
}

}  // namespace Vandelorp::Data
