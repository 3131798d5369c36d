#pragma once
// Writing a file so that it is either all there or, as before, not touched.
#include <cstdint>
#include <string>
#include <string_view>

namespace qp::quizmake {

// Writes a temporary file beside the target and renames it over the target. A file it
// replaces keeps its permissions. Throws QuizmakeError when that fails; the temporary
// file is removed then, and also when SIGINT, SIGTERM, SIGHUP, SIGQUIT or SIGXFSZ end quizmake
// while it writes.
void writeFileWhole(const std::string& path, std::string_view bytes);

}  // namespace qp::quizmake
