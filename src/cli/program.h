#pragma once
// The program as started from a shell: its options, then the dialog.

#include <istream>
#include <ostream>
#include <span>

#include "dialog/dialog.h"

namespace gregorian {

// Runs the program with the arguments after its name. --help and --version
// answer and end; an unknown option prints the usage on err and gives 2;
// without options the dialog runs with the options the streams give.
int runProgram(std::span<const char* const> arguments, std::istream& in,
               std::ostream& out, std::ostream& err, const DialogOptions& streams);

// The dialog options this process's standard streams give: whether a person
// types the answers, and the files behind standard input, output and error
// (the latter two only when they are regular files: a terminal or /dev/null
// may well be named as an export).
DialogOptions optionsOfStandardStreams();

}  // namespace gregorian
