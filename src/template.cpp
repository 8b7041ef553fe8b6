// The main form: start-up, the frame routine, frame pacing and input, the
// window keys, the audio service and the music poll.
#include "template.h"

#include <cstdio>
#include <cstring>

#include "../platform/Backend.h"
#include "../platform/Clock.h"
#include "../platform/FramePacer.h"
#include "../platform/MCI.h"
#include "../platform/os/FileRead.h"
#include "SyokikaUnit.h"
#include "sprprocess.h"
#include "sprsystem.h"
#include "template_ranking.h"

int32_t GameState = StateTitle, OldGameState = StateTitle, FrameCount = 0;
uint32_t LastTick = 0;
int32_t JoyX = 0, JoyY = 0, JoyButton = 0, OldJoyX = 0, OldJoyY = 0, OldJoyButton = 0;
bool IsFullScreen = false;
bool MusicPresent = false;
uint8_t SoundRequest[SoundChannels];
int32_t SoundAge[SoundChannels];

vplat::TDDDDSurface* Sheets[SheetCount];
vplat::TDDDDSprite* Sprites = nullptr;
TForm1* Form1 = nullptr;
void (*FrameServicedHook)() = nullptr;

namespace {

// One file per sound effect, in the order of SoundEffect.
const char* const WaveFiles[SoundEffectCount] = {
    "wave/click05.wav", "wave/click06.wav", "wave/guard01.wav", "wave/metal04.wav",
    "wave/slash01.wav", "wave/piko1.wav",   "wave/hit01.wav",   "wave/metal01.wav",
    "wave/laser03.wav", "wave/bom03.wav",   "wave/bom04.wav",   "wave/bse15.wav",
};

// One more on a counter that runs every frame: it wraps from 2^31 - 1 to
// -2^31 as a 32-bit two's-complement value, taken in unsigned arithmetic,
// where wrapping is defined.
int32_t Incremented(int32_t counter) {
    return static_cast<int32_t>(static_cast<uint32_t>(counter) + 1u);
}

void SendMusic(const char* command) { vplat::mciSendStringA(command, nullptr, 0, nullptr); }

void RunStateProcess() {
    switch (GameState) {
    case StateTitle: TitleProcess(); break;
    case StateRanking: RankingProcess(); break;
    case StateWeaponSelect: WeaponSelectProcess(); break;
    case StatePlay: PlayTick(); break;
    default: break;
    }
}

}  // namespace

// ---- life of the form ----

TForm1::TForm1() {
    DDDD1 = new vplat::TDDDD("Vantorel", 640, 480);
    Joy = new vplat::TDDIDEX();
    DDSD1 = new vplat::TDDSD(SoundChannels);
    FormCreate();
    DDDD1Init();
}

TForm1::~TForm1() {
    FormDestroy();
    delete DDSD1;
    delete Joy;
    DDDD1Destroy();
    delete DDDD1;
}

void TForm1::FormCreate() { LastTick = vplat::GetTickCount(); }

void TForm1::DDDD1Init() {
    BuildDirTables();
    for (int n = 1; n <= SheetCount; ++n) {
        char entry[24];  // room for any int, so the name is never cut short
        std::snprintf(entry, sizeof entry, "cg%d.bmp", n);
        Sheets[n - 1] = new vplat::TDDDDSurface(DDDD1, 256, 256, 0);
        Sheets[n - 1]->LoadFromArchive("cg.qda", entry);
    }
    DDDD1->LoadPaletteFromArchive("cg.qda", "cg1.bmp");
    DDDD1->UpdatePalette();
    DDDD1->ClearBack();
    DDDD1->Flip();
    DDDD1->ClearBack();
    DDDD1->BackColor = DDDD1->ColorMatch(nullptr, 0);

    std::memset(SoundRequest, 0, sizeof SoundRequest);
    std::memset(SoundAge, 0, sizeof SoundAge);
    for (int i = 0; i < SoundEffectCount; ++i) {
        Waves[i] = new vplat::TDDSDWaveData(WaveFiles[i]);
        DDSD1->Channel(i).Attach(Waves[i]);
    }

    Sprites = new vplat::TDDDDSprite(DDDD1, SlotTotal, ShapeTotal);
    DefineShapes();
    FillPlayTables();
    LoadRanking();

    ResetGame();
    InitWeaponSelect();
    InitTitle();
    SetupTitle();

    // A folder, pipe or device named music.mid counts as no tune.
    MusicPresent = vplat::DataFilePresent("music.mid", vplat::FileKind::Tune, "no music");
    if (MusicPresent) {
        SendMusic("open music.mid alias FILE");
        SendMusic("play FILE notify");
    }
    vplat::ShowCursor(false);
    vplat::Application.OnIdle = IdleLoop;
    WaitInput(1);
}

void TForm1::FormDestroy() {
    for (vplat::TDDSDWaveData*& w : Waves) {
        delete w;
        w = nullptr;
    }
}

void TForm1::DDDD1Destroy() {
    DataSave();
    for (vplat::TDDDDSurface*& s : Sheets) {
        delete s;
        s = nullptr;
    }
    delete Sprites;
    Sprites = nullptr;
}

// ---- the frame ----

void IdleLoop(bool& done) {
    Form1->DDDD1->ClearBack();
    RunStateProcess();
    if (GameState == StateQuit) vplat::Application.Terminate();
    if (GameState != OldGameState) StateEntry(GameState);
    OldGameState = GameState;
    Sprites->DrawAll();
    Form1->DDDD1->Flip();
    FrameCount = Incremented(FrameCount);
    Form1->ServiceAudio();
    // A score that entered the ranking is saved as soon as the frame that
    // made it is shown, so that no way of ending the program loses it; the
    // wait below takes up the time the save costs.
    if (RankingEntryUnsaved) SaveRankingAfterEntry();
    if (FrameServicedHook) FrameServicedHook();
    // WaitInput(20), as the application's loop runs it: the wait between
    // its steps, then the input sample.
    vplat::Application.EndFrame(LastTick, 20, [](uint32_t endedAt) { Form1->TakeInput(endedAt); });
    done = false;
}

void TForm1::FormKeyDown(int vk) {
    if (vk == vplat::VK_ESCAPE) {
        if (GameState == StateTitle) vplat::Application.Terminate();
        else GameState = StateTitle;
    } else if (vk == vplat::VK_F5) {
        if (IsFullScreen) {
            IsFullScreen = false;
            DDDD1->ChangeToWindow(640, 480);
        } else {
            IsFullScreen = true;
            DDDD1->ChangeToFullScreen(640, 480, 8, 0, "");
        }
        DDDD1->SetClientSize(640, 480);
    }
}

void TForm1::WaitInput(uint32_t interval) {
    // Until the clock reads `interval` past LastTick (modulo 2^32).
    TakeInput(vplat::WaitForFrameEnd(LastTick, interval));
}

void TForm1::TakeInput(uint32_t endedAt) {
    LastTick = endedAt;
    OldJoyX = JoyX;
    OldJoyY = JoyY;
    OldJoyButton = JoyButton;
    JoyButton = 0;
    static const int devices[2] = {2, 0};
    Joy->Poll(devices, 2);
    int32_t axes[8];
    Joy->GetAxes(axes);
    JoyX = axes[0];
    JoyY = axes[1];
    for (int n = 0; n <= 3; ++n)
        if (Joy->Pressed(n)) JoyButton += 1 << n;
}

// ---- sound and music ----

void TForm1::ServiceAudio() {
    for (int i = 0; i < SoundChannels; ++i) {
        SoundAge[i] = Incremented(SoundAge[i]);
        if (SoundRequest[i]) {
            if (SoundAge[i] >= 3) {
                SoundAge[i] = 0;
                DDSD1->Channel(i).Stop();
                DDSD1->Channel(i).PlayFromStart();
            }
            SoundRequest[i] = 0;
        }
    }
    if (!MusicPresent || FrameCount % 50 != 0) return;
    char mode[17] = "                ";
    vplat::mciSendStringA("status FILE mode", mode, 16, nullptr);
    if (std::strncmp(mode, "playing", 7) != 0) {
        SendMusic("seek FILE to start");
        SendMusic("play FILE notify");
    }
}
