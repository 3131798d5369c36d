// SPDX-License-Identifier: MIT
#pragma once
// Key codes: one byte per key or mouse event, as every screen of the player reads them.
#include <cstdint>
#include <optional>

namespace qp {

using KeyCode = uint8_t;

namespace key {
inline constexpr KeyCode Backspace = 8, Tab = 9, Enter = 13, Esc = 27, Space = 32;
inline constexpr KeyCode MouseUp = 128, MouseDown = 129, MouseLeft = 130, MouseRight = 131;
inline constexpr KeyCode RightButton = 132, LeftButton = 133;
inline constexpr KeyCode ShiftTab = 143, F1 = 187, F10 = 196, F11 = 139, F12 = 140;
inline constexpr KeyCode Home = 199, Up = 200, PgUp = 201, Left = 203, Right = 205, End = 207, Down = 208,
                         PgDn = 209, Ins = 210, Del = 211;
}  // namespace key

// The code of an extended key (character 0 and scan code s), or -1 when the key is
// dropped: s + 128 for 15, 16..25, 30..38, 44..50, 59..68, 71..73, 75, 77, 79..127;
// s + 6 for 128..140; nothing for the rest.
int extendedKeyCode(int scan);

// How the mouse is read. Pc: motion moves the highlight by steps past the thresholds
// and a click acts on the highlight, as on the PC. Point: the terminal's own pointer
// points; motion does nothing and a left click acts on what is under it. In both the
// wheel moves the highlight and the right button is a button code.
enum class MouseModel : uint8_t { Pc, Point };

// Waits for one key or mouse event.
KeyCode getKey();

// A cell of the screen: column 1..80, row 1..25.
struct ScreenCell {
  int column = 0;
  int row = 0;
};

// In the pointing model, the cell of the left click that getKey last gave as
// key::LeftButton; empty in the PC model, where the click acts on the highlight.
std::optional<ScreenCell> pointedCell();

// The mouse's motion thresholds in cells (both 1 at start-up).
void setMouseThresholds(int horizontal, int vertical);
int horizontalMouseThreshold();

// The reader's start-up: looks for the mouse, sets the thresholds and the model.
void initKeyReader(MouseModel model = MouseModel::Pc);
MouseModel mouseModel();

}  // namespace qp
