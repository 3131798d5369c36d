// SPDX-License-Identifier: MIT
#pragma once
// The terminal's mouse reporting, as the player asks for it: every motion and button
// (any-event tracking) with SGR coordinates, which have no upper limit.

namespace qp {

inline constexpr char kMouseReportingOn[] = "\033[?1003h\033[?1006h";
// Also the button-event and normal modes: whatever a child program or an earlier
// program left on, the user gets a terminal without mouse reporting.
inline constexpr char kMouseReportingOff[] = "\033[?1003l\033[?1006l\033[?1000l\033[?1002l";

}  // namespace qp
