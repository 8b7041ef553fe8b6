// The sound component's channels and sounds over the back end's audio.
#include "DDSD.h"

#include "Backend.h"

namespace vplat {

namespace {
Audio* Device() {
    Audio* a = CurrentBackend().audio;
    return (a && a->DevicePresent()) ? a : nullptr;
}
}  // namespace

TDDSDWaveData::TDDSDWaveData(const std::string& path) {
    // Without a device nothing is read at all.
    if (Audio* a = Device()) handle_ = a->LoadWave(path.c_str());
}

TDDSDWaveData::~TDDSDWaveData() {
    if (Audio* a = Device(); a && handle_ >= 0) a->FreeWave(handle_);
}

void TDDSDChannel::Stop() {
    if (Audio* a = Device()) a->Stop(number);
}

void TDDSDChannel::PlayFromStart() {
    if (Audio* a = Device(); a && handle_ >= 0) a->PlayFromStart(number, handle_);
}

TDDSD::TDDSD(int channelCount) : count_(channelCount > 32 ? 32 : channelCount) {
    for (int i = 0; i < 32; ++i) channels_[i].number = i;
}

}  // namespace vplat
