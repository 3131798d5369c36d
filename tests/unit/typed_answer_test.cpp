// SPDX-License-Identifier: MIT
// The typed-answer rules on their own: the judgement of a typed text against the
// accepted answers, and the line editor's keys.
#include <gtest/gtest.h>

#include <vector>

#include "play/answer_editor.h"
#include "play/typed_answer_question.h"
#include "ui/keys.h"

namespace qp {
namespace {

std::array<std::string, 9> accepted(std::initializer_list<std::string> answers) {
  std::array<std::string, 9> a{};
  size_t i = 0;
  for (const std::string& s : answers) a[i++] = s;
  return a;
}

std::string field(const std::string& text) {
  return text + std::string(static_cast<size_t>(kAnswerFieldLength) - text.size(), ' ');
}

TEST(JudgeTypedAnswer, Cases) {
  struct Case {
    const char* what;
    std::array<std::string, 9> accepted;
    std::string typed;
    bool right;
  };
  const std::vector<Case> cases = {
      {"spaces and case ignored", accepted({"NEW YORK"}), "new york", true},
      {"typed without its space", accepted({"NEW YORK"}), "NewYork", true},
      {"extra letters after it", accepted({"NEW YORK"}), "newyorkcity", true},
      {"in the middle of words", accepted({"PARIS"}), "it is paris", true},
      {"a later accepted answer", accepted({"SUN", "", "SOL"}), "sol", true},
      {"a different text", accepted({"NEW YORK"}), "boston", false},
      {"zero-length accepted answers", accepted({}), "anything", false},
      {"all-blank accepted answers", accepted({"   ", " "}), "anything", false},
      {"a blank answer", accepted({"A"}), field(""), false},
      {"a blank answer, accepted empty", accepted({}), field(""), false},
      {"a small letter never matches", accepted({"Paris"}), "Paris", false},
      {"an accented letter is not folded", accepted({"CAF\x90"}), "caf\x82", false},
      {"an accented capital as stored", accepted({"CAF\x90"}), "caf\x90", true},
      {"code 200 beside the answer", accepted({"PARIS"}), "\xC8paris", true},
      {"code 200 inside the answer", accepted({"PARIS"}), "pa\xC8ris", false},
  };
  for (const Case& c : cases) EXPECT_EQ(judgeTypedAnswer(c.accepted, field(c.typed)), c.right) << c.what;
}

// A script of keys from a starting text; the text, cursor and mode after it.
struct EditCase {
  const char* what;
  std::string start;  // padded to the field length
  std::vector<KeyCode> keys;
  std::string text;  // padded to the field length
  int pos;
  bool insert = false;
};

std::vector<KeyCode> typing(const std::string& s) { return {s.begin(), s.end()}; }

std::vector<KeyCode> operator+(std::vector<KeyCode> a, const std::vector<KeyCode>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

std::vector<KeyCode> times(int n, KeyCode k) { return std::vector<KeyCode>(static_cast<size_t>(n), k); }

TEST(AnswerEditor, KeyScripts) {
  const std::string digits = "012345678901234567890123456789012345678901234567890123456789";
  const std::string full = std::string(59, 'A') + "Z";
  const std::vector<EditCase> cases = {
      {"typing", "", typing("ABC"), "ABC", 4},
      {"overwrite at 60 stays on 60", "", typing(std::string(61, 'A') + "B"), std::string(59, 'A') + "B", 60},
      {"overwrite replaces", "ABC", typing("x"), "xBC", 2},
      {"insert at 1 drops the sixtieth", digits, std::vector<KeyCode>{key::Ins} + typing("X"),
       "X" + digits.substr(0, 59), 2, true},
      {"Ins twice is overwrite again", "ABC", std::vector<KeyCode>{key::Ins, key::Ins} + typing("x"), "xBC", 2},
      {"Del on a letter closes the gap", "ABCD", {key::Right, key::Del}, "ACD", 2},
      {"Del on a blank changes nothing", "AB CD", {key::Right, key::Right, key::Del}, "AB CD", 3},
      {"Del on a blank keeps the sixtieth",
       full.substr(0, 3) + " " + full.substr(4),
       {key::Right, key::Right, key::Right, key::Del},
       full.substr(0, 3) + " " + full.substr(4),
       4},
      {"Del at 60 blanks it", full, {key::End, key::Del}, full.substr(0, 59), 60},
      {"Backspace deletes left of the cursor", "", typing("ABC") + std::vector<KeyCode>{key::Backspace}, "AB", 3},
      {"code 127 is Backspace", "", typing("ABC") + std::vector<KeyCode>{127}, "AB", 3},
      {"Backspace at 1 deletes the first", "ABC", {key::Backspace}, "BC", 1},
      {"Home then Left stays on 1", "", typing("ABC") + std::vector<KeyCode>{key::Home, key::Left}, "ABC", 1},
      {"Right stops at 60", "", times(70, key::Right), "", 60},
      {"End after the last letter", "AB", {key::End}, "AB", 3},
      {"End on a blank line", "", typing("A") + std::vector<KeyCode>{key::Left, key::Del, key::Right, key::End},
       "", 1},
      {"End on a full line", full, {key::End}, full, 60},
      {"End skips inner blanks", "A  B", {key::End}, "A  B", 5},
      {"Up is typed as code 200",
       "ABC",
       {key::Up},
       "\xC8"
       "BC",
       2},
      {"mouse codes are typed",
       "",
       {key::MouseUp, key::MouseDown, key::MouseLeft, key::MouseRight, key::RightButton, key::LeftButton},
       "\x80\x81\x82\x83\x84\x85",
       7},
      {"function keys are typed", "", {key::F1, key::PgDn}, "\xBB\xD1", 3},
      {"codes below 32 do nothing", "AB", {key::Tab, 1, 31, key::Enter}, "AB", 1},
      {"Esc clears and starts again", "", typing("ABC") + std::vector<KeyCode>{key::Esc}, "", 1},
      {"Esc keeps insert mode", "ABC", std::vector<KeyCode>{key::Ins, key::Esc} + typing("XY"), "XY", 3, true},
  };
  for (const EditCase& c : cases) {
    AnswerLine line = startAnswerLine(field(c.start));
    for (KeyCode k : c.keys) applyEditKey(line, k);
    EXPECT_EQ(line.text, field(c.text)) << c.what;
    EXPECT_EQ(line.pos, c.pos) << c.what;
    EXPECT_EQ(line.insert, c.insert) << c.what;
  }
}

}  // namespace
}  // namespace qp
