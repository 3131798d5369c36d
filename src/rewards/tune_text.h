// SPDX-License-Identifier: MIT
#pragma once
// The music language of a tune: note letters with sharps, flats and lengths, pauses,
// and commands for octave, tempo and articulation. Reading a tune text gives what the
// speaker must do, step by step, without sounding anything, so the rules can be
// checked (and fed any bytes) apart from the speaker and the clock.
#include <cstdint>
#include <string_view>
#include <vector>

namespace qp {

// One stretch of a tune: a tone of hz for ms milliseconds, or silence (hz 0). A note
// gives its sounding part and then its silent part; a pause gives one silence.
struct TuneStep {
  int hz = 0;
  uint32_t ms = 0;
  bool operator==(const TuneStep&) const = default;
};

// The frequency of a note in whole hertz: octave 1..8, semitone 0..11 above its C.
int noteFrequency(int octave, int semitone);

// Reads a tune text from the start values (octave 4, tempo 120, normal articulation)
// to its end, a "~" or the first character that is no command. Any bytes are safe.
std::vector<TuneStep> parseTune(std::string_view text);

}  // namespace qp
