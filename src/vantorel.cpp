// The program's entry: the command line over the settings file, then the
// SDL back end under the application object.
#include <string>

#include "../platform/CommandLine.h"
#include "../platform/HostOptions.h"
#include "../platform/Settings.h"
#include "../platform/UserFolder.h"
#include "../platform/sdl/SdlBackend.h"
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
    vplat::LoadSettings(settings, named, {vplat::IsSdlKeyName, vplat::IsSdlPadButtonName}, options);
    vplat::ApplyCommandLine(commandLine, options);
    if (commandLine.launch.writeSettings) return vplat::WriteSettings(settings, options);
    if (const std::string folder = vplat::SettingsFolder(); !folder.empty())
        options.padMappingsPath = folder + "/gamecontrollerdb.txt";

    // An installed game plays in the player's own folder; a developer's tree
    // (cg.qda in the working directory) is used where it is.
    vplat::EnterPlayerFolder(VANTOREL_INSTALLED_DATADIR);
    vplat::SetBackend(vplat::MakeSdlBackend());
    vplat::Application.Initialize();
    vplat::Application.Title = "vantorel";
    vplat::Application.CreateForm(Form1);
    vplat::Application.Run();
    vplat::Application.DestroyMainForm();
    vplat::ShutdownSdlBackend();
    return 0;
}
