#include "ui/console_helpers.h"

#include "platform/console.h"
#include "platform/dos_files.h"
#include "platform/pc_input.h"
#include "ui/keys.h"
#include "ui/kit.h"

namespace qp {

void setTextColours(int fore, int back) {
  console::setAttr(makeAttr(fore >= 16 ? 128 + (fore % 16) : fore, back % 8));
}

void resetMouse() { mouse::reset(); }

void timedWait(int32_t ms) {
  resetMouse();
  int32_t steps = ms / 100;
  for (int32_t counter = 1; counter < steps; ++counter) {
    pauseMs(100);
    if (mouse::present()) {
      pumpPendingInput();
      int buttons, x, y;
      mouse::read(buttons, x, y);
      if (buttons != 0) {
        resetMouse();
        return;
      }
    }
    if (keyPressed()) {
      getKey();
      return;
    }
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
