// SPDX-License-Identifier: MIT
#include "play/play_setup.h"

#include <algorithm>
#include <climits>

#include "platform/console.h"
#include "platform/machine.h"
#include "ui/console_helpers.h"
#include "ui/kit.h"
#include "ui/screen_furniture.h"
#include "ui/text.h"

namespace qp {

// Prepares a play: it builds the title line, seeds and reads the random generator, asks for the
// number of questions, draws them and shows the intro. askQuestionCount repeats until
// parseCountReply gives a number or an empty reply. drawQuestions rests on drawWithoutRepeats,
// which takes its numbers from randomNumber, so seeding belongs before the draw.
std::string buildTitleLine(const QuizHeader& header) { return " " + header.title + " by " + header.author + " "; }

void seedRandomFromTimeOfDay() { machine().random->seed(machine().clock->timeOfDaySeed()); }

int randomNumber(int n) { return machine().random->next(n); }

CountReply parseCountReply(const std::string& reply) {
  if (reply.empty()) return {CountReply::Kind::Empty};
  size_t i = reply.find_first_not_of(' ');
  // Blanks alone are invalid and asked again; only a truly empty reply ends the play.
  if (i == std::string::npos) return {CountReply::Kind::Invalid};
  bool negative = false;
  if (reply[i] == '+' || reply[i] == '-') {
    negative = reply[i] == '-';
    ++i;
  }
  if (i >= reply.size()) return {CountReply::Kind::Invalid};
  long long value = 0;
  // Growth stops once value reaches 1000000000, so it stays below ten times that and cannot
  // overflow, while later characters are still checked.
  for (; i < reply.size(); ++i) {
    char c = reply[i];
    if (c < '0' || c > '9') return {CountReply::Kind::Invalid};
    // However large the reply, it is only ever lowered to the number available.
    if (value < 1000000000LL) value = value * 10 + (c - '0');
  }
  return {CountReply::Kind::Number, negative ? -value : value};
}

std::optional<int> askQuestionCount(int minimum, int available) {
  for (;;) {
    fillBox(1, 24, 80, 25, colours::kPromptBand, 0);
    moveCursor(2, 24);
    setTextColours(colours::kPrompt);
    console::write("How many questions do you want to try ?  Enter Total : ");
    CountReply r = parseCountReply(console::readLine(255));
    if (r.kind == CountReply::Kind::Empty) return std::nullopt;
    if (r.kind == CountReply::Kind::Number) {
      long long n = std::max<long long>(r.value, minimum);
      // Lowered last, so available wins if it is below minimum. With limits 2 and 40, a reply of
      // -5 gives 2 and 99 gives 40.
      n = std::min<long long>(n, available);
      return static_cast<int>(n);
    }
  }
}

std::vector<int> drawWithoutRepeats(int n, int available) {
  if (available < n) n = available;  // never asks for more distinct numbers than exist
  std::vector<int> drawn;
  drawn.reserve(static_cast<size_t>(std::max(n, 0)));
  // Can end because n is at most available; with n equal to available the result is a random order
  // of all the numbers.
  while (static_cast<int>(drawn.size()) < n) {
    int r = randomNumber(available);
    if (std::find(drawn.begin(), drawn.end(), r) == drawn.end()) drawn.push_back(r);
  }
  return drawn;
}

DrawnQuestions drawQuestions(int n, int available) {
  DrawnQuestions drawnQuestions{};
  const std::vector<int> drawn = drawWithoutRepeats(std::min(n, kMaxDrawn), available);
  for (size_t i = 0; i < drawn.size(); ++i) drawnQuestions[i + 1] = static_cast<int16_t>(drawn[i]);
  return drawnQuestions;
}

void showIntroWindow(const std::array<std::string, 11>& introLines, const std::string& title) {
  const auto [last, widest] = linesExtent(introLines);
  if (last == 0) return;
  drawTitleBar(title, BarHeight::ToRow23, BarInside::Shaded);
  // Centres the text and its border: 11 lines give top 6, text on rows 7 to 17 and a window down
  // to row 18.
  int top = (24 - last) / 2;
  int left = (80 - widest) / 2;
  openWindow(left - 2, top, left + widest + 2, top + last + 1, colours::kIntroWindow, 2);
  for (int i = 1; i <= last; ++i)
    writeAt(left, top + i, colours::kIntroWindow, introLines[static_cast<size_t>(i - 1)]);
  showContinueLine();
  timedWait(60000);
  closeWindow();
}

}  // namespace qp
