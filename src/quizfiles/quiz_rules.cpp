// SPDX-License-Identifier: MIT
#include "quizfiles/quiz_rules.h"

namespace qp {

namespace {

// Whatever extension the author typed, the reward's own replaces it.
std::string withExtension(const std::string& argument, const char* extension) {
  // With no "." in the argument, find gives npos and substr keeps the whole text, so "SONG" and
  // "SONG.TXT" both become "SONG" plus the extension.
  return argument.substr(0, argument.find('.')) + extension;
}

}  // namespace

ResultAction classifyResultLine(const std::string& line) {
  if (line.empty() || line[0] != '#') return {ResultAction::Kind::Message, line};
  // substr(2) would throw on a lone "#", so the length is tested first; such a line gets the kind
  // '\0' and falls to Nothing.
  std::string argument = line.size() > 2 ? line.substr(2) : std::string();
  char kind = line.size() > 1 ? line[1] : '\0';
  switch (kind) {
    case 'P':
    case 'p': return {ResultAction::Kind::Tune, argument};
    case 'V':
    case 'v': return {ResultAction::Kind::Voice, argument};
    case 'U':
    case 'u': return {ResultAction::Kind::Program, argument};
    default: return {ResultAction::Kind::Nothing, argument};
  }
}

std::string tuneFileName(const std::string& argument) { return withExtension(argument, ".MUS"); }

std::string voiceFileName(const std::string& argument) { return withExtension(argument, ".voi"); }

// Only a to z rule an answer out: digits, punctuation and codes above 127 pass, and so does an
// empty answer.
bool acceptedAnswerCanMatch(std::string_view accepted) {
  return std::none_of(accepted.begin(), accepted.end(), [](char c) { return c >= 'a' && c <= 'z'; });
}

}  // namespace qp
