// Writes the stand-in data set (every pack the game loads) into dir.
#pragma once

#include <string>

// Exit status for the command line. The files are made on every core; with
// showProgress, a line per file written goes to the terminal, if there is one.
int RunStandin(const std::string& dir, bool showProgress = false);
