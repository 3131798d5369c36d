#include "quiz_check.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <type_traits>

#include "quizfiles/reward_files.h"
#include "source_text.h"

namespace qp::quizmake {

namespace {

std::string shown(const std::string& cp437) { return cp437ToTomlString(cp437); }

// Where the findings of one quiz go, each at the line of its field.
struct Report {
  const std::string& file;
  const LineOf& lineOf;
  Findings& out;
  void add(const std::string& field, const std::string& text) { out.push_back({file, lineOf(field), 0, text}); }
};

bool isBlank(const std::string& s) {
  return std::all_of(s.begin(), s.end(), [](char c) { return c == ' '; });
}

void checkRewards(const QuizSource& quiz, const FileInFolder& inFolder, Report& report) {
  for (size_t k = 0; k < 10; ++k) {
    const std::string& line = quiz.header.resultLines[k];
    if (line.empty() || line[0] != '#') continue;
    std::string field = "results " + std::to_string(k + 1);
    auto say = [&](const std::string& what) { report.add(field, field + ": " + shown(line) + " " + what); };
    char letter = line.size() > 1 ? static_cast<char>(line[1] & ~0x20) : '\0';
    std::string argument = line.size() > 2 ? line.substr(2) : "";
    if (letter != 'P' && letter != 'V' && letter != 'U') {
      say("does nothing: a reward is #P (a tune), #V (a voice) or #U (a program), and a line "
          "beginning with # is never shown");
      continue;
    }
    if (!argument.empty() && argument[0] == ' ')
      say("names \"" + argument + "\", beginning with a blank, which is part of the name");
    if (letter == 'U') {
      say("runs a program at the end of a play; the player asks before it runs one");
      std::string program = argument.substr(0, argument.find(','));
      if (!inFolder(program)) say("runs " + shown(program) + ", which is not in the quiz's folder");
      continue;
    }
    std::string file = letter == 'P' ? tuneFileName(argument) : voiceFileName(argument);
    if (!inFolder(file))
      say("plays " + shown(file) + ", which is not in the quiz's folder: nothing is played");
  }
}

void checkQuestionCount(const QuizSource& quiz, size_t stored, Report& report) {
  size_t count = std::max(stored, quiz.matching.size() + quiz.multipleChoice.size() + quiz.typedAnswer.size());
  if (count <= 100) return;
  std::string field = "question 101";
  if (quiz.kind == QuizKind::Matching)
    report.add(field, std::to_string(count) + " questions: the player uses the first 100 only");
  else
    report.add(field, std::to_string(count) +
                          " questions: one play asks at most 100, and Review lists only the first 100 "
                          "listed ones");
}

template <typename Record>
void checkReview(const QuizSource& quiz, const std::vector<Record>& questions, Report& report) {
  if (!quiz.reviewAllowed) return;
  bool anyListed = false;
  for (size_t i = 0; i < questions.size(); ++i) {
    const Record& r = questions[i];
    bool info = !std::all_of(r.infoLines.begin(), r.infoLines.end(), isBlank);
    bool caption = !isBlank(r.reviewCaption);
    anyListed = anyListed || (info && caption);
    std::string field = "question " + std::to_string(i + 1);
    if (info && !caption)
      report.add(field, field + ": has information but no caption, so Review does not list it");
  }
  if (!anyListed)
    report.add("review",
               "review: is on, but no question has both a caption and information, so Review is "
               "never offered");
}

void checkAccepted(const QuizSource& quiz, Report& report) {
  for (size_t i = 0; i < quiz.typedAnswer.size(); ++i) {
    const auto& accepted = quiz.typedAnswer[i].acceptedAnswers;
    for (size_t k = 0; k < accepted.size(); ++k) {
      const std::string& a = accepted[k];
      if (!std::any_of(a.begin(), a.end(), [](char c) { return c >= 'a' && c <= 'z'; })) continue;
      std::string field = "question " + std::to_string(i + 1) + ", accepted " + std::to_string(k + 1);
      report.add(field, field + ": " + shown(a) +
                            " has small letters a to z and can never match: the player compares "
                            "the typed answer in capitals");
    }
  }
}

// One slot of a record: where it is, how many characters it holds, how many the player takes.
struct Slot {
  std::string field;
  int offset;
  int capacity;
  int taken;
};

std::string numbered(const char* field, size_t n) { return std::string(field) + " " + std::to_string(n); }

// Slots that the player takes whole: only a length above the slot is cut.
template <size_t N>
void addWhole(std::vector<Slot>& slots, const char* field, const std::array<int, N>& offsets, int capacity) {
  for (size_t k = 0; k < N; ++k) slots.push_back({numbered(field, k + 1), offsets[k], capacity, capacity});
}

// The header records of the multiple-choice and typed-answer files, which differ only in
// the author's slot.
template <typename L>
std::array<std::vector<Slot>, 2> choiceHeaderSlots() {
  std::vector<Slot> first = {{"title", L::questionLines[0], L::lineCapacity, kTitleWidth},
                             {"author", L::authorSlot, L::authorCapacity, kAuthorWidth}};
  for (size_t k = 0; k < 3; ++k)
    first.push_back({numbered("results", k + 1), L::questionLines[k + 1], L::lineCapacity, kResultLineWidth});
  for (size_t k = 0; k < 7; ++k)
    first.push_back({numbered("results", k + 4), L::infoLines[k], L::infoCapacity, kResultLineWidth});
  std::vector<Slot> second;
  for (size_t k = 0; k < 4; ++k)
    second.push_back({numbered("intro", k + 1), L::questionLines[k], L::lineCapacity, kIntroLineWidth});
  for (size_t k = 0; k < 7; ++k)
    second.push_back({numbered("intro", k + 5), L::infoLines[k], L::infoCapacity, kIntroLineWidth});
  return {first, second};
}

template <typename L>
std::vector<Slot> choiceQuestionSlots() {
  std::vector<Slot> slots;
  addWhole(slots, "lines", L::questionLines, L::lineCapacity);
  if constexpr (std::is_same_v<L, MultipleChoiceLayout>) {
    slots.push_back({"right", L::rightAnswer, L::lineCapacity, L::lineCapacity});
    addWhole(slots, "wrong", L::wrongAnswers, L::lineCapacity);
  } else {
    slots.push_back({"answer", L::answerText, L::lineCapacity, L::lineCapacity});
    addWhole(slots, "accepted", L::acceptedAnswers, L::acceptedCapacity);
  }
  slots.push_back({"caption", L::reviewCaption, L::captionCapacity, L::captionCapacity});
  addWhole(slots, "info", L::infoLines, L::infoCapacity);
  return slots;
}

}  // namespace

Findings checkQuiz(const QuizSource& quiz, const std::string& fileName, const LineOf& lineOf,
                   const FileInFolder& inFolder, size_t storedQuestions) {
  Findings out;
  Report report{fileName, lineOf, out};
  checkRewards(quiz, inFolder, report);
  checkQuestionCount(quiz, storedQuestions, report);
  if (quiz.kind == QuizKind::MultipleChoice) checkReview(quiz, quiz.multipleChoice, report);
  if (quiz.kind == QuizKind::TypedAnswer) checkReview(quiz, quiz.typedAnswer, report);
  checkAccepted(quiz, report);
  return out;
}

Findings findCutTexts(std::string_view bytes, QuizKind kind, const std::string& fileName) {
  Findings out;
  auto scan = [&](size_t recordSize, size_t record, const std::vector<Slot>& slots, const std::string& where) {
    for (const Slot& s : slots) {
      int length = static_cast<uint8_t>(bytes[record * recordSize + static_cast<size_t>(s.offset)]);
      if (length <= s.taken) continue;
      out.push_back({fileName, 0, 0,
                     where + s.field + ": " + std::to_string(length) + " characters stored" +
                         (length > s.capacity ? " (more than its slot holds)" : "") +
                         "; the player shows the first " + std::to_string(s.taken)});
    }
  };
  std::array<std::vector<Slot>, 2> headerSlots;
  std::vector<Slot> questionSlots;
  size_t recordSize = 0, headerRecords = 2;
  switch (kind) {
    case QuizKind::Matching: {
      using L = MatchingLayout;
      recordSize = L::recordSize;
      headerRecords = L::headerRecords;
      questionSlots = {{"question", L::questionSlot, L::textCapacity, L::textCapacity},
                       {"answer", L::answerSlot, L::textCapacity, L::textCapacity}};
      break;
    }
    case QuizKind::MultipleChoice:
      recordSize = MultipleChoiceLayout::recordSize;
      headerSlots = choiceHeaderSlots<MultipleChoiceLayout>();
      questionSlots = choiceQuestionSlots<MultipleChoiceLayout>();
      break;
    case QuizKind::TypedAnswer:
      recordSize = TypedAnswerLayout::recordSize;
      headerSlots = choiceHeaderSlots<TypedAnswerLayout>();
      questionSlots = choiceQuestionSlots<TypedAnswerLayout>();
      break;
  }
  size_t records = bytes.size() / recordSize;
  for (size_t r = 0; r < std::min(records, headerRecords); ++r) {
    if (kind != QuizKind::Matching) {
      scan(recordSize, r, headerSlots[r], "");
      continue;
    }
    // Record 0 holds the title and the author, 1..5 the result lines, 6..11 the intro
    // lines, two a record: the twelfth slot is not read.
    using L = MatchingLayout;
    const int c = L::textCapacity;
    if (r == 0) {
      scan(recordSize, r, {{"title", L::questionSlot, c, kTitleWidth}, {"author", L::answerSlot, c, kAuthorWidth}}, "");
    } else {
      bool result = r <= 5;
      const char* field = result ? "results" : "intro";
      size_t n = result ? 2 * r - 1 : 2 * (r - 6) + 1;
      int taken = result ? kResultLineWidth : kIntroLineWidth;
      std::vector<Slot> slots = {{numbered(field, n), L::questionSlot, c, taken}};
      if (r < 11) slots.push_back({numbered(field, n + 1), L::answerSlot, c, taken});
      scan(recordSize, r, slots, "");
    }
  }
  for (size_t r = headerRecords; r < records; ++r)
    scan(recordSize, r, questionSlots, "question " + std::to_string(r - headerRecords + 1) + ", ");
  return out;
}

}  // namespace qp::quizmake
