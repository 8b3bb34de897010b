// Writes the stand-in data set (every pack the game loads) into dir.
#pragma once

#include <string>

// Exit status for the command line.
int RunStandin(const std::string& dir);
