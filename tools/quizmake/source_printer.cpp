#include "source_printer.h"

#include <array>
#include <cstdint>
#include <cstdio>
#include <vector>

#include "source_text.h"

namespace qp::quizmake {

namespace {

const char* const kBands[10] = {"0 to 19 %",  "20 to 29 %", "30 to 39 %", "40 to 49 %",
                                "50 to 59 %", "60 to 69 %", "70 to 79 %", "80 to 89 %",
                                "90 to 99 %", "100 %"};

// The lines up to the last one that is not empty: empty lines at the end are what a
// source that leaves them out builds, so nothing is lost.
template <size_t N>
std::vector<std::string> usedLines(const std::array<std::string, N>& lines) {
  // Only the tail is cut: "A", "", "B", "" gives n = 3, so the blank between A and B keeps its
  // place.
  size_t n = N;
  while (n > 0 && lines[n - 1].empty()) --n;
  return {lines.begin(), lines.begin() + static_cast<long>(n)};
}

void putText(std::string& out, const char* key, const std::string& text) {
  out += std::string(key) + " = " + cp437ToTomlString(text) + "\n";
}

void putList(std::string& out, const char* key, const std::vector<std::string>& lines) {
  out += std::string(key) + " = [";
  // The key is written even with no lines, since the parser refuses a source where a required list
  // such as "lines" is absent.
  if (lines.empty()) {
    out += "]\n";
    return;
  }
  out += "\n";
  for (const std::string& line : lines) out += "  " + cp437ToTomlString(line) + ",\n";
  out += "]\n";
}

// A file name in a comment: a comment is one line of UTF-8 without control characters, so
// a byte that is neither is written as \xNN (a name from an older system may be in
// another character set) and a control character as ?.
std::string commentSafe(const std::string& name) {
  std::string out;
  for (size_t i = 0; i < name.size();) {
    uint8_t b = static_cast<uint8_t>(name[i]);
    size_t len = utf8CharLength(name, i);
    if (len == 0) {
      char hex[8];
      std::snprintf(hex, sizeof hex, "\\x%02X", b);
      out += hex;
      ++i;
      continue;
    }
    if (len == 1) out.push_back(b < 0x20 || b == 0x7F ? '?' : static_cast<char>(b));
    else if (len == 2 && b == 0xC2 && static_cast<uint8_t>(name[i + 1]) < 0xA0) out.push_back('?');  // C1 controls
    else out.append(name, i, len);
    i += len;
  }
  return out;
}

}  // namespace

std::string printQuizSource(const QuizSource& quiz, const std::string& origin, const std::string& how) {
  std::string out = "# A " + std::string(kindName(quiz.kind)) + " quiz, made by " + how + " from " +
                    commentSafe(origin) + "\n";
  putText(out, "kind", kindName(quiz.kind));
  putText(out, "title", quiz.header.title);
  putText(out, "author", quiz.header.author);
  out += "results = [\n";
  for (size_t k = 0; k < 10; ++k)
    out += "  " + cp437ToTomlString(quiz.header.resultLines[k]) + ",  # " + kBands[k] + "\n";
  out += "]\n";
  putList(out, "intro", usedLines(quiz.header.introLines));
  if (quiz.kind != QuizKind::Matching)
    out += std::string("review = ") + (quiz.reviewAllowed ? "true" : "false") + "\n";

  for (const QuizRecord& q : quiz.matching) {
    out += "\n[[question]]\n";
    putText(out, "question", q.question);
    putText(out, "answer", q.answer);
  }
  for (const MultipleChoiceRecord& q : quiz.multipleChoice) {
    out += "\n[[question]]\n";
    putList(out, "lines", usedLines(q.questionLines));
    putText(out, "right", q.rightAnswer);
    putList(out, "wrong", usedLines(q.wrongAnswers));
    putText(out, "caption", q.reviewCaption);
    putList(out, "info", usedLines(q.infoLines));
  }
  for (const TypedAnswerRecord& q : quiz.typedAnswer) {
    out += "\n[[question]]\n";
    putList(out, "lines", usedLines(q.questionLines));
    putText(out, "answer", q.answerText);
    putList(out, "accepted", usedLines(q.acceptedAnswers));
    putText(out, "caption", q.reviewCaption);
    putList(out, "info", usedLines(q.infoLines));
  }
  return out;
}

}  // namespace qp::quizmake
