// What the page's back-end files share among themselves (never seen outside
// platform/web).
#pragma once

#include "Backend.h"

namespace vplat::web {

Clock& TheClock();
Video& TheVideo();
Input& TheInput();
Audio& TheAudio();
Music& TheMusic();

// The page's events, queued by its handlers for Video::PollEvent.
void QueueEvent(const Event& ev);

// Key presses by position: the page's handlers report them, the input
// component reads them at its poll.  A press is held until the poll after
// it, so a tap shorter than a frame is still seen.
void KeyPressed(const char* code);
void KeyReleased(const char* code);
void ForgetKeys();  // the page lost the focus: nothing stays held
// Resolves the player's key and pad bindings (at start-up, and again when
// the menu changed them).
void SetUpInput();

// The virtual-key code of a key by its position ("KeyZ", "F5"), or 0.
int VirtualKeyOfCode(const char* code);
// The name a binding gives the key at this position ("Z", "Return"), or
// null: what the menu's binding by pressing writes.
const char* KeyNameOfCode(const char* code);
// The name of a standard-mapping pad button ("a", "start"), or null.
const char* PadButtonName(int button);
// The host's key (HostKey) bound to this position, or -1.
int BoundHostKeyOfCode(const char* code);
// The position code of a key binding's name ("Z", "Keypad 8"), or null.
const char* CodeOfKeyName(const char* name);
// The standard-mapping button index of a pad binding's name ("a"), or -1.
int PadButtonOfName(const char* name);

// Whether the picture is in full screen now, as the page reports it.
void FullScreenChanged(bool on);

}  // namespace vplat::web
