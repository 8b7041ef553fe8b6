// What the host shows and answers over the game: the menu in the pause and
// the lines on screen (host/menu/HostFace is the one the game has).  The
// application's loop asks it between frames and while paused; without one
// the pause is the plain dimmed picture with its sign, as the tests and
// the replay viewer have it.  Nothing here reaches the game: what the game
// is to see, the face hands the window to give it (Video::PushEvent).
#pragma once

#include <cstdint>

namespace vplat {

struct Event;

class HostFace {
public:
    virtual ~HostFace() = default;

    // What the application does after an event while paused.
    enum class Answer {
        Stay,             // the menu took it
        Resume,           // end the pause now
        ResumeOnRelease,  // end the pause once this key is let go (so the game never sees it)
        PassOn,           // not the menu's: as without a menu (the form's F5, the screenshot...)
    };

    // The pause began; `leaving` when it is the first Esc of a game, which
    // asks "back to the title?".
    virtual void Paused(bool leaving) = 0;
    // The pause ended.
    virtual void Resumed() = 0;
    virtual Answer Handle(const Event& ev) = 0;
    // Whether an Esc now is to ask before it reaches the game: the
    // confirmation is on, a game is under way, and no Esc of the menu's own
    // is on its way to the game.
    virtual bool AsksBeforeLeaving() const = 0;
    // The window reported an Esc (the menu's own, if one was on its way).
    virtual void EscReported() = 0;
    // Between frames and while paused (no allocation unless a line came or
    // went): the lines' time, the overlay shown.
    virtual void Refresh(uint32_t nowMs) = 0;
};

void SetHostFace(HostFace* face);
HostFace* CurrentHostFace();

// For a back end, on the window's Esc key-down (the key, or the pad's
// Back) before it hands the event on: turns it into Event::Leave when the
// face asks first, so that neither the recorder nor the game takes it as
// a key; the menu's own Esc (and every Esc with no face, or while paused)
// stays the key.
void AskBeforeLeaving(Event& ev);
// Whether the Esc key belongs to the question now rather than to the game's
// keys it is bound to (the bomb): the input back end leaves it out of its
// reading, so that the Esc that asks does not also bomb.
bool EscAsks();

}  // namespace vplat
