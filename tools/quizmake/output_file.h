#pragma once
// Writing a file so that it is either all there or, as before, not touched.
#include <cstdint>
#include <string>
#include <vector>

namespace qp::quizmake {

// Writes a temporary file beside the target and renames it over the target. Throws
// QuizmakeError when that fails; the temporary file is removed.
void writeFileWhole(const std::string& path, const std::vector<uint8_t>& bytes);

}  // namespace qp::quizmake
