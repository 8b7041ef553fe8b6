// The main form: start-up, the frame routine, pacing and input, the window
// keys, the audio service and the ranking file.  Included only by what
// drives the frame; the units share the frame's state through
// template_shared.h.
#pragma once

#include <cstdint>

#include "../platform/Application.h"
#include "../platform/DDDD.h"
#include "../platform/DDDDSprite.h"
#include "../platform/DDIDEX.h"
#include "../platform/DDSD.h"
#include "template_shared.h"

extern uint32_t LastTick;
extern bool IsFullScreen;
extern bool MusicPresent;

class TForm1 : public vplat::TForm {
public:
    TForm1();            // creation: components, display, FormCreate, DDDD1Init
    ~TForm1() override;  // FormDestroy, then the components in reverse order

    vplat::TDDDD* DDDD1 = nullptr;
    vplat::TDDIDEX* Joy = nullptr;
    vplat::TDDSD* DDSD1 = nullptr;
    vplat::TDDSDWaveData* Waves[SoundChannels] = {};

    void FormCreate();
    void DDDD1Init();
    void DDDD1Destroy();
    void FormDestroy();
    void KeyDown(int vk) override { FormKeyDown(vk); }
    void FormKeyDown(int vk);
    void WaitInput(uint32_t interval);  // the wait for the frame's end, then TakeInput
    void TakeInput(uint32_t endedAt);   // the input sample after the wait
    void ServiceAudio();
    void DataLoad();
    void DataSave();
    // Start-up step: create ranking.txt with the default tables when it is
    // missing, then DataLoad; a broken file is set aside and defaults used.
    void LoadRanking();
};

extern TForm1* Form1;

void IdleLoop(bool& done);

// Called once per frame after the audio service and before the wait; the
// headless runner writes its trace here.  Null in the game.
extern void (*FrameServicedHook)();
