/*
 * Writes and checks the small file beside a replay that holds its text's fingerprint in hex.
 * Marking and checking both build that content with MarkText, so a change of format there reaches
 * both, and marks in the old format stop matching.
 */
#include "VerifiedMark.h"

#include <cinttypes>
#include <cstdio>

#include "os/FileRead.h"
#include "os/FileWrite.h"

namespace replay {

namespace {

// The mark's whole text.
std::string MarkText(uint64_t fingerprint) {
    char text[32];
    std::snprintf(text, sizeof text, "%016" PRIx64 "\n", fingerprint);
    return text;
}

}  // namespace

uint64_t Fingerprint(std::string_view text) {
    uint64_t h = 14695981039346656037ULL;
    for (char c : text) {
        // Where char is signed, a byte from 0x80 up would otherwise spread its sign over the
        // hash's upper bits.
        h ^= static_cast<unsigned char>(c);
        h *= 1099511628211ULL;
    }
    return h;
}

std::string VerifiedPath(const std::string& replayPath) { return replayPath + VerifiedSuffix; }

void MarkVerified(const std::string& path, uint64_t fingerprint) {
    const std::string text = MarkText(fingerprint);
    char why[512];
    vplat::ReplaceFileAtomically(VerifiedPath(path).c_str(), text.data(), text.size(), why, sizeof why);
}

bool IsVerified(const std::string& path, uint64_t fingerprint) {
    const vplat::FileContents mark = vplat::ReadWholeFile(VerifiedPath(path), vplat::FileKind::Replay);
    // The whole content must match; a mark that cannot be read counts as none.
    return mark.status == vplat::ReadStatus::Read &&
           std::string(mark.bytes.begin(), mark.bytes.end()) == MarkText(fingerprint);
}

}  // namespace replay
