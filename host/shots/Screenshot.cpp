// Screenshots: the pictures folder as the desktop names it, a name by date
// and time that never replaces an older picture, a file written whole.
#include "Screenshot.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string_view>

#include "HostMessages.h"
#include "os/FileRead.h"
#include "os/FileWrite.h"
#include "os/UserDirs.h"
#include "os/UserFolder.h"
#include "picture/PngFile.h"

namespace vhost {

using namespace vplat;

namespace {

std::string Env(const char* name) {
    const char* v = std::getenv(name);
    return v ? std::string(v) : std::string();
}

// A folder from the environment: only absolute ones count, as the
// desktop's base-directory rules ask.
std::string FolderFromEnv(const char* name) {
    std::string v = Env(name);
    return !v.empty() && v.front() == '/' ? v : std::string();
}

// XDG_PICTURES_DIR as user-dirs.dirs sets it: XDG_PICTURES_DIR="$HOME/Pictures".
std::string PicturesDirFromUserDirs(const std::string& home) {
    std::string config = FolderFromEnv("XDG_CONFIG_HOME");
    if (config.empty() && !home.empty()) config = home + "/.config";
    if (config.empty()) return {};
    // Through the checked reader, like every file the game reads: a pipe
    // or a device here would otherwise stop the screenshot for good.
    const FileContents file = ReadWholeFile(config + "/user-dirs.dirs", FileKind::Settings);
    if (file.status != ReadStatus::Read) return {};
    const std::string_view text(reinterpret_cast<const char*>(file.bytes.data()), file.bytes.size());
    return UserDirFromText(text, "XDG_PICTURES_DIR", home);
}

}  // namespace

std::vector<std::string> ScreenshotFolders() {
    const std::string home = Env("HOME");
    std::string pictures = FolderFromEnv("XDG_PICTURES_DIR");
    if (pictures.empty()) pictures = PicturesDirFromUserDirs(home);
    // The desktop marks a folder it does not use by setting it to the home.
    if (pictures == home || pictures == home + "/") pictures.clear();
    std::vector<std::string> folders;
    if (!pictures.empty()) folders.push_back(pictures + "/vantorel");
    if (!home.empty()) folders.push_back(home + "/Pictures/vantorel");
    std::string data = FolderFromEnv("XDG_DATA_HOME");
    if (data.empty() && !home.empty()) data = home + "/.local/share";
    if (!data.empty()) folders.push_back(data + "/vantorel");
    return folders;
}

std::string ScreenshotName(std::time_t when, int n) {
    std::tm local{};
    localtime_r(&when, &local);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y-%m-%d_%H-%M-%S", &local);
    char name[64];
    if (n > 1) std::snprintf(name, sizeof name, "vantorel-%s-%d.png", stamp, n);
    else std::snprintf(name, sizeof name, "vantorel-%s.png", stamp);
    return name;
}

std::string SaveScreenshot(const uint32_t* pixels, int width, int height) {
    std::vector<uint8_t> png;
    if (!EncodePng(pixels, width, height, png)) {
        std::fprintf(stderr, "vantorel: no screenshot: the picture cannot be encoded\n");
        Messages().Post("NO SCREENSHOT (SEE STANDARD ERROR)");
        return {};
    }
    const std::time_t now = std::time(nullptr);
    char why[512] = "no folder for pictures (HOME is not set)";
    for (const std::string& folder : ScreenshotFolders()) {
        if (!MakeSharedFolders(folder)) {
            std::snprintf(why, sizeof why, "cannot make %s (%s)", folder.c_str(), std::strerror(errno));
            continue;
        }
        for (int n = 1; n <= 100; ++n) {
            const std::string path = folder + "/" + ScreenshotName(now, n);
            const NewFile result = CreateNewFile(path.c_str(), png.data(), png.size(), why, sizeof why);
            if (result == NewFile::Written) {
                std::fprintf(stderr, "vantorel: screenshot saved as %s\n", path.c_str());
                Messages().Post(("SAVED " + ScreenshotName(now, n)).c_str());
                return path;
            }
            if (result == NewFile::Failed) break;
        }
    }
    std::fprintf(stderr, "vantorel: no screenshot: %s\n", why);
    Messages().Post("NO SCREENSHOT (SEE STANDARD ERROR)");
    return {};
}

}  // namespace vhost
