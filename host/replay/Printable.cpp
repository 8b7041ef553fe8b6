/*
 * Walks the text once, copying each sequence PrintableSequence accepts and writing other bytes as
 * escapes, until the text ends or the output reaches the limit.
 */
#include "Printable.h"

#include <cstdio>

namespace replay {

namespace {

// The length of the well-formed UTF-8 sequence of a printable character
// that starts at `s[i]`, or 0.
size_t PrintableSequence(std::string_view s, size_t i) {
    const auto byte = [&](size_t k) { return static_cast<unsigned char>(s[k]); };
    const unsigned char c = byte(i);
    if (c >= 0x20 && c < 0x7f) return 1;
    // C0, C1 and F5 to FF begin no valid sequence, so they give 0, as does a stray continuation
    // byte.
    size_t length = c >= 0xc2 && c <= 0xdf ? 2 : c >= 0xe0 && c <= 0xef ? 3 : c >= 0xf0 && c <= 0xf4 ? 4 : 0;
    if (length == 0 || i + length > s.size()) return 0;
    for (size_t k = 1; k < length; ++k)
        if ((byte(i + k) & 0xc0) != 0x80) return 0;
    if (c == 0xc2 && byte(i + 1) < 0xa0) return 0;  // U+0080..U+009F: control characters
    if (c == 0xe0 && byte(i + 1) < 0xa0) return 0;  // overlong
    if (c == 0xed && byte(i + 1) >= 0xa0) return 0;  // surrogates
    if (c == 0xf0 && byte(i + 1) < 0x90) return 0;  // overlong
    if (c == 0xf4 && byte(i + 1) >= 0x90) return 0;  // beyond U+10FFFF
    return length;
}

}  // namespace

std::string Printable(std::string_view text, size_t limit) {
    std::string out;
    for (size_t i = 0; i < text.size();) {
        // The limit counts output bytes, escapes included, and is tested between pieces, so none
        // is split.
        if (out.size() >= limit) {
            out += "...";
            break;
        }
        const size_t n = PrintableSequence(text, i);
        // A backslash is doubled so that a literal \x1b in the text differs from an escaped byte.
        if (n > 0 && text[i] != '\\') {
            out.append(text.substr(i, n));
            i += n;
            continue;
        }
        char escaped[8];
        std::snprintf(escaped, sizeof escaped, text[i] == '\\' ? "\\\\" : "\\x%02x",
                      static_cast<unsigned char>(text[i]));
        out += escaped;
        // Only one byte is passed, so E2 41 gives \xe2 and then A.
        ++i;
    }
    return out;
}

}  // namespace replay
