// SPDX-License-Identifier: MIT
// A multiple-choice question and a typed-answer question played with scripted keys and
// the mouse: the screens, the judging sounds, the score bar and the end menus.
#include <gtest/gtest.h>

#include "play/multiple_choice_question.h"
#include "play/typed_answer_question.h"
#include "support/key_timeline.h"
#include "support/test_machine.h"
#include "ui/kit.h"

namespace qp::test {
namespace {

// Plays whole questions through askMultipleChoice and askTypedAnswer on a TestMachine, checking
// what the player sees, hears and scores. Each test queues all its keys and mouse events first,
// because the question call then runs through the script until it returns. KeyTimeline ties the
// two sides together: input queued with t.at(k) belongs to step k, and t.seenBefore(k) gives the
// screen as it stood before the first input of that step. The fixed seed makes the shuffled answer
// order predictable, so a test that must hit or miss the right answer calls forecast before
// scripting its keys.
constexpr uint64_t kSeed = 31;
const std::string kTitle = " The Planets by Ann Lee ";
// Character 219 is the solid block of code page 437. The score bar is made of these from column 18
// of row 20.
const std::string kBlock(1, static_cast<char>(219));

std::string bar(int cells) {
  std::string s;
  for (int i = 0; i < cells; ++i) s += kBlock;
  return s;
}

// The start time is left out of the comparison, so a beep counts whenever it was played.
bool isBeep(const Tone& t) { return t.hz == 220 && t.durationMs == 200; }
// The buzz for a wrong answer is a run of very short tones. The comparison adds 1 for a matching
// tone and 0 for another, so a full buzz gives 30.
int buzzBursts(const std::vector<Tone>& tones) {
  int n = 0;
  for (const Tone& t : tones) n += (t.hz == 200 && t.durationMs == 2);
  return n;
}

// Blank entries sit between the filled ones on purpose. Blank question lines still take a row,
// which puts "(one answer)" on row 7, while blank wrong answers are not offered, which leaves
// Mars, Venus and Jupiter.
MultipleChoiceRecord planetQuestion() {
  MultipleChoiceRecord r;
  r.questionLines = {"Which planet is the red one?", "", "(one answer)", ""};
  r.rightAnswer = "Mars";
  r.wrongAnswers = {"Venus", "", "Jupiter", ""};
  return r;
}

// The order the question will show its answers in: the same draws from the same seed.
AnswerChoice forecast(TestMachine& m, const MultipleChoiceRecord& r) {
  m.random.seed(kSeed);
  AnswerChoice c = shuffleOfferedAnswers(offeredAnswers(r));
  // Seeds again because the trial shuffle used up draws. Without this the question would carry on
  // from a later point of the sequence and could show another order than the one returned.
  m.random.seed(kSeed);
  return c;
}

TEST(MultipleChoiceQuestion, RightChoiceBarBeforeMenuAndInformationTwice) {
  TestMachine m;
  MultipleChoiceRecord r = planetQuestion();
  r.infoLines[0] = "Mars is red.";  // 12 characters: window from column 32 to 48
  AnswerChoice c = forecast(m, r);
  // The loops below index positions 1 to 3, so a different count has to stop the test here.
  ASSERT_EQ(c.count(), 3);
  KeyTimeline t(m);
  // The cursor starts on the first answer, so position 3 needs two Downs and position 1 none. In
  // each case step 0 begins with the first key the question reads.
  for (int i = 1; i < c.rightPosition; ++i) m.key(key::Down, t.at(0));
  m.key(key::Enter, t.at(0));
  m.key('I', t.at(1));
  m.key(key::Space, t.at(2));
  m.key(key::Enter, t.at(3));  // the menu came back on Information: again
  m.key(key::Space, t.at(4));
  m.key('Q', t.at(5));
  // One right out of three so far, with goOn set. Quitting from the end menu has to turn goOn off.
  PlayTally tally{1, 3, true};
  tally = askMultipleChoice(r, 2, kTitle, tally);
  // An empty script shows that the question read all of the input. Anything left over would mean
  // it returned too early.
  EXPECT_TRUE(m.terminal.script.empty());
  EXPECT_EQ(tally.right, 2);
  EXPECT_FALSE(tally.goOn);
  ASSERT_EQ(m.speaker.tones.size(), 1u);
  EXPECT_TRUE(isBeep(m.speaker.tones[0]));

  const VideoMemory& q = t.seenBefore(0);
  EXPECT_EQ(cells(q, 29, 1, 24), kTitle);  // centred in the top border
  EXPECT_EQ(cells(q, 10, 3, 17), "Question #2 of 3.");
  EXPECT_EQ(q.at(10, 3).attr, 0x71);
  EXPECT_EQ(cells(q, 10, 5, 28), "Which planet is the red one?");
  EXPECT_EQ(cells(q, 10, 7, 12), "(one answer)");
  EXPECT_EQ(q.at(10, 5).attr, 0x70);
  EXPECT_EQ(q.at(4, 10).ch, 201);  // the answer box's border over the question panel
  EXPECT_EQ(q.at(4, 10).attr, 0x1E);
  for (int p = 1; p <= 3; ++p) {
    EXPECT_EQ(cells(q, 6, 11 + p, 3), std::string(" ") + static_cast<char>('A' + p - 1) + ".");
    EXPECT_EQ(q.at(6, 11 + p).attr, p == 1 ? 0x4E : 0x70);
    // order maps a shown position to a number in offered, and both count from 1 while the vector
    // counts from 0. If order[2] is 3, line B on row 13 must show offered[2].
    const std::string& answer = c.offered[static_cast<size_t>(c.order[static_cast<size_t>(p)] - 1)];
    EXPECT_EQ(cells(q, 10, 11 + p, static_cast<int>(answer.size())), answer);
    EXPECT_EQ(q.at(10, 11 + p).attr, 0x1E);
  }
  EXPECT_EQ(cells(q, 6, 15, 3), "   ");  // only three answers
  EXPECT_EQ(cells(q, 5, 24, 32), "Use Arrow keys or Mouse to move.");
  EXPECT_EQ(q.at(1, 25).attr, 0x30);
  // Sixteen blocks from column 18 end at column 33, so column 34 must still be blank.
  EXPECT_EQ(cells(q, 18, 20, 16), bar(16));  // 1 of 3 before the choice
  EXPECT_EQ(q.at(34, 20).ch, ' ');

  // The menu, with the bar already grown to 2 of 3 and the choice still marked.
  const VideoMemory& menu = t.seenBefore(1);
  EXPECT_EQ(cells(menu, 18, 20, 33), bar(33));
  EXPECT_EQ(menu.at(51, 20).ch, ' ');
  EXPECT_EQ(cells(menu, 18, 24, 10), " Continue ");
  EXPECT_EQ(menu.at(18, 24).attr, 0x4F);
  EXPECT_EQ(cells(menu, 36, 24, 13), " Information ");
  EXPECT_EQ(menu.at(6, 11 + c.rightPosition).attr, 0x4E);

  // Steps 2 and 4 are the Space keys that close the information window, so the screens before them
  // show it open.
  for (int k : {2, 4}) {
    const VideoMemory& info = t.seenBefore(k);
    EXPECT_EQ(info.at(32, 14).ch, 201);
    EXPECT_EQ(info.at(48, 16).ch, 188);
    EXPECT_EQ(cells(info, 34, 15, 12), "Mars is red.");
    EXPECT_EQ(info.at(34, 15).attr, 0x4F);
    EXPECT_EQ(cells(info, 17, 24, 47), "Press any key or Mouse Right Button to continue");
  }
  // Steps 3 and 5 are the first keys read after the window has closed, so these screens show the
  // menu again.
  for (int k : {3, 5}) {
    const VideoMemory& back = t.seenBefore(k);
    EXPECT_EQ(back.at(32, 14).attr, 0x1E);  // what the window covered is back
    EXPECT_EQ(back.at(36, 24).attr, 0x4F);  // on Information
    EXPECT_EQ(back.at(18, 24).attr, 0x0F);
  }
}

// The ignored inputs come before the first timeline step. If one of them moved the cursor, Up
// would land elsewhere and the marked letter checked at the end would differ.
TEST(MultipleChoiceQuestion, WrongChoiceBuzzesOtherKeysDoNothingContinueNeverSets) {
  TestMachine m;
  MultipleChoiceRecord r = planetQuestion();
  AnswerChoice c = forecast(m, r);
  KeyTimeline t(m);
  // Sideways keys and moves, Esc, letters and the right button leave the cursor on A.
  m.keys({key::Left, key::Right, key::Esc, 'b', key::PgDn});
  m.mouseMove(5, 0);
  m.click(2);
  // Up from A wraps to C; a wrong position is C, or B when C is right.
  m.key(key::Up);
  // With C right, the first Up lands on the right answer, so a second one moves on to B. Otherwise
  // C is already a wrong choice.
  if (c.rightPosition == 3) m.key(key::Up);
  m.key(key::Enter, t.at(0));
  m.key(key::Enter, t.at(1));  // Continue
  // goOn goes in as false and must come out as false: Continue keeps the caller's value and does
  // not set it to true.
  PlayTally tally{0, 4, false};
  tally = askMultipleChoice(r, 1, kTitle, tally);
  EXPECT_TRUE(m.terminal.script.empty());
  EXPECT_EQ(tally.right, 0);
  EXPECT_FALSE(tally.goOn);
  EXPECT_EQ(buzzBursts(m.speaker.tones), 30);
  // The total equals the burst count, so the buzz has no other tones in it and no beep was played
  // as well.
  EXPECT_EQ(m.speaker.tones.size(), 30u);
  const VideoMemory& menu = t.seenBefore(1);
  // No information: Continue / Quit, the bar still empty.
  EXPECT_EQ(cells(menu, 28, 24, 10), " Continue ");
  EXPECT_EQ(menu.at(28, 24).attr, 0x4F);
  EXPECT_EQ(cells(menu, 46, 24, 6), " Quit ");
  EXPECT_EQ(menu.at(18, 20).attr, 0x00);
  // The wrong choice stays marked under the menu: B is on row 13 and C on row 14.
  EXPECT_EQ(menu.at(6, 11 + (c.rightPosition == 3 ? 2 : 3)).attr, 0x4E);
}

TEST(MultipleChoiceQuestion, OneAnswerStaysUnderTheMouseAndQuitClears) {
  TestMachine m;
  MultipleChoiceRecord r = planetQuestion();
  // An entry of spaces counts as blank just like an empty one, so Mars is the single answer. With
  // one possible order no forecast is needed.
  r.wrongAnswers = {"", "  ", "", ""};
  KeyTimeline t(m);
  m.mouseMove(0, 3, t.at(0));   // down
  m.mouseMove(0, -3, t.at(1));  // up
  m.key(key::Down, t.at(2));
  m.click(1, t.at(3));
  m.key('q', t.at(4));
  PlayTally tally{0, 1, true};
  tally = askMultipleChoice(r, 1, kTitle, tally);
  EXPECT_TRUE(m.terminal.script.empty());
  EXPECT_EQ(tally.right, 1);
  EXPECT_FALSE(tally.goOn);
  // The screens before steps 0 to 3 cover the start, both mouse moves and Down. Each time the
  // cursor must still be on A, with no second letter on row 13.
  for (int k = 0; k <= 3; ++k) {
    const VideoMemory& s = t.seenBefore(k);
    EXPECT_EQ(s.at(6, 12).attr, 0x4E) << k;
    EXPECT_EQ(cells(s, 10, 12, 4), "Mars");
    EXPECT_EQ(cells(s, 6, 13, 3), "   ");
  }
  EXPECT_EQ(cells(t.seenBefore(4), 18, 20, 49), bar(49));  // 1 of 1
}

// answerText is what the screen shows after judging, while acceptedAnswers is what the typed text
// is judged against. The accepted entry is in capitals, so a lower-case answer also tests that
// case is ignored.
TypedAnswerRecord parisQuestion() {
  TypedAnswerRecord r;
  r.questionLines = {"Which city is the capital of France?", "", "", "(type it)"};
  r.answerText = "Paris, on the Seine";
  r.acceptedAnswers[0] = "PARIS";
  return r;
}

// The typed answer ends up as "it is paris" and counts as right, so an accepted answer may stand
// inside a longer one. The steps are split where the cursor's place or shape has to be looked at.
TEST(TypedAnswerQuestion, PromptEditingAnswerShownBeforeTheSoundAndTheEndMenu) {
  TestMachine m;
  TypedAnswerRecord r = parisQuestion();
  r.infoLines[2] = "On the Seine.";
  KeyTimeline t(m);
  for (char ch : std::string("it is")) m.key(static_cast<KeyCode>(ch), t.at(0));
  m.key(key::Ins, t.at(1));
  // Home and End share step 2, so the screen before step 3 shows the result of both. The cursor
  // must be back behind the text, or " paris" would go in at the wrong place.
  m.key(key::Home, t.at(2));
  m.key(key::End, t.at(2));
  for (char ch : std::string(" paris")) m.key(static_cast<KeyCode>(ch), t.at(3));
  m.key(key::Enter, t.at(3));
  m.key('C', t.at(4));
  PlayTally tally{2, 4, true};
  tally = askTypedAnswer(r, 3, kTitle, tally);
  EXPECT_TRUE(m.terminal.script.empty());
  EXPECT_EQ(tally.right, 3);
  EXPECT_TRUE(tally.goOn);

  const VideoMemory& start = t.seenBefore(0);
  EXPECT_EQ(cells(start, 10, 3, 17), "Question #3 of 4.");
  EXPECT_EQ(cells(start, 10, 8, 9), "(type it)");
  EXPECT_EQ(cells(start, 1, 24, 80),
            std::string(14, ' ') + "Type in your answer then press <ENTER> to continue." + std::string(15, ' '));
  // Codes 26 and 27 are the right and left arrows of code page 437. The text is padded to 80 cells
  // so that the check covers the whole row.
  std::string help = std::string(12, ' ') + static_cast<char>(26) + " Cursor Right  " + static_cast<char>(27) +
                     " Cursor Left   BkSp   END   HOME   DEL";
  EXPECT_EQ(cells(start, 1, 25, 80), help + std::string(80 - help.size(), ' '));
  for (int col = 1; col <= 80; ++col) {
    EXPECT_EQ(start.at(col, 24).attr, 0x30);
    EXPECT_EQ(start.at(col, 25).attr, 0x30);
  }
  // The input field is 60 cells wide, columns 10 to 69. Column 70 already has the colour of the
  // box around it.
  EXPECT_EQ(cells(start, 10, 13, 60), std::string(60, ' '));
  EXPECT_EQ(start.at(10, 13).attr, 0x71);
  EXPECT_EQ(start.at(69, 13).attr, 0x71);
  EXPECT_EQ(start.at(70, 13).attr, 0x1E);
  EXPECT_EQ(start.cursorShape, CursorShape::Normal);
  EXPECT_EQ(start.cursorCol, 10);
  EXPECT_EQ(start.cursorRow, 13);
  EXPECT_EQ(cells(start, 18, 20, 25), bar(25));  // 2 of 4

  const VideoMemory& typed = t.seenBefore(1);
  EXPECT_EQ(cells(typed, 10, 13, 6), "it is ");
  // Five letters typed from column 10 leave the cursor at column 15.
  EXPECT_EQ(typed.cursorCol, 15);
  EXPECT_EQ(typed.cursorShape, CursorShape::Normal);
  EXPECT_EQ(t.seenBefore(2).cursorShape, CursorShape::FullBlock);
  EXPECT_EQ(t.seenBefore(3).cursorCol, 15);  // Home, then End: after the last letter

  // The stored answer is on row 15 by the time the beep starts.
  ASSERT_EQ(m.speaker.tones.size(), 1u);
  EXPECT_TRUE(isBeep(m.speaker.tones[0]));
  // Looks up the screen that was showing when the tone started. If the answer were drawn after the
  // sound, row 15 would still lack it here.
  const VideoMemory& sound = m.terminal.frameAt(m.speaker.tones[0].startMs);
  EXPECT_EQ(cells(sound, 10, 15, 19), "Paris, on the Seine");
  EXPECT_EQ(sound.at(10, 15).attr, 0x1F);
  EXPECT_EQ(cells(sound, 10, 13, 11), "it is paris");

  const VideoMemory& menu = t.seenBefore(4);
  EXPECT_EQ(cells(menu, 36, 24, 13), " Information ");
  EXPECT_EQ(menu.at(18, 24).attr, 0x4F);
  EXPECT_EQ(cells(menu, 18, 20, 37), bar(37));  // 3 of 4: 75 percent
  EXPECT_EQ(menu.cursorShape, CursorShape::Off);
  EXPECT_EQ(cells(menu, 10, 15, 19), "Paris, on the Seine");
}

// Esc empties the field but does not leave the question, so the Enter that follows submits a blank
// answer. That answer gets the buzz and leaves the score at 0.
TEST(TypedAnswerQuestion, EscClearsWhatIsShownAndABlankAnswerIsWrong) {
  TestMachine m;
  TypedAnswerRecord r = parisQuestion();
  KeyTimeline t(m);
  for (char ch : std::string("paris")) m.key(static_cast<KeyCode>(ch), t.at(0));
  m.key(key::Esc, t.at(1));
  m.key(key::Enter, t.at(2));
  m.key('Q', t.at(3));
  PlayTally tally{0, 1, true};
  tally = askTypedAnswer(r, 1, kTitle, tally);
  EXPECT_TRUE(m.terminal.script.empty());
  EXPECT_EQ(tally.right, 0);
  EXPECT_FALSE(tally.goOn);
  EXPECT_EQ(buzzBursts(m.speaker.tones), 30);
  EXPECT_EQ(cells(t.seenBefore(1), 10, 13, 5), "paris");
  const VideoMemory& cleared = t.seenBefore(2);
  EXPECT_EQ(cells(cleared, 10, 13, 60), std::string(60, ' '));
  EXPECT_EQ(cleared.cursorCol, 10);
  const VideoMemory& menu = t.seenBefore(3);
  EXPECT_EQ(cells(menu, 10, 15, 19), "Paris, on the Seine");  // shown after a wrong answer too
  EXPECT_EQ(cells(menu, 28, 24, 10), " Continue ");           // no information: Continue / Quit
}

}  // namespace
}  // namespace qp::test
