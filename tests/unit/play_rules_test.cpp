// SPDX-License-Identifier: MIT
// The play's arithmetic: page plans, score percentages and bar lengths, result bands,
// count replies and result lines.
#include <gtest/gtest.h>

#include <numeric>
#include <vector>

#include "play/matching_play.h"
#include "play/play_setup.h"
#include "play/score_bar.h"
#include "rewards/results.h"
#include "rewards/rewards.h"
#include "rewards/score.h"

namespace qp {
namespace {

// Checks the play's calculations against tables of inputs and expected results, with the failing
// input printed after the comparison. The tests share no state, so their order does not matter.
// Page plans go through this helper first: a plan numbers its pages from 1, so element 0 is
// skipped and exactly pageCount sizes are copied, which lets a whole plan be compared with a plain
// list.
std::vector<int> pages(int n) {
  PagePlan p = planPages(n);
  return std::vector<int>(p.pageSizes.begin() + 1, p.pageSizes.begin() + 1 + p.pageCount);
}

// Up to 8 items stay on one page. Above that, pages of 8 are taken until 9 to 16 items remain, and
// those are split in two with the larger half first: 17 gives 8, then 9 as 5 and 4.
TEST(PlanPages, TableOfCounts) {
  struct Case {
    int n;
    std::vector<int> sizes;
  } cases[] = {
      {2, {2}},        {5, {5}},        {8, {8}},           {9, {5, 4}},  {10, {5, 5}},
      {13, {7, 6}},    {14, {7, 7}},    {15, {8, 7}},       {16, {8, 8}}, {17, {8, 5, 4}},
      {23, {8, 8, 7}}, {24, {8, 8, 8}}, {25, {8, 8, 5, 4}},
  };
  for (const Case& c : cases) EXPECT_EQ(pages(c.n), c.sizes) << "N = " << c.n;
  // Eleven full pages take 88 of the 100 items, and the last 12 split evenly into 6 and 6.
  std::vector<int> hundred(11, 8);
  hundred.push_back(6);
  hundred.push_back(6);
  EXPECT_EQ(pages(100), hundred);
}

// Starts at 9 because a single page may hold fewer than 4 items, as the plan for 2 does. The limit
// of 13 pages is reached at 100.
TEST(PlanPages, EveryCountIsCoveredByPagesOfFourToEight) {
  for (int n = 9; n <= 100; ++n) {
    std::vector<int> p = pages(n);
    EXPECT_EQ(std::accumulate(p.begin(), p.end(), 0), n) << n;
    EXPECT_LE(p.size(), 13u) << n;
    for (int s : p) {
      EXPECT_GE(s, 4) << n;
      EXPECT_LE(s, 8) << n;
    }
  }
}

// 1 of 8 is 12.5 percent and becomes 13. In these rows the bar is half the percentage rounded
// down, so 13 gives 6 cells, but 1 percent still shows one cell and from 92 up the bar is one cell
// shorter: 92 gives 45 and 100 gives 49.
TEST(Score, PercentRoundsHalvesUpAndBarFollowsTheTable) {
  struct Case {
    int right, asked, percent, cells;
  } cases[] = {
      {0, 8, 0, 0},      {1, 8, 13, 6},     {5, 8, 63, 31},    {1, 100, 1, 1},   {2, 3, 67, 33},
      {1, 3, 33, 16},    {10, 10, 100, 49}, {46, 50, 92, 45},  {45, 50, 90, 45}, {93, 100, 93, 45},
      {91, 100, 91, 45}, {47, 50, 94, 46},  {97, 100, 97, 47}, {49, 50, 98, 48}, {99, 100, 99, 48},
      {3, 100, 3, 1},    {4, 100, 4, 2},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(scorePercent(c.right, c.asked), c.percent) << c.right << "/" << c.asked;
    EXPECT_EQ(scoreBarLength(c.right, c.asked), c.cells) << c.right << "/" << c.asked;
  }
  EXPECT_EQ(scorePercent(0, 0), 0);  // no question asked: an empty bar, not a crash
}

// The band is the tens of the percentage, raised to at least 1: 19 gives 1, 29 gives 2, and only
// 100 reaches 10.
TEST(Results, BandOfPercentage) {
  struct Case {
    int percent, band;
  } cases[] = {{0, 1}, {10, 1}, {19, 1}, {20, 2}, {29, 2}, {55, 5}, {90, 9}, {99, 9}, {100, 10}};
  for (const Case& c : cases) EXPECT_EQ(scoreBand(c.percent), c.band) << c.percent;
  // 1 right of 10 is 10 percent: the first line, like no right answer at all.
  EXPECT_EQ(scoreBand(scorePercent(1, 10)), 1);
}

// A line starting with # is an action chosen by the next letter in either case. The argument is
// everything after those two characters, with its spaces and case kept, even when the letter is
// unknown: "# P" does nothing yet still yields "P".
TEST(Results, ResultLinesAreMessagesOrRewards) {
  using K = ResultAction::Kind;
  struct Case {
    const char* line;
    K kind;
    const char* argument;
  } cases[] = {
      {"Well done!", K::Message, "Well done!"},
      {"", K::Message, ""},
      {"#Ptune", K::Tune, "tune"},
      {"#pTUNE.XYZ", K::Tune, "TUNE.XYZ"},
      {"#v voice ", K::Voice, " voice "},
      {"#Ugame", K::Program, "game"},
      {"#ued,notes.txt", K::Program, "ed,notes.txt"},
      {"#X", K::Nothing, ""},
      {"#", K::Nothing, ""},
      {"# P", K::Nothing, "P"},
      {"#P", K::Tune, ""},
  };
  for (const Case& c : cases) {
    ResultAction a = classifyResultLine(c.line);
    EXPECT_EQ(a.kind, c.kind) << c.line;
    EXPECT_EQ(a.argument, c.argument) << c.line;
  }
}

// A tune name is cut at its first dot before .MUS is added. In a program reward only the first
// comma becomes a space, and without a comma a space is appended.
TEST(Results, RewardArgumentsBecomeFileNamesAndCommands) {
  EXPECT_EQ(tuneFileName("tune"), "tune.MUS");
  EXPECT_EQ(tuneFileName("TUNE.XYZ"), "TUNE.MUS");
  EXPECT_EQ(tuneFileName("a.b.c"), "a.MUS");
  EXPECT_EQ(tuneFileName(""), ".MUS");
  EXPECT_EQ(programRewardCommand("game"), "game ");
  EXPECT_EQ(programRewardCommand("ed,notes.txt"), "ed notes.txt");
  EXPECT_EQ(programRewardCommand("ed,a,b"), "ed a,b");
  EXPECT_EQ(programRewardCommand(""), " ");
}

// Leading spaces and a sign are accepted, but a trailing space or a sign alone makes the reply
// invalid.
TEST(CountReply, WholeNumbersOnly) {
  using K = CountReply::Kind;
  struct Case {
    const char* reply;
    K kind;
    long long value;
  } cases[] = {
      {"", K::Empty, 0},      {"   ", K::Invalid, 0}, {"abc", K::Invalid, 0}, {"5x", K::Invalid, 0},
      {"7.5", K::Invalid, 0}, {"  7", K::Number, 7},  {"+7", K::Number, 7},   {"-3", K::Number, -3},
      {"7 ", K::Invalid, 0},  {"+", K::Invalid, 0},   {"0", K::Number, 0},    {"12", K::Number, 12},
  };
  for (const Case& c : cases) {
    CountReply r = parseCountReply(c.reply);
    EXPECT_EQ(r.kind, c.kind) << '"' << c.reply << '"';
    // The value is compared for numbers only; the zeros in the other rows are placeholders.
    if (c.kind == K::Number) {
      EXPECT_EQ(r.value, c.value) << c.reply;
    }
  }
  // Too many digits for a long long must still count as a number and stay above 100, not wrap
  // round to a small or negative count.
  CountReply huge = parseCountReply("99999999999999999999999");
  EXPECT_EQ(huge.kind, K::Number);
  EXPECT_GT(huge.value, 100);
}

}  // namespace
}  // namespace qp
