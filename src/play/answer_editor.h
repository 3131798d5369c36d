// SPDX-License-Identifier: MIT
#pragma once
// The one-line editor of a typed answer: a field of fixed length (60) that the user
// types into, in overwrite mode or, after Ins, insert mode, until Enter.
#include <string>

#include "ui/keys.h"

namespace qp {

inline constexpr int kAnswerFieldLength = 60;

// The text being edited and where the user is in it. The text keeps its length.
struct AnswerLine {
  std::string text;     // the field's characters, blanks where nothing is typed
  int pos = 1;          // 1..length: the character under the cursor
  bool insert = false;  // false: typed characters replace the one under the cursor
};

// A fresh line over text (its length is the field's), the cursor on position 1.
AnswerLine startAnswerLine(std::string text);

// One key's effect on the line. Backspace (8 or 127) deletes the character left of the
// cursor, or the one under it at the start; Del deletes the one under the cursor unless
// it is a blank; Left, Right, Home and End move; Ins switches the mode; Esc clears the
// line and goes back to the start; Enter and the other codes below 32 do nothing; every
// other code, 128 and above included, is typed as that character.
void applyEditKey(AnswerLine& line, KeyCode code);

// Edits text in place at the field's screen position (column, row) until Enter, in the
// console colours in force. The cursor shows while editing (a full block in insert mode)
// and is hidden afterwards.
void editAnswerLine(std::string& text, int column, int row);

}  // namespace qp
