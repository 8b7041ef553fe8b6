// The program's entry: the SDL back end under the application object.
#include "../platform/UserFolder.h"
#include "../platform/sdl/SdlBackend.h"
#include "template.h"

#ifndef VANTOREL_INSTALLED_DATADIR
#define VANTOREL_INSTALLED_DATADIR ""
#endif

int main() {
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
