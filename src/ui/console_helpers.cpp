// SPDX-License-Identifier: MIT
#include "ui/console_helpers.h"

#include "platform/console.h"
#include "platform/dos_files.h"
#include "platform/pc_input.h"
#include "platform/waiting_points.h"
#include "ui/keys.h"
#include "ui/kit.h"

namespace qp {

void setTextColours(int fore, int back) {
  console::setAttr(makeAttr(fore >= 16 ? 128 + (fore % 16) : fore, back % 8));
}

void resetMouse() { mouse::reset(); }

void timedWait(int32_t ms) {
  resetMouse();
  const int32_t steps = ms / 100;
  if (steps <= 1) return;
  // The wait lasts (ms div 100) - 1 steps of 100 ms, as it always has; but it is one
  // sleep to that end, cut short by the input itself, not a look every 100 ms.
  const uint64_t deadline = clockMs() + static_cast<uint64_t>(steps - 1) * 100;
  for (;;) {
    if (mouse::present()) {
      int buttons, x, y;
      mouse::read(buttons, x, y);
      if (buttons != 0) {
        resetMouse();
        return;
      }
    }
    if (keyWaiting()) {
      getKey();
      return;
    }
    if (!pumpInputUntil(deadline)) return;
  }
}

void flushKeyboard() { clearKeyboardBuffer(); }

bool fileExists(const std::string& name) {
  if (name.empty()) return false;
  bool found = false;
  searchDirectory(name, [&](const DirEntry&) { return !(found = true); });
  return found;
}

std::string stripExtension(const std::string& name) {
  size_t dot = name.find('.');
  return dot == std::string::npos ? name : name.substr(0, dot);
}

}  // namespace qp
