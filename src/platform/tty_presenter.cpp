// Video memory to the terminal through curses: only the cells that changed, the screen
// centred in a larger terminal, a notice in a smaller one, and the PC cursor shapes.
#include <cstring>
#include <string>

#include "platform/cp437.h"
#include "platform/curses_api.h"
#include "platform/narrow_glyph.h"
#include "platform/terminal_restore.h"
#include "platform/tty_terminal.h"

namespace qp {

namespace {

chtype lineGlyph(LineGlyph g) {
  switch (g) {
    case LineGlyph::VLine: return ACS_VLINE;
    case LineGlyph::HLine: return ACS_HLINE;
    case LineGlyph::UpperLeft: return ACS_ULCORNER;
    case LineGlyph::UpperRight: return ACS_URCORNER;
    case LineGlyph::LowerLeft: return ACS_LLCORNER;
    case LineGlyph::LowerRight: return ACS_LRCORNER;
    case LineGlyph::LeftTee: return ACS_LTEE;
    case LineGlyph::RightTee: return ACS_RTEE;
    case LineGlyph::BottomTee: return ACS_BTEE;
    case LineGlyph::TopTee: return ACS_TTEE;
    case LineGlyph::Plus: return ACS_PLUS;
    case LineGlyph::Board: return ACS_CKBOARD;
    case LineGlyph::Block: return ACS_BLOCK;
    case LineGlyph::Degree: return ACS_DEGREE;
    case LineGlyph::PlusMinus: return ACS_PLMINUS;
    case LineGlyph::Bullet: return ACS_BULLET;
    case LineGlyph::None: break;
  }
  return ' ';
}

attr_t cursesAttr(const CellLook& look) {
  attr_t at = A_NORMAL;
  if (look.blink) at |= A_BLINK;
  if (look.bold) at |= A_BOLD;
  if (look.reverse) at |= A_REVERSE;
  if (look.underline) at |= A_UNDERLINE;
  if (look.dim) at |= A_DIM;
  return at;
}

}  // namespace

void TtyTerminal::forgetShownScreen() {
  dirty_ = true;
  afterChild_ = AfterChild::None;
  shownShape_ = -1;
}

void TtyTerminal::repaintInFullAfterNextFrame() {
  afterChild_ = AfterChild::DifferenceNext;
  shownShape_ = -1;
}

void TtyTerminal::fullRepaint() {
  dirty_ = false;
  afterChild_ = AfterChild::None;
  clearok(curscr, TRUE);
  werase(stdscr);
  if (small_) {
    drawNotice();
    return;
  }
  for (int r = 0; r < 25; ++r)
    for (int c = 0; c < 80; ++c) shown_.cells[r][c] = Cell{0, 0xFF};  // forces a draw
  present(last_);
}

void TtyTerminal::drawNotice() {
  std::string need = "This quiz player needs a terminal of 80 x 25.";
  std::string now = "This one is " + std::to_string(realCols_) + " x " + std::to_string(realRows_) +
                    ": please make it larger.";
  int mid = rows_ / 2;
  auto line = [&](int row, const std::string& s) {
    std::string t = static_cast<int>(s.size()) > cols_ ? s.substr(0, static_cast<size_t>(cols_)) : s;
    int col = (cols_ - static_cast<int>(t.size())) / 2;
    if (row >= 0 && row < rows_) mvwaddstr(stdscr, row, col < 0 ? 0 : col, t.c_str());
  };
  attrset(A_NORMAL);
  line(mid - 1, need);
  line(mid, now);
  // How to leave, set apart by a blank row where there is room for one.
  line(mid + 2 < rows_ ? mid + 2 : mid + 1, "Ctrl-C ends the player");
  curs_set(0);
  shownShape_ = -1;
  wnoutrefresh(stdscr);
  doupdate();
}

void TtyTerminal::drawCell(int r, int c, const Cell& cell) {
  const CellLook look = cellLook(cell.attr, colours_);
  if (look.pair != 0 && !pairInit_[look.pair]) {
    pairInit_[look.pair] = true;
    init_pair(static_cast<short>(look.pair), look.pairFg, look.pairBg);
  }
  const attr_t at = cursesAttr(look);
  if (utf8_) {
    wchar_t wc[2] = {static_cast<wchar_t>(cp437ToUnicode(cell.ch)), 0};
    cchar_t cc;
    setcchar(&cc, wc, at, static_cast<short>(look.pair), nullptr);
    mvwadd_wch(stdscr, offY_ + r, offX_ + c, &cc);
  } else {
    const NarrowGlyph g = narrowGlyph(cell.ch);
    chtype ch = g.line == LineGlyph::None ? static_cast<unsigned char>(g.ascii) : lineGlyph(g.line);
    mvwaddch(stdscr, offY_ + r, offX_ + c, ch | at | COLOR_PAIR(look.pair));
  }
}

void TtyTerminal::setCursor(const VideoMemory& s) {
  int shape = static_cast<int>(s.cursorShape);
  if (s.cursorShape == CursorShape::Off) {
    if (shownShape_ != shape) curs_set(0);
  } else {
    wmove(stdscr, offY_ + s.cursorRow - 1, offX_ + s.cursorCol - 1);
    if (shownShape_ != shape) {
      bool block = s.cursorShape != CursorShape::Normal;
      if (cursorStyle_.empty()) {
        curs_set(block ? 2 : 1);
      } else {
        curs_set(1);
      }
    }
  }
  wnoutrefresh(stdscr);
  doupdate();
  if (shownShape_ != shape && s.cursorShape != CursorShape::Off && !cursorStyle_.empty()) {
    // The PC cursor blinks: a blinking underline, or a blinking block.
    const char* seq = tiparm(cursorStyle_.c_str(), s.cursorShape == CursorShape::Normal ? 3 : 1);
    if (seq) {
      fflush(stdout);
      tty::writeAll(STDOUT_FILENO, seq, std::strlen(seq));
    }
  }
  shownShape_ = shape;
}

void TtyTerminal::present(const VideoMemory& screen) {
  takeBackIfContinued();
  last_ = screen;
  haveScreen_ = true;
  if (dirty_) {
    fullRepaint();  // draws last_ through present again
    return;
  }
  if (small_) return;
  // When nothing changed since the last look, nothing is done.
  bool changed = shownShape_ != static_cast<int>(screen.cursorShape) ||
                 (screen.cursorShape != CursorShape::Off &&
                  (screen.cursorCol != shownCol_ || screen.cursorRow != shownRow_));
  for (int r = 0; r < 25 && !changed; ++r)
    if (std::memcmp(screen.cells[r], shown_.cells[r], sizeof screen.cells[r]) != 0) changed = true;
  if (!changed) return;
  if (afterChild_ == AfterChild::FullNext) {
    fullRepaint();  // draws last_ through present again
    return;
  }
  shownCol_ = screen.cursorCol;
  shownRow_ = screen.cursorRow;
  for (int r = 0; r < 25; ++r) {
    for (int c = 0; c < 80; ++c) {
      const Cell& cell = screen.cells[r][c];
      if (cell == shown_.cells[r][c]) continue;
      shown_.cells[r][c] = cell;
      drawCell(r, c, cell);
    }
  }
  setCursor(screen);
  // The frame after the one drawn over a child's output, when there is one (the same
  // frame shown again is none), is drawn in full.
  if (afterChild_ == AfterChild::DifferenceNext) afterChild_ = AfterChild::FullNext;
}

}  // namespace qp
