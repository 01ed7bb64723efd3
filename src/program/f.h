// SPDX-License-Identifier: GPL-3.0-or-later
// f: the KORVEL program: start-up, the run loop, operator commands and the
// orderly and error shutdown.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace f {

// The program body, run by the run time (Rtl::RunProgram).
void Main();

// Puts all the module's state back to its start values.
void ResetState();

// The pieces of Main, in its order: the start-up up to the run loop, one
// pass of the run loop, and the orderly end after the loop (ends the
// program with exit code 0).
void StartUp();
void RunLoopPass();
[[noreturn]] void OrderlyShutdown();

// The exit procedure: reports a run-time error and chains to the previous one.
void CustomExit();
// The small font registered; a failure is written out as ERROR with its
// message.
void regfonts();
// Graphics on in EGAHi (640 x 350, 16 colours, two pages) and the order
// of the waterfall's 16 colours set.
void GraphSetup();
// Initialises the mouse and sets YesMouse; also run by the screen clear.
void IsThereAMouse();

// CONFIG.KVL. The main loader reads its 21 lines into the running settings,
// writing the default file first when there is none; the exit writer stores
// the running settings (0, or the error of creating the file). Both files
// are written whole: a crash or a full disk leaves the old one.
void LoadConfigData();
std::int16_t SaveConfigData();
// The 21 lines in the file's order, applied to the running settings as the
// main loader applies them (lines past the end count as empty).
using ConfigLines = std::array<std::string, 21>;
void ApplyConfigLines(const ConfigLines& lines);
// The running settings as the exit writer writes them.
ConfigLines RunningConfigLines();
// The default lines under `name` (14 settings and the panel's colours); 0.
std::int16_t MakeConfigfile(std::string_view name);

// Operator commands: one key, one panel command (MouseFlg) per pass.
void serviceKybdCmd();
void serviceClick();
// Esc: the header band drawn again and the current line marked; with Az/El
// on, the panel is due again.
void serviceESC();
// index 0/1: second -/+, 2/3: minute -/+, 4/5: hour -/+; never carries.
void BumpTime(std::int16_t index);
// b / B: the bias one up / down, in the configuration text too so that the
// exit writer keeps it.
void BumpBiasUp();
void BumpBiasDn();
// Alt-=: the 1000 Hz calibration tone on the speaker switched on or off.
void Calibrate();
// Alt-minus: the audio-level program run outside graphics mode, then the
// screen cleared; when none started, a line says so on standard error and
// in the header.
void AdjustAudioLvl();
// direction 1: IntegLimit up, any other value: down; kept within 1..999.
void Integrate(std::int16_t direction);
// F5 and its button: only its struck-out label drawn again on both pages.
void FilterManipulation();
// F6 (run screen and browser): the next smoothing window, 0 after 3.
void NextWindowFilter();
// '+' and '-' (run screen and browser): `step` moves the gain, in manual colour only.
void StepColorLevel(void (*step)());

// The line just drawn, to the measurement log (--log): its readouts, with
// the recording's name when it is played back from the browser.
void LogLine(std::string_view playback = {});

// Time keeping, once a pass: the UTC clock, the date on a new hour, the
// time marks beside the waterfall, and the Az/El update in five steps.
void TimeCk1();
// A new hour: the UT date in the date field of both pages, the drawing
// colour kept.
void NewDay();
// A time mark with its tick beside the line just drawn: HHMMZ at the left
// edge, or HHMMSSZ at the right one when seconds are on.
void WriteTimeHackInDisplay();
// The digits of a time mark from the texts of hour, minute and second.
std::string InsertZeros(std::string_view hour, std::string_view minute, std::string_view second);
// One step a pass of the Az/El update: the Moon's position in four steps,
// the panel written on the fifth.
void GoWriteAzEl();

}  // namespace f
