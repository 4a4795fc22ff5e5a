// BLATTIX: the register of the German official topographic map sheets.
//
// With a display the program starts its main window. The maintenance word
// "service:makedatabase" builds the register tables (exit code 1 when that failed); without a
// display it runs on the terminal, so that the register can be built on a machine without one.

#include "program.h"

int main(int argc, char** argv) { return bx::app::run(argc, argv); }
