// SPDX-License-Identifier: MIT
// The kit's string helpers on byte strings in code page 437.
#include <gtest/gtest.h>

#include <string>

#include "ui/text.h"

namespace qp {
namespace {

TEST(TextHelpers, UpperCaseTouchesOnlyAsciiLetters) {
  const struct {
    std::string in, out;
  } cases[] = {
      {"abc", "ABC"},
      {"Mixed Case 123", "MIXED CASE 123"},
      {"\x82t\x81", "\x82T\x81"},  // e acute and u umlaut stay as they are
      {"{|}`@[", "{|}`@["},        // neighbours of the letters
      {"", ""},
  };
  // Bytes from 0x80 up must pass through whatever the locale, since in code page 437 they are
  // other letters and line-drawing characters.
  for (const auto& c : cases) EXPECT_EQ(upperCase(c.in), c.out) << c.in;
}

// Only the space character goes, inside the text as well as at its ends; tab and byte 0xFF stay.
TEST(TextHelpers, RemoveSpacesTakesEveryBlank) {
  const struct {
    std::string in, out;
  } cases[] = {{" a b  c ", "abc"}, {"   ", ""}, {"", ""}, {"\tx\xff", "\tx\xff"}};
  for (const auto& c : cases) EXPECT_EQ(removeSpaces(c.in), c.out) << c.in;
}

// An empty string counts as blank, a tab or a zero byte does not. The zero byte needs the counted
// constructor, as a literal would end at it and give an empty string.
TEST(TextHelpers, IsBlank) {
  const struct {
    std::string in;
    bool blank;
  } cases[] = {{"", true},     {" ", true},   {"     ", true},
               {" a ", false}, {"\t", false}, {std::string(1, '\0'), false}};
  for (const auto& c : cases) EXPECT_EQ(isBlank(c.in), c.blank) << "[" << c.in << "]";
}

// The result is exactly width bytes long; a negative width counts as 0.
TEST(TextHelpers, PadRightPadsOrCuts) {
  const struct {
    std::string in;
    int width;
    char ch;
    std::string out;
  } cases[] = {
      {"ab", 5, ' ', "ab   "}, {"ab", 5, '.', "ab..."}, {"abcdef", 3, ' ', "abc"},       {"ab", 2, ' ', "ab"},
      {"ab", 0, ' ', ""},      {"ab", -4, ' ', ""},     {"", 3, '\xc4', "\xc4\xc4\xc4"},
  };
  for (const auto& c : cases) EXPECT_EQ(padRight(c.in, c.width, c.ch), c.out) << c.in << "/" << c.width;
}

// An odd fill puts the extra character on the right: "abc" in 8 leaves 5, so 2 go left and 3
// right. Text that is too long loses its end, not both sides.
TEST(TextHelpers, CentreTextPutsHalfTheFillOnTheLeft) {
  const struct {
    std::string in;
    int width;
    char ch;
    std::string out;
  } cases[] = {
      {"ab", 6, ' ', "  ab  "},    {"abc", 6, ' ', " abc  "},
      {"abc", 8, '*', "**abc***"}, {"abcdef", 6, ' ', "abcdef"},
      {"abcdefg", 4, ' ', "abcd"}, {"", 3, '-', "---"},
      {"x", 0, ' ', ""},
  };
  for (const auto& c : cases) EXPECT_EQ(centreText(c.in, c.width, c.ch), c.out) << c.in << "/" << c.width;
}

// Stripping stops at the first other character from the end, so "a- " keeps its dash behind the
// space.
TEST(TextHelpers, StripTrailing) {
  const struct {
    std::string in;
    char ch;
    std::string out;
  } cases[] = {{"ab  ", ' ', "ab"}, {" ab", ' ', " ab"}, {"a--", '-', "a"},
               {"   ", ' ', ""},    {"a- ", '-', "a- "}, {"", ' ', ""}};
  for (const auto& c : cases) EXPECT_EQ(stripTrailing(c.in, c.ch), c.out) << c.in;
}

// A count of zero or less gives an empty string, so a caller may pass a computed width that went
// negative.
TEST(TextHelpers, RepeatChar) {
  EXPECT_EQ(repeatChar('=', 3), "===");
  EXPECT_EQ(repeatChar('\xcd', 2), "\xcd\xcd");
  EXPECT_EQ(repeatChar('x', 0), "");
  EXPECT_EQ(repeatChar('x', -2), "");
}

// The result 0 stands both for a real zero and for text that is no number, so a caller cannot tell
// them apart. Blanks around the number and one sign are accepted; anything left over, as in "12a",
// makes the whole text 0 rather than 12.
TEST(TextHelpers, ParseNumber) {
  const struct {
    std::string in;
    long long value;
  } cases[] = {
      {"12", 12},
      {" 12", 12},
      {"12 ", 12},
      {"+7", 7},
      {"-3", -3},
      {"0", 0},
      {"007", 7},
      {"abc", 0},
      {"12a", 0},
      {"1 2", 0},
      {"", 0},
      {"   ", 0},
      {"-", 0},
      {"+", 0},
      {"+-3", 0},
      {"--3", 0},
      // Not whole numbers: counts never are.
      {"-3.5", 0},
      {"0.25", 0},
      {"1e2", 0},
      {"2.5E-1", 0},
      {".", 0},
      // Forms the C library reads but that are not numbers to the player.
      {"inf", 0},
      {"-infinity", 0},
      {"nan", 0},
      {"0x1A", 0},
      // Beyond the range: not a number, rather than a wrapped one.
      {"99999999999999999999", 0},
      {"9223372036854775807", 9223372036854775807LL},
  };
  for (const auto& c : cases) EXPECT_EQ(parseNumber(c.in), c.value) << "[" << c.in << "]";
}

// No plus sign, padding or grouping is added, so the largest value comes out as the same digits
// that parseNumber reads back.
TEST(TextHelpers, FormatNumber) {
  const struct {
    long long value;
    std::string out;
  } cases[] = {
      {2, "2"}, {100, "100"}, {0, "0"}, {-15, "-15"}, {9223372036854775807LL, "9223372036854775807"},
  };
  for (const auto& c : cases) EXPECT_EQ(formatNumber(c.value), c.out) << c.value;
}

}  // namespace
}  // namespace qp
