#pragma once
// Reads a quiz file through the player's own readers, so a dump shows what the player
// shows.
#include <cstddef>
#include <string>

#include "quiz_source.h"

namespace qp::quizmake {

// A damaged file ends in qp::IoErrorStop as it would in the player.
QuizSource loadQuizFile(const std::string& fileName, QuizKind kind);

// A quiz file as quizmake reads one: the quiz, the bytes of the records the player reads
// (header and questions), and the size of the whole file.
struct QuizFileRead {
  QuizSource quiz;
  std::string bytes;
  size_t size = 0;
};

// The quiz file of the name, found in any case as the player finds it, or a pipe holding
// one (read once, to the most records the kind plays; the rest only counted). Throws
// QuizmakeError naming the file when it cannot be read, the player's own stop at a
// damaged file included.
QuizFileRead readQuizFile(const std::string& fileName, QuizKind kind);

}  // namespace qp::quizmake
