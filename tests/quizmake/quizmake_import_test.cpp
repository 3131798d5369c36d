// quizmake import: GIFT and Aiken banks made into sources that build into playable quiz
// files, and every question that cannot fit refused with its line and reason.
#include <gtest/gtest.h>

#include <string>

#include "question_bank.h"
#include "quizfiles/matching_file.h"
#include "quizfiles/multiple_choice_file.h"
#include "quizfiles/typed_answer_file.h"
#include "run_quizmake.h"
#include "support/quiz_fixtures.h"

namespace qp::test {
namespace {

class QuizmakeImport : public ::testing::Test {
 protected:
  // Imports the bank, builds the source, and checks that its dump builds the same bytes.
  void importAndBuild(const std::string& bank, const std::string& bankName, const std::string& output) {
    writeText(dir.path(bankName), bank);
    QuizmakeRun imported = runQuizmake({"import", bankName, "imported.toml"}, dir.dir());
    ASSERT_EQ(imported.exitCode, 0) << imported.err;
    EXPECT_EQ(imported.err, "");
    source = readText(dir.path("imported.toml"));
    QuizmakeRun built = runQuizmake({"build", "imported.toml", output}, dir.dir());
    ASSERT_EQ(built.exitCode, 0) << built.err << "\n" << source;
    EXPECT_EQ(built.err, "");  // no warnings: accepted answers are in capitals
    QuizmakeRun dumped = runQuizmake({"dump", output, "dumped.toml"}, dir.dir());
    ASSERT_EQ(dumped.exitCode, 0) << dumped.err;
    EXPECT_EQ(dumped.err, "");
    ASSERT_EQ(runQuizmake({"build", "dumped.toml", "AGAIN." + output.substr(output.size() - 3)}, dir.dir()).exitCode, 0);
    EXPECT_EQ(readBytes(dir.path("AGAIN." + output.substr(output.size() - 3))), readBytes(dir.path(output)));
  }
  TempDir dir;
  std::string source;
};

TEST_F(QuizmakeImport, GiftMultipleChoiceWithTitlesFeedbackGapsAndTrueOrFalse) {
  importAndBuild(R"(// Comments and categories are no questions.
$CATEGORY: geography

::Capital of France::What is the capital of France? {
  =Paris#Right: Paris has been the capital since the year 987.
  ~Lyon#No, Lyon is the third city.
  ~%50%Marseille
}

::Grant::Grant is {~buried =entombed ~living} in Grant’s tomb… “really”.

::Sun::The Sun is a star.{T#Think again.#Yes — a star of middle size.}

Which sign opens a block\: \{, \} or \=? {=\{ ~\} ~\= ~\\}
)",
                 "geography.gift", "GEO.MLT");
  MultipleChoiceFile file = openMultipleChoiceFile(dir.path("GEO.MLT"));
  EXPECT_EQ(file.questionCount(), 4);
  QuizHeader h = file.readHeader();
  EXPECT_EQ(h.title, "geography");
  EXPECT_EQ(h.resultLines[0], "Keep practising, then try again!");
  EXPECT_EQ(h.resultLines[9], "Perfect: every one right!");
  EXPECT_EQ(file.readIntro(h), 1);  // questions with a title and feedback are listed
  MultipleChoiceRecord r = file.readRecord(2);
  EXPECT_EQ(r.questionLines[0], "What is the capital of France?");
  EXPECT_EQ(r.rightAnswer, "Paris");
  EXPECT_EQ(r.wrongAnswers, (std::array<std::string, 4>{"Lyon", "Marseille", "", ""}));  // partial credit is wrong
  EXPECT_EQ(r.reviewCaption, "Capital of France");
  EXPECT_EQ(r.infoLines[0], "Right: Paris has been the capital since the year 987.");
  EXPECT_EQ(r.infoLines[1], "");  // the wrong answers' feedback is dropped
  r = file.readRecord(3);
  EXPECT_EQ(r.questionLines[0], "Grant is _____ in Grant's tomb... \"really\".");
  EXPECT_EQ(r.rightAnswer, "entombed");
  r = file.readRecord(4);
  EXPECT_EQ(r.rightAnswer, "True");
  EXPECT_EQ(r.wrongAnswers[0], "False");
  EXPECT_EQ(r.infoLines[0], "Yes - a star of middle size.");
  r = file.readRecord(5);
  EXPECT_EQ(r.questionLines[0], "Which sign opens a block: {, } or =?");
  EXPECT_EQ(r.rightAnswer, "{");
  EXPECT_EQ(r.wrongAnswers, (std::array<std::string, 4>{"}", "=", "\\", ""}));
}

TEST_F(QuizmakeImport, GiftShortAnswerBecomesATypedAnswerTestInCapitals) {
  importAndBuild("::Metal::Which metal is liquid at room temperature, and is used in old "
                 "thermometers, barometers and some switches? {=Mercury#Hg melts at -39 °C. "
                 "=%50%quick silver =hg =%0%lead}\n\n"
                 "Two plus two is {=four =4}.\n",
                 "metals.txt", "METALS.TST");
  TypedAnswerFile file = openTypedAnswerFile(dir.path("METALS.TST"));
  EXPECT_EQ(file.questionCount(), 2);
  QuizHeader h = file.readHeader();
  file.readIntro(h);
  EXPECT_EQ(h.introLines[0], "Type each answer and press Enter.");
  TypedAnswerRecord r = file.readRecord(2);
  // Word-wrapped into lines of 60.
  EXPECT_EQ(r.questionLines[0], "Which metal is liquid at room temperature, and is used in");
  EXPECT_EQ(r.questionLines[1], "old thermometers, barometers and some switches?");
  EXPECT_EQ(r.answerText, "Mercury");
  // Weighted answers count; one with no credit does not; "hg" is "HG" once.
  EXPECT_EQ(r.acceptedAnswers[0], "MERCURY");
  EXPECT_EQ(r.acceptedAnswers[1], "QUICK SILVER");
  EXPECT_EQ(r.acceptedAnswers[2], "HG");
  EXPECT_EQ(r.acceptedAnswers[3], "");
  EXPECT_EQ(r.infoLines[0], "Hg melts at -39 \xF8" "C.");
  r = file.readRecord(3);
  EXPECT_EQ(r.questionLines[0], "Two plus two is _____.");
  EXPECT_EQ(r.acceptedAnswers[0], "FOUR");
}

TEST_F(QuizmakeImport, GiftMatchingPairsBecomeQuestionsAndItsTextTheIntro) {
  importAndBuild("Match each country with its capital. {\n =France -> Paris\n =Österreich -> Wien\n"
                 " =Italy -> Rome\n}\n\nMatch each country with its capital. {=Spain -> Madrid}\n",
                 "capitals.gift", "CAPITALS.QIZ");
  MatchingFile file = openMatchingFile(dir.path("CAPITALS.QIZ"));
  EXPECT_EQ(file.questionCount(), 4);
  QuizHeader h = file.readHeader();
  EXPECT_EQ(h.introLines[0], "Match each country with its capital.");
  EXPECT_EQ(h.introLines[1], "");  // said once
  QuizRecord q = file.readQuestion(2);
  EXPECT_EQ(q.question, "\x99sterreich");
  EXPECT_EQ(q.answer, "Wien");
  q = file.readQuestion(4);
  EXPECT_EQ(q.question, "Spain");
}

TEST_F(QuizmakeImport, AikenMultipleChoice) {
  importAndBuild("What is the largest planet?\nA. Mars\nB) Jupiter\nC. Venus\nANSWER: B\n\n"
                 "Which gas do plants take in?\nA. Oxygen\nB. Carbon dioxide\nANSWER: B\n",
                 "planets.txt", "PLANETS.MLT");
  MultipleChoiceFile file = openMultipleChoiceFile(dir.path("PLANETS.MLT"));
  EXPECT_EQ(file.questionCount(), 2);
  QuizHeader h = file.readHeader();
  EXPECT_EQ(file.readIntro(h), 0);  // nothing to review: no titles in Aiken
  MultipleChoiceRecord r = file.readRecord(2);
  EXPECT_EQ(r.questionLines[0], "What is the largest planet?");
  EXPECT_EQ(r.rightAnswer, "Jupiter");
  EXPECT_EQ(r.wrongAnswers, (std::array<std::string, 4>{"Mars", "Venus", "", ""}));
}

TEST_F(QuizmakeImport, AllRefusalsAreReportedAndNothingIsWritten) {
  writeText(dir.path("bad.gift"), "Q {#4}\n\nQ {}\n");
  QuizmakeRun run = runQuizmake({"import", "bad.gift"}, dir.dir());
  EXPECT_EQ(run.exitCode, 1);
  EXPECT_EQ(run.out, "");
  EXPECT_EQ(run.err,
            "quizmake: bad.gift:1: a numerical question ({#...}): the player cannot ask it\n"
            "quizmake: bad.gift:3: an essay question ({ } with no answers): the player cannot ask it\n");
}

// The whole of a literal that holds a NUL.
template <size_t N>
std::string withNul(const char (&text)[N]) {
  return std::string(text, N - 1);
}

struct Refusal {
  const char* what;
  std::string bank;
  std::string message;  // the first refusal
};

TEST(QuizmakeImportRefusals, EachNamesTheLineAndTheReason) {
  const std::string longText(241, 'x');
  std::string words;
  for (int i = 0; i < 50; ++i) words += "word ";
  const Refusal cases[] = {
      {"numerical", "Q1 {=a ~b}\n\nHow much? {#4:1}\n", "b:3: a numerical question ({#...}): the player cannot ask it"},
      {"essay", "Tell me.\n{}\n", "b:2: an essay question ({ } with no answers): the player cannot ask it"},
      {"a mix of kinds", "Q {=a ~b}\n\nQ {=a =b}\n",
       "b:3: a short answer question in a file that began with a multiple choice question (line 1): a "
       "quiz is of one kind, so make a file of each"},
      {"a question longer than four lines", "::t::" + words + "{=a ~b}\n",
       "b:1: the question \"word word word word word wo...\" takes 5 lines of 60 characters; there "
       "is room for 4"},
      {"an answer longer than its field", "Q\n{=" + std::string(61, 'r') + " ~b}\n",
       "b:2: the right answer \"rrrrrrrrrrrrrrrrrrrrrrrrrrr...\" is 61 characters long; the field holds 60"},
      {"an accepted answer longer than 20", "Q {=" + std::string(21, 'a') + "}\n",
       "b:1: the accepted answer \"aaaaaaaaaaaaaaaaaaaaa\" is 21 characters long; the field holds 20"},
      {"a matching pair longer than 50", "Q {=" + std::string(51, 'q') + " -> a =b -> c}\n",
       "b:1: the question \"qqqqqqqqqqqqqqqqqqqqqqqqqqq...\" is 51 characters long; the field holds 50"},
      {"a title longer than a caption", "::" + std::string(41, 't') + "::Q {=a ~b}\n",
       "b:1: the title \"ttttttttttttttttttttttttttt...\" is 41 characters long; the field holds 40"},
      {"feedback longer than seven lines", "Q {=a#" + longText + longText + " ~b}\n",
       "b:1: the feedback \"xxxxxxxxxxxxxxxxxxxxxxxxxxx...\" takes 8 lines of 65 characters; there is "
       "room for 7"},
      {"a character code page 437 lacks", "Q\n{=a ~b}\n\nP\n{=5 \xE2\x82\xAC ~b}\n",
       "b:5: the right answer holds \"\xE2\x82\xAC\" (U+20AC), which the player's character set (code page 437) lacks"},
      {"a bank in another character set", "Q {=a ~b}\n\nCaf\xE9? {=a ~b}\n",
       "b:3: the question holds the byte 0xE9, which is not UTF-8: save the bank as UTF-8"},
      // NUL is refused as every other control character is, not let through as \u0000.
      {"a NUL in a GIFT question", withNul("Q\0x {=a ~b}\n"),
       "b:1: the question holds the control character U+0000; a text is one line of printable characters"},
      {"a U+0001 in a GIFT question", "Q\x01x {=a ~b}\n",
       "b:1: the question holds the control character U+0001; a text is one line of printable characters"},
      {"a NUL in a GIFT answer", withNul("Q {=a\0 ~b}\n"),
       "b:1: the right answer holds the control character U+0000; a text is one line of printable characters"},
      {"a NUL in an Aiken answer", withNul("Q?\nA. x\0\nB. y\nANSWER: B\n"),
       "b:2: the wrong answer holds the control character U+0000; a text is one line of printable characters"},
      {"a bank in UTF-16", std::string("\xFF\xFEQ\0 \0{\0", 8), "b: is in UTF-16; save the bank as UTF-8"},
      {"five wrong answers", "Q {=a ~b ~c ~d ~e ~f}\n", "b:1: 5 wrong answers; a question offers at most 4 beside the right one"},
      {"ten accepted answers", "Q {=A =B =C =D =E =F =G =H =I =J}\n", "b:1: 10 accepted answers; a question takes at most 9"},
      {"two right answers", "Q {=a ~b\n=c}\n", "b:2: a second right answer; a multiple-choice question has one"},
      {"no right answer", "Q {~%50%a ~b}\n", "b:1: no right answer (= or ~%100%); a multiple-choice question needs one"},
      {"no answers", "Just a text.\n\nQ {=a ~b}\n",
       "b:1: no answers in { }: a text without answers is not a question the player can ask"},
      {"an unclosed block", "Q {=a ~b\n", "b:1: the answers begun with { are not closed with }"},
      {"two blocks", "Q {=a ~b} and {=c ~d}\n", "b:1: a second { } in one question; a question has one set of answers"},
      {"a matching distractor", "Q {=a -> b =c -> d = -> e}\n",
       "b:1: an answer without a question (-> e): a matching quiz pairs every answer with a question"},
      {"Aiken without ANSWER", "Q?\nA. x\nB. y\n\nR?\nA. x\nANSWER: A\n", "b:1: the question has no ANSWER: line"},
      {"Aiken answer naming no option", "Q?\nA. x\nB. y\nANSWER: C\n",
       "b:4: ANSWER: names no answer of the question (one letter of A to B)"},
      {"Aiken options out of order", "Q?\nA. x\nC. y\nANSWER: A\n", "b:3: answer C where B comes next"},
      {"Aiken with six options", "Q?\nA. a\nB. b\nC. c\nD. d\nE. e\nF. f\nANSWER: A\n",
       "b:7: 5 wrong answers; a question offers at most 4 beside the right one"},
      {"neither format", "Just some notes.\n",
       "b: neither GIFT (answers in { }) nor Aiken (questions ending in \"ANSWER: A\"): nothing to import"},
      {"101 matching pairs", [] {
         std::string b = "Q {";
         for (int i = 0; i < 101; ++i) b += "=q" + std::to_string(i) + " -> a ";
         return b + "}\n";
       }(),
       "b: 101 questions; a matching quiz holds at most 100"},
  };
  for (const Refusal& c : cases) {
    SCOPED_TRACE(c.what);
    quizmake::QuizResult result = quizmake::importQuestionBank(c.bank, "b");
    EXPECT_FALSE(result.quiz);
    ASSERT_FALSE(result.refusals.empty());
    EXPECT_EQ(quizmake::formatFinding(result.refusals[0]), c.message);
  }
}

}  // namespace
}  // namespace qp::test
