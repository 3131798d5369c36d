// SPDX-License-Identifier: MIT
// The rewards of a result line on the test machine: tunes and voices heard on the
// recording speaker against the test clock, programs run through the test host behind
// the question window, and the caution window of the voice reward.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>

#include "platform/video.h"
#include "rewards/program_runner.h"
#include "rewards/results.h"
#include "rewards/rewards.h"
#include "rewards/tune_player.h"
#include "rewards/voice_player.h"
#include "support/quiz_fixtures.h"
#include "support/test_machine.h"
#include "ui/kit.h"
#include "ui/text.h"

namespace qp::test {
namespace {

// Runs with the current directory set to a fresh temporary folder.
class InFolder {
 public:
  InFolder() : old_(std::filesystem::current_path()) { std::filesystem::current_path(dir.dir()); }
  ~InFolder() { std::filesystem::current_path(old_); }
  void write(const std::string& name, const std::string& bytes) {
    std::ofstream(dir.path(name), std::ios::binary) << bytes;
  }
  TempDir dir;

 private:
  std::filesystem::path old_;
};

// A header whose every band gives the same result line.
QuizHeader everyBand(const std::string& line) {
  QuizHeader h;
  h.resultLines.fill(line);
  return h;
}

// ---- tunes ----

TEST(TuneReward, NotesOnTheClockAndTheSpeakerOffAtTheEnd) {
  TestMachine m;
  m.key('x', 1200);  // typed during the tune: left for later
  playTune("CDP E");
  EXPECT_EQ(m.speaker.tones, (std::vector<Tone>{{262, 1000, 437}, {294, 1499, 437}}));
  EXPECT_EQ(m.clock.now, 1000u + 499 + 499 + 437);
  EXPECT_EQ(m.terminal.script.size(), 1u);
}

TEST(TuneReward, LateWakeUpsDoNotAddUpOverTheTune) {
  TestMachine m;
  m.clock.lateWakeMs = 3;
  playTune("CCCC");
  ASSERT_EQ(m.speaker.tones.size(), 4u);
  const uint64_t starts[4] = {1000, 1502, 2001, 2500};
  for (size_t i = 0; i < 4; ++i) EXPECT_EQ(m.speaker.tones[i].startMs, starts[i]) << i;
  EXPECT_EQ(m.clock.now, 1000u + 4 * 499 + 3);
}

TEST(TuneReward, FirstLineOfTheMusicFile) {
  const struct {
    const char* argument;
    const char* fileName;
    std::string bytes;
    size_t notes;
  } cases[] = {
      {"fanfare", "fanfare.MUS", "CDE\r\nGGGG\r\n", 3},
      {"fanfare.xyz", "FANFARE.mus", "CD\nGGGG", 2},  // any extension, any case on disk
      {"a.b.c", "a.MUS", "C", 1},
      {"long", "long.MUS", std::string(300, 'C'), 255},  // cut at 255 characters
      {"empty", "empty.MUS", "\r\nCDE", 0},
      {"missing", "other.MUS", "CDE", 0},
  };
  for (const auto& c : cases) {
    InFolder folder;
    folder.write(c.fileName, c.bytes);
    TestMachine m;
    showResults(everyBand(std::string("#P") + c.argument), 1, 1);
    EXPECT_EQ(m.speaker.tones.size(), c.notes) << c.argument;
    EXPECT_EQ(m.clock.now, 1000u + 499 * c.notes) << c.argument;
  }
}

TEST(TuneReward, AMusicFileThatCannotBeReadStopsThePlayer) {
  InFolder folder;
  std::filesystem::create_directory(folder.dir.path("tune.MUS"));
  TestMachine m;
  EXPECT_EQ(stopCode([] { showResults(everyBand("#ptune"), 0, 1); }), 5);
}

// ---- voices ----

TEST(VoiceReward, TheFileBytesForTheirTime) {
  const struct {
    const char* argument;
    const char* fileName;
    size_t size;
    size_t played;
    uint64_t ms;
  } cases[] = {
      {"hello", "hello.voi", 3, 3, 2},
      {"voice.wav", "VOICE.VOI", 2072, 2072, 1001},
      {"big", "big.voi", 12000, 10000, 4828},  // the first 10,000 bytes
      {"full", "full.voi", 10000, 10000, 4828},
  };
  for (const auto& c : cases) {
    InFolder folder;
    std::string bytes;
    for (size_t i = 0; i < c.size; ++i) bytes.push_back(static_cast<char>(i * 7));
    folder.write(c.fileName, bytes);
    TestMachine m;
    showResults(everyBand(std::string("#V") + c.argument), 1, 1);
    ASSERT_EQ(m.speaker.voices.size(), 1u) << c.argument;
    const auto& v = m.speaker.voices[0];
    EXPECT_EQ(v.bytes, std::vector<uint8_t>(bytes.begin(), bytes.begin() + static_cast<long>(c.played)));
    EXPECT_EQ(v.startMs, 1000u);
    EXPECT_EQ(v.durationMs, c.ms) << c.argument;
    EXPECT_EQ(m.clock.now, 1000u + c.ms);
  }
}

TEST(VoiceReward, EmptyOrMissingPlaysNothing) {
  InFolder folder;
  folder.write("empty.voi", "");
  TestMachine m;
  playVoiceReward("empty");
  playVoiceReward("missing");
  EXPECT_TRUE(m.speaker.voices.empty());
  EXPECT_EQ(m.clock.now, 1000u);
  std::filesystem::create_directory(folder.dir.path("dir.voi"));
  EXPECT_EQ(stopCode([] { playVoiceReward("dir"); }), 5);
}

TEST(VoiceReward, CautionWindowUnderEnhancedModePlaysNothing) {
  InFolder folder;
  folder.write("hello.voi", "\x80");
  TestMachine m;
  m.host.enhancedMode = true;
  fillArea(1, 1, 80, 25, 14, 1, 178);
  VideoMemory before = video();
  m.key(' ', 1500);
  playVoiceReward("hello.wav");
  EXPECT_TRUE(m.speaker.voices.empty());
  EXPECT_TRUE(m.speaker.tones.empty());
  EXPECT_EQ(m.clock.now, 1500u);  // the key ends the wait at its first look after it
  // The window as the user saw it, and the screen beneath it back afterwards.
  const VideoMemory& shown = m.terminal.frameAt(1000);
  EXPECT_EQ(shown.at(10, 7), (Cell{201, 0x4F}));
  EXPECT_EQ(shown.at(70, 18), (Cell{188, 0x4F}));
  EXPECT_EQ(shown.at(11, 8), (Cell{' ', 0x4F}));
  auto text = [&](int col, int row, const std::string& s) {
    std::string got;
    for (int c = col; c < col + static_cast<int>(s.size()); ++c) {
      got.push_back(static_cast<char>(shown.at(c, row).ch));
      EXPECT_EQ(shown.at(c, row).attr, 0x4E) << c << "," << row;
    }
    EXPECT_EQ(got, s);
  };
  text(35, 8, "CAUTION!!!");
  text(14, 10, "The VOICE routines in this program do not function");
  text(14, 11, "correctly in WINDOWS Enhanced Mode.");
  text(14, 13, "To use the Voice features, please exit from WINDOWS");
  text(14, 14, "and run the program in DOS.  Or you may reload ");
  text(14, 15, "WINDOWS in Standard Mode using the command WIN /S");
  text(14, 17, "            Press any key to continue.");
  EXPECT_TRUE(std::memcmp(video().cells, before.cells, sizeof before.cells) == 0) << dumpScreen();
}

TEST(VoiceReward, CautionWindowClosesByItselfEvenWithoutTheFile) {
  TestMachine m;
  m.host.enhancedMode = true;
  playVoiceReward("nothing");
  EXPECT_EQ(m.clock.now, 1000u + 29900);
  EXPECT_EQ(openWindowCount(), 0);
}

// ---- programs ----

// The question window opens at 1000 on the test clock; input before the guard's end
// does not answer it.
constexpr uint64_t kAnswerable = 1000 + kAnswerGuardMs;

TEST(ProgramReward, CommandsAsTheyReachTheShell) {
  const struct {
    const char* argument;
    const char* line;
  } cases[] = {
      {"game", "'game'"},
      {"ed,notes.txt", "'ed' 'notes.txt'"},
      {"ed,a,b", "'ed' 'a,b'"},
      {"MARK", "'./mark'"},  // found in the current folder under another case
      {"Mark,x y", "'./mark' 'x' 'y'"},
      {"bin/mark", "'bin/mark'"},
      {"x;rm -rf ~,$(id)", "'x;rm' '-rf' '~' '$(id)'"},
      {"it's,a", "'it'\\''s' 'a'"},
  };
  for (const auto& c : cases) {
    TestMachine m;
    m.host.programsHere = {"mark"};
    m.host.environment["QUIZPLAYER_RUN_PROGRAMS"] = "yes";
    showResults(everyBand(std::string("#U") + c.argument), 1, 1);
    EXPECT_EQ(m.host.commands, std::vector<std::string>{c.line}) << c.argument;
    EXPECT_EQ(m.host.handedOverWhileRunning, std::vector<bool>{true});
    EXPECT_EQ(m.terminal.takeBacks, 1);
  }
}

TEST(ProgramReward, BlankCommandRunsNothingAndAsksNothing) {
  TestMachine m;
  showResults(everyBand("#u"), 1, 1);
  EXPECT_TRUE(m.host.commands.empty());
  EXPECT_EQ(m.terminal.handOvers, 0);
}

TEST(ProgramReward, TheQuestionWindowAndItsAnswers) {
  const struct {
    std::vector<KeyCode> keys;
    bool runs;
  } cases[] = {
      {{'y'}, true},         {{'Y'}, true},       {{'n'}, false},
      {{key::Enter}, false}, {{key::Esc}, false}, {{key::LeftButton}, false},
  };
  for (const auto& c : cases) {
    TestMachine m;
    fillArea(1, 1, 80, 25, 14, 1, 178);
    VideoMemory before = video();
    for (KeyCode k : c.keys) {
      if (k == key::LeftButton) m.click(1, kAnswerable);
      else m.key(k, kAnswerable);
    }
    runProgramReward("ed,notes.txt");
    EXPECT_EQ(m.host.commands.size(), c.runs ? 1u : 0u) << int(c.keys[0]);
    EXPECT_EQ(m.terminal.handOvers, c.runs ? 1 : 0);
    // The window closed before the program ran: the child writes over the screen beneath.
    EXPECT_TRUE(std::memcmp(video().cells, before.cells, sizeof before.cells) == 0) << dumpScreen();
  }
}

TEST(ProgramReward, TheQuestionWindowAsDrawn) {
  TestMachine m;
  m.host.programsHere = {"Mark"};
  m.key('n', kAnswerable);
  runProgramReward("MARK,notes.txt");
  const VideoMemory& s = m.terminal.frameAt(1000);
  auto row = [&](int r, int from, int to) {
    std::string t;
    for (int c = from; c <= to; ++c) t.push_back(static_cast<char>(s.at(c, r).ch));
    return t;
  };
  EXPECT_EQ(s.at(10, 9), (Cell{201, 0x4F}));
  EXPECT_EQ(s.at(70, 15), (Cell{188, 0x4F}));
  EXPECT_EQ(row(10, 11, 69), centreText("This quiz wants to run a program:", 59));
  EXPECT_EQ(row(12, 11, 69), centreText("./Mark notes.txt", 59));
  EXPECT_EQ(row(14, 11, 69), centreText("Run it?  Y = yes, any other key = no", 59));
  for (int r = 10; r <= 14; ++r)
    for (int c = 11; c <= 69; ++c) ASSERT_EQ(s.at(c, r).attr, 0x4F) << c << "," << r;
}

TEST(ProgramReward, KeysTypedBeforeTheQuestionDoNotAnswerIt) {
  TestMachine m;
  m.key('y');                      // already waiting when the window opens
  m.mouseMove(3, 1, kAnswerable);  // moving the mouse is no answer
  m.key('n', kAnswerable);
  runProgramReward("game");
  EXPECT_TRUE(m.host.commands.empty());
  EXPECT_TRUE(m.terminal.script.empty());
}

TEST(ProgramReward, InputInTheFirstHalfSecondDoesNotAnswer) {
  // A Y held down as the window opens repeats at once: those keys, and anything else of
  // the first 500 ms, are dropped; the first key from the end of that on answers.
  struct Timed {
    KeyCode key;  // key::LeftButton: a click
    uint64_t at;
  };
  const struct {
    const char* name;
    std::vector<Timed> input;
    bool runs;
    uint64_t answeredAt;
  } cases[] = {
      {"held Y, then N", {{'y', 1030}, {'y', 1060}, {'y', 1499}, {'n', 1600}}, false, 1600},
      {"Y as the guard ends", {{'n', 1030}, {'y', 1500}}, true, 1500},
      {"N early, then Y", {{'n', 1499}, {'y', 2400}}, true, 2400},
      {"a click early, then Y", {{key::LeftButton, 1200}, {'y', 1700}}, true, 1700},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TestMachine m;
    for (const Timed& t : c.input) {
      if (t.key == key::LeftButton) m.click(1, t.at);
      else m.key(t.key, t.at);
    }
    runProgramReward("game");
    EXPECT_EQ(m.host.commands.size(), c.runs ? 1u : 0u);
    EXPECT_EQ(m.clock.now, c.answeredAt);
    EXPECT_TRUE(m.terminal.script.empty());
  }
}

TEST(ProgramReward, TheVariableSkipsTheQuestion) {
  const struct {
    const char* value;
    bool asks;
  } cases[] = {{"yes", false}, {"YES", false}, {"no", true}, {"", true}, {"1", true}};
  for (const auto& c : cases) {
    TestMachine m;
    if (*c.value) m.host.environment["QUIZPLAYER_RUN_PROGRAMS"] = c.value;
    if (c.asks) m.key('n', kAnswerable);
    runProgramReward("game");
    EXPECT_EQ(m.host.commands.empty(), c.asks) << c.value;
    EXPECT_TRUE(m.terminal.script.empty());
  }
}

}  // namespace
}  // namespace qp::test
