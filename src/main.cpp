// SPDX-License-Identifier: GPL-3.0-or-later
// KORVEL: the virtual PC reads its command line, boots, and runs the program.
#include "platform/machine/Machine.h"
#include "program/f.h"

int main(int argc, char** argv) { return Machine::Run(argc, argv, &f::Main, KORVEL_VERSION_TEXT); }
