// SPDX-License-Identifier: GPL-3.0-or-later
// KORVEL: the virtual PC reads its command line, boots, and runs the program.
#include "program/f.h"
#include "platform/machine/Machine.h"

int main(int argc, char** argv) { return Machine::Run(argc, argv, &f::Main, KORVEL_VERSION_TEXT); }
