// The program's entry: the command line over the settings file, then the
// SDL back end under the application object.
#include <cstdio>
#include <string>

#include "options/CommandLine.h"
#include "../platform/HostFace.h"
#include "../platform/HostOptions.h"
#include "options/Settings.h"
#include "../platform/os/UserFolder.h"
#include "../platform/sdl/SdlBackend.h"
#include "menu/MenuFace.h"
#include "replay/Playback.h"
#include "replay/ReplayStore.h"
#include "replay/Session.h"
#include "template.h"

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
        const int status = replay::WatchReplay(replayPath, launch.replayGame, backend);
        vplat::ShutdownSdlBackend();
        return status;
    }
    replay::StartRecording(backend);
    vplat::SetBackend(backend);
    vplat::Application.Initialize();
    vplat::Application.Title = "vantorel";
    vplat::Application.CreateForm(Form1);
    // The menu and the lines on screen; its changes go to the settings file read.
    const vplat::TDDDDSurface* font = Sheets[0];
    vhost::MenuFace face(settings, font ? font->Pixels() : nullptr, font ? font->Width() : 0,
                         font ? font->Height() : 0);
    vplat::SetHostFace(&face);
    vplat::Application.Run();
    vplat::SetHostFace(nullptr);
    replay::EndRecording();
    vplat::Application.DestroyMainForm();
    replay::SaveRecording();
    vplat::ShutdownSdlBackend();
    return 0;
}
