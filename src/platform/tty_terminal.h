#pragma once
// The real terminal: ncursesw for output, our own decoder for input, xterm mouse
// reporting, the alternate screen, and the terminal given back exactly as it was
// found on every way out (normal end, I/O error stop, signals, crashes).
#include <memory>

#include "platform/machine.h"

namespace qp {

// Takes over the terminal. Null when standard input or output is not a terminal.
std::unique_ptr<Terminal> openTtyTerminal();

// Gives the terminal back (cooked mode, cursor shown, mouse off, main screen).
// Safe to call more than once; the terminal object stays usable for nothing after.
void releaseTty();

}  // namespace qp
