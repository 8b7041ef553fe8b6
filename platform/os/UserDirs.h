// The desktop's named folders as user-dirs.dirs gives them (written by
// xdg-user-dirs-update): lines of NAME="VALUE", where VALUE is an absolute
// path or one starting with $HOME/, and '#' starts a comment.
#pragma once

#include <string>
#include <string_view>

namespace vplat {

// The folder `name` (e.g. "XDG_PICTURES_DIR") from the file's text, with
// $HOME replaced by `home`; empty when the file does not set it, or sets it
// to a value the format does not allow (relative, unquoted, $HOME with no
// home known).  Windows line ends and blanks around the '=' are taken.
std::string UserDirFromText(std::string_view text, std::string_view name, const std::string& home);

}  // namespace vplat
