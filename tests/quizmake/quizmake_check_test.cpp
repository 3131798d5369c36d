// SPDX-License-Identifier: MIT
// quizmake check: what will surprise an author, found in a source or a quiz file.
#include <gtest/gtest.h>

#include <string>

#include "quizfiles/multiple_choice_file.h"
#include "run_quizmake.h"
#include "support/quiz_fixtures.h"

namespace qp::test {
namespace {

TEST(QuizmakeCheck, ASourceWithEveryFinding) {
  TempDir dir;
  writeText(dir.path("CHEER.VOI"), "");  // found in any case, as the player finds it
  std::string source = R"(kind = "typed-answer"
title = "T"
author = "A"
results = [
  "#Pfanfare",
  "#Vcheer",
  "#Ugame,level 2",
  "#Xmas",
  "#P tune",
  "", "", "", "", "",
]
review = true
)";
  for (int i = 1; i <= 101; ++i)
    source += "[[question]]\nlines = [\"q\"]\nanswer = \"a\"\naccepted = [\"" +
              std::string(i == 2   ? "Paris"
                          : i == 4 ? "4"
                                   : "ANSWER") +
              "\"]\n" + (i == 3 ? "info = [\"more\"]\n" : "");
  writeText(dir.path("quiz.toml"), source);
  QuizmakeRun run = runQuizmake({"check", "quiz.toml"}, dir.dir());
  EXPECT_EQ(run.exitCode, 1);
  EXPECT_EQ(run.err, "");
  // In the order of the source's lines, as its author goes through them.
  EXPECT_EQ(run.out,
            "quiz.toml:5: results 1: \"#Pfanfare\" plays \"fanfare.MUS\", which is not in the quiz's "
            "folder: nothing is played\n"
            "quiz.toml:7: results 3: \"#Ugame,level 2\" runs a program at the end of a play; the "
            "player asks before it runs one\n"
            "quiz.toml:7: results 3: \"#Ugame,level 2\" runs \"game\", which is not in the quiz's folder\n"
            "quiz.toml:8: results 4: \"#Xmas\" does nothing: a reward is #P (a tune), #V (a voice) or "
            "#U (a program), and a line beginning with # is never shown\n"
            "quiz.toml:9: results 5: \"#P tune\" names \" tune\", beginning with a blank, which is "
            "part of the name\n"
            "quiz.toml:9: results 5: \"#P tune\" plays \" tune.MUS\", which is not in the quiz's "
            "folder: nothing is played\n"
            "quiz.toml:12: review: is on, but no question has both a caption and information, so "
            "Review is never offered\n"
            "quiz.toml:20: question 2, accepted 1: \"Paris\" has small letters a to z and can never "
            "match: the player compares the typed answer in capitals\n"
            "quiz.toml:21: question 3: has information but no caption, so Review does not list it\n"
            "quiz.toml:29: question 4, accepted 1: \"4\" is digits only, so the player counts every "
            "answer that holds it as right, such as \"14\"\n"
            "quiz.toml:414: 101 questions: one play asks at most 100, and Review lists only the "
            "first 100 listed ones\n");
}

TEST(QuizmakeCheck, ACleanSourceAndACleanFileSayNothing) {
  TempDir dir;
  writeText(dir.path("fanfare.MUS"), "T120 C D E\n");
  writeText(dir.path("quiz.toml"), R"(kind = "multiple-choice"
title = "T"
author = "A"
results = ["", "", "", "", "", "", "", "", "", "#Pfanfare"]
[[question]]
lines = ["q"]
right = "r"
caption = "c"
info = ["i"]
)");
  QuizmakeRun source = runQuizmake({"check", "quiz.toml"}, dir.dir());
  EXPECT_EQ(source.exitCode, 0);
  EXPECT_EQ(source.out, "");
  ASSERT_EQ(runQuizmake({"build", "quiz.toml"}, dir.dir()).exitCode, 0);
  QuizmakeRun file = runQuizmake({"check", "quiz.MLT"}, dir.dir());
  EXPECT_EQ(file.exitCode, 0);
  EXPECT_EQ(file.out, "");
}

// A file from elsewhere: texts longer than the player shows, which a source cannot hold.
TEST(QuizmakeCheck, AQuizFileWithTextsCutByTheirFields) {
  TempDir dir;
  MultipleChoiceFixture quiz;
  quiz.header.title = std::string(55, 't');
  quiz.header.introLines[4] = std::string(60, 'i');  // intro 5 is in a slot of 65
  quiz.questions.push_back(multipleChoiceQuestion("q", "r", "c", "i"));
  std::vector<uint8_t> bytes = multipleChoiceFileBytes(quiz);
  bytes[2 * MultipleChoiceLayout::recordSize + MultipleChoiceLayout::reviewCaption] = 200;
  writeBytes(dir.path("OLD.MLT"), bytes);
  QuizmakeRun run = runQuizmake({"check", "./OLD.MLT"}, dir.dir());
  EXPECT_EQ(run.exitCode, 1) << run.err;
  EXPECT_EQ(run.out,
            "./OLD.MLT: title: 55 characters stored; the player shows the first 40\n"
            "./OLD.MLT: intro 5: 60 characters stored; the player shows the first 50\n"
            "./OLD.MLT: question 1, caption: 200 characters stored (more than its slot holds); "
            "the player shows the first 40\n");
}

// The matching header pairs its texts over the two slots of a record; the answer slot
// of record 11 is never shown, so nothing in it is reported.
TEST(QuizmakeCheck, AMatchingFileWithHeaderTextsCutByTheirFields) {
  TempDir dir;
  MatchingFixture quiz;
  quiz.header.title = std::string(50, 't');
  quiz.header.author = std::string(30, 'a');
  quiz.header.resultLines[1] = std::string(45, 'r');  // the answer slot of record 1
  quiz.header.resultLines[8] = std::string(41, 'r');  // the question slot of record 5
  quiz.header.introLines[10] = std::string(50, 'i');  // intro lines are never cut
  quiz.unreadSlot = std::string(50, 'u');
  quiz.questions = {{"q", "a", 0}, {"q", "a", 0}};
  writeBytes(dir.path("OLD.QIZ"), matchingFileBytes(quiz));
  QuizmakeRun run = runQuizmake({"check", "OLD.QIZ"}, dir.dir());
  EXPECT_EQ(run.exitCode, 1) << run.err;
  EXPECT_EQ(run.out,
            "OLD.QIZ: title: 50 characters stored; the player shows the first 40\n"
            "OLD.QIZ: author: 30 characters stored; the player shows the first 20\n"
            "OLD.QIZ: results 2: 45 characters stored; the player shows the first 40\n"
            "OLD.QIZ: results 9: 41 characters stored; the player shows the first 40\n");
}

// The player reads the first 100 questions of a longer matching file, so its loader does
// too; the count comes from the file's size.
TEST(QuizmakeCheck, AMatchingFileOfMoreThan100Questions) {
  TempDir dir;
  MatchingFixture quiz;
  for (int i = 0; i < 150; ++i) quiz.questions.push_back({"q", "a", 0});
  writeBytes(dir.path("LONG.QIZ"), matchingFileBytes(quiz));
  QuizmakeRun run = runQuizmake({"check", "LONG.QIZ"}, dir.dir());
  EXPECT_EQ(run.exitCode, 1) << run.err;
  EXPECT_EQ(run.out, "LONG.QIZ: 150 questions: the player uses the first 100 only\n");
}

TEST(QuizmakeCheck, ARefusedSourceIsReportedAsBuildWould) {
  TempDir dir;
  writeText(dir.path("quiz.toml"), "kind = \"quiz\"\n");
  QuizmakeRun run = runQuizmake({"check", "quiz.toml"}, dir.dir());
  EXPECT_EQ(run.exitCode, 1);
  EXPECT_EQ(run.err,
            "quizmake: quiz.toml:1: kind: expected \"matching\", \"multiple-choice\" or \"typed-answer\"\n");
}

}  // namespace
}  // namespace qp::test
