// Writing a generated file in one go.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace audiogen {

// Returns false (and leaves errno meaningful) when the file cannot be written.
bool WriteFile(const std::string& path, const std::vector<std::uint8_t>& bytes);

}  // namespace audiogen
