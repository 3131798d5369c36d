#include "input_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <iostream>
#include <sstream>

#include "finding.h"
#include "quizmake_error.h"

namespace qp::quizmake {

std::string readInput(const std::string& path, const char* what, size_t maxBytes, size_t* size) {
  std::string text;
  if (isStandardStream(path)) {
    std::ostringstream in;
    in << std::cin.rdbuf();
    if (std::cin.bad()) throw QuizmakeError(kStandardInputName, std::string("cannot read the ") + what);
    return in.str();
  }
  int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) throw QuizmakeError(path, std::string("cannot read the ") + what + ": " + std::strerror(errno));
  struct stat st {};
  if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    ::close(fd);
    throw QuizmakeError(path, std::string("cannot read the ") + what + ": not a regular file");
  }
  if (size) *size = static_cast<size_t>(st.st_size);
  text.resize(std::min(static_cast<size_t>(st.st_size), maxBytes));
  size_t done = 0;
  while (done < text.size()) {
    ssize_t n = ::read(fd, text.data() + done, text.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      std::string reason = std::strerror(errno);
      ::close(fd);
      throw QuizmakeError(path, std::string("cannot read the ") + what + ": " + reason);
    }
    if (n == 0) break;
    done += static_cast<size_t>(n);
  }
  ::close(fd);
  text.resize(done);
  return text;
}

}  // namespace qp::quizmake
