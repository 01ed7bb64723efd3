// SPDX-License-Identifier: GPL-3.0-or-later
// install: the installer on the distribution disk. It asks for a drive and
// directory on the hard disk (C:\KORVEL4 suggested), checks the answer,
// creates the directory, copies every file of the source drive's current
// directory into it (when that holds KORVEL; else the KORVEL the installer
// came with) and says how to start KORVEL. Every failed check ends in an
// abort box with exit code 0; a copy that failed ends in one naming the
// file and the reason, with nothing installed and exit code 3.
#pragma once

#include <cstdint>

namespace install {

// The whole installation, from the first screen to the last.
void Main();

void Initial();
void MakeBkGnd();
void Frame();
void MakeInteractBox();
// Draws the two choice lines and highlights line `n` (0 the suggestion,
// 1 the operator's own; above 1 back to the suggestion).
void Nomenclature(std::int16_t n);
void MakeSelection();
void IsHDSelectionGood();
void IsDriveThere(char a);
void IsDirNameOK();
void ChangeDestinationDrive();
void MakeNewSubDir();
void XfrFiles();
void MoveToDestinationDrive_Directory();
void SessionEnd();
// The abort box for message code WhereAt (2..9 the original's, 10 a file
// not copied, 11 the destination is the source); IoR is shown with 8, 9
// and 10. Ends the program.
[[noreturn]] void ErrorBox(std::int16_t WhereAt, std::int16_t IoR);
void MaxWin();

}  // namespace install
