// SPDX-License-Identifier: MIT
// The music language: what each tune text asks of the speaker, step by step.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "rewards/tune_text.h"

namespace qp {
namespace {

using Steps = std::vector<TuneStep>;
}  // namespace

void PrintTo(const TuneStep& s, std::ostream* os) { *os << "{" << s.hz << " Hz, " << s.ms << " ms}"; }

namespace {

// A note: its sounding part, then its silent part.
Steps note(int hz, uint32_t on, uint32_t off) { return {{hz, on}, {0, off}}; }
Steps operator+(Steps a, const Steps& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}
// At the start values a note of length 1 sounds 437 ms and is silent 62 ms.
Steps beat(int hz) { return note(hz, 437, 62); }

TEST(TuneText, CommandsLengthsAndLimits) {
  const struct {
    const char* text;
    Steps steps;
  } cases[] = {
      {"", {}},
      {"CDEFGAB", beat(262) + beat(294) + beat(330) + beat(349) + beat(392) + beat(440) + beat(494)},
      {"cde", beat(262) + beat(294) + beat(330)},
      {"C D E", beat(262)},  // a blank ends the tune
      {"C~D", beat(262)},
      {"C-", beat(262)},
      {"B+", beat(494)},
      {"E+", beat(330)},
      {"F-", beat(349)},
      {"C+", beat(277)},
      {"D-", beat(277)},
      {"A+", beat(466)},
      {"G-", beat(370)},
      // Lengths: the last digit counts, * adds a half, @ a quarter.
      {"C12", note(262, 875, 125)},
      {"C*", note(262, 218, 31)},
      {"C@", note(262, 109, 15)},
      {"C1*@", note(262, 765, 109)},
      {"C0D", beat(262)},  // 0 is no length: the C has length 1 and the 0 ends the tune
      {"P", {{0, 437}}},
      {"P2C", Steps{{0, 875}} + beat(262)},
      // Octaves.
      {"O8O+C", beat(4186)},
      {"O1O-C", beat(33)},
      {"O8B", beat(7902)},
      {"O9C", {}},
      {"O0C", {}},
      {"OC", beat(262)},
      {"O2Co+c", beat(65) + beat(131)},
      // Tempo: two digits at least 32, three digits at most 255.
      {"T20C", note(262, 1640, 234)},
      {"T99C", note(262, 530, 75)},
      {"T050C", note(262, 1050, 150)},
      {"T300C", note(262, 205, 29)},
      {"T120C", beat(262)},
      {"T056C2", note(262, 1875, 267)},  // 1071.428... x 2 x 0.875 is 1875 exactly, not 1874
      {"T32TC", note(262, 1640, 234)},   // no two digits: the T alone is passed over
      {"TC", beat(262)},
      {"T1", {}},                            // the T is passed over and the 1 ends the tune
      {"T000C", beat(262)},                  // tempo 0 is ignored
      {"T001C9", note(262, 472500, 67500)},  // beyond 65,535 ms: played in full
      // Articulation.
      {"SSC", note(262, 375, 125)},
      {"ssCsnC", note(262, 375, 125) + beat(262)},
      {"SSP", {{0, 375}}},
      {"SXC", {}},  // X leaves the articulation and ends the tune
      // A text ending inside a command completes it without its argument.
      {"CO", beat(262)},
      {"CS", beat(262)},
      {"CT", beat(262)},
      {"CT1", beat(262)},
  };
  for (const auto& c : cases) EXPECT_EQ(parseTune(c.text), c.steps) << "tune \"" << c.text << "\"";
}

TEST(TuneText, PitchTablesInWholeHertz) {
  const int octave4[12] = {262, 277, 294, 311, 330, 349, 370, 392, 415, 440, 466, 494};
  for (int s = 0; s < 12; ++s) EXPECT_EQ(noteFrequency(4, s), octave4[s]) << s;
  EXPECT_EQ(noteFrequency(1, 0), 33);
  EXPECT_EQ(noteFrequency(8, 11), 7902);
}

TEST(TuneText, EveryStateComesFreshForEachTune) {
  (void)parseTune("O7T255SS");
  EXPECT_EQ(parseTune("C"), beat(262));
}

TEST(TuneText, AnyBytesEndSafely) {
  // Bytes above 127 and control characters are no commands.
  std::string text = "C";
  text.push_back('\0');
  text += "D";
  EXPECT_EQ(parseTune(text), beat(262));
  EXPECT_EQ(parseTune("\xC3"
                      "C"),
            Steps{});
  EXPECT_EQ(parseTune(std::string(255, 'C')).size(), 510u);
}

}  // namespace
}  // namespace qp
