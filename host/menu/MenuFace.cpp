// The host's face: the menu and the lines on screen.  See MenuFace.h.
#include "MenuFace.h"

#include <cstdio>
#include <strings.h>

#include "Application.h"
#include "Backend.h"
#include "Bindings.h"
#include "HostMessages.h"
#include "DDDD.h"
#include "HostOptions.h"
#include "MenuDraw.h"
#include "options/Settings.h"
#include "replay/ReplayFile.h"
#include "replay/ReplayStore.h"
#include "template_shared.h"

namespace vhost {

namespace {

using vplat::Event;

// Windows virtual-key codes of the keys the menu always answers to.
constexpr int VkReturn = 13, VkLeft = 37, VkUp = 38, VkRight = 39, VkDown = 40;

bool Listed(const std::vector<std::string>& names, const char* name) {
    if (!name) return false;
    for (const std::string& n : names)
        if (strcasecmp(n.c_str(), name) == 0) return true;
    return false;
}

// The settings each options row writes.
const char* const OptionSetting[OptionRowCount] = {"music-volume", "effects-volume", "mute", "fullscreen",
                                                    "scale", "scaling", "pause-on-focus-loss", "confirm-leaving",
                                                    ""};

// A game the player would lose by leaving now.
bool GameUnderWay() { return GameState == StatePlay || GameState == StateWeaponSelect; }

std::string Clock(int64_t frames) {
    // The game counts 50 frames to the second: 12250 frames are 245 seconds, shown as 4:05.
    const int64_t seconds = frames / 50;
    char text[24];  // room for any count the compiler can think of
    std::snprintf(text, sizeof text, "%lld:%02lld", static_cast<long long>(seconds / 60),
                  static_cast<long long>(seconds % 60));
    return text;
}

}  // namespace

// Take copies the glyphs, so the sheet is needed only during this call. If it is null or too
// small, font_ stays empty and text is skipped while the panels still draw.
MenuFace::MenuFace(std::string settingsPath, const uint32_t* fontSheet, int width, int height)
    : settingsPath_(std::move(settingsPath)), menu_(vplat::Options()), overlay_(640, 480) {
    // The game has said already what was wrong with its sheets.
    font_.Take(fontSheet, width, height);
}

void MenuFace::Paused(bool leaving) {
    // The replays are listed afresh at each pause, before the main page opens; the leaving
    // question has no use for them.
    if (!leaving) ListReplays();
    menu_.GameUnderWay(GameUnderWay());  // no frame runs while it is open
    menu_.Open(leaving ? MenuPage::ConfirmLeave : MenuPage::Main);
    Redraw();
}

void MenuFace::Resumed() {
    menu_.Close();
    Redraw();
}

bool MenuFace::AsksBeforeLeaving() const {
    // Once the player has chosen to go back to the title, the queued Esc must not raise the
    // question again; the flag holds until EscReported clears it.
    return !escGoesThrough_ && LeavingAsks(vplat::Options(), GameUnderWay());
}

void MenuFace::Refresh(uint32_t nowMs) {
    if (vplat::Messages().Update(nowMs)) Redraw();
}

// Everything but a pad button goes to Key. The redraw follows each handled event, so the branches
// below, and the messages they post, need not draw for themselves.
vplat::HostFace::Answer MenuFace::Handle(const Event& ev) {
    if (!menu_.IsOpen()) return Answer::PassOn;
    const Answer answer = ev.type == Event::PadButton ? Pad(ev) : Key(ev);
    Redraw();
    return answer;
}

vplat::HostFace::Answer MenuFace::Key(const Event& ev) {
    if (ev.vk == vplat::VK_F5) return Answer::PassOn;  // the window's own key still works
    const vplat::HostOptions& o = vplat::Options();
    // Esc is sent as Back and means yes here, any other key as Choose and means no, as the panel's
    // text says.
    if (menu_.Page() == MenuPage::ConfirmLeave)
        return Answered(menu_.Command(ev.vk == vplat::VK_ESCAPE ? MenuCommand::Back : MenuCommand::Choose), ev);
    // Capture comes before the commands are looked up, so that the arrows and Return can be
    // offered to Bind too; F5 and Esc never reach it from here.
    if (menu_.Capturing() && !menu_.CapturingPad()) {
        if (ev.vk == vplat::VK_ESCAPE) return Answered(menu_.Command(MenuCommand::Back), ev);
        return Answered(menu_.Bind(ev.name ? ev.name : ""), ev);
    }
    if (menu_.Capturing()) return ev.vk == vplat::VK_ESCAPE ? Answered(menu_.Command(MenuCommand::Back), ev) : Answer::Stay;
    const auto bound = [&](vplat::KeyAction a) { return Listed(vplat::BoundKeys(o, a), ev.name); };
    MenuCommand command;
    // The first match wins: a key bound to both up and shoot moves the cursor.
    if (ev.vk == VkUp || bound(vplat::ActUp)) command = MenuCommand::Up;
    else if (ev.vk == VkDown || bound(vplat::ActDown)) command = MenuCommand::Down;
    else if (ev.vk == VkLeft || bound(vplat::ActLeft)) command = MenuCommand::Left;
    else if (ev.vk == VkRight || bound(vplat::ActRight)) command = MenuCommand::Right;
    else if (ev.vk == VkReturn || bound(vplat::ActShoot)) command = MenuCommand::Choose;
    else if (ev.vk == vplat::VK_ESCAPE || bound(vplat::ActBomb)) command = MenuCommand::Back;
    else return Answer::Stay;
    return Answered(menu_.Command(command), ev);
}

vplat::HostFace::Answer MenuFace::Pad(const Event& ev) {
    const vplat::HostOptions& o = vplat::Options();
    // A button is offered to Bind before it can be read as a command, b included; the way out of
    // the capture is Esc, which Key handles.
    if (menu_.CapturingPad()) return Answered(menu_.Bind(ev.name ? ev.name : ""), ev);
    if (menu_.Capturing()) return Answer::Stay;
    const auto is = [&](const char* button) { return ev.name && strcasecmp(ev.name, button) == 0; };
    const auto bound = [&](vplat::PadAction a) { return Listed(vplat::BoundPadButtons(o, a), ev.name); };
    if (menu_.Page() == MenuPage::ConfirmLeave)  // the pad's Back is the Esc key, which says yes
        return Answered(menu_.Command(MenuCommand::Choose), ev);
    MenuCommand command;
    if (is("dpup")) command = MenuCommand::Up;
    else if (is("dpdown")) command = MenuCommand::Down;
    else if (is("dpleft")) command = MenuCommand::Left;
    else if (is("dpright")) command = MenuCommand::Right;
    else if (is("a") || bound(vplat::PadShoot)) command = MenuCommand::Choose;
    else if (is("b") || bound(vplat::PadBomb)) command = MenuCommand::Back;
    else return Answer::Stay;
    return Answered(menu_.Command(command), ev);
}

// What the application is to do; the effects on the window, the sound and
// the settings file happen here.
vplat::HostFace::Answer MenuFace::Answered(MenuAnswer answer, const Event& ev) {
    vplat::Video* video = vplat::CurrentBackend().video;
    // A key that resumes is let go first, so the game never sees it pressed.
    const Answer resume = ev.type == Event::PadButton ? Answer::Resume : Answer::ResumeOnRelease;
    switch (answer.kind) {
        case MenuAnswer::Nothing: return Answer::Stay;
        case MenuAnswer::Resume: return resume;
        case MenuAnswer::BackToTitle:
            // The game's own Esc, at the first frame after the pause; on the
            // title it would quit, so there the menu only resumes.
            if (GameState == StateTitle) return resume;
            // Set before the Esc is queued, so that AsksBeforeLeaving lets it through without a
            // second question.
            escGoesThrough_ = true;
            video->PushEvent(vplat::VK_ESCAPE);
            return Answer::Resume;
        case MenuAnswer::Quit: video->PushEvent(0); return Answer::Stay;
        case MenuAnswer::Changed:
            // answer.value is the options row and also the index into OptionSetting, so that table
            // must keep the order of the OptionRow values. The change is applied first and is not
            // undone if saving fails.
            Apply(answer.value);
            Save({OptionSetting[answer.value]});
            return Answer::Stay;
        case MenuAnswer::Rebound: {
            // The input takes the new bindings first; then all the key, host-key and pad settings
            // are named for saving, whichever of them the rebinding touched.
            vplat::CurrentBackend().input->ApplyBindings();
            std::vector<std::string> names;
            for (int a = 0; a < vplat::KeyActionCount; ++a)
                names.push_back(std::string("key-") + vplat::KeyActionName(vplat::KeyAction(a)));
            for (int k = 0; k < vplat::HostKeyCount; ++k)
                names.push_back(std::string("key-") + vplat::HostKeyName(vplat::HostKey(k)));
            for (int a = 0; a < vplat::PadActionCount; ++a)
                names.push_back(std::string("pad-") + vplat::PadActionName(vplat::PadAction(a)));
            Save(names);
            return Answer::Stay;
        }
        case MenuAnswer::Watch:
            // Set before the close is queued, so the path is there when the session ends. The
            // index is the row's position as ListReplays filled the list.
            ReplayToWatch() = menu_.Replays()[answer.value].path;
            video->PushEvent(0);  // the session ends as with Quit, and is saved
            return Answer::Stay;
    }
    return Answer::Stay;
}

void MenuFace::Apply(int row) {
    const vplat::Backend& b = vplat::CurrentBackend();
    switch (OptionRow(row)) {
        case RowMusicVolume:
        case RowEffectsVolume:
        case RowMute:
            if (b.audio) b.audio->ApplyVolumes();
            break;
        case RowFullScreen: b.video->PushEvent(vplat::VK_F5); break;  // the form's F5, so the game's flag follows
        case RowWindowScale:
        case RowScaling: b.video->ApplyOptions(); break;
        default: break;
    }
}

void MenuFace::Save(const std::vector<std::string>& names) {
    std::string why;
    // Without a path nothing is written, and MenuSettingsSaved is not called either.
    if (settingsPath_.empty()) return;
    if (vplat::SaveChangedSettings(settingsPath_, vplat::Options(), names, why)) {
        // The first call fetches the std::function and the second runs it; an empty one would
        // throw if called, hence the test.
        if (MenuSettingsSaved()) MenuSettingsSaved()();
        return;
    }
    // The full reason goes to stderr; the screen gets a short line, drawn by the Redraw at the end
    // of Handle.
    std::fprintf(stderr, "vantorel: the settings were not saved: %s\n", why.c_str());
    vplat::Messages().Post("SETTINGS NOT SAVED (SEE STDERR)");
}

void MenuFace::ListReplays() {
    std::vector<ReplayRow> rows;
    for (const replay::StoredReplay& r : replay::ListReplays(replay::ReplayFolder())) {
        const replay::ReplayHeader& h = r.header;
        // "12-18 19:40 S1 ROTATE 12345 #3 4:05": the best game of the session,
        // and "?" after one the store does not count as verified.
        const replay::GameEntry* best = nullptr;
        // The comparison is strict, so of two equal scores the earlier game is kept.
        for (const replay::GameEntry& g : h.games)
            if (!best || g.score > best->score) best = &g;
        // From "YYYY-MM-DD HH:MM:SS" this takes the 11 characters after the year, "MM-DD HH:MM"; a
        // text under 16 characters is used whole.
        std::string line = h.started.size() >= 16 ? h.started.substr(5, 11) : h.started;
        if (best) {
            line += " S" + std::to_string(best->stage) + " " + replay::WeaponName(best->weapon) + " " +
                    std::to_string(best->score);
            if (best->place > 0) line += " #" + std::to_string(best->place);
        } else {
            line += " NO GAME";
        }
        line += " " + Clock(h.frames);
        if (!r.verified) line += " ?";  // neither recorded nor verified by this game as it is
        // The path travels with the line, and the row's position is what the notice and Watch
        // later look it up by.
        rows.push_back({line, r.path});
    }
    menu_.SetReplays(std::move(rows));
}

// Builds the whole layer anew from the menu and the messages, the messages last so that they lie
// on top.
void MenuFace::Redraw() {
    overlay_.Clear();
    DrawMenu(menu_, font_, overlay_);
    DrawMessages(vplat::Messages(), font_, overlay_);
    vplat::Video* video = vplat::CurrentBackend().video;
    const bool show = !overlay_.Empty();
    // An empty layer is sent once, as a null pointer, when something was shown before; after that,
    // empty redraws leave the window alone.
    if (!video || (!show && !shown_)) return;
    video->SetOverlay(show ? overlay_.Pixels() : nullptr, overlay_.Width(), overlay_.Height());
    shown_ = show;
}

namespace {
std::unique_ptr<MenuFace> theFace;
}

std::string& MenuSettingsPath() {
    // A static inside the function is built on first use, so it can be assigned before
    // StartMenuFace whatever the order of static initialisation.
    static std::string path;
    return path;
}

std::string& ReplayToWatch() {
    static std::string path;
    return path;
}

bool& MenuOffersQuit() {
    static bool offered = true;
    return offered;
}

bool& MenuOffersScreenshot() {
    static bool offered = true;
    return offered;
}

std::function<void()>& MenuSettingsSaved() {
    static std::function<void()> saved;
    return saved;
}

void StartMenuFace() {
    const vplat::TDDDDSurface* font = Sheets[0];
    theFace = std::make_unique<MenuFace>(MenuSettingsPath(), font ? font->Pixels() : nullptr,
                                         font ? font->Width() : 0, font ? font->Height() : 0);
    // Both offers are passed on before the face is installed, so the menu is set up by the time
    // the host can call it.
    theFace->OfferQuit(MenuOffersQuit());
    theFace->OfferScreenshot(MenuOffersScreenshot());
    vplat::SetHostFace(theFace.get());
}

void StopMenuFace() {
    // The host lets go of its plain pointer before the face is destroyed; the other way round it
    // would hold a dangling one.
    vplat::SetHostFace(nullptr);
    theFace.reset();
}

}  // namespace vhost
