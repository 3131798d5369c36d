#pragma once
// Reads a quiz file through the player's own readers, so a dump shows what the player
// shows. A damaged file ends in qp::IoErrorStop as it would in the player.
#include <string>

#include "quiz_source.h"

namespace qp::quizmake {

QuizSource loadQuizFile(const std::string& fileName, QuizKind kind);

}  // namespace qp::quizmake
