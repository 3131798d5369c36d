// SPDX-License-Identifier: MIT
// File names on the screen: UTF-8 names in code page 437, a stand-in for what it lacks,
// and names that are not UTF-8 as the bytes they are.
#include <gtest/gtest.h>

#include <string>

#include "platform/cp437.h"

namespace qp {
namespace {

TEST(FileNameToCp437, EachCharacterInItsCodeAndAStandInForTheRest) {
  const struct {
    const char* what;
    std::string name;
    std::string shown;
  } cases[] = {
      {"ASCII", "GEOGRAPH", "GEOGRAPH"},
      {"a letter of the code page", "\xC3\x84rger",
       "\x8E"
       "rger"},
      {"lower case and sharp s", "\xC3\xA4\xC3\xB6\xC3\xBC\xC3\x9F", "\x84\x94\x81\xE1"},
      {"Greek and box drawing", "\xCF\x80\xE2\x95\x90", "\xE3\xCD"},
      {"letters it lacks",
       "\xC5\x81\xC3\xB3"
       "d\xC5\xBA",
       "?\xA2"
       "d?"},
      {"three- and four-byte characters", "\xE2\x82\xAC\xF0\x9F\x98\x80!",
       "?"
       "?!"},
      {"not UTF-8: Latin-1 bytes", "\xC4rger", "\xC4rger"},
      {"not UTF-8: a cut sequence", "ab\xE2\x82", "ab\xE2\x82"},
      {"not UTF-8: an overlong slash",
       "a\xC0\xAF"
       "b",
       "a\xC0\xAF"
       "b"},
      {"not UTF-8: a surrogate", "\xED\xA0\x80", "\xED\xA0\x80"},
      {"not UTF-8: past U+10FFFF", "\xF4\x90\x80\x80", "\xF4\x90\x80\x80"},
      {"empty", "", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(fileNameToCp437(c.name), c.shown) << c.what;
}

}  // namespace
}  // namespace qp
