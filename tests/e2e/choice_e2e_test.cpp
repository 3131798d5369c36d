// SPDX-License-Identifier: MIT
// Multiple-choice quizzes and typed-answer tests end to end, in a real pseudo-terminal:
// from the main menu of the example folder through a play of each kind to the results
// and out, Quit in the middle of a play, a test named on the command line, and a damaged
// test ending in the I/O error stop.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <fstream>
#include <iterator>
#include <map>

#include "e2e/clean_exit.h"
#include "e2e/pty_player.h"
#include "platform/cp437.h"

namespace qp::e2e {
namespace {

constexpr Ms kWait{10000};

// A stored text as the terminal shows it: the slot's length byte and characters.
std::string slotText(const std::string& bytes, size_t at, size_t capacity) {
  size_t n = std::min<size_t>(static_cast<unsigned char>(bytes[at]), capacity);
  return cp437ToUtf8(bytes.substr(at + 1, n));
}

// What a test needs to know of a quiz file of either kind: for the first line of each
// question, the answer to give (the right answer, or the first accepted answer), and
// the result lines.
struct Quiz {
  std::map<std::string, std::string> answerOf;
  std::vector<std::string> resultLines;
};

Quiz readQuiz(const std::string& bytes, size_t recordSize, size_t answerAt, size_t answerCapacity,
              size_t infoAt) {
  Quiz q;
  for (size_t k = 0; k < 3; ++k) q.resultLines.push_back(slotText(bytes, 61 * (k + 1), 40));
  for (size_t k = 0; k < 7; ++k) q.resultLines.push_back(slotText(bytes, infoAt + 66 * k, 40));
  for (size_t r = 2; (r + 1) * recordSize <= bytes.size(); ++r)
    q.answerOf[slotText(bytes, r * recordSize, 60)] = slotText(bytes, r * recordSize + answerAt, answerCapacity);
  return q;
}

std::string exampleBytes(const std::string& name) {
  std::filesystem::path file = std::filesystem::path(QP_BUILD_DIR) / "examples" / name;
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::string trimRight(std::string s) {
  while (!s.empty() && s.back() == ' ') s.pop_back();
  return s;
}

std::string lowerCase(std::string s) {
  for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

class ChoiceE2E : public ::testing::Test {
 protected:
  void SetUp() override {
    planetsBytes = exampleBytes("PLANETS.MLT");
    scienceBytes = exampleBytes("SCIENCE.TST");
    ASSERT_FALSE(planetsBytes.empty()) << "PLANETS.MLT is missing from the examples: build them first";
    ASSERT_FALSE(scienceBytes.empty()) << "SCIENCE.TST is missing from the examples: build them first";
    planets = readQuiz(planetsBytes, 1053, 244, 60, 590);
    science = readQuiz(scienceBytes, 998, 305, 20, 535);
    player.writeFile("PLANETS.MLT", planetsBytes);
    player.writeFile("SCIENCE.TST", scienceBytes);
  }

  void TearDown() override {
    if (HasFailure()) std::cerr << player.dump();
  }

  void start(std::vector<std::string> args, bool captureStderr = false) {
    PlayerOptions o;
    o.args = std::move(args);
    o.captureStderr = captureStderr;
    ASSERT_TRUE(player.start(o)) << player.error();
  }

  // The count prompt, the reply, and the intro window closed by a key.
  void startPlay(const std::string& reply) {
    ASSERT_TRUE(player.waitForText("Press <ENTER> to Play.", kWait));
    player.send(keys::Enter);
    ASSERT_TRUE(player.waitForText("Enter Total :", kWait));
    player.send(reply + "\r");
    ASSERT_TRUE(player.waitForText("Press any key or Mouse Right Button to continue", kWait));
    player.send(" ");
  }

  // The question as the screen asks it, once its heading and first line are both there.
  std::string waitForQuestion(const Quiz& quiz, int k, int total) {
    std::string heading = "Question #" + std::to_string(k) + " of " + std::to_string(total) + ".";
    std::string line;
    bool shown = player.waitUntil(
        [&] {
          line = trimRight(player.textAt(5, 10, 60));
          return player.textAt(3, 10, static_cast<int>(heading.size())) == heading && quiz.answerOf.count(line);
        },
        kWait);
    EXPECT_TRUE(shown) << "no question " << k << " of " << total;
    return shown ? line : std::string();
  }

  // Answers a multiple-choice question on the screen, rightly or not, and waits for the
  // end menu.
  void answerMultipleChoice(int k, int total, bool right) {
    std::string question = waitForQuestion(planets, k, total);
    ASSERT_FALSE(question.empty());
    const std::string& answer = planets.answerOf[question];
    int row = 0;
    ASSERT_TRUE(player.waitUntil(
        [&] {
          for (int r = 12; r <= 16; ++r)
            if (trimRight(player.textAt(r, 10, 60)) == answer) row = r;
          return row > 0 && player.screenContains("<ENTER> or Mouse Left Button to select.");
        },
        kWait))
        << "the right answer " << answer << " is not offered";
    int downs = row - 12;
    if (!right) downs = row == 12 ? 1 : 0;
    for (int i = 0; i < downs; ++i) player.send(keys::Down);
    player.send(keys::Enter);
    ASSERT_TRUE(player.waitForText("Press <ENTER> to Continue.", kWait));
  }

  // Types the first accepted answer in small letters and waits for the end menu.
  void answerTypedQuestion(int k, int total) {
    std::string question = waitForQuestion(science, k, total);
    ASSERT_FALSE(question.empty());
    ASSERT_TRUE(player.waitForText("Type in your answer then press <ENTER> to continue.", kWait));
    player.send(lowerCase(science.answerOf[question]));
    player.send(keys::Enter);
    ASSERT_TRUE(player.waitForText("Press <ENTER> to Continue.", kWait));
  }

  // The results of a full score, then the title screen again.
  void expectFullScore(const Quiz& quiz) {
    const std::string& line = quiz.resultLines[9];
    ASSERT_TRUE(player.waitForText(line, kWait));
    size_t left = (73 - line.size()) / 2;
    EXPECT_EQ(player.textAt(19, 4 + static_cast<int>(left), static_cast<int>(line.size())), line);
    ASSERT_TRUE(player.waitForText("Press any key or Mouse Right Button to continue", kWait));
    player.send(" ");
    ASSERT_TRUE(player.waitForText("Press <ENTER> to Play.", kWait));
  }

  std::string planetsBytes, scienceBytes;
  Quiz planets, science;
  PtyPlayer player;
};

TEST_F(ChoiceE2E, FromTheMainMenuThroughAQuizAndATestToTheResultsAndOut) {
  start({});
  ASSERT_TRUE(player.waitForText(" QUIZ  and TEST MENU ", kWait));
  player.send("3");  // Mult-Choice
  ASSERT_TRUE(player.waitForText("PLANETS", kWait));
  player.send(keys::Enter);
  ASSERT_TRUE(player.waitForText("The Multiple Choice Quiz", kWait));
  ASSERT_NO_FATAL_FAILURE(startPlay("2"));
  for (int k = 1; k <= 2; ++k) {
    ASSERT_NO_FATAL_FAILURE(answerMultipleChoice(k, 2, true));
    player.send(keys::Enter);  // Continue
  }
  ASSERT_NO_FATAL_FAILURE(expectFullScore(planets));
  player.send("q");
  ASSERT_TRUE(player.waitForText(" QUIZ  and TEST MENU ", kWait));

  player.send("2");  // Tests
  ASSERT_TRUE(player.waitForText("SCIENCE", kWait));
  player.send(keys::Enter);
  ASSERT_TRUE(player.waitForText("The Typed Answer Test", kWait));
  ASSERT_NO_FATAL_FAILURE(startPlay("2"));
  for (int k = 1; k <= 2; ++k) {
    ASSERT_NO_FATAL_FAILURE(answerTypedQuestion(k, 2));
    player.send(keys::Enter);
  }
  ASSERT_NO_FATAL_FAILURE(expectFullScore(science));
  player.send("q");
  ASSERT_TRUE(player.waitForText(" QUIZ  and TEST MENU ", kWait));
  player.send("4");
  expectCleanExit(player, kWait);
}

TEST_F(ChoiceE2E, QuitOnTheThirdOfFiveReturnsToTheTitleScreenWithoutResults) {
  start({"PLANETS.MLT"});
  ASSERT_NO_FATAL_FAILURE(startPlay("5"));
  for (int k = 1; k <= 3; ++k) {
    ASSERT_NO_FATAL_FAILURE(answerMultipleChoice(k, 5, k != 2));
    player.send(k < 3 ? "c" : "q");
  }
  ASSERT_TRUE(player.waitForText("Press <ENTER> to Play.", kWait));
  EXPECT_TRUE(player.screenContains("The Multiple Choice Quiz"));
  EXPECT_FALSE(player.everShown("Question #4 of 5."));
  for (const std::string& line : planets.resultLines) EXPECT_FALSE(player.everShown(line)) << line;
  player.send("q");
  expectCleanExit(player, kWait);
}

TEST_F(ChoiceE2E, TestNamedOnTheCommandLineWithAReplyOfOnePlaysOneQuestion) {
  start({"science.tst"});
  ASSERT_TRUE(player.waitForText("The Typed Answer Test", kWait));
  ASSERT_NO_FATAL_FAILURE(startPlay("1"));
  ASSERT_NO_FATAL_FAILURE(answerTypedQuestion(1, 1));
  player.send(keys::Enter);
  ASSERT_NO_FATAL_FAILURE(expectFullScore(science));
  EXPECT_FALSE(player.everShown("Question #2"));
  player.send("q");
  expectCleanExit(player, kWait);
}

TEST_F(ChoiceE2E, DamagedTestEndsInRuntimeError100) {
  // Whole questions and a few stray bytes: the review scan meets the partial record.
  player.writeFile("BROKEN.TST", scienceBytes + "xyz");
  start({"BROKEN.TST"}, true);
  ASSERT_TRUE(player.waitForExit(kWait));
  EXPECT_TRUE(player.status().exited);
  EXPECT_EQ(player.status().code, 100);
  EXPECT_EQ(player.stderrText().rfind("quizplayer: Runtime error 100: ", 0), 0u) << player.stderrText();
  EXPECT_FALSE(player.altScreen());
  EXPECT_TRUE(player.cursorVisible());
}

}  // namespace
}  // namespace qp::e2e
