// SPDX-License-Identifier: MIT
// Quiz files far larger than any quiz, mostly holes: the readers read what the title
// screen needs, in blocks, with positions past 2 GiB, and a damaged tail far away still
// stops them as exactly as in a small file.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdint>
#include <string>
#include <vector>

#include "platform/io_error.h"
#include "quizfiles/matching_file.h"
#include "quizfiles/multiple_choice_file.h"
#include "quizfiles/typed_answer_file.h"
#include "support/quiz_fixtures.h"

namespace qp::test {
namespace {

constexpr int64_t kSparseBytes = (int64_t{1} << 31) + (int64_t{1} << 28);  // 2.25 GiB

// Writes the bytes at the start of a file of `records` records (plus `tail` bytes of a
// partial record); the rest is a hole, read back as zeros.
std::string sparseFile(const TempDir& dir, const std::string& name, const std::vector<uint8_t>& start,
                       int64_t records, int recordSize, int tail = 0) {
  std::string path = dir.path(name);
  writeBytes(path, start);
  EXPECT_EQ(truncate(path.c_str(), records * recordSize + tail), 0);
  return path;
}

// Puts the bytes at a byte offset of an existing file.
void patch(const std::string& path, int64_t offset, const std::vector<uint8_t>& bytes) {
  int fd = open(path.c_str(), O_WRONLY);
  ASSERT_GE(fd, 0);
  ASSERT_EQ(pwrite(fd, bytes.data(), bytes.size(), offset), static_cast<ssize_t>(bytes.size()));
  close(fd);
}

std::string stopOf(const std::function<void()>& operation) {
  try {
    operation();
  } catch (const IoErrorStop& stop) {
    return std::to_string(stop.code()) + " " + stop.operation();
  }
  return "no stop";
}

MatchingFixture twoQuestions() {
  MatchingFixture quiz;
  quiz.header.title = "Capitals";
  quiz.questions = {{"France", "Paris", 0}, {"Spain", "Madrid", 0}};
  return quiz;
}

TEST(LargeQuizFiles, MatchingFileListsItsFirstHundredQuestions) {
  TempDir dir;
  const int64_t records = kSparseBytes / MatchingLayout::recordSize;
  std::string path = sparseFile(dir, "BIG.QIZ", matchingFileBytes(twoQuestions()), records, 103);
  MatchingFile file = openMatchingFile(path);
  EXPECT_EQ(file.questionCount(), 100);
  EXPECT_EQ(file.readHeader().title, "Capitals");
  std::vector<std::string> list = file.loadReviewList();
  ASSERT_EQ(list.size(), 100u);
  EXPECT_EQ(list[0], "France");
  EXPECT_EQ(list[1], "Spain");
  EXPECT_EQ(list[99], "");
  EXPECT_EQ(file.readQuestion(100).question, "");

  // A partial record at the far end stops the list, naming that record.
  path = sparseFile(dir, "TAIL.QIZ", matchingFileBytes(twoQuestions()), records, 103, 50);
  MatchingFile damaged = openMatchingFile(path);
  damaged.readHeader();
  EXPECT_EQ(stopOf([&] { damaged.loadReviewList(); }), "100 reading record " + std::to_string(records) + " of");
}

TEST(LargeQuizFiles, HeaderReadInOneGoStopsAtTheFirstRecordNotWhole) {
  TempDir dir;
  std::vector<uint8_t> bytes = matchingFileBytes(twoQuestions());
  bytes.resize(5 * 103 + 50);
  writeBytes(dir.path("SHORT.QIZ"), bytes);
  MatchingFile file = openMatchingFile(dir.path("SHORT.QIZ"));
  EXPECT_EQ(stopOf([&] { file.readHeader(); }), "100 reading record 5 of");
}

template <typename Kind>
struct Sparse {
  static void scan(const std::vector<uint8_t>& start, typename Kind::Record listed) {
    TempDir dir;
    const int size = Kind::recordSize;
    const int64_t records = kSparseBytes / size;
    std::string path = sparseFile(dir, "BIG", start, records, size);
    {
      // Nothing listable anywhere: the scan reads the whole file and lists nothing.
      typename Kind::File file = Kind::open(path);
      QuizHeader header = file.readHeader();
      EXPECT_EQ(header.title, "Planets");
      EXPECT_EQ(file.questionCount(), records - 2);
      file.readIntro(header);
      EXPECT_FALSE(file.scanReview().anyListed());
    }
    // One listable question in the very last record, past 2 GiB: it reads as any other,
    // but no review list can name it (record numbers are 16-bit), so nothing lists it.
    typename Kind::Fixture one;
    one.questions = {listed};
    std::vector<uint8_t> bytes = Kind::bytes(one);
    const std::vector<uint8_t> listedRecord(bytes.begin() + 2 * size, bytes.begin() + 3 * size);
    patch(path, (records - 1) * size, listedRecord);
    {
      typename Kind::File file = Kind::open(path);
      EXPECT_FALSE(file.offersReview(1));
      EXPECT_FALSE(file.scanReview().anyListed());
      EXPECT_EQ(file.readRecord(static_cast<int>(records - 1)).reviewCaption, "Last");
    }
    // The same question in the last record a list can name is listed.
    patch(path, kLastListableRecord * size, listedRecord);
    typename Kind::File file = Kind::open(path);
    EXPECT_TRUE(file.offersReview(1));
    ReviewScan scan = file.scanReview();
    ASSERT_EQ(scan.count(), 1);
    EXPECT_EQ(scan.entries[0], "Last");
    EXPECT_EQ(scan.reviewRecord(1), kLastListableRecord);
    EXPECT_EQ(file.readRecord(scan.reviewRecord(1)).reviewCaption, "Last");

    // A partial record at the far end stops the scan at once, naming that record.
    ASSERT_EQ(truncate(path.c_str(), records * size + 7), 0);
    typename Kind::File damaged = Kind::open(path);
    EXPECT_EQ(stopOf([&] { damaged.scanReview(); }), "100 reading record " + std::to_string(records) + " of");
  }
};

// A kind of question record file: its record, its fixture, its reader.
template <typename RecordT, typename FixtureT, typename FileT, int size,
          std::vector<uint8_t> (*fileBytes)(const FixtureT&), FileT (*openFile)(const std::string&)>
struct KindOf {
  using Record = RecordT;
  using Fixture = FixtureT;
  using File = FileT;
  static constexpr int recordSize = size;
  static std::vector<uint8_t> bytes(const Fixture& f) { return fileBytes(f); }
  static File open(const std::string& name) { return openFile(name); }
  // The bytes of one question record.
  static std::vector<uint8_t> recordOf(const Record& r) {
    Fixture one;
    one.questions = {r};
    std::vector<uint8_t> bytes = fileBytes(one);
    return {bytes.begin() + 2 * size, bytes.begin() + 3 * size};
  }
};
using MultipleChoiceKind = KindOf<MultipleChoiceRecord, MultipleChoiceFixture, MultipleChoiceFile, 1053,
                                  multipleChoiceFileBytes, openMultipleChoiceFile>;
using TypedAnswerKind = KindOf<TypedAnswerRecord, TypedAnswerFixture, TypedAnswerFile, 998, typedAnswerFileBytes,
                               openTypedAnswerFile>;

// Without holes every record is read, block after block: the scan finds what the
// record-by-record reading found, across the blocks' edges.
template <typename Kind>
void scanAcrossBlocks(typename Kind::Record unlisted, typename Kind::Record listed) {
  TempDir dir;
  typename Kind::Fixture quiz;
  quiz.header.title = "Planets";
  quiz.questions.assign(2500, unlisted);
  for (int n : {995, 996, 1990, 2500}) quiz.questions[static_cast<size_t>(n - 1)] = listed;
  writeBytes(dir.path("MANY"), Kind::bytes(quiz));
  typename Kind::File file = Kind::open(dir.path("MANY"));
  ReviewScan scan = file.scanReview();
  EXPECT_EQ(scan.reviewRecords, (std::vector<int32_t>{996, 997, 1991, 2501}));
}

TEST(LargeQuizFiles, DenseFilesAreScannedAcrossBlocks) {
  // A caption without information is not listed.
  scanAcrossBlocks<MultipleChoiceKind>(multipleChoiceQuestion("q", "right", "Caption"),
                                       multipleChoiceQuestion("q", "right", "Listed", "info"));
  scanAcrossBlocks<TypedAnswerKind>(typedAnswerQuestion("q", "a", {"A"}, "Caption"),
                                    typedAnswerQuestion("q", "a", {"A"}, "Listed", "info"));
}

// What the title screen reads of a dense file, where no hole can be passed over: up to
// the first listed question, and never past the last record a list can name. The file
// is built so that reading on would change the answer: the first question past the
// limit is listed.
template <typename Kind>
void titleScreenReads(typename Kind::Record unlisted, typename Kind::Record listed) {
  TempDir dir;
  typename Kind::Fixture quiz;
  quiz.questions.assign(static_cast<size_t>(kLastListableRecord + 8), unlisted);  // question n is record n + 1
  quiz.questions[static_cast<size_t>(kLastListableRecord - 1)] = listed;  // question 32,767, record 32,768
  writeBytes(dir.path("DENSE"), Kind::bytes(quiz));
  const int64_t size = Kind::recordSize;
  const struct {
    uint8_t reviewAllowed;
    int listedQuestion;  // 0: as built
    bool offered;
    int64_t mostRecordsRead;
  } cases[] = {
      {1, 0, false, kLastListableRecord + 1},      // the header, then questions up to the limit
      {0, 0, false, 0},                            // never offered: nothing need be read
      {1, 5000, true, 5001 + 1024 * 1024 / size},  // listed far on: the block it is in
      {1, 1, true, 16},                            // the first question listed: its first block
  };
  // Each case lists its question in addition to those before.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.listedQuestion);
    if (c.listedQuestion > 0) patch(dir.path("DENSE"), (c.listedQuestion + 1) * size, Kind::recordOf(listed));
    typename Kind::File file = Kind::open(dir.path("DENSE"));
    EXPECT_EQ(file.questionCount(), kLastListableRecord + 8);  // every record counts
    EXPECT_EQ(file.offersReview(c.reviewAllowed), c.offered);
    EXPECT_LE(file.bytesRead(), c.mostRecordsRead * size);
  }
}

TEST(LargeQuizFiles, TitleScreenReadsNoFurtherThanItNeeds) {
  titleScreenReads<MultipleChoiceKind>(multipleChoiceQuestion("q", "right", "Caption"),
                                       multipleChoiceQuestion("q", "right", "Listed", "info"));
  titleScreenReads<TypedAnswerKind>(typedAnswerQuestion("q", "a", {"A"}, "Caption"),
                                    typedAnswerQuestion("q", "a", {"A"}, "Listed", "info"));
}

TEST(LargeQuizFiles, MultipleChoiceScanReadsToTheFarEnd) {
  MultipleChoiceFixture quiz;
  quiz.header.title = "Planets";
  quiz.questions = {multipleChoiceQuestion("q", "right")};  // not listed: no caption
  Sparse<MultipleChoiceKind>::scan(multipleChoiceFileBytes(quiz),
                                   multipleChoiceQuestion("q", "right", "Last", "info"));
}

TEST(LargeQuizFiles, TypedAnswerScanReadsToTheFarEnd) {
  TypedAnswerFixture quiz;
  quiz.header.title = "Planets";
  quiz.questions = {typedAnswerQuestion("q", "a", {"A"})};
  Sparse<TypedAnswerKind>::scan(typedAnswerFileBytes(quiz), typedAnswerQuestion("q", "a", {"A"}, "Last", "info"));
}

}  // namespace
}  // namespace qp::test
