// SPDX-License-Identifier: MIT
// The screenshots' drawing: the terminal's colours back to the PC's, frames that close,
// and what a cell turns into.
#include <gtest/gtest.h>

#include <cmath>
#include <sstream>

#include "screen_svg.h"

namespace qp::screenshots {
namespace {

VTermColor indexed(uint8_t i) {
  VTermColor c;
  vterm_color_indexed(&c, i);
  return c;
}

TEST(PcColour, TheTerminalsColoursGoBackToThePcPalette) {
  // The 256-colour entries nearest to the VGA palette, as a player draws with them.
  const uint8_t vga256[16] = {16, 19, 34, 37, 124, 127, 130, 248, 240, 63, 83, 87, 203, 207, 227, 231};
  for (int pc = 0; pc < 16; ++pc)
    EXPECT_EQ(pcColour(indexed(vga256[pc]), true), pc) << "entry " << int(vga256[pc]);
  // The 16 ANSI colours number red before blue.
  const int fromAnsi[16] = {0, 4, 2, 6, 1, 5, 3, 7, 8, 12, 10, 14, 9, 13, 11, 15};
  for (uint8_t ansi = 0; ansi < 16; ++ansi)
    EXPECT_EQ(pcColour(indexed(ansi), false), fromAnsi[ansi]) << int(ansi);
  VTermColor fg, bg;
  vterm_color_indexed(&fg, 0);
  fg.type = VTERM_COLOR_DEFAULT_FG;
  vterm_color_indexed(&bg, 0);
  bg.type = VTERM_COLOR_DEFAULT_BG;
  EXPECT_EQ(pcColour(fg, true), 7);
  EXPECT_EQ(pcColour(bg, false), 0);
}

struct Segment {
  double x1, y1, x2, y2;
  bool contains(double x, double y) const {
    const double e = 1e-6;
    return x >= std::min(x1, x2) - e && x <= std::max(x1, x2) + e && y >= std::min(y1, y2) - e &&
           y <= std::max(y1, y2) + e;
  }
};

// The strokes of the one frame path in an SVG: "M x y H x2" and "M x y V y2".
std::vector<Segment> frameStrokes(const std::string& svg) {
  size_t at = svg.find("<path fill=\"none\"");
  if (at == std::string::npos) return {};
  at = svg.find(" d=\"", at) + 4;
  std::istringstream d(svg.substr(at, svg.find('"', at) - at));
  std::vector<Segment> out;
  char m, hv;
  double x, y, to;
  while (d >> m >> x >> y >> hv >> to) {
    if (hv == 'H') out.push_back({x, y, to, y});
    else out.push_back({x, y, x, to});
  }
  return out;
}

TEST(FrameCharacters, EveryStrokeEndsAtTheCellsEdgeOrOnAnotherStroke) {
  // All box-drawing characters of code page 437: a loose end would show as a gap or a
  // spur in the frames of the pictures.
  const std::u32string frames = U"─│┌┐└┘├┤┬┴┼═║╒╓╔╕╖╗╘╙╚╛╜╝╞╟╠╡╢╣╤╥╦╧╨╩╪╫╬";
  for (char32_t ch : frames) {
    PcScreen s;
    s.rows = 1;
    s.cols = 1;
    s.cells = {PcCell{ch, 15, 1, false}};
    std::vector<Segment> strokes = frameStrokes(renderSvg(s));
    ASSERT_FALSE(strokes.empty()) << "U+" << std::hex << uint32_t(ch);
    for (size_t i = 0; i < strokes.size(); ++i) {
      for (auto [x, y] : {std::pair{strokes[i].x1, strokes[i].y1}, std::pair{strokes[i].x2, strokes[i].y2}}) {
        bool atEdge = x == 0 || x == 9 || y == 0 || y == 16;
        bool onAnother = false;
        for (size_t j = 0; j < strokes.size(); ++j)
          if (j != i && strokes[j].contains(x, y)) onAnother = true;
        EXPECT_TRUE(atEdge || onAnother)
            << "U+" << std::hex << uint32_t(ch) << std::dec << ": loose end at " << x << "," << y;
      }
    }
  }
}

TEST(RenderSvg, CellsBecomeRunsOfColourShapesAndEscapedText) {
  PcScreen s;
  s.rows = 2;
  s.cols = 4;
  s.cells = {
      {U'&', 15, 4, true}, {U'<', 14, 4, false}, {U'▓', 1, 0, false},  {U'▓', 1, 0, false},
      {U' ', 7, 3, false}, {U' ', 7, 3, false},  {U'█', 12, 3, false}, {U'é', 0, 3, false},
  };
  s.cursor = std::pair{2, 4};
  std::string svg = renderSvg(s);
  EXPECT_EQ(svg.rfind("<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"36\" height=\"32\"", 0), 0u) << svg;
  // One rectangle a run of one background.
  EXPECT_NE(svg.find("<rect x=\"0\" y=\"0\" width=\"18\" height=\"16\" fill=\"#AA0000\"/>"), std::string::npos)
      << svg;
  EXPECT_NE(svg.find("<rect x=\"0\" y=\"16\" width=\"36\" height=\"16\" fill=\"#00AAAA\"/>"), std::string::npos)
      << svg;
  // The shade as one run over a dot pattern in its colour; the block as a filled cell.
  EXPECT_NE(svg.find("<pattern id=\"s3_1\""), std::string::npos) << svg;
  EXPECT_NE(svg.find("<rect x=\"18\" y=\"0\" width=\"18\" height=\"16\" fill=\"url(#s3_1)\"/>"),
            std::string::npos)
      << svg;
  EXPECT_NE(svg.find("<rect x=\"18\" y=\"16\" width=\"9\" height=\"16\" fill=\"#FF5555\"/>"), std::string::npos)
      << svg;
  // Text escaped for XML, centred in its cell, blinking where the cell blinks.
  EXPECT_NE(svg.find("<text x=\"4\" y=\"12\" fill=\"#FFFFFF\" class=\"b\">&amp;</text>"), std::string::npos)
      << svg;
  EXPECT_NE(svg.find("<text x=\"13\" y=\"12\" fill=\"#FFFF55\">&lt;</text>"), std::string::npos) << svg;
  EXPECT_NE(svg.find("<text x=\"31\" y=\"28\" fill=\"#000000\">\xC3\xA9</text>"), std::string::npos) << svg;
  // Blanks draw nothing but their background.
  EXPECT_EQ(svg.find("<text x=\"4\" y=\"28\""), std::string::npos) << svg;
  // The cursor: the PC's two lines at the foot of its cell.
  EXPECT_NE(svg.find("<rect class=\"b\" x=\"27\" y=\"29\" width=\"9\" height=\"2\""), std::string::npos) << svg;
}

}  // namespace
}  // namespace qp::screenshots
