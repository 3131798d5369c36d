#include "quizfiles/reward_files.h"

namespace qp {

namespace {

// Whatever extension the author typed, the reward's own replaces it.
std::string withExtension(const std::string& argument, const char* extension) {
  return argument.substr(0, argument.find('.')) + extension;
}

}  // namespace

std::string tuneFileName(const std::string& argument) { return withExtension(argument, ".MUS"); }

std::string voiceFileName(const std::string& argument) { return withExtension(argument, ".voi"); }

}  // namespace qp
