#pragma once
// What every quizmake reader must give for any bytes: a quiz, or at least one refusal.
// A quiz must encode into whole records of its kind, and its printed source must load
// back into the same file: what quizmake makes, it can build again.
#include "source_result.h"

namespace qp::fuzz {

void checkSourceResult(const quizmake::SourceResult& result);

}  // namespace qp::fuzz
