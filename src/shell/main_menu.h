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

// The name the driver gets for the file last picked: the base name followed by the
// kind's extension, or the file's own name when that would name another file.
std::string quizFileToOpen(const std::string& chosen, const std::string& extension);

}  // namespace qp
