#pragma once
// Curses with wide characters, for the terminal's own files only.
#define NCURSES_WIDECHAR 1
#include <ncursesw/curses.h>
#include <ncursesw/term.h>
// term.h names every capability as a macro; this one is the Terminal's bell() here (the
// capability is read by its terminfo name, "bel").
#undef bell
