// Text from a file made safe for a terminal: every control character and
// every byte that is not part of well-formed UTF-8 is shown escaped (\x1b),
// and a very long text is cut, so that a hostile replay cannot clear the
// screen or flood it through a message or the listing.
#pragma once

#include <string>
#include <string_view>

namespace replay {

// At most `limit` characters of `text` are kept ("..." marks a cut).
std::string Printable(std::string_view text, size_t limit = 200);

}  // namespace replay
