// SPDX-License-Identifier: MIT
#pragma once
// Helpers every screen uses: text colours, the mouse reset, the interruptible timed
// wait, the keyboard flush, the existence test and the extension cut.
#include <cstdint>
#include <string>

#include "ui/colours.h"

namespace qp {

// Text colours for later console output and clearing; a foreground of 16 or more
// blinks (foreground mod 16); the background is taken mod 8.
void setTextColours(int fore, int back);
inline void setTextColours(ColourPair c) { setTextColours(c.fore, c.back); }
void resetMouse();
// Waits (ms div 100) - 1 steps of 100 ms; a key or a mouse button ends it the moment
// it comes (the key is read and dropped).
void timedWait(int32_t ms);
void flushKeyboard();
// True when a directory search for the name (wildcards allowed) finds any entry.
bool fileExists(const std::string& name);
// The part before the first "."; the whole name when it has none.
std::string stripExtension(const std::string& name);

}  // namespace qp
