#include "quiz_source.h"

#include <cctype>

namespace qp::quizmake {

const char* kindName(QuizKind kind) {
  switch (kind) {
    case QuizKind::Matching: return "matching";
    case QuizKind::MultipleChoice: return "multiple-choice";
    case QuizKind::TypedAnswer: return "typed-answer";
  }
  return "";
}

std::optional<QuizKind> kindFromName(const std::string& name) {
  for (QuizKind k : {QuizKind::Matching, QuizKind::MultipleChoice, QuizKind::TypedAnswer})
    if (name == kindName(k)) return k;
  return std::nullopt;
}

const char* kindExtension(QuizKind kind) {
  switch (kind) {
    case QuizKind::Matching: return "QIZ";
    case QuizKind::MultipleChoice: return "MLT";
    case QuizKind::TypedAnswer: return "TST";
  }
  return "";
}

std::optional<QuizKind> kindFromFileName(const std::string& fileName) {
  size_t slash = fileName.rfind('/');
  size_t dot = fileName.rfind('.');
  if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return std::nullopt;
  std::string ext = fileName.substr(dot + 1);
  for (char& c : ext) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  for (QuizKind k : {QuizKind::Matching, QuizKind::MultipleChoice, QuizKind::TypedAnswer})
    if (ext == kindExtension(k)) return k;
  return std::nullopt;
}

int maxQuestions(QuizKind kind) {
  // A matching quiz plays at most 100. The others play any number (one play draws at most
  // 100 and Review lists the first 100 listed), up to what Review's 16-bit record numbers
  // can reach: question i is record i + 1.
  return kind == QuizKind::Matching ? MatchingLayout::maxQuestions : 32766;
}

}  // namespace qp::quizmake
