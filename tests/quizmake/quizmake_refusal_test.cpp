// SPDX-License-Identifier: MIT
// quizmake build refuses what a quiz file cannot hold, names where, and writes nothing.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "run_quizmake.h"
#include "support/quiz_fixtures.h"

namespace qp::test {
namespace {

std::string header(const std::string& kind) {
  return "kind = \"" + kind + "\"\n" +
         "title = \"T\"\n"
         "author = \"A\"\n"
         "results = [\"\", \"\", \"\", \"\", \"\", \"\", \"\", \"\", \"\", \"\"]\n";
}

// Puts nothing between the copies, so the block must end in its own line break. Three-line
// questions after the four-line header put question n at 5 + 3 * (n - 1): question 101 starts at
// 305 and question 32767 at 98303, as the reports must say.
std::string repeated(const std::string& block, int times) {
  std::string out;
  for (int i = 0; i < times; ++i) out += block;
  return out;
}

// Gives the inside of a TOML list: quoted("w", 3) is "w", "w", "w", and the caller adds the
// brackets. The comma goes before each item but the first, so none trails. The text is not
// escaped, so a double quote in it would end the item early.
std::string quoted(const std::string& text, int times) {
  std::string out;
  for (int i = 0; i < times; ++i) out += std::string(i ? ", " : "") + "\"" + text + "\"";
  return out;
}

// One source and the single report it must cause. A row must hold exactly one fault, since
// quizmake reports all it finds and a second report would fail the comparison.
struct Refusal {
  const char* what;
  std::string source;
  // When empty, no output argument is passed at all, rather than an empty one.
  std::string output;   // the name given, or "" for the default
  // Without the "quizmake: " in front and the line break at the end, which the loop adds.
  std::string message;  // the whole report, one line
};

// Rows on length go one character past the field, as 41 for a title of 40, and rows on too many
// items go one item past the limit, as 101 questions for 100, so a check that is off by one shows.
TEST(QuizmakeRefusals, EachNamesTheFileTheQuestionAndTheField) {
  const std::string matching = header("matching");
  const std::string choice = header("multiple-choice");
  const std::string typed = header("typed-answer");
  const std::string pair = "[[question]]\nquestion = \"q\"\nanswer = \"a\"\n";
  const std::string mcq = "[[question]]\nlines = [\"q\"]\nright = \"r\"\n";
  const std::string tst = "[[question]]\nlines = [\"q\"]\nanswer = \"a\"\naccepted = [\"A\"]\n";
  // A missing key has no line of its own: the report points at the start of its question, 5 for
  // the missing answer, or names just the file when the key belongs at the top. The rows on the
  // output's name have a source without faults, so their reports start with that name instead of
  // quiz.toml.
  const Refusal cases[] = {
      {"no code page 437 form", matching + "intro = [\"ok\", \"\xE2\x82\xAC 5\"]\n", "",
       "quiz.toml:5: intro 2: holds \"\xE2\x82\xAC\" (U+20AC), which the player's character set "
       "(code page 437) lacks"},
      {"a tab", matching + pair + "[[question]]\nquestion = \"q\"\nanswer = \"a\\tb\"\n", "",
       "quiz.toml:10: question 2, answer: holds the control character U+0009; a text is one "
       "line of printable characters"},
      {"a line break", choice + mcq + "info = [\"\"\"one\ntwo\"\"\"]\n", "",
       "quiz.toml:8: question 1, info 1: holds the control character U+000A; a text is one "
       "line of printable characters"},
      {"title too long",
       "kind = \"matching\"\ntitle = \"" + std::string(41, 't') + "\"\nauthor = \"A\"\n" + "results = [" +
           quoted("", 10) + "]\n",
       "", "quiz.toml:2: title: is 41 characters long; the field holds 40"},
      {"question too long",
       matching + pair + "[[question]]\nquestion = \"" + std::string(51, 'q') + "\"\nanswer = \"a\"\n", "",
       "quiz.toml:9: question 2, question: is 51 characters long; the field holds 50"},
      {"accepted answer too long",
       typed + "[[question]]\nlines = [\"q\"]\nanswer = \"a\"\n" + "accepted = [\"A\", \"" +
           std::string(21, 'B') + "\"]\n",
       "", "quiz.toml:8: question 1, accepted 2: is 21 characters long; the field holds 20"},
      {"caption too long", choice + mcq + "caption = \"" + std::string(41, 'c') + "\"\n", "",
       "quiz.toml:8: question 1, caption: is 41 characters long; the field holds 40"},
      {"101 matching questions", matching + repeated(pair, 101), "",
       "quiz.toml:305: question 101: too many questions: a matching quiz holds at most 100"},
      {"32767 multiple-choice questions", choice + repeated(mcq, 32767), "",
       "quiz.toml:98303: question 32767: too many questions: a multiple-choice quiz holds at most "
       "32766"},
      {"five wrong answers", choice + mcq + "wrong = [" + quoted("w", 5) + "]\n", "",
       "quiz.toml:8: question 1, wrong: 5 given; at most 4 fit"},
      {"ten accepted answers",
       typed + "[[question]]\nlines = [\"q\"]\nanswer = \"a\"\naccepted = [" + quoted("A", 10) + "]\n", "",
       "quiz.toml:8: question 1, accepted: 10 given; at most 9 fit"},
      {"five question lines",
       typed + "[[question]]\nlines = [" + quoted("l", 5) + "]\nanswer = \"a\"\n" + "accepted = [\"A\"]\n", "",
       "quiz.toml:6: question 1, lines: 5 given; at most 4 fit"},
      {"eight info lines", choice + mcq + "info = [" + quoted("i", 8) + "]\n", "",
       "quiz.toml:8: question 1, info: 8 given; at most 7 fit"},
      {"twelve intro lines", matching + "intro = [" + quoted("i", 12) + "]\n", "",
       "quiz.toml:5: intro: 12 given; at most 11 fit"},
      {"nine result lines",
       "kind = \"matching\"\ntitle = \"T\"\nauthor = \"A\"\nresults = [" + quoted("r", 9) + "]\n", "",
       "quiz.toml:4: results: 9 given; exactly 10 needed (write \"\" for an empty one)"},
      {"no kind", "title = \"T\"\n", "",
       "quiz.toml: kind: missing (\"matching\", \"multiple-choice\" or \"typed-answer\")"},
      {"an unknown kind", "kind = \"quiz\"\n", "",
       "quiz.toml:1: kind: expected \"matching\", \"multiple-choice\" or \"typed-answer\""},
      {"no author", "kind = \"matching\"\ntitle = \"T\"\nresults = [" + quoted("", 10) + "]\n", "",
       "quiz.toml: author: missing"},
      {"no answer", matching + "[[question]]\nquestion = \"q\"\n", "",
       "quiz.toml:5: question 1, answer: missing"},
      {"no accepted answers", typed + "[[question]]\nlines = [\"q\"]\nanswer = \"a\"\n", "",
       "quiz.toml:5: question 1, accepted: missing"},
      {"a misspelt key", matching + "titel = \"x\"\n", "",
       "quiz.toml:5: titel: unknown key (known here: kind, title, author, results, intro, question)"},
      {"a misspelt question key", matching + pair + "anwser = \"b\"\n", "",
       "quiz.toml:8: question 1: \"anwser\": unknown key (known here: question, answer)"},
      {"review in a matching quiz", matching + "review = true\n", "",
       "quiz.toml:5: review: unknown key (known here: kind, title, author, results, intro, question)"},
      {"review not true or false", choice + "review = 1\n", "", "quiz.toml:5: review: expected true or false"},
      {"a number for a text", matching + "[[question]]\nquestion = 7\nanswer = \"a\"\n", "",
       "quiz.toml:6: question 1, question: expected a text in double quotes"},
      {"a text for a list", choice + "[[question]]\nlines = \"q\"\nright = \"r\"\n", "",
       "quiz.toml:6: question 1, lines: expected a list of texts in [ ]"},
      {"broken TOML", "kind = \"matching\"\ntitle = \"T\n", "",
       "quiz.toml:2:11: Error while parsing string: unescaped control characters other than TAB "
       "(U+0009) are explicitly prohibited"},
      {"the wrong extension", choice, "OUT.QIZ",
       "OUT.QIZ: a multiple-choice quiz must be named with the extension .MLT"},
      // The player reads the kind from the first ".", not the last.
      {"an extension the player does not read", matching, "my.capitals.QIZ",
       "my.capitals.QIZ: a matching quiz must be named with the extension .QIZ after the first \".\" "
       "of its name: the player takes the kind from there (\"cap\" here) and would not open this file"},
      {"an extension the player reads as another kind", matching, "old.tst.QIZ",
       "old.tst.QIZ: a matching quiz must be named with the extension .QIZ after the first \".\" of "
       "its name: the player takes the kind from there (\"tst\" here) and would open this file as a "
       "typed-answer quiz"},
  };
  for (const Refusal& c : cases) {
    SCOPED_TRACE(c.what);
    // A new directory for each row, so nothing left by an earlier row enters the count of files
    // below.
    TempDir dir;
    writeText(dir.path("quiz.toml"), c.source);
    std::vector<std::string> args = {"build", "quiz.toml"};
    if (!c.output.empty()) args.push_back(c.output);
    QuizmakeRun run = runQuizmake(args, dir.dir());
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_EQ(run.err, "quizmake: " + c.message + "\n");
    // Nothing is written: only the source is in the directory.
    int files = 0;
    // Counts whatever is there instead of looking for the output's name, so a temporary file left
    // behind fails the test too.
    for (const auto& entry : std::filesystem::directory_iterator(dir.dir())) {
      (void)entry;
      ++files;
    }
    EXPECT_EQ(files, 1);
  }
}

// Everything to mend in a source is said in one run, in the order of its lines; a text
// refused is taken as empty and the reading goes on.
TEST(QuizmakeRefusals, EveryRefusalOfASourceInOneRunInTheOrderOfItsLines) {
  TempDir dir;
  writeText(dir.path("quiz.toml"),
            "kind = \"typed-answer\"\n"  // 1
            "title = \"" +
                std::string(41, 't') +
                "\"\n"  // 2
                "results = [" +
                quoted("", 9) +
                "]\n"                                       // 3
                "intro = [\"caf\u00e9\", 7, \"\u20ac\"]\n"  // 4
                "titel = \"x\"\n"                           // 5
                "[[question]]\n"                            // 6
                "lines = [" +
                quoted("l", 5) +
                "]\n"                  // 7
                "answer = \"a\tb\"\n"  // 8
                "[[question]]\n"       // 9
                "lines = [\"q\"]\n"    // 10
                "answer = \"a\"\n"     // 11
                "accepted = [\"paris\", \"" +
                std::string(21, 'A') +
                "\"]\n"                   // 12
                "[[question]]\n"          // 13
                "lines = [\"q\"]\n"       // 14
                "answer = \"a\"\n"        // 15
                "accepted = [\"A\"]\n");  // 16
  QuizmakeRun run = runQuizmake({"build", "quiz.toml"}, dir.dir());
  EXPECT_EQ(run.exitCode, 1);
  EXPECT_EQ(run.err,
            "quizmake: quiz.toml: author: missing\n"
            "quizmake: quiz.toml:2: title: is 41 characters long; the field holds 40\n"
            "quizmake: quiz.toml:3: results: 9 given; exactly 10 needed (write \"\" for an empty one)\n"
            "quizmake: quiz.toml:4: intro 2: expected a text in double quotes\n"
            "quizmake: quiz.toml:4: intro 3: holds \"\u20ac\" (U+20AC), which the player's character set "
            "(code page 437) lacks\n"
            "quizmake: quiz.toml:5: titel: unknown key (known here: kind, title, author, results, intro, "
            "review, question)\n"
            "quizmake: quiz.toml:6: question 1, accepted: missing\n"
            "quizmake: quiz.toml:7: question 1, lines: 5 given; at most 4 fit\n"
            "quizmake: quiz.toml:8: question 1, answer: holds the control character U+0009; a text is one "
            "line of printable characters\n"
            "quizmake: quiz.toml:12: question 2, accepted 2: is 21 characters long; the field holds 20\n");
  // A warning of a refused source ("paris" never matches) waits for the source to build.
  EXPECT_EQ(run.out, "");
  // The default output for this source, which takes the source's name and the extension of its
  // kind.
  EXPECT_FALSE(std::filesystem::exists(dir.path("quiz.TST")));
}

TEST(QuizmakeRefusals, AnExistingOutputIsLeftAsItWas) {
  TempDir dir;
  // One repeated byte, so an output that was cut short, partly written or replaced differs from
  // it.
  const std::vector<uint8_t> old(1236, 0x5A);
  writeBytes(dir.path("quiz.QIZ"), old);
  // The question has no answer, so the build is refused although its default output, quiz.QIZ,
  // already exists.
  writeText(dir.path("quiz.toml"), header("matching") + "[[question]]\nquestion = \"q\"\n");
  EXPECT_EQ(runQuizmake({"build", "quiz.toml"}, dir.dir()).exitCode, 1);
  EXPECT_EQ(readBytes(dir.path("quiz.QIZ")), old);

  // A good build replaces it whole, and leaves no temporary file behind.
  writeText(dir.path("quiz.toml"), header("matching"));
  // The header alone is enough: a matching quiz may have no questions.
  EXPECT_EQ(runQuizmake({"build", "quiz.toml"}, dir.dir()).exitCode, 0);
  // The expected bytes come from the fixture and not from quizmake. Only the title and author are
  // set, to match the header; the fixture's defaults stand for the empty results and the absent
  // intro and questions.
  MatchingFixture built;
  built.header.title = "T";
  built.header.author = "A";
  // Comparing the whole file also shows that no old bytes remain after the new ones.
  EXPECT_EQ(readBytes(dir.path("quiz.QIZ")), matchingFileBytes(built));
  int files = 0;
  for (const auto& entry : std::filesystem::directory_iterator(dir.dir())) {
    (void)entry;
    ++files;
  }
  // The two are quiz.toml and quiz.QIZ.
  EXPECT_EQ(files, 2);
}

// A matching source that is itself named quiz.QIZ has its own name as the default output. The
// source is valid, so only this clash can refuse it; without the check, a good build would replace
// the text with the quiz made from it.
TEST(QuizmakeRefusals, TheSourceIsNeverOverwritten) {
  TempDir dir;
  std::string source = header("matching");
  writeText(dir.path("quiz.QIZ"), source);
  QuizmakeRun run = runQuizmake({"build", "quiz.QIZ"}, dir.dir());
  EXPECT_EQ(run.exitCode, 1);
  EXPECT_EQ(run.err, "quizmake: quiz.QIZ: would overwrite the source\n");
  EXPECT_EQ(readText(dir.path("quiz.QIZ")), source);
}

}  // namespace
}  // namespace qp::test
