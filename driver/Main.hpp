// The main program: opening lines, the program file and its echo, the run, the
// result line when asked for, and the closing lines.
#pragma once

namespace Main {

// The interpreter's steps for the command line; ends the process.
int main(int argc, char** argv);

}  // namespace Main
