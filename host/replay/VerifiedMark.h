// The mark beside a stored replay that vouches for its text: NAME.replay.verified
// holds the fingerprint of the text this game recorded, or --verify
// accepted.  A replay edited since, or copied in from elsewhere, has no
// mark that matches, and the listing says so.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace replay {

inline constexpr const char* VerifiedSuffix = ".verified";

// FNV-1a (64 bit) over a replay's whole text.
uint64_t Fingerprint(std::string_view text);

// Vouches for `path` holding the text of this fingerprint.  Quiet when it
// cannot: an unmarked replay is only listed as not verified.
void MarkVerified(const std::string& path, uint64_t fingerprint);

// Whether the mark beside `path` vouches for a text of this fingerprint.
bool IsVerified(const std::string& path, uint64_t fingerprint);

// The mark's own name, deleted with its replay.
std::string VerifiedPath(const std::string& replayPath);

}  // namespace replay
