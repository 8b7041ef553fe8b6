// Sprite text and the menu cursor shared by the title, the ranking screen
// and the weapon select.  Text is a row of 16 x 16 glyph sprites; every
// screen rewrites its whole text each frame from slot 0 upwards.
#include <cstring>

#include "SyokikaUnit.h"
#include "sprprocess.h"
#include "sprsystem.h"
#include "template_shared.h"

int32_t TextX = 0;
int32_t TextY = 0;
int32_t MenuCursorX = 0;
int32_t MenuCursorY = 0;
int32_t MenuDecision = 0;

int32_t DrawText(int32_t firstSlot, const char* text, bool centre) {
    const auto n = static_cast<int32_t>(std::strlen(text));
    // Centring puts the middle of the glyph row on x = 328, and TextX keeps
    // the start so a caller can line further text up with it.
    if (centre) TextX = 320 - (n - 1) * 8;
    for (int32_t i = 0; i < n; ++i) {
        vplat::TDDDDSprReg& glyph = Sprites->GetSlot(firstSlot + i);
        glyph.X = TextX + 16 * i;
        glyph.Y = TextY;
        glyph.Show();
        glyph.IShape = GlyphShape(text, i + 1);
        glyph.Frame = 0;
        // The font is 16 x 16, so this switches off any stretch the slot
        // carried from an earlier use.
        glyph.SetDisplayWidth(16);
        glyph.SetDisplayHeight(16);
    }
    TextY += 16;
    return n;
}

char* MarqueeText(const char* source, int32_t offset, int32_t count, char* out) {
    const auto length = static_cast<int64_t>(std::strlen(source));
    for (int32_t k = 0; k < count; ++k) {
        // 64-bit so that an ever-growing offset cannot overflow; the window
        // starts one character before `offset`.
        int64_t index = (static_cast<int64_t>(offset) + k - 1) % length;
        if (index < 0) index += length;
        out[k] = source[index];
    }
    out[count < 0 ? 0 : count] = '\0';
    return out;
}

namespace {

// One step of a cursor axis: only a change to a non-zero direction moves it,
// so holding the stick does not repeat.
void StepCursor(int32_t joy, int32_t oldJoy, int32_t maxIndex, int32_t& cursor) {
    if (joy == oldJoy || joy == 0) return;
    if (maxIndex != 0) SoundRequest[SoundCursor] = 1;
    cursor += joy;
    if (cursor < 0) cursor = maxIndex;
    if (cursor > maxIndex) cursor = 0;
}

bool ButtonPressed(int32_t mask) { return (JoyButton & mask) != 0 && (OldJoyButton & mask) == 0; }

}  // namespace

void MenuInput(int32_t maxX, int32_t maxY) {
    StepCursor(JoyX, OldJoyX, maxX, MenuCursorX);
    StepCursor(JoyY, OldJoyY, maxY, MenuCursorY);
    // Button 1 pressed in the same frame cancels a decide.
    MenuDecision = 0;
    if (ButtonPressed(1)) MenuDecision = 1;
    if (ButtonPressed(2)) MenuDecision -= 1;
    if (MenuDecision == 1) SoundRequest[SoundConfirm] = 1;
    // The title cursor's animation lives here because only menus tick it.
    if (GameState == StateTitle && FrameCount % 4 == 0) Reg(MenuCursorSlot).AdvanceFrame();
}

void HideSlots(int32_t from, int32_t last) {
    for (int32_t slot = from; slot <= last; ++slot) Sprites->GetSlot(slot).Hide();
}
