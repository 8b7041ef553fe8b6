// The game's entry: the command line over the settings file, then the game
// (or a replay watched) on the SDL back end, with the session recorded.
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "Application.h"
#include "HostOptions.h"
#include "game/RunGame.h"
#include "menu/MenuFace.h"
#include "menu/ReplaySign.h"
#include "options/CommandLine.h"
#include "options/Settings.h"
#include "os/UserFolder.h"
#include "replay/Playback.h"
#include "replay/ReplayStore.h"
#include "replay/Session.h"
#include "shots/Screenshot.h"
#include "sdl/SdlBackend.h"

#ifndef VANTOREL_INSTALLED_DATADIR
#define VANTOREL_INSTALLED_DATADIR ""
#endif

namespace {

// Set in the viewer that the replays page started: the game comes back after it.
constexpr const char* ThenPlay = "VANTOREL_THEN_PLAY";

// The folder the program was started in: the one it starts again in.
std::string startFolder;

// The program again, in this process, with `extra` after its name (and the
// settings file the player named, if any), from the folder it was first
// started in.  Returns only when it cannot.
void StartAgain(const char* self, const std::string& settingsNamed, std::vector<std::string> extra) {
    if (startFolder.empty() || chdir(startFolder.c_str()) != 0) {
        std::fprintf(stderr, "vantorel: cannot start again: the folder it was started in is gone\n");
        return;
    }
    std::vector<std::string> words{self};
    if (!settingsNamed.empty()) words.insert(words.end(), {"--settings", settingsNamed});
    words.insert(words.end(), extra.begin(), extra.end());
    std::vector<char*> args;
    for (std::string& w : words) args.push_back(w.data());
    args.push_back(nullptr);
    execv("/proc/self/exe", args.data());
    std::fprintf(stderr, "vantorel: cannot start again (%s)\n", std::strerror(errno));
}

}  // namespace

int main(int argc, char** argv) {
    if (char* here = getcwd(nullptr, 0)) {
        startFolder = here;
        std::free(here);
    }
    const vplat::CommandLine commandLine = vplat::ParseCommandLine(argc, argv);
    if (auto status = vplat::AnswerWithoutPlaying(commandLine, stdout, stderr)) return *status;

    // Defaults, then the settings file, then the command line.
    vplat::HostOptions& options = vplat::Options();
    const bool named = !commandLine.launch.settingsPath.empty();
    const std::string settings = named ? commandLine.launch.settingsPath : vplat::StandardSettingsPath();
    // A file the player named must be there, unless it is about to be written.
    const bool mustExist = named && !commandLine.launch.writeSettings;
    vplat::LoadSettings(settings, mustExist, {vplat::IsSdlKeyName, vplat::IsSdlPadButtonName}, options);
    vplat::ApplyCommandLine(commandLine, options);
    if (commandLine.launch.writeSettings) return vplat::WriteSettings(settings, options);
    if (const std::string folder = vplat::SettingsFolder(); !folder.empty())
        options.padMappingsPath = folder + "/gamecontrollerdb.txt";

    const vplat::LaunchRequest& launch = commandLine.launch;
    if (launch.listReplays) return replay::PrintReplayList(replay::ReplayFolder(), stdout);
    std::string replayPath;
    if (!launch.replay.empty() && !replay::ResolveReplay(launch.replay, replayPath)) return 1;

    // Without data there is nothing to show: say where it was looked for
    // before anything is opened or written (no window, scores or replay).
    if (!vplat::MarksGameFolder(".") && vplat::FindGameData(VANTOREL_INSTALLED_DATADIR).empty()) {
        std::fprintf(stderr, "vantorel: %s; start it in its data folder, or install it\n",
                     vplat::NoGameDataLine(VANTOREL_INSTALLED_DATADIR).c_str());
        return 1;
    }
    // An installed game plays in the player's own folder; a developer's tree
    // (cg.qda in the working directory) is used where it is.
    vplat::EnterPlayerFolder(VANTOREL_INSTALLED_DATADIR);
    vplat::Backend backend = vplat::MakeSdlBackend();
    // F12 saves the picture, in play and while watching.
    vplat::Application.SetPictureSaver([](const uint32_t* pixels, int width, int height) {
        vhost::SaveScreenshot(pixels, width, height);
    });
    if (!replayPath.empty()) {
        vhost::ReplaySign sign(backend.video);
        const int status = replay::WatchReplay(replayPath, launch.replayGame, backend, &sign);
        vplat::ShutdownSdlBackend();
        if (std::getenv(ThenPlay)) {
            unsetenv(ThenPlay);
            StartAgain(argv[0], launch.settingsPath, {});
        }
        return status;
    }
    replay::StartRecording(backend);
    vplat::SetBackend(backend);
    // The menu and the lines on screen; its changes go to the settings file read.
    vhost::MenuSettingsPath() = settings;
    host::GameHooks hooks;
    hooks.started = vhost::StartMenuFace;
    hooks.ended = [] {
        vhost::StopMenuFace();
        replay::EndRecording();
    };
    host::RunGame(hooks);
    replay::SaveRecording();
    vplat::ShutdownSdlBackend();
    // A replay chosen on the replays page: watched in the window's next
    // run, after which the game starts again.
    if (!vhost::ReplayToWatch().empty()) {
        setenv(ThenPlay, "1", 1);
        StartAgain(argv[0], launch.settingsPath, {"--replay", vhost::ReplayToWatch()});
    }
    return 0;
}
