// SPDX-License-Identifier: MIT
#pragma once
// The system's own host: the environment, programs run through /bin/sh, and the
// lookup of a program in the current folder.
#include "platform/machine.h"

namespace qp {

Host& systemHost();

}  // namespace qp
