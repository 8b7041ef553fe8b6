// The default key and pad bindings, their names in the settings file, and
// which bindings are refused.  Keys are SDL scancode names (a key's
// position, so a binding means the same key on every keyboard layout); pad
// buttons are SDL game-controller button names.  The SDL back end turns the
// names into codes whenever the bindings change.
#pragma once

#include <string>
#include <vector>

#include "HostOptions.h"

namespace vplat {

// "up", "shoot", "pause", ...: the word after "key-" or "pad-" in the settings file.
const char* KeyActionName(KeyAction action);
const char* PadActionName(PadAction action);
const char* HostKeyName(HostKey key);

const std::vector<std::string>& DefaultKeys(KeyAction action);
const std::vector<std::string>& DefaultPadButtons(PadAction action);
const std::vector<std::string>& DefaultHostKeys(HostKey key);

// The names in force: the player's list, or the defaults when it is empty.
const std::vector<std::string>& BoundKeys(const HostOptions& options, KeyAction action);
const std::vector<std::string>& BoundPadButtons(const HostOptions& options, PadAction action);
const std::vector<std::string>& BoundHostKeys(const HostOptions& options, HostKey key);

// The keys and buttons the host's menu always answers to, whatever the
// bindings: Esc goes back (and resumes, and leaves the title), Return and
// keypad Enter choose, the arrows move; on a pad B, A and the d-pad.
bool IsMenuKey(const std::string& key);
bool IsMenuPadButton(const std::string& button);

// Why a binding would leave the player without a way to resume, choose or
// quit (nullptr when it is fine): the host's keys and the pad's pause and
// Back may not take the menu's own keys and buttons, and no list may be
// emptied.  Names compare without regard to case, as SDL's do.
const char* RefusedHostKeys(HostKey key, const std::vector<std::string>& keys);
const char* RefusedPadButtons(PadAction action, const std::vector<std::string>& buttons);
const char* RefusedKeys(KeyAction action, const std::vector<std::string>& keys);

}  // namespace vplat
