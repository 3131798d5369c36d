// SPDX-License-Identifier: MIT
#include "play/answer_editor.h"

#include "platform/console.h"
#include "ui/kit.h"
#include "ui/text.h"

namespace qp {

namespace {

int length(const AnswerLine& line) { return static_cast<int>(line.text.size()); }

char& at(AnswerLine& line, int pos) { return line.text[static_cast<size_t>(pos - 1)]; }

void cursorRight(AnswerLine& line) {
  if (line.pos < length(line)) ++line.pos;
}

void cursorLeft(AnswerLine& line) {
  if (line.pos > 1) --line.pos;
}

// A blank under the cursor stays, so blanks between words cannot be closed up (they do
// not matter to the judgement). A letter is removed and a blank comes in at the end.
void deleteAtCursor(AnswerLine& line) {
  if (line.text.empty() || at(line, line.pos) == ' ') return;
  line.text.erase(static_cast<size_t>(line.pos - 1), 1);
  line.text.push_back(' ');
}

void enterCharacter(AnswerLine& line, char c) {
  if (line.text.empty()) return;
  if (line.insert) {
    // The field keeps its length: the last character is pushed out.
    line.text.insert(static_cast<size_t>(line.pos - 1), 1, c);
    line.text.pop_back();
  } else {
    at(line, line.pos) = c;
  }
  cursorRight(line);
}

}  // namespace

AnswerLine startAnswerLine(std::string text) {
  AnswerLine line;
  line.text = std::move(text);
  return line;
}

void applyEditKey(AnswerLine& line, KeyCode code) {
  switch (code) {
    case key::Backspace:
    case 127:
      cursorLeft(line);
      deleteAtCursor(line);
      return;
    case key::Esc:
      // Starts the answer again: what is shown is what will be judged.
      line.text.assign(line.text.size(), ' ');
      line.pos = 1;
      return;
    case key::Left: cursorLeft(line); return;
    case key::Right: cursorRight(line); return;
    case key::Del: deleteAtCursor(line); return;
    case key::Ins: line.insert = !line.insert; return;
    case key::Home: line.pos = 1; return;
    case key::End:
      line.pos = static_cast<int>(stripTrailing(line.text).size());
      cursorRight(line);
      if (line.pos < 1) line.pos = 1;
      return;
    default:
      if (code < 32) return;
      enterCharacter(line, static_cast<char>(code));
      return;
  }
}

void editAnswerLine(std::string& text, int column, int row) {
  setCursorShape('N');
  AnswerLine line = startAnswerLine(text);
  for (;;) {
    // Every step ends with the field as it now is and the cursor where it now is; the
    // terminal is sent only what changed.
    moveCursor(column, row);
    console::write(line.text);
    moveCursor(column + line.pos - 1, row);
    KeyCode code = getKey();
    if (code == key::Enter) break;
    applyEditKey(line, code);
    setCursorShape(line.insert ? 'F' : 'N');
  }
  setCursorShape('O');
  text = line.text;
}

}  // namespace qp
