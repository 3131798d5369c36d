#pragma once
// Curses with wide characters, for the terminal's own files only.
#define NCURSES_WIDECHAR 1
#include <ncursesw/curses.h>
#include <ncursesw/term.h>
