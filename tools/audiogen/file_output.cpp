// Writing a generated file whole.
#include "file_output.h"

#include <cstdio>

namespace audiogen {

bool WriteFile(const std::string& path, const std::vector<std::uint8_t>& bytes) {
  std::FILE* f = std::fopen(path.c_str(), "wb");
  if (f == nullptr) return false;
  // The file is closed even after a short write, and the close result counts because buffered
  // bytes may fail only then.
  const bool wrote = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
  return std::fclose(f) == 0 && wrote;
}

}  // namespace audiogen
