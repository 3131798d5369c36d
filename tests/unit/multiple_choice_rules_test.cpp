// SPDX-License-Identifier: MIT
// The multiple-choice rules on their own: which answers are offered, the random order
// they are shown in, and where the information window goes.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <vector>

#include "play/information_window.h"
#include "play/multiple_choice_question.h"
#include "support/test_machine.h"

namespace qp::test {
namespace {

MultipleChoiceRecord withAnswers(const std::string& right, std::array<std::string, 4> wrong) {
  MultipleChoiceRecord r;
  r.rightAnswer = right;
  r.wrongAnswers = std::move(wrong);
  return r;
}

// The right answer comes last even when it is blank, while blank wrong ones are dropped. The
// shuffle test below relies on that place to recognise the right answer by its number.
TEST(OfferedAnswers, NonBlankWrongAnswersInFileOrderThenTheRightOne) {
  struct Case {
    const char* what;
    MultipleChoiceRecord record;
    std::vector<std::string> offered;
  };
  const std::vector<Case> cases = {
      {"all four", withAnswers("R", {"W1", "W2", "W3", "W4"}), {"W1", "W2", "W3", "W4", "R"}},
      {"wrong 2 and 4 blank", withAnswers("R", {"W1", "", "W3", "   "}), {"W1", "W3", "R"}},
      {"all wrong blank", withAnswers("R", {"", " ", "", ""}), {"R"}},
      {"a blank right answer is offered", withAnswers("", {"W1", "", "", ""}), {"W1", ""}},
  };
  for (const Case& c : cases) EXPECT_EQ(offeredAnswers(c.record), c.offered) << c.what;
}

TEST(OfferedAnswers, ShuffledIntoEveryOrderWithTheRightPositionKnown) {
  TestMachine m;
  std::set<std::vector<int>> seen;
  for (uint64_t seed = 1; seed <= 200; ++seed) {
    m.random.seed(seed);
    AnswerChoice c = shuffleOfferedAnswers({"W1", "W2", "R"});
    std::vector<int> order(c.order.begin() + 1, c.order.begin() + 4);
    std::vector<int> sorted = order;
    std::sort(sorted.begin(), sorted.end());
    ASSERT_EQ(sorted, (std::vector<int>{1, 2, 3}));
    // Positions count from 1, and the order holds at each position the number of the offered
    // answer shown there. The right answer was handed over third, so its position must hold 3.
    ASSERT_EQ(c.order[static_cast<size_t>(c.rightPosition)], 3);
    seen.insert(order);
  }
  // Three answers have 3! = 6 orders. If these are equally likely, 200 draws miss one with a
  // chance far below one in a billion.
  EXPECT_EQ(seen.size(), 6u);  // every arrangement of three comes up
}

TEST(InformationWindow, GeometryOfTheLastAndWidestNonBlankLines) {
  std::array<std::string, 7> lines{};
  lines[0] = "a";
  lines[2] = "abc";
  lines[4] = std::string(70, ' ');  // blank: does not count, however long
  InformationGeometry g = informationGeometry(lines);
  EXPECT_EQ(g.last, 3);
  EXPECT_EQ(g.width, 3);
  EXPECT_EQ(g.x, 38);
  EXPECT_EQ(g.x1, 36);
  EXPECT_EQ(g.x2, 43);
  EXPECT_EQ(g.y1, 14);
  EXPECT_EQ(g.y2, 18);

  lines = {};
  lines[6] = std::string(65, 'x');
  g = informationGeometry(lines);
  EXPECT_EQ(g.last, 7);
  EXPECT_EQ(g.x1, 5);
  EXPECT_EQ(g.x2, 74);
  EXPECT_EQ(g.y2, 22);
}

}  // namespace
}  // namespace qp::test
