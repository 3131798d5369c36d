// SPDX-License-Identifier: MIT
#pragma once
// The decoded header of a quiz file, the same for the three kinds.
#include <array>
#include <string>

namespace qp {

inline constexpr int kTitleWidth = 40;
inline constexpr int kAuthorWidth = 20;
inline constexpr int kResultLineWidth = 40;
inline constexpr int kIntroLineWidth = 50;

struct QuizHeader {
  std::string title;                        // at most 40 characters
  std::string author;                       // at most 20
  std::array<std::string, 10> resultLines;  // line k (score band k) is resultLines[k-1]; 40 each
  std::array<std::string, 11> introLines;   // 50 each
};

}  // namespace qp
