#include "play/drivers.h"

namespace qp {

void runMatchingQuiz(const std::string&) {}

}  // namespace qp
