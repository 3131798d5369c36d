// SPDX-License-Identifier: MIT
#pragma once
// The colours of the screens, named by what they colour: each is a PC text colour
// pair, foreground on background (0 black, 1 blue, 3 cyan, 4 red, 7 light grey,
// 14 yellow, 15 white; 128 + c blinks). A screen draws with the name of its role, so
// one role looks the same wherever it stands.
#include <cstdint>

namespace qp {

struct ColourPair {
  int fore;
  int back;
};

// The attribute byte of a pair that does not blink: background x 16 + foreground.
constexpr uint8_t attributeOf(ColourPair c) { return static_cast<uint8_t>(c.back * 16 + c.fore); }

namespace colours {

// The screen as the player leaves it, light grey on black.
inline constexpr ColourPair kPlainScreen{7, 0};
// The shade character that fills the background of the menus and play screens.
inline constexpr ColourPair kShade{1, 0};
// The console colours the title bar's screen is cleared in.
inline constexpr ColourPair kTitleBarScreen{14, 0};
// The title bar: its inside with the title, and its frame.
inline constexpr ColourPair kTitleBar{14, 1};
inline constexpr ColourPair kTitleBarFrame{15, 1};
// The list browser: the entries, the frame with the title, and the bar on the current entry.
inline constexpr ColourPair kListInside{0, 7};
inline constexpr ColourPair kListFrame{0, 3};
inline constexpr ColourPair kListBar{14, 4};
// The shadow of a pop-up menu.
inline constexpr ColourPair kShadow{0, 0};
// The bottom lines that say which keys do what, and the continue line.
inline constexpr ColourPair kHelpLine{0, 3};
// The information panel of a title screen: caption, title, author and count.
inline constexpr ColourPair kInfoPanel{0, 7};
// A bar menu's item, and the one highlighted.
inline constexpr ColourPair kBarItem{15, 0};
inline constexpr ColourPair kBarItemHighlighted{15, 4};
// A prompt on a cleared bottom line: the question count, "Press any key".
inline constexpr ColourPair kPrompt{15, 0};
// A cleared bottom band before a prompt.
inline constexpr ColourPair kPromptBand{0, 0};
// The intro window before the first question.
inline constexpr ColourPair kIntroWindow{1, 7};
// A window over the screen that tells or asks the user something: an answer in
// Review, the information text, the question before a program runs, the voice caution.
inline constexpr ColourPair kNoticeWindow{15, 4};
// The words of the voice caution, and the main menu's "No Files were found." box.
inline constexpr ColourPair kWarningText{14, 4};

// The question panel of a play screen and the question's text.
inline constexpr ColourPair kQuestionPanel{0, 7};
// "Question #n of m." and the typed answer's field.
inline constexpr ColourPair kQuestionHeading{1, 7};
// The answer panel of a question screen, and a multiple-choice answer in it.
inline constexpr ColourPair kAnswerPanel{14, 1};
// The answer a typed-answer question shows after the attempt.
inline constexpr ColourPair kShownAnswer{15, 1};
// A letter label of a question or an answer, and the one under the cursor.
inline constexpr ColourPair kLabel{0, 7};
inline constexpr ColourPair kCursorLabel{14, 4};
// The question labels of a matching page, which stand on black.
inline constexpr ColourPair kMatchingQuestionLabel{7, 0};
// The answers' panel of a matching page, and the answers in it.
inline constexpr ColourPair kMatchingAnswerPanel{15, 0};
inline constexpr ColourPair kMatchingAnswer{7, 0};
// A matching question chosen and waiting for its answer (blinking), and one paired.
inline constexpr ColourPair kChosenQuestion{128 + 1, 7};
inline constexpr ColourPair kPairedQuestion{1, 7};

// The score panel and its scale, the bar's empty track and the bar.
inline constexpr ColourPair kScorePanel{0, 3};
inline constexpr ColourPair kScoreTrack{0, 0};
inline constexpr ColourPair kScoreBar{14, 0};
// A result line's message, written over the score panel's top row.
inline constexpr ColourPair kResultMessage{1, 3};

}  // namespace colours
}  // namespace qp
