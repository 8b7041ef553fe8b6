// A small command-string interface to the music player.
//
// Understands "open FILE alias NAME", "play NAME [notify]",
// "seek NAME to start" and "status NAME mode" (answer "playing" or
// "stopped").  Returns 0 on success and non-zero on failure; on failure the
// return buffer is left as it was.
#pragma once

#include <cstdint>

namespace vplat {

uint32_t mciSendStringA(const char* command, char* returnBuffer, uint32_t returnLength,
                        void* callbackWindow);

// Lets the headless runner see every command string as it is sent.
void SetMciObserver(void (*observer)(const char* command));

}  // namespace vplat
