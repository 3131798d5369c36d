#pragma once
// Reading what quizmake is given: a file, or standard input for "-".
#include <cstddef>
#include <limits>
#include <string>

namespace qp::quizmake {

// "-" names standard input (or output) instead of a file.
inline bool isStandardStream(const std::string& name) { return name == "-"; }

// The whole of a regular file, or of standard input for "-", or its first maxBytes. A
// folder, a pipe or a device is refused (QuizmakeError naming `what`) before it is read:
// it may never end. `size` gets the file's whole size.
std::string readInput(const std::string& path, const char* what,
                      size_t maxBytes = std::numeric_limits<size_t>::max(), size_t* size = nullptr);

}  // namespace qp::quizmake
