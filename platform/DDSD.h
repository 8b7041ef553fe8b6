// The sound component: numbered channels, each playing one attached sound.
//
// Without a usable sound device every operation does nothing (and no file
// is read); the game then runs silently.
#pragma once

#include <string>

namespace vplat {

class TDDSDWaveData {
public:
    explicit TDDSDWaveData(const std::string& path);
    ~TDDSDWaveData();
    TDDSDWaveData(const TDDSDWaveData&) = delete;
    TDDSDWaveData& operator=(const TDDSDWaveData&) = delete;
    int Handle() const { return handle_; }

private:
    int handle_ = -1;
};

class TDDSDChannel {
public:
    void Attach(const TDDSDWaveData* wave) { handle_ = wave ? wave->Handle() : -1; }
    void Stop();
    void PlayFromStart();
    int number = 0;

private:
    int handle_ = -1;
};

class TDDSD {
public:
    explicit TDDSD(int channelCount);
    TDDSDChannel& Channel(int n) { return channels_[n]; }
    int ChannelCount() const { return count_; }

private:
    TDDSDChannel channels_[32];
    int count_;
};

}  // namespace vplat
