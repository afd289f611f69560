// The player's sound setting as the player's record keeps it.
#pragma once

#include "data/data_manager.h"
#include "device/audio_manager.h"

namespace Vandelorp::App {

class RecordSoundSetting : public Device::ISoundSetting {
public:
    explicit RecordSoundSetting(Data::DataManager& dataManager) : dataManager(dataManager) {}

    bool IsSFXOn() const override { return dataManager.GetIsSFXOn(); }
    void StoreIsSFXOn(bool isOn) override {
        dataManager.SetIsSFXOn(isOn);
        dataManager.SaveLocalData();
    }

private:
    Data::DataManager& dataManager;
};

}  // namespace Vandelorp::App
