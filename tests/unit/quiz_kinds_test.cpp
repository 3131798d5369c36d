// SPDX-License-Identifier: MIT
// The kind of quiz a file name is opened as: the player's start-up and quizmake read it
// alike, from the first "." of the name's last part.
#include <gtest/gtest.h>

#include <optional>

#include "quizfiles/quiz_kinds.h"

namespace qp {
namespace {

TEST(QuizKinds, TheKindComesFromTheFirstDotOfTheName) {
  using K = QuizKind;
  struct Case {
    const char* name;
    std::optional<std::string> extension;
    std::optional<K> kind;
  } cases[] = {
      {"quiz.qiz", "qiz", K::Matching},
      {"QUIZ.QIZ", "QIZ", K::Matching},
      {"quiz.Qiz", "Qiz", K::Matching},
      {"quiz.qizzz", "qiz", K::Matching},  // three characters count
      {"GEO.MLT", "MLT", K::MultipleChoice},
      {"science.tst", "tst", K::TypedAnswer},
      {"a.b.tst", "b.t", std::nullopt},
      {"my.capitals.QIZ", "cap", std::nullopt},  // not the last "."
      {"a.tst.qiz", "tst", K::TypedAnswer},
      {"quiz.", "", std::nullopt},
      {"QUIZ", std::nullopt, std::nullopt},
      {"./quiz.qiz", "qiz", K::Matching},  // a folder's "." does not count
      {"../v1.2/quiz.mlt", "mlt", K::MultipleChoice},
      {"v1.2/QUIZ", std::nullopt, std::nullopt},
      {"quiz.q\xC9z", "q\xC9z", std::nullopt},  // only a to z are made capitals
  };
  for (const Case& c : cases) {
    EXPECT_EQ(quizExtensionOf(c.name), c.extension) << c.name;
    EXPECT_EQ(quizKindOfName(c.name), c.kind) << c.name;
  }
}

TEST(QuizKinds, TheMainMenuSearchesAndAppendsTheExtensionInSmallLetters) {
  EXPECT_EQ(quizSearchMask(QuizKind::Matching), "*.qiz");
  EXPECT_EQ(quizMenuExtension(QuizKind::TypedAnswer), ".tst");
  EXPECT_EQ(quizMenuExtension(QuizKind::MultipleChoice), ".mlt");
}

}  // namespace
}  // namespace qp
