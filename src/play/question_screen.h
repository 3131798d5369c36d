// SPDX-License-Identifier: MIT
#pragma once
// What the multiple-choice and typed-answer question screens share: the frame, the
// heading with the question's place in the play, and the end menu.
#include <array>
#include <string>

namespace qp {

// The framed, shaded background with the title text in its top border, the question
// panel (rows 3..10), the score panel (rows 19..22) and the answer box (rows 10..18)
// whose top border overwrites the panel's last row. Rows 24 and 25 stay black.
void showQuestionFrame(const std::string& titleText);

// "Question #n of total." at column 10 of row 3 as console output in blue on light grey,
// which stays the console's colours; then the four question lines from row 5.
void showQuestionText(int n, int total, const std::array<std::string, 4>& questionLines);

// The menu after a judged question or a matching page. With information: Continue /
// Information / Quit, coming back on Information after each showing; without: Continue
// / Quit. False when the user chose Quit.
bool runQuestionEndMenu(bool withInformation, const std::array<std::string, 7>& infoLines = {});

}  // namespace qp
