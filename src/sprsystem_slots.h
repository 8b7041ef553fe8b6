// The sprite-slot map: which of the 670 slots each kind of object uses.
// Lower slots are drawn later and so lie on top.  Every other file names its
// slots from here; a kind's process walks its range in ascending order.
#pragma once

#include <cstdint>

// A run of neighbouring slots, both ends included.
struct SlotRange {
    int32_t first, last;
    constexpr int32_t Count() const { return last - first + 1; }
};

constexpr int32_t SlotTotal = 670;
constexpr SlotRange AllSlots{0, SlotTotal - 1};

// Sprite text, from slot 0 upward; each screen rewrites its own span.
constexpr SlotRange HudTextSlots{0, 87};       // play: numbers and game-over lines
constexpr SlotRange MenuTextSlots{0, 89};      // title and weapon select
constexpr SlotRange RankingTextSlots{0, 300};  // ranking screen

constexpr int32_t GaugeBarSlot = 90;
constexpr int32_t GaugeFrameSlot = 91;
constexpr int32_t MenuCursorSlot = 100;    // title
constexpr int32_t TitlePictureSlot = 101;  // title
constexpr SlotRange PanelSlots{100, 104};  // right-hand panel tiles: weapon select, play

// Enemy bullets fill from the bottom up, items from the top down; both turn
// into vanishing sprites in place.
constexpr SlotRange BulletSlots{105, 404};

// The ship group, freed together when the ship is destroyed (412..414 are
// reserved with it and never used).
constexpr SlotRange ShipGroupSlots{405, 414};
constexpr int32_t HyperFlashSlot = 405;
constexpr int32_t ShieldSlot = 410;
constexpr int32_t ShipSlot = 411;
// Option i (0 or 1) is slot 408 + i; the barrier that rides on it is
// 407 - i, so barrier 0 is 407 and is always handled first.
constexpr int32_t OptionSlot(int32_t i) { return 408 + i; }
constexpr int32_t BarrierSlot(int32_t i) { return 407 - i; }

constexpr SlotRange AfterimageSlots{415, 419};
constexpr SlotRange EffectSlots{420, 509};
constexpr SlotRange ShotSlots{510, 559};  // player shots and bomb shards
constexpr SlotRange EnemySlots{560, 589};
constexpr SlotRange PopupSlots{590, 629};  // item-count pop-ups, four digits each
constexpr SlotRange StarSlots{630, 669};
