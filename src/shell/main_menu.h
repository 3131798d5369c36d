#pragma once
#include <string>

namespace qp {

// The main menu: kind of quiz, then a file of that kind, until Quit.
void runMainMenu();

}  // namespace qp
