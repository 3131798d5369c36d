// SPDX-License-Identifier: MIT
#pragma once
// The three kinds of quiz file, and what tells them apart: the extension the player
// takes a name's kind from, the record size, the header records and the most questions.
// The player's start-up and main menu and every command of quizmake look them up here.
#include <array>
#include <optional>
#include <string>
#include <string_view>

#include "quizfiles/quiz_layouts.h"

namespace qp {

enum class QuizKind { Matching, MultipleChoice, TypedAnswer };

struct QuizKindFacts {
  QuizKind kind;
  const char* extension;  // in capitals, as the name is compared after upper-casing
  int recordSize;
  int headerRecords;  // question n is record headerRecords - 1 + n
  int maxQuestions;   // what a file of the kind takes
};

// One play asks at most this many questions, of any kind.
inline constexpr int kMostQuestionsAsked = 100;

// A matching quiz plays at most 100. The other two play any number (one play draws at
// most 100 and Review lists the first 100 listed), up to what Review's 16-bit record
// numbers reach: question i is record i + 1.
inline constexpr int kQuestionRecordMaxQuestions = 32766;

inline constexpr std::array<QuizKindFacts, 3> kQuizKinds{{
    {QuizKind::Matching, "QIZ", MatchingLayout::recordSize, MatchingLayout::headerRecords,
     MatchingLayout::maxQuestions},
    {QuizKind::MultipleChoice, "MLT", MultipleChoiceLayout::recordSize, kQuestionRecordHeaderRecords,
     kQuestionRecordMaxQuestions},
    {QuizKind::TypedAnswer, "TST", TypedAnswerLayout::recordSize, kQuestionRecordHeaderRecords,
     kQuestionRecordMaxQuestions},
}};

const QuizKindFacts& quizKindFacts(QuizKind kind);

// The text the player reads a file name's kind from: the at most three characters after
// the first "." of the name's last part (a folder's "." does not count, as in "./quiz.qiz"
// or "../v1.2/quiz.qiz"); none when that part has no ".". So "quiz.qizzz" gives "qiz" and
// "my.capitals.QIZ" gives "cap".
std::optional<std::string> quizExtensionOf(std::string_view fileName);
// The kind of an extension text, compared in capitals (a to z); none for any other text.
std::optional<QuizKind> quizKindOfExtension(std::string_view extension);
// The kind the player opens a file of this name as, or none.
std::optional<QuizKind> quizKindOfName(std::string_view fileName);

// What the main menu searches the folder for ("*.qiz") and appends to a picked name
// (".qiz"): the extension in small letters.
std::string quizSearchMask(QuizKind kind);
std::string quizMenuExtension(QuizKind kind);

}  // namespace qp
