// SPDX-License-Identifier: MIT
#include "platform/video.h"

namespace qp {

VideoMemory& video() {
  static VideoMemory screen;
  return screen;
}

}  // namespace qp
