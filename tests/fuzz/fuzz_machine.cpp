// SPDX-License-Identifier: MIT
#include "fuzz_machine.h"

#include "platform/pc_input.h"
#include "ui/keys.h"

namespace qp::fuzz {

bool FuzzMachine::QueueTerminal::readEvent(InputEvent& event, int timeoutMs) {
  if (events.empty()) {
    // Waiting without a limit for input that will never come would never return.
    if (timeoutMs < 0) throw InputExhausted();
    return false;
  }
  event = events.front();
  events.pop_front();
  return true;
}

FuzzMachine::FuzzMachine() {
  installMachine({&terminal_, &clock_, &speaker_, &random_});
  // The pauses' deadline chain is left as it is: the clock jumps to any deadline, and
  // the decoder and getKey do not depend on its value.
  resetInputState();
  initKeyReader();
}

}  // namespace qp::fuzz
