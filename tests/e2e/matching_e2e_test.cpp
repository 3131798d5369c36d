// SPDX-License-Identifier: MIT
// A matching quiz end to end, in a real pseudo-terminal: from the main menu through a
// play to the results and out, straight from the command line, the review, and damaged
// files ending in the I/O error stop.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <map>

#include "e2e/pty_player.h"
#include "platform/cp437.h"

namespace qp::e2e {
namespace {

constexpr Ms kWait{10000};

// The questions and answers of a .QIZ file, read from its 103-byte records.
struct Quiz {
  std::string title;
  std::vector<std::string> resultLines;
  std::map<std::string, std::string> answerOf;
  std::vector<std::string> questions;
};

// A stored text as the terminal shows it.
std::string slotText(const std::string& bytes, size_t at) {
  size_t n = std::min<size_t>(static_cast<unsigned char>(bytes[at]), 50);
  return cp437ToUtf8(bytes.substr(at + 1, n));
}

Quiz readQuiz(const std::string& bytes) {
  Quiz q;
  q.title = slotText(bytes, 0);
  for (size_t r = 1; r <= 5; ++r)
    for (size_t s = 0; s < 2; ++s) q.resultLines.push_back(slotText(bytes, r * 103 + s * 51));
  for (size_t r = 12; (r + 1) * 103 <= bytes.size(); ++r) {
    std::string question = slotText(bytes, r * 103), answer = slotText(bytes, r * 103 + 51);
    q.questions.push_back(question);
    q.answerOf[question] = answer;
  }
  return q;
}

std::string slot(const std::string& s) {
  std::string b(51, '\0');
  b[0] = static_cast<char>(s.size());
  b.replace(1, s.size(), s);
  return b;
}

// A small quiz made record by record.
std::string smallQuiz() {
  auto record = [](const std::string& q, const std::string& a) { return slot(q) + slot(a) + '\0'; };
  std::string file = record("Rivers", "B. Brook");
  for (int r = 1; r <= 5; ++r)
    file += record("Band " + std::to_string(2 * r - 1), "Band " + std::to_string(2 * r));
  for (int r = 6; r <= 11; ++r) file += record("", "");
  file += record("Egypt", "Nile");
  file += record("Brazil", "Amazon");
  file += record("England", "Thames");
  return file;
}

std::string trimRight(std::string s) {
  while (!s.empty() && s.back() == ' ') s.pop_back();
  return s;
}

class MatchingE2E : public ::testing::Test {
 protected:
  void TearDown() override {
    if (HasFailure()) {
      std::cerr << player.dump();
      std::string err = player.stderrText();
      if (!err.empty()) std::cerr << "stderr:\n" << err << "\n";
    }
  }

  void start(std::vector<std::string> args, bool captureStderr = false) {
    PlayerOptions o;
    o.args = std::move(args);
    o.captureStderr = captureStderr;
    ASSERT_TRUE(player.start(o)) << player.error();
  }

  void expectRestored() {
    EXPECT_FALSE(player.altScreen());
    EXPECT_EQ(player.mouseMode(), VTERM_PROP_MOUSE_NONE);
    EXPECT_TRUE(player.cursorVisible());
    termios now = player.currentModes();
    EXPECT_TRUE(now.c_lflag & ICANON);
    EXPECT_TRUE(now.c_lflag & ECHO);
  }

  // Plays the page on the screen: every question with its own answer, but the first
  // with a wrong one when asked to.
  void playPage(const Quiz& quiz, int n, bool firstWrong = false) {
    std::vector<std::string> answers;
    for (int i = 1; i <= n; ++i) answers.push_back(trimRight(player.textAt(10 + i, 14, 50)));
    for (int q = 1; q <= n; ++q) {
      std::string question = trimRight(player.textAt(2 + q, 14, 50));
      auto it = quiz.answerOf.find(question);
      ASSERT_NE(it, quiz.answerOf.end()) << "no question \"" << question << "\" on row " << 2 + q;
      int row = 0;
      for (int i = 0; i < n; ++i)
        if (answers[static_cast<size_t>(i)] == it->second) row = i + 1;
      ASSERT_GT(row, 0) << "no answer " << it->second;
      if (q == 1 && firstWrong) row = row % n + 1;
      if (q > 1) player.send(keys::Down);
      player.send(keys::Enter);
      for (int i = 1; i < row; ++i) player.send(keys::Down);
      player.send(keys::Enter);
      player.pump(Ms(50));
    }
  }

  // Starts the small quiz from the command line and plays a page of two, the first
  // pair wrong and the second right, up to the page's end menu.
  void playSmallQuizOneWrong(bool captureStderr) {
    std::string bytes = smallQuiz();
    player.writeFile("RIVERS.QIZ", bytes);
    start({"RIVERS.QIZ"}, captureStderr);
    ASSERT_TRUE(player.waitForText("Press <ENTER> to Play.", kWait));
    player.send(keys::Enter);
    ASSERT_TRUE(player.waitForText("Enter Total :", kWait));
    player.send("2\r");
    ASSERT_TRUE(player.waitForText("Use Arrow keys or Mouse to move.", kWait));
    playPage(readQuiz(bytes), 2, true);
    ASSERT_TRUE(player.waitForText("Press <ENTER> to Continue.", kWait));
  }

  PtyPlayer player;
};

TEST_F(MatchingE2E, FromTheMainMenuOfTheExamplesToTheResultsAndOut) {
  // The example folder that `make run` plays: copy its matching quizzes.
  std::filesystem::path examples = std::filesystem::path(QP_BUILD_DIR) / "examples";
  ASSERT_TRUE(std::filesystem::is_directory(examples)) << examples << " is missing: build the examples first";
  std::string quizFile;
  for (const auto& e : std::filesystem::directory_iterator(examples)) {
    std::string ext = e.path().extension().string();
    if (ext == ".QIZ" || ext == ".qiz") quizFile = e.path().filename().string();
  }
  ASSERT_FALSE(quizFile.empty()) << "no matching quiz among the examples in " << examples;
  std::ifstream in(examples / quizFile, std::ios::binary);
  std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  player.writeFile(quizFile, bytes);
  Quiz quiz = readQuiz(bytes);

  start({});
  ASSERT_TRUE(player.waitForText(" QUIZ  and TEST MENU ", kWait));
  player.send(keys::Enter);  // Quizzes
  ASSERT_TRUE(player.waitForText("Files", kWait));
  ASSERT_TRUE(player.waitForText(quizFile.substr(0, quizFile.find('.')), kWait));
  player.send(keys::Enter);
  ASSERT_TRUE(player.waitForText("The Quiz", kWait));
  player.send(keys::Enter);  // Play
  ASSERT_TRUE(player.waitForText("Enter Total :", kWait));
  player.send("2\r");
  // The intro window, when the quiz has one, waits for a key.
  ASSERT_TRUE(player.waitUntil(
      [&] { return player.screenContains("Score :") || player.screenContains("Press any key"); }, kWait));
  if (!player.screenContains("Score :")) {
    player.send(" ");
    ASSERT_TRUE(player.waitForText("Score :", kWait));
  }
  ASSERT_TRUE(player.waitForText("Use Arrow keys or Mouse to move.", kWait));
  playPage(quiz, 2);
  ASSERT_TRUE(player.waitForText("Press <ENTER> to Continue.", kWait));
  player.send(keys::Enter);
  // Two of two: the line of the full score, centred on row 19.
  ASSERT_TRUE(player.waitForText("Press any key or Mouse Right Button to continue", kWait));
  const std::string& line = quiz.resultLines[9];
  if (!line.empty() && line[0] != '#') {
    size_t left = (73 - line.size()) / 2;
    EXPECT_EQ(player.textAt(19, 4 + static_cast<int>(left), static_cast<int>(line.size())), line);
  }
  player.send(" ");
  ASSERT_TRUE(player.waitForText("The Quiz", kWait));
  player.send("q");
  ASSERT_TRUE(player.waitForText(" QUIZ  and TEST MENU ", kWait));
  player.send("4");
  ASSERT_TRUE(player.waitForExit(kWait));
  EXPECT_TRUE(player.status().exited);
  EXPECT_EQ(player.status().code, 0);
  expectRestored();
}

TEST_F(MatchingE2E, CommandLineNameInAnotherCaseAndTheReview) {
  player.writeFile("RIVERS.QIZ", smallQuiz());
  start({"rivers.qiz"});
  ASSERT_TRUE(player.waitForText("RIVERS", kWait));
  EXPECT_TRUE(player.waitForText("contains 3 question(s).", kWait));
  player.send("r");
  ASSERT_TRUE(player.waitForText(" QUESTIONS ", kWait));
  ASSERT_TRUE(player.waitForTextAt(6, 11, " Egypt", kWait)) << player.dump();
  player.send(keys::Down);
  player.send(keys::Enter);
  // Brazil's answer in its window: 6 characters, so from column 37 of row 20.
  ASSERT_TRUE(player.waitForTextAt(20, 37, "Amazon", kWait));
  player.send(" ");
  ASSERT_TRUE(player.waitForTextGone("Amazon", kWait));
  player.send(keys::Esc);
  ASSERT_TRUE(player.waitForText("Press <ENTER> to review the Questions.", kWait));
  player.send("q");
  ASSERT_TRUE(player.waitForExit(kWait));
  EXPECT_EQ(player.status().code, 0);
  expectRestored();
}

TEST_F(MatchingE2E, RightAndWrongPairsSoundToTheSample) {
  ASSERT_NO_FATAL_FAILURE(playSmallQuizOneWrong(false));
  player.send("q");
  ASSERT_TRUE(player.waitForText("Press <ENTER> to Play.", kWait));
  player.send("q");
  ASSERT_TRUE(player.waitForExit(kWait));
  EXPECT_EQ(player.status().code, 0);
  // Signed 16-bit samples at 48000 a second: the beep sounds 200 ms (9600 samples), the
  // buzz 30 bursts of 2 ms (96 samples each); everything else is silence.
  std::string audio = player.audio();
  ASSERT_EQ(audio.size() % 2, 0u);
  size_t sounding = 0, flips = 0;
  int16_t last = 0;
  for (size_t i = 0; i + 1 < audio.size(); i += 2) {
    int16_t v = static_cast<int16_t>(static_cast<uint8_t>(audio[i]) | (static_cast<uint8_t>(audio[i + 1]) << 8));
    if (v != 0) {
      ++sounding;
      if (last != 0 && (v > 0) != (last > 0)) ++flips;
      last = v;
    }
  }
  EXPECT_EQ(sounding, 9600u + 30u * 96u);
  // 220 Hz for 0.2 s is 44 periods, 88 half-waves; the buzz bursts carry the 200 Hz
  // wave on from one to the next, some two dozen half-waves more.
  EXPECT_NEAR(static_cast<double>(flips), 111.0, 3.0);
}

TEST_F(MatchingE2E, WithoutASoundDeviceThePlayGoesOnSilently) {
  {
    // A sound card that is not there.
    std::ofstream rc(player.home() / ".asoundrc", std::ios::trunc);
    rc << "pcm.!default {\n  type hw\n  card 7\n}\n";
  }
  ASSERT_NO_FATAL_FAILURE(playSmallQuizOneWrong(true));
  player.send(keys::Enter);
  // One of two right: 50 percent, band 5.
  ASSERT_TRUE(player.waitForText("Band 5", kWait));
  player.send(" ");
  ASSERT_TRUE(player.waitForText("Press <ENTER> to Play.", kWait));
  player.send("q");
  ASSERT_TRUE(player.waitForExit(kWait));
  EXPECT_EQ(player.status().code, 0);
  EXPECT_EQ(player.stderrText(), "");
  EXPECT_FALSE(player.audioOpened());
}

TEST_F(MatchingE2E, DamagedFileEndsInRuntimeError100) {
  // Three whole questions and a few stray bytes: the review list meets the partial record.
  player.writeFile("BROKEN.QIZ", smallQuiz() + "xyz");
  start({"BROKEN.QIZ"}, true);
  ASSERT_TRUE(player.waitForExit(kWait));
  EXPECT_TRUE(player.status().exited);
  EXPECT_EQ(player.status().code, 100);
  EXPECT_EQ(player.stderrText().rfind("quizplayer: Runtime error 100: ", 0), 0u) << player.stderrText();
  EXPECT_NE(player.stderrText().find("BROKEN.QIZ"), std::string::npos);
  expectRestored();
}

TEST_F(MatchingE2E, DirectoryNamedLikeAQuizEndsInRuntimeError5) {
  std::filesystem::create_directory(player.workDir() / "QUIZ.QIZ");
  start({"QUIZ.QIZ"}, true);
  ASSERT_TRUE(player.waitForExit(kWait));
  EXPECT_EQ(player.status().code, 5);
  EXPECT_EQ(player.stderrText().rfind("quizplayer: Runtime error 5: ", 0), 0u) << player.stderrText();
  expectRestored();
}

}  // namespace
}  // namespace qp::e2e
