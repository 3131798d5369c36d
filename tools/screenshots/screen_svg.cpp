// SPDX-License-Identifier: MIT
#include "screen_svg.h"

#include <array>
#include <cstdio>
#include <map>
#include <sstream>

#include "platform/cp437.h"

namespace qp::screenshots {

namespace {

constexpr int kCellW = 9, kCellH = 16;

// The VGA text-mode palette, in the PC's order.
constexpr std::array<const char*, 16> kPalette = {
    "#000000", "#0000AA", "#00AA00", "#00AAAA", "#AA0000", "#AA00AA", "#AA5500", "#AAAAAA",
    "#555555", "#5555FF", "#55FF55", "#55FFFF", "#FF5555", "#FF55FF", "#FFFF55", "#FFFFFF"};
constexpr int kPaletteRgb[16][3] = {{0, 0, 0},     {0, 0, 170},    {0, 170, 0},    {0, 170, 170},
                                    {170, 0, 0},   {170, 0, 170},  {170, 85, 0},   {170, 170, 170},
                                    {85, 85, 85},  {85, 85, 255},  {85, 255, 85},  {85, 255, 255},
                                    {255, 85, 85}, {255, 85, 255}, {255, 255, 85}, {255, 255, 255}};

int nearestPc(int r, int g, int b) {
  int best = 0;
  long bestDistance = -1;
  for (int i = 0; i < 16; ++i) {
    long dr = r - kPaletteRgb[i][0], dg = g - kPaletteRgb[i][1], db = b - kPaletteRgb[i][2];
    long d = dr * dr + dg * dg + db * db;
    if (bestDistance < 0 || d < bestDistance) {
      best = i;
      bestDistance = d;
    }
  }
  return best;
}

// The arms of a box-drawing character: up, right, down, left; 1 single, 2 double.
struct Arms {
  int up, right, down, left;
};

std::optional<Arms> boxArms(char32_t c) {
  static const std::map<char32_t, Arms> table = {
      {U'─', {0, 1, 0, 1}}, {U'│', {1, 0, 1, 0}}, {U'┌', {0, 1, 1, 0}}, {U'┐', {0, 0, 1, 1}},
      {U'└', {1, 1, 0, 0}}, {U'┘', {1, 0, 0, 1}}, {U'├', {1, 1, 1, 0}}, {U'┤', {1, 0, 1, 1}},
      {U'┬', {0, 1, 1, 1}}, {U'┴', {1, 1, 0, 1}}, {U'┼', {1, 1, 1, 1}}, {U'═', {0, 2, 0, 2}},
      {U'║', {2, 0, 2, 0}}, {U'╒', {0, 2, 1, 0}}, {U'╓', {0, 1, 2, 0}}, {U'╔', {0, 2, 2, 0}},
      {U'╕', {0, 0, 1, 2}}, {U'╖', {0, 0, 2, 1}}, {U'╗', {0, 0, 2, 2}}, {U'╘', {1, 2, 0, 0}},
      {U'╙', {2, 1, 0, 0}}, {U'╚', {2, 2, 0, 0}}, {U'╛', {1, 0, 0, 2}}, {U'╜', {2, 0, 0, 1}},
      {U'╝', {2, 0, 0, 2}}, {U'╞', {1, 2, 1, 0}}, {U'╟', {2, 1, 2, 0}}, {U'╠', {2, 2, 2, 0}},
      {U'╡', {1, 0, 1, 2}}, {U'╢', {2, 0, 2, 1}}, {U'╣', {2, 0, 2, 2}}, {U'╤', {0, 2, 1, 2}},
      {U'╥', {0, 1, 2, 1}}, {U'╦', {0, 2, 2, 2}}, {U'╧', {1, 2, 0, 2}}, {U'╨', {2, 1, 0, 1}},
      {U'╩', {2, 2, 0, 2}}, {U'╪', {1, 2, 1, 2}}, {U'╫', {2, 1, 2, 1}}, {U'╬', {2, 2, 2, 2}},
  };
  auto it = table.find(c);
  if (it == table.end()) return std::nullopt;
  return it->second;
}

// Where a stroke of a box-drawing character's arm ends, measured from the cell's middle
// along its axis. `side` is -1 for the arm towards the top or left, 1 for the other;
// acrossA and acrossB are the weights of the two arms of the other axis, acrossHere the
// one on the side of this stroke (a double line is two strokes 2 pixels either side of
// the middle; a single line has no side and passes 0).
double strokeEnd(int weight, int side, int acrossHere, int acrossA, int acrossB) {
  const double o = 2;
  const bool acrossDouble = acrossA == 2 || acrossB == 2, acrossAny = acrossA || acrossB;
  if (weight == 1) {
    if (acrossDouble) return acrossA && acrossB ? side * o : -side * o;  // the near or the far stroke
    return acrossAny ? 0 : -side * 0.5;                                  // the middle, or just past it
  }
  if (acrossHere == 2) return side * o;  // stops at the stroke it meets
  if (acrossDouble) return -side * o;    // the outer stroke of a corner
  if (acrossAny) return 0;               // meets a single line in the middle
  return -side * o;                      // a straight line: overlaps the other arm
}

// Path commands for one box-drawing character in the cell whose top left is (x, y), so
// that corners and junctions close as in the PC's font.
std::string boxPath(const Arms& a, double x, double y) {
  std::ostringstream p;
  const double cx = x + 4.5, cy = y + 8.5, o = 2, right = x + kCellW, bottom = y + kCellH;
  for (int side : {-1, 1}) {
    // The horizontal arm: left (-1) or right (1).
    int w = side < 0 ? a.left : a.right;
    double edge = side < 0 ? x : right;
    if (w == 1) p << 'M' << edge << ' ' << cy << 'H' << cx + strokeEnd(1, side, 0, a.up, a.down);
    if (w == 2)
      for (int line : {-1, 1})  // the upper stroke, the lower
        p << 'M' << edge << ' ' << cy + line * o << 'H'
          << cx + strokeEnd(2, side, line < 0 ? a.up : a.down, a.up, a.down);
    // The vertical arm: up (-1) or down (1).
    w = side < 0 ? a.up : a.down;
    edge = side < 0 ? y : bottom;
    if (w == 1) p << 'M' << cx << ' ' << edge << 'V' << cy + strokeEnd(1, side, 0, a.left, a.right);
    if (w == 2)
      for (int line : {-1, 1})  // the left stroke, the right
        p << 'M' << cx + line * o << ' ' << edge << 'V'
          << cy + strokeEnd(2, side, line < 0 ? a.left : a.right, a.left, a.right);
  }
  return p.str();
}

// The share of a cell the block characters fill: x, y, width, height in pixels.
std::optional<std::array<int, 4>> blockRect(char32_t c) {
  switch (c) {
    case U'█': return std::array<int, 4>{0, 0, kCellW, kCellH};
    case U'▀': return std::array<int, 4>{0, 0, kCellW, kCellH / 2};
    case U'▄': return std::array<int, 4>{0, kCellH / 2, kCellW, kCellH / 2};
    case U'▌': return std::array<int, 4>{0, 0, 5, kCellH};
    case U'▐': return std::array<int, 4>{5, 0, kCellW - 5, kCellH};
    default: return std::nullopt;
  }
}

// The shades as repeating dots: a quarter, a half and three quarters of the pixels.
int shadeLevel(char32_t c) { return c == U'░' ? 1 : c == U'▒' ? 2 : c == U'▓' ? 3 : 0; }

void appendEscaped(std::string& out, char32_t c) {
  switch (c) {
    case U'&': out += "&amp;"; return;
    case U'<': out += "&lt;"; return;
    case U'>': out += "&gt;"; return;
    default: break;
  }
  if (c < 0x20) c = U' ';  // not allowed in XML; the player never leaves one in a cell
  appendUtf8(out, c);
}

char32_t firstCodePoint(const std::string& s) {
  if (s.empty()) return U' ';
  unsigned char b = static_cast<unsigned char>(s[0]);
  int extra = b < 0x80 ? 0 : b < 0xE0 ? 1 : b < 0xF0 ? 2 : 3;
  char32_t c = extra == 0 ? b : extra == 1 ? (b & 0x1F) : extra == 2 ? (b & 0x0F) : (b & 0x07);
  for (int i = 1; i <= extra && i < static_cast<int>(s.size()); ++i) c = (c << 6) | (s[i] & 0x3F);
  return c;
}

}  // namespace

int pcColour(const VTermColor& c, bool foreground) {
  if (foreground ? VTERM_COLOR_IS_DEFAULT_FG(&c) : VTERM_COLOR_IS_DEFAULT_BG(&c)) return foreground ? 7 : 0;
  if (VTERM_COLOR_IS_INDEXED(&c) && c.indexed.idx < 16) {
    // The terminal's 16 colours in their ANSI order: red before blue.
    static const int fromAnsi[8] = {0, 4, 2, 6, 1, 5, 3, 7};
    return fromAnsi[c.indexed.idx % 8] + (c.indexed.idx >= 8 ? 8 : 0);
  }
  int r, g, b;
  if (VTERM_COLOR_IS_INDEXED(&c)) {
    if (!e2e::xtermRgb(c.indexed.idx, r, g, b)) return foreground ? 7 : 0;
  } else {
    r = c.rgb.red;
    g = c.rgb.green;
    b = c.rgb.blue;
  }
  return nearestPc(r, g, b);
}

PcScreen capturePcScreen(const e2e::PtyPlayer& player) {
  PcScreen s;
  s.rows = player.rows();
  s.cols = player.cols();
  for (int r = 1; r <= s.rows; ++r)
    for (int c = 1; c <= s.cols; ++c) {
      e2e::CellInfo info = player.cell(r, c);
      PcCell cell;
      cell.ch = firstCodePoint(info.text);
      cell.fg = pcColour(info.fg, true);
      cell.bg = pcColour(info.bg, false);
      // Bold stands for the bright half of the colours on a terminal of 16.
      if (info.bold && cell.fg < 8) cell.fg += 8;
      if (info.reverse) std::swap(cell.fg, cell.bg);
      cell.blink = info.blink;
      s.cells.push_back(cell);
    }
  if (player.cursorVisible()) s.cursor = player.cursorPosition();
  return s;
}

std::string renderSvg(const PcScreen& s) {
  const int width = s.cols * kCellW, height = s.rows * kCellH;
  std::string out;
  char buf[256];
  std::snprintf(buf, sizeof buf,
                "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"%d\" height=\"%d\" viewBox=\"0 0 %d %d\">\n",
                width, height, width, height);
  out += buf;
  out +=
      "<style>text{font-family:'DejaVu Sans Mono','Liberation Mono',Menlo,Consolas,monospace;"
      "font-size:15px;text-anchor:middle}.b{animation:b 1.07s steps(1) infinite}"
      "@keyframes b{50%{opacity:0}}</style>\n";

  // Shade patterns, one a level and colour in use.
  std::map<std::pair<int, int>, std::string> patterns;
  std::string defs;
  auto patternFor = [&](int level, int fg) {
    auto key = std::make_pair(level, fg);
    auto it = patterns.find(key);
    if (it != patterns.end()) return it->second;
    std::string id = "s" + std::to_string(level) + "_" + std::to_string(fg);
    // 2 x 2 pixels: one, two (diagonal) or three of them in the foreground.
    static const char* const dots[4] = {"", "M0 0h1v1h-1z", "M0 0h1v1h-1zM1 1h1v1h-1z",
                                        "M0 0h2v1h-2zM1 1h1v1h-1z"};
    defs += "<pattern id=\"" + id + "\" width=\"2\" height=\"2\" patternUnits=\"userSpaceOnUse\"><path d=\"" +
            dots[level] + "\" fill=\"" + kPalette[static_cast<size_t>(fg)] + "\"/></pattern>\n";
    patterns[key] = id;
    return id;
  };

  std::string backgrounds, shapes, texts;
  std::map<std::pair<int, bool>, std::string> boxPaths;  // colour, blink
  for (int r = 1; r <= s.rows; ++r) {
    const int y = (r - 1) * kCellH;
    // Backgrounds in runs of one colour.
    for (int c = 1; c <= s.cols;) {
      int bg = s.at(r, c).bg, start = c;
      while (c <= s.cols && s.at(r, c).bg == bg) ++c;
      std::snprintf(buf, sizeof buf, "<rect x=\"%d\" y=\"%d\" width=\"%d\" height=\"%d\" fill=\"%s\"/>\n",
                    (start - 1) * kCellW, y, (c - start) * kCellW, kCellH, kPalette[static_cast<size_t>(bg)]);
      backgrounds += buf;
    }
    // Shades in runs of one level and colour; blocks and frames cell by cell; the rest as
    // text in runs of one colour.
    for (int c = 1; c <= s.cols;) {
      const PcCell& cell = s.at(r, c);
      const char* blink = cell.blink ? " class=\"b\"" : "";
      if (int level = shadeLevel(cell.ch)) {
        int start = c;
        while (c <= s.cols && shadeLevel(s.at(r, c).ch) == level && s.at(r, c).fg == cell.fg &&
               s.at(r, c).blink == cell.blink)
          ++c;
        std::snprintf(
            buf, sizeof buf, "<rect x=\"%d\" y=\"%d\" width=\"%d\" height=\"%d\" fill=\"url(#%s)\"%s/>\n",
            (start - 1) * kCellW, y, (c - start) * kCellW, kCellH, patternFor(level, cell.fg).c_str(), blink);
        shapes += buf;
        continue;
      }
      if (auto rect = blockRect(cell.ch)) {
        std::snprintf(buf, sizeof buf, "<rect x=\"%d\" y=\"%d\" width=\"%d\" height=\"%d\" fill=\"%s\"%s/>\n",
                      (c - 1) * kCellW + (*rect)[0], y + (*rect)[1], (*rect)[2], (*rect)[3],
                      kPalette[static_cast<size_t>(cell.fg)], blink);
        shapes += buf;
        ++c;
        continue;
      }
      if (auto arms = boxArms(cell.ch)) {
        boxPaths[{cell.fg, cell.blink}] += boxPath(*arms, (c - 1) * kCellW, y);
        ++c;
        continue;
      }
      if (cell.ch == U' ' || cell.ch == 0) {
        ++c;
        continue;
      }
      // Each character on its own, centred in its cell: the viewer's font may be wider
      // or narrower than the cell, and not every viewer places the characters of one
      // text element by a list of positions.
      std::string glyph;
      appendEscaped(glyph, cell.ch);
      std::snprintf(buf, sizeof buf, "<text x=\"%d\" y=\"%d\" fill=\"%s\"%s>", (c - 1) * kCellW + kCellW / 2,
                    y + 12, kPalette[static_cast<size_t>(cell.fg)], blink);
      texts += buf + glyph + "</text>\n";
      ++c;
    }
  }
  for (const auto& [key, d] : boxPaths)
    shapes += std::string("<path fill=\"none\" stroke=\"") + kPalette[static_cast<size_t>(key.first)] + "\"" +
              (key.second ? " class=\"b\"" : "") + " d=\"" + d + "\"/>\n";
  if (s.cursor) {
    // The PC's normal cursor: two lines at the foot of the cell, in the cell's colour.
    auto [r, c] = *s.cursor;
    if (r >= 1 && r <= s.rows && c >= 1 && c <= s.cols) {
      std::snprintf(buf, sizeof buf,
                    "<rect class=\"b\" x=\"%d\" y=\"%d\" width=\"%d\" height=\"2\" fill=\"%s\"/>\n",
                    (c - 1) * kCellW, r * kCellH - 3, kCellW, kPalette[static_cast<size_t>(s.at(r, c).fg)]);
      shapes += buf;
    }
  }
  if (!defs.empty()) out += "<defs>\n" + defs + "</defs>\n";
  out += "<g shape-rendering=\"crispEdges\">\n" + backgrounds + shapes + "</g>\n" + texts + "</svg>\n";
  return out;
}

}  // namespace qp::screenshots
