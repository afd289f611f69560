// Feeds arbitrary bytes to every road into the player's record and its one
// check: as a state file, as a cloud copy and as the earlier edition's
// preferences. Whatever is accepted must lie within the record's ranges (a
// second check finds nothing to put right and changes nothing), a record
// accepted must write back and read again clean and unchanged, and a cloud
// copy accepted must carry only values and a stamp in their ranges.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "core/helper.h"
#include "data/cloud_copy.h"
#include "data/legacy_data_reader.h"
#include "data/local_data.h"
#include "data/record_check.h"

namespace {

using Vandelorp::Data::CloudCopy;
using Vandelorp::Data::LegacyDataReader;
using Vandelorp::Data::LocalData;
using Vandelorp::Data::RecordCheck;

constexpr std::int64_t NOW = 1'700'000'000;

// A record the check has passed: checking it again is clean and changes nothing.
void ExpectSettled(const LocalData& record) {
    LocalData again = record;
    const RecordCheck::Report report = RecordCheck::CheckValues(again, NOW);
    if (report.verdict != RecordCheck::Verdict::CLEAN || !(again == record)) __builtin_trap();
}

void StateFile(std::string_view text) {
    std::string error;
    std::vector<std::string> repairs;
    const std::optional<LocalData> record = LocalData::FromJsonText(text, &error, &repairs);
    if (!record) {
        if (error.empty()) __builtin_trap();  // a refusal always says why
        return;
    }
    ExpectSettled(*record);
    std::vector<std::string> again;
    const std::optional<LocalData> reread = LocalData::FromJsonText(record->ToJsonText(), &error, &again);
    if (!reread || !(*reread == *record) || !again.empty()) __builtin_trap();
}

void CloudAnswer(std::string_view text) {
    std::string problem;
    bool isRefused = false;
    const std::optional<CloudCopy> copy = CloudCopy::Parse(text, &problem, &isRefused);
    if (!copy) {
        if (problem.empty()) __builtin_trap();
        return;
    }
    if (isRefused || !copy->values.is_object()) __builtin_trap();
    if (copy->lastUpdatedTime && !RecordCheck::IsTimeStamp(*copy->lastUpdatedTime, NOW)) __builtin_trap();
    // Adopted into any good record, it leaves a good record.
    LocalData record;
    if (copy->levelIndex) record.levelIndex = *copy->levelIndex;
    if (copy->hintCount) record.hintCount = *copy->hintCount;
    if (copy->shuffleCount) record.shuffleCount = *copy->shuffleCount;
    if (copy->basicWallpaperUnlockedIndex) record.basicWallpaperUnlockedIndex = *copy->basicWallpaperUnlockedIndex;
    ExpectSettled(record);
}

void LegacyPreferences(std::string_view text) {
    const LegacyDataReader::Result result = LegacyDataReader::ParseAndroidPreferences(text);
    if (!result.data) return;
    LocalData record = result.data->ToLocalData();
    const RecordCheck::Report report = RecordCheck::CheckValues(record, NOW);
    if (report.verdict == RecordCheck::Verdict::DAMAGED) return;  // the migration is abandoned
    if ((report.verdict == RecordCheck::Verdict::REPAIRED) == report.notes.empty()) __builtin_trap();
    ExpectSettled(record);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const bool isClockSet = [] {
        Vandelorp::Utils::Helper::SetUnixTimeSource([] { return NOW; });
        return true;
    }();
    (void)isClockSet;
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    StateFile(text);
    CloudAnswer(text);
    LegacyPreferences(text);
    return 0;
}
