// SPDX-License-Identifier: MIT
#include "platform/narrow_glyph.h"

namespace qp {

namespace {

NarrowGlyph line(LineGlyph g) { return NarrowGlyph{g, ' '}; }
NarrowGlyph ascii(char c) { return NarrowGlyph{LineGlyph::None, c}; }

}  // namespace

NarrowGlyph narrowGlyph(uint8_t ch) {
  using L = LineGlyph;
  // Code 127 is kept out here, has no case below, and so ends as a dot.
  if (ch >= 32 && ch < 127) return ascii(static_cast<char>(ch));
  // clang-format off
  switch (ch) {
    case 0: case 255: return ascii(' ');
    // Single and double lines alike: the line set has one kind.
    case 179: case 186: return line(L::VLine);
    case 180: case 181: case 182: case 185: return line(L::RightTee);
    case 196: case 205: return line(L::HLine);
    case 218: case 201: case 213: case 214: return line(L::UpperLeft);
    case 191: case 187: case 184: case 183: return line(L::UpperRight);
    case 192: case 200: case 212: case 211: return line(L::LowerLeft);
    case 217: case 188: case 190: case 189: return line(L::LowerRight);
    case 195: case 204: case 198: case 199: return line(L::LeftTee);
    case 193: case 202: case 207: case 208: return line(L::BottomTee);
    case 194: case 203: case 209: case 210: return line(L::TopTee);
    case 197: case 206: case 215: case 216: return line(L::Plus);
    case 176: case 177: case 178: return line(L::Board);
    // Half blocks become full ones, so the halves of a cell can't be told apart.
    case 219: case 220: case 221: case 222: case 223: case 254: return line(L::Block);
    case 16: case 26: return ascii('>');
    case 17: case 27: return ascii('<');
    case 24: case 30: return ascii('^');
    case 25: case 31: return ascii('v');
    case 248: return line(L::Degree);
    case 241: return line(L::PlusMinus);
    case 7: case 249: case 250: return line(L::Bullet);
      // clang-format on
    default: {
      // Letters with accents: their base letter, else a dot.
      static const char* accented = "CueaaaaceeeiiiAAE";
      // The string holds one letter for each code from 128 to 144: 130 takes index 2, 'e', and 145
      // is already a dot.
      if (ch >= 128 && ch < 128 + 17) return ascii(accented[ch - 128]);
      return ascii('.');
    }
  }
}

}  // namespace qp
