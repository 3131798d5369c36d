// SPDX-License-Identifier: MIT
#pragma once
// The rules of a quiz's texts that the player acts on and quizmake checks for: what a
// result line asks for and which files its rewards play, which questions Review lists,
// and which accepted answers can ever match. A text is blank by isBlank
// (platform/cp437.h), which the kit's text helpers share.
#include <algorithm>
#include <string>
#include <string_view>

#include "platform/cp437.h"

namespace qp {

// What a result line asks for. A line that begins with "#" is a reward command: its
// second character, in either case, chooses the reward, and the rest of the line is the
// reward's argument, exactly as written. Any other line, an empty one too, is a message.
struct ResultAction {
  enum class Kind { Message, Tune, Voice, Program, Nothing };
  Kind kind = Kind::Message;
  std::string argument;  // the line from its third character on; a message's whole line
};
ResultAction classifyResultLine(const std::string& line);

// The files the tune (#P) and voice (#V) rewards play: the argument up to its first "."
// followed by ".MUS" or ".voi", whatever extension the author typed.
std::string tuneFileName(const std::string& argument);
std::string voiceFileName(const std::string& argument);

// True when some information line is not blank: "Information" is offered after the
// question, and Review may list it.
template <typename Lines>
bool anyInformation(const Lines& infoLines) {
  return std::ranges::any_of(infoLines, [](std::string_view line) { return !isBlank(line); });
}

// A multiple-choice or typed-answer question is listed for Review by its caption, and
// only when both the caption and some information line are not blank: Review shows that
// information. Every matching question is listed.
template <typename Lines>
bool listedForReview(std::string_view reviewCaption, const Lines& infoLines) {
  return !isBlank(reviewCaption) && anyInformation(infoLines);
}

// The player compares an accepted answer with the typed text made capitals (a to z) and
// never changes the accepted answer, so one that holds a small letter a to z never
// matches.
bool acceptedAnswerCanMatch(std::string_view accepted);

}  // namespace qp
