// SPDX-License-Identifier: MIT
#include "support/quiz_fixtures.h"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>

namespace qp::test {

// Builds quiz files of three kinds as byte vectors, moves such bytes to and from disk, and counts
// open descriptors. Each builder sizes its vector for the header records plus the questions, fills
// it in place and appends the trailing bytes last, so every offset is worked out from a record
// number and a fixed record size. Texts go through putText, where an overlong one stops the build.
// The two kinds that show one question a screen share putChoiceHeader and hand it different
// offsets; the matching kind finds its places with matchingSlotOffset.
int openDescriptorCount() {
  int count = 0;
  // The iterator holds a descriptor of its own during the walk and counts it too, so compare two
  // results of this function instead of reading one as an exact number.
  for (const auto& entry : std::filesystem::directory_iterator("/proc/self/fd")) {
    (void)entry;
    ++count;
  }
  return count;
}

void writeBytes(const std::string& path, const std::vector<uint8_t>& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  // A failed open leaves the stream failed and the write cannot clear that, so this one test
  // covers both.
  if (!out) throw std::runtime_error("cannot write " + path);
}

std::vector<uint8_t> readBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw std::runtime_error("cannot read " + path);
  // Stream buffer iterators take the bytes raw; formatted extraction would skip those that look
  // like white space.
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

namespace {

using Bytes = std::vector<uint8_t>;

// A counted string at `at`: length byte, characters, filler to the end of the slot.
void putText(Bytes& bytes, size_t at, size_t capacity, const std::string& text, uint8_t filler) {
  // Tested before any byte changes. The capacity leaves out the length byte, so a slot takes
  // capacity + 1 bytes; the callers here pass at most 65, which keeps the length within one byte.
  if (text.size() > capacity)
    throw std::invalid_argument("fixture text longer than its slot of " + std::to_string(capacity) + ": " + text);
  bytes[at] = static_cast<uint8_t>(text.size());
  // "Hi" in a slot of capacity 50 becomes the length 2, two characters and 48 fillers, 51 bytes in
  // all.
  for (size_t i = 0; i < capacity; ++i)
    bytes[at + 1 + i] = i < text.size() ? static_cast<uint8_t>(text[i]) : filler;
}

void fill(Bytes& bytes, size_t at, size_t width, uint8_t value) {
  for (size_t i = 0; i < width; ++i) bytes[at + i] = value;
}

// The two kinds of one question a screen share the header layout: slots of 61 bytes at
// 0, 61, 122, 183 and seven slots of 66 bytes at infoAt, the review flag last.
void putChoiceHeader(Bytes& bytes, size_t recordSize, size_t authorAt, size_t authorCapacity, size_t infoAt,
                     const QuizHeader& h, uint8_t reviewAllowed, uint8_t reserved, uint8_t filler) {
  // Has to run before the texts and flags are put in, since it covers both header records from end
  // to end.
  fill(bytes, 0, 2 * recordSize, filler);  // the slots the player never reads
  putText(bytes, 0, 60, h.title, filler);
  putText(bytes, authorAt, authorCapacity, h.author, filler);
  // The title holds the first of the four 61-byte slots, so three of the ten result lines fit
  // here, at 61, 122 and 183, and the other seven go to infoAt.
  for (size_t k = 0; k < 3; ++k) putText(bytes, 61 * (k + 1), 60, h.resultLines[k], filler);
  for (size_t k = 0; k < 7; ++k) putText(bytes, infoAt + 66 * k, 65, h.resultLines[k + 3], filler);
  bytes[recordSize - 1] = reserved;
  size_t r1 = recordSize;
  // Record 1 has no title, so four of the eleven intro lines fit in the 61-byte slots before the
  // seven at infoAt.
  for (size_t k = 0; k < 4; ++k) putText(bytes, r1 + 61 * k, 60, h.introLines[k], filler);
  for (size_t k = 0; k < 7; ++k) putText(bytes, r1 + infoAt + 66 * k, 65, h.introLines[k + 4], filler);
  bytes[r1 + recordSize - 1] = reviewAllowed;
}

}  // namespace

// A record is two slots of 51 bytes and a reserved byte at 102, 103 in all. The answer slot of
// record 12 starts at 12 * 103 + 51 = 1287.
size_t matchingSlotOffset(int record, int slot) {
  return static_cast<size_t>(record) * 103 + (slot == 0 ? 0 : 51);
}

std::vector<uint8_t> matchingFileBytes(const MatchingFixture& quiz) {
  Bytes bytes((12 + quiz.questions.size()) * 103, 0);
  auto put = [&](int record, int slot, const std::string& text) {
    putText(bytes, matchingSlotOffset(record, slot), 50, text, quiz.filler);
  };
  const QuizHeader& h = quiz.header;
  put(0, 0, h.title);
  put(0, 1, h.author);
  // Two lines go in each record, even k in the question slot and odd k in the answer slot: k = 9
  // lands in record 5, slot 1.
  for (int k = 0; k < 10; ++k) put(1 + k / 2, k % 2, h.resultLines[static_cast<size_t>(k)]);
  // Eleven lines end at k = 10, in record 11, slot 0, which leaves slot 1 of that record for
  // unreadSlot.
  for (int k = 0; k < 11; ++k) put(6 + k / 2, k % 2, h.introLines[static_cast<size_t>(k)]);
  put(11, 1, quiz.unreadSlot);
  for (int r = 0; r < 12; ++r) bytes[static_cast<size_t>(r) * 103 + 102] = quiz.headerReserved;
  for (size_t n = 1; n <= quiz.questions.size(); ++n) {
    const QuizRecord& q = quiz.questions[n - 1];
    // n counts from 1, so the first question lands in record 12, right after the header records 0
    // to 11.
    int record = static_cast<int>(11 + n);
    put(record, 0, q.question);
    put(record, 1, q.answer);
    bytes[static_cast<size_t>(record) * 103 + 102] = q.reserved;
  }
  bytes.insert(bytes.end(), quiz.trailing.begin(), quiz.trailing.end());
  return bytes;
}

// Question i starts at (i + 2) * 1053, the first at 2106. Within a record the slots follow without
// a gap: 244 + 61 = 305, 305 + 4 * 61 = 549, 549 + 41 = 590, and 590 + 7 * 66 = 1052, the last
// byte.
std::vector<uint8_t> multipleChoiceFileBytes(const MultipleChoiceFixture& quiz) {
  const size_t size = 1053;
  Bytes bytes((2 + quiz.questions.size()) * size, 0);
  putChoiceHeader(bytes, size, 244, 60, 590, quiz.header, quiz.reviewAllowed, quiz.reserved, quiz.filler);
  for (size_t i = 0; i < quiz.questions.size(); ++i) {
    const MultipleChoiceRecord& q = quiz.questions[i];
    size_t at = (i + 2) * size;
    for (size_t k = 0; k < 4; ++k) putText(bytes, at + 61 * k, 60, q.questionLines[k], quiz.filler);
    putText(bytes, at + 244, 60, q.rightAnswer, quiz.filler);
    for (size_t k = 0; k < 4; ++k) putText(bytes, at + 305 + 61 * k, 60, q.wrongAnswers[k], quiz.filler);
    putText(bytes, at + 549, 40, q.reviewCaption, quiz.filler);
    for (size_t k = 0; k < 7; ++k) putText(bytes, at + 590 + 66 * k, 65, q.infoLines[k], quiz.filler);
    bytes[at + 1052] = quiz.reserved;
  }
  bytes.insert(bytes.end(), quiz.trailing.begin(), quiz.trailing.end());
  return bytes;
}

// The same scheme with records of 998 bytes: nine accepted answers of 21 bytes run from 305 to
// 494, the caption's 41 bytes reach 535, and seven lines of 66 end at 997. In record 0 the author
// sits at 305, where a question has its first accepted answer.
std::vector<uint8_t> typedAnswerFileBytes(const TypedAnswerFixture& quiz) {
  const size_t size = 998;
  Bytes bytes((2 + quiz.questions.size()) * size, 0);
  putChoiceHeader(bytes, size, 305, 20, 535, quiz.header, quiz.reviewAllowed, quiz.reserved, quiz.filler);
  for (size_t i = 0; i < quiz.questions.size(); ++i) {
    const TypedAnswerRecord& q = quiz.questions[i];
    size_t at = (i + 2) * size;
    for (size_t k = 0; k < 4; ++k) putText(bytes, at + 61 * k, 60, q.questionLines[k], quiz.filler);
    putText(bytes, at + 244, 60, q.answerText, quiz.filler);
    for (size_t k = 0; k < 9; ++k) putText(bytes, at + 305 + 21 * k, 20, q.acceptedAnswers[k], quiz.filler);
    putText(bytes, at + 494, 40, q.reviewCaption, quiz.filler);
    for (size_t k = 0; k < 7; ++k) putText(bytes, at + 535 + 66 * k, 65, q.infoLines[k], quiz.filler);
    bytes[at + 997] = quiz.reserved;
  }
  bytes.insert(bytes.end(), quiz.trailing.begin(), quiz.trailing.end());
  return bytes;
}

// Sets the first question line and the first information line; the wrong answers and the remaining
// lines keep the record's defaults.
MultipleChoiceRecord multipleChoiceQuestion(const std::string& question, const std::string& rightAnswer,
                                            const std::string& caption, const std::string& info) {
  MultipleChoiceRecord r;
  r.questionLines[0] = question;
  r.rightAnswer = rightAnswer;
  r.reviewCaption = caption;
  r.infoLines[0] = info;
  return r;
}

TypedAnswerRecord typedAnswerQuestion(const std::string& question, const std::string& answerText,
                                      const std::vector<std::string>& accepted, const std::string& caption,
                                      const std::string& info) {
  TypedAnswerRecord r;
  r.questionLines[0] = question;
  r.answerText = answerText;
  // Accepted answers beyond the record's array are left out without an error, unlike an overlong
  // text, which throws when the file is built.
  for (size_t k = 0; k < accepted.size() && k < r.acceptedAnswers.size(); ++k) r.acceptedAnswers[k] = accepted[k];
  r.reviewCaption = caption;
  r.infoLines[0] = info;
  return r;
}

}  // namespace qp::test
