// The game's entry: the command line over the settings file, then the game
// (or a replay watched) on the SDL back end, with the session recorded.
#include <cstdio>
#include <string>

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
#include "sdl/SdlBackend.h"

#ifndef VANTOREL_INSTALLED_DATADIR
#define VANTOREL_INSTALLED_DATADIR ""
#endif

int main(int argc, char** argv) {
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

    // An installed game plays in the player's own folder; a developer's tree
    // (cg.qda in the working directory) is used where it is.
    vplat::EnterPlayerFolder(VANTOREL_INSTALLED_DATADIR);
    vplat::Backend backend = vplat::MakeSdlBackend();
    if (!replayPath.empty()) {
        vhost::ReplaySign sign(backend.video);
        const int status = replay::WatchReplay(replayPath, launch.replayGame, backend, &sign);
        vplat::ShutdownSdlBackend();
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
    return 0;
}
