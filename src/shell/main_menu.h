#pragma once
#include <string>

#include "ui/popup_menu.h"

namespace qp {

// The settings of the main menu's pop-up menu.
PopUpMenuRecord mainMenuRecord();

// The main menu: kind of quiz, then a file of that kind, until Quit.
void runMainMenu();

// Lists the plain files of the current directory that match the mask (at most 100, in
// the directory's order, each up to its first ".") and lets the user pick one.
// Returns the picked name without extension, or the empty text.
std::string chooseQuizFile(const std::string& mask);

}  // namespace qp
