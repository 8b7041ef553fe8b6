// The game's start-up, frames and shutdown, as every program runs them.
#include "RunGame.h"

#include "Application.h"
#include "template.h"

namespace host {

void StartGame() {
    vplat::Application.Initialize();
    vplat::Application.Title = "vantorel";
    vplat::Application.CreateForm(Form1);
}

void StopGame() {
    vplat::Application.DestroyMainForm();
    Form1 = nullptr;
}

void RunGame(const GameHooks& hooks) {
    StartGame();
    if (hooks.started) hooks.started();
    vplat::Application.Run();
    if (hooks.ended) hooks.ended();
    StopGame();
}

}  // namespace host
