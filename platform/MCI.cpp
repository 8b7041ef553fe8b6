// The music commands, parsed from their strings and carried out by the
// back end's music player.
#include "MCI.h"

#include <cstring>

#include "Backend.h"

namespace vplat {

namespace {

// Splits a command into at most eight words in a fixed buffer.
int SplitWords(const char* command, char* buf, size_t bufLen, const char* words[8]) {
    std::strncpy(buf, command, bufLen - 1);
    buf[bufLen - 1] = '\0';
    int n = 0;
    for (char* p = std::strtok(buf, " "); p && n < 8; p = std::strtok(nullptr, " ")) words[n++] = p;
    return n;
}

void (*Observer)(const char*) = nullptr;

bool Is(const char* a, const char* b) { return std::strcmp(a, b) == 0; }

}  // namespace

void SetMciObserver(void (*observer)(const char* command)) { Observer = observer; }

uint32_t mciSendStringA(const char* command, char* returnBuffer, uint32_t returnLength, void*) {
    if (Observer && command) Observer(command);
    Music* music = CurrentBackend().music;
    if (!music || !command) return 1;
    char buf[256];
    const char* w[8];
    const int n = SplitWords(command, buf, sizeof buf, w);
    bool ok = false;
    if (n == 4 && Is(w[0], "open") && Is(w[2], "alias")) {
        ok = music->Open(w[1]);
    } else if (n >= 2 && Is(w[0], "play")) {
        ok = music->Play();
    } else if (n == 4 && Is(w[0], "seek") && Is(w[2], "to") && Is(w[3], "start")) {
        ok = music->Rewind();
    } else if (n == 3 && Is(w[0], "status") && Is(w[2], "mode")) {
        char mode[32];
        ok = music->Status(mode, sizeof mode);
        if (ok && returnBuffer && returnLength > 0) {
            // Like the system call: the answer, NUL-terminated, cut to fit.
            std::strncpy(returnBuffer, mode, returnLength - 1);
            returnBuffer[returnLength - 1] = '\0';
        }
    }
    return ok ? 0 : 1;
}

}  // namespace vplat
