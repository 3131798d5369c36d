// quizmake: writes quiz files for the player from a readable source, and turns any quiz
// file back into such a source.
#include <sys/stat.h>

#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "output_file.h"
#include "platform/io_error.h"
#include "quiz_encoder.h"
#include "quiz_loader.h"
#include "quizmake_error.h"
#include "source_parser.h"
#include "source_printer.h"

namespace qp::quizmake {
namespace {

const char* const kUsage = R"(Usage:
  quizmake build SOURCE [OUTPUT]   write a quiz file from a source
  quizmake dump FILE               print a quiz file (.QIZ, .MLT, .TST) as a source
  quizmake --help                  this text

A source is a UTF-8 TOML file. OUTPUT defaults to the source's name with its
extension replaced by the kind's: .QIZ, .MLT or .TST. Texts must be characters of
code page 437 and fit their fields (the numbers below).

  kind    = "matching" | "multiple-choice" | "typed-answer"
  title   = "..."                    40
  author  = "..."                    20
  results = ["...", ...]             exactly 10 of 40, for scores 0-19 %, 20-29 %,
                                     ..., 90-99 %, 100 %; "#Ptune", "#Vvoice" or
                                     "#Uprogram,parameters" give a reward instead
  intro   = ["...", ...]             up to 11 of 50, shown before the first question
  review  = true | false             multiple-choice and typed-answer (default true)

  [[question]]   matching (up to 100 questions)
  question = "..."                   50
  answer   = "..."                   50

  [[question]]   multiple-choice (up to 500)
  lines   = ["...", ...]             up to 4 of 60
  right   = "..."                    60
  wrong   = ["...", ...]             up to 4 of 60
  caption = "..."                    40, names the question in the review list
  info    = ["...", ...]             up to 7 of 65, shown by Information and Review

  [[question]]   typed-answer (up to 500)
  lines    = ["...", ...]            up to 4 of 60
  answer   = "..."                   60, shown after the attempt
  accepted = ["...", ...]            up to 9 of 20, in capitals; spaces are ignored
  caption  = "..."                   40
  info     = ["...", ...]            up to 7 of 65

Only questions with a caption and some information are listed for review.
See docs/quiz-source.md for the whole format.
)";

std::string readSource(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw QuizmakeError(path + ": cannot read the source");
  std::ostringstream text;
  text << in.rdbuf();
  if (in.bad()) throw QuizmakeError(path + ": cannot read the source");
  return text.str();
}

// The source's name without its extensions, with the kind's extension.
std::string defaultOutput(const std::string& source, QuizKind kind) {
  size_t slash = source.rfind('/');
  size_t nameStart = slash == std::string::npos ? 0 : slash + 1;
  size_t dot = source.find('.', nameStart + 1);  // a leading dot is part of the name
  return source.substr(0, dot) + "." + kindExtension(kind);
}

bool sameFile(const std::string& a, const std::string& b) {
  struct stat sa, sb;
  return stat(a.c_str(), &sa) == 0 && stat(b.c_str(), &sb) == 0 && sa.st_dev == sb.st_dev &&
         sa.st_ino == sb.st_ino;
}

int build(const std::string& source, std::string output) {
  std::vector<std::string> warnings;
  QuizSource quiz = parseQuizSource(readSource(source), source, warnings);
  for (const std::string& w : warnings) std::cerr << "quizmake: warning: " << w << "\n";
  if (output.empty()) output = defaultOutput(source, quiz.kind);
  // The player tells the kinds apart by the extension alone.
  auto outputKind = kindFromFileName(output);
  if (!outputKind || *outputKind != quiz.kind)
    throw QuizmakeError(output + ": a " + std::string(kindName(quiz.kind)) +
                        " quiz must be named with the extension ." + kindExtension(quiz.kind));
  if (sameFile(source, output)) throw QuizmakeError(output + ": would overwrite the source");
  writeFileWhole(output, encodeQuizFile(quiz));
  return 0;
}

int dump(const std::string& file) {
  auto kind = kindFromFileName(file);
  if (!kind) throw QuizmakeError(file + ": not a quiz file name (.QIZ, .MLT or .TST, any case)");
  QuizSource quiz = loadQuizFile(file, *kind);
  std::cout << printQuizSource(quiz, file);
  std::cout.flush();
  if (!std::cout) throw QuizmakeError("cannot write the dump");
  return 0;
}

int run(const std::vector<std::string>& args) {
  if (args.size() == 1 && (args[0] == "--help" || args[0] == "-h" || args[0] == "help")) {
    std::cout << kUsage;
    return 0;
  }
  if (!args.empty() && args[0] == "build" && (args.size() == 2 || args.size() == 3))
    return build(args[1], args.size() == 3 ? args[2] : "");
  if (!args.empty() && args[0] == "dump" && args.size() == 2) return dump(args[1]);
  std::cerr << kUsage;
  return 1;
}

}  // namespace
}  // namespace qp::quizmake

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  try {
    return qp::quizmake::run(args);
  } catch (const qp::quizmake::QuizmakeError& e) {
    std::cerr << "quizmake: " << e.what() << "\n";
  } catch (const qp::IoErrorStop& e) {
    // The player's own report of the file, which names it.
    std::cerr << "quizmake: " << e.what() << "\n";
  }
  return 1;
}
