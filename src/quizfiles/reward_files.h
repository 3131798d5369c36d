#pragma once
// The files a result line's tune (#P) and voice (#V) rewards play. The player opens
// them and quizmake checks that they are there, so both name them alike.
#include <string>

namespace qp {

// The argument up to its first "." followed by ".MUS".
std::string tuneFileName(const std::string& argument);
// The argument up to its first "." followed by ".voi".
std::string voiceFileName(const std::string& argument);

}  // namespace qp
