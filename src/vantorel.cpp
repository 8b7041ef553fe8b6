// The program's entry: the SDL back end under the application object.
#include "../platform/sdl/SdlBackend.h"
#include "template.h"

int main() {
    vplat::SetBackend(vplat::MakeSdlBackend());
    vplat::Application.Initialize();
    vplat::Application.Title = "vantorel";
    vplat::Application.CreateForm(Form1);
    vplat::Application.Run();
    vplat::Application.DestroyMainForm();
    vplat::ShutdownSdlBackend();
    return 0;
}
