// SPDX-License-Identifier: MIT
#include "platform/io_error.h"

namespace qp {

void ioErrorStop(int code, const std::string& what, const std::string& file) {
  throw IoErrorStop(code, what, file);
}

}  // namespace qp
