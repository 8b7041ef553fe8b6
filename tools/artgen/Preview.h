// atlas-preview.png: every shape enlarged twice on a checkerboard, labelled
// with its number and grouped as the atlas groups them.
#pragma once

#include <filesystem>
#include <string>

#include "Palette.h"

namespace art {

bool WritePreview(const IndexedSheets& sheets, const std::filesystem::path& path, std::string& why);

// The indexed sheets as ARGB pictures, index 0 transparent.  The caller
// destroys the surfaces.
SheetSurfaces ToSurfaces(const IndexedSheets& sheets);

}  // namespace art
