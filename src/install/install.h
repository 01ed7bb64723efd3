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

// The choice and the drive forgotten, the whole screen cleared.
void Initial();
// The blue title band with the version, the shaded yellow field and the
// arrow row at the bottom.
void MakeBkGnd();
// The double-lined box in the middle of the screen, its window left set.
void Frame();
// The box with its title and the F3 hint.
void MakeInteractBox();
// Draws the two choice lines and highlights line `n` (0 the suggestion,
// 1 the operator's own; above 1 back to the suggestion).
void Nomenclature(std::int16_t n);
// The operator's choice: typed name characters, ':' and '\', Backspace,
// Up/Down between the lines, F3 to abort, Enter to take it.
void MakeSelection();
// The choice must start with a drive letter and ':'; else the abort box.
void IsHDSelectionGood();
// Drive a must have 200000 bytes free (none when it is not there); else the
// abort box.
void IsDriveThere(char a);
// The directory's name after the first '\': at most 8 characters DOS allows
// in a name; else the abort box.
void IsDirNameOK();
// The destination drive made current; else the abort box.
void ChangeDestinationDrive();
// The directory created (an existing one is used as it is), and said so.
void MakeNewSubDir();
// Every file of the source directory (and the program file when it lies
// elsewhere) copied into the new one, each named as it goes, and put in
// place only when all were copied; else the abort box names the file.
void XfrFiles();
// The new directory made current; else the abort box with the error.
void MoveToDestinationDrive_Directory();
// "Installation complete", a key, then the text screen telling where KORVEL
// is and how to start it.
void SessionEnd();
// The abort box for message code WhereAt (2..9 the original's, 10 a file
// not copied, 11 the destination is the source); IoR is shown with 8, 9
// and 10. Ends the program.
[[noreturn]] void ErrorBox(std::int16_t WhereAt, std::int16_t IoR);
// The text window back to the whole 80 x 25 screen.
void MaxWin();

}  // namespace install
