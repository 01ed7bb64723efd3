// SPDX-License-Identifier: GPL-3.0-or-later
// Config: the setup menu (F1), the configuration checks before it saves,
// its reader and writer of CONFIG.KVL, and the help viewer of KVL.HLP.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>

#include "platform/Graph.h"
#include "platform/Rtl.h"

namespace Config {

// The running settings that leaving a field applies, as they were when the
// menu opened: "No" to "Save changes ?" puts them back.
struct Running {
    // AutoRecord, AzElFlag, NewTimeWritten, TODflag, useVU, lvlHistory, TrackONOff,
    // MoonOrObject, RecordDrive, timezone, DCbiasX, IntegCnt, rawulatd, rawulond, p, kulrP
    std::tuple<bool, bool, bool, bool, bool, bool, bool, bool, char, std::int16_t, std::int16_t, std::int16_t, double,
               double, std::array<Rtl::PStr<10>, 19>, std::array<Rtl::PStr<2>, 4>>
        settings{false, false, false, false, false, true, false, false, 'C', 0, 128, 0, 0, 0, {}, {}};
    std::array<std::string, 21> lines;  // all of them as the exit writer would write them
};

// The setup menu's state with its start values.
struct State {
    Rtl::PStr<15> RAstr, DECstr;  // the menu's own RA and Dec texts (lines 18, 19)
    bool RADEC = true;            // the RA text is the one shown and edited
    std::int16_t WP = 1;          // current field: 1..13, or 18 for the RA/Dec window
    bool done = false;            // the menu ends
    bool Char13 = false;          // Enter pressed or EXIT clicked
    bool MouseKey = false;        // the current field is being left
    bool chngmade = false;        // something was edited; never cleared while the program runs
    bool moveforward = true;      // direction of the next automatic step
    bool DataOK = true;           // the checks before saving passed
    std::int16_t oldbkulr = 0, olddatkulr = 0, oldltrkulr = 0;  // colours at opening
    std::int16_t oldIntegLimit = 20;                            // integration at opening
    Running atOpening;                                          // the rest of the settings at opening
    // A save that failed: the lines it would have written, which the run
    // goes on with instead of the file's.
    std::optional<std::array<std::string, 21>> unsaved;
};
inline State state;

// Puts all the module's state back to its start values.
void ResetState();

inline auto& RAstr = state.RAstr;
inline auto& DECstr = state.DECstr;
inline auto& RADEC = state.RADEC;
inline auto& WP = state.WP;
inline auto& done = state.done;
inline auto& Char13 = state.Char13;
inline auto& MouseKey = state.MouseKey;
inline auto& chngmade = state.chngmade;
inline auto& moveforward = state.moveforward;
inline auto& DataOK = state.DataOK;
inline auto& oldbkulr = state.oldbkulr;
inline auto& olddatkulr = state.olddatkulr;
inline auto& oldltrkulr = state.oldltrkulr;
inline auto& oldIntegLimit = state.oldIntegLimit;
inline auto& atOpening = state.atOpening;
inline auto& unsaved = state.unsaved;

// Text positions of fields 1..14 (element 0 unused; 14 has no field). A
// field's bar is (x, y - 2)-(x + 60, y + 6), its text at (x + 1, y - 4).
inline constexpr std::array<std::int16_t, 15> xpos{0,   360, 540, 485, 200, 200, 200, 200,
                                                   200, 200, 200, 200, 200, 200, 0};
inline constexpr std::array<std::int16_t, 15> ypos{0, 70, 70, 130, 150, 170, 190, 210, 230, 250, 270, 290, 310, 130, 0};

// ---- the command and the menu
// F1 and panel code 1: capture stopped around the menu, the run screen
// redrawn and the configuration file read again after it.
void ConfigSetUp();
// The menu itself: the page drawn with the file's values, the colours at
// opening kept, the field loop, then the save question, back to the field
// that fails until the checks pass.
void WorkSysConfig();
// The page's title, labels and field bars, the level buttons, the arrow and
// the CUST, HELP and EXIT buttons.
void PageLayout();
// The tracking box: TRACKING with its selector, MOON or OBJECT, and the
// value window with RA selected, not highlighted.
void RADECSetup();
// The field loop from field `first` until Enter or EXIT.
void stepthruwindows(std::int16_t first = 1);
// Edits `field` until it is left; returns the field to go on with.
// mousklikd: the pointer chose another field, MouseWP: the one it chose.
std::int16_t Modify(std::int16_t field, bool& MoveForward, bool& mousklikd, std::int16_t& MouseWP);
// One click on the setup page; returns the field it selects (`field` when none).
std::int16_t WhatButton(std::int16_t field);
// 1..13 then 18 then 1 again.
std::int16_t incWP(std::int16_t field);
// The same order backwards.
std::int16_t decWP(std::int16_t field);
// Applies field lo as it is left.
void LeaveField(std::int16_t lo);
// The question and its answer; false when a check failed and the menu goes
// back to the field it names.
bool SaveQuestion();
// The running settings kept at opening, and put back after "No".
void KeepRunningSettings();
void PutBackRunningSettings();
// Waits for Y or N (either case) or a click on the save box's Yes or No;
// true for Yes.
bool YesOrNo();

// ---- the levels
// A level key typed in field 11 or 12: b raises the bias, B lowers it, +
// raises the integration.
void ProcessBbPlusMinus(char ch, std::int16_t field);
// The bias one up / down (no limits), its text and level box redrawn.
void PlusB();
void Minusb();
// The integration one up / down within 1..999, its text and box redrawn and
// its count started again.
void IntegPlus();
void IntegMinus();
// The level box beside the bias / the integration field, the field's number
// in yellow.
void BiasLvl();
void IntegrationLvl();

// ---- the RA/Dec editor and the selectors
// The ra / dec tab of the value window: white when s is 1, else dark grey.
void tab1(std::int16_t s);
void tab2(std::int16_t s);
// A key for the value window: digits, '.' and Backspace edit the selected
// text, r and d select RA or Dec; nothing else is taken.
void RADECval(char ch);
// The selected text in yellow in the value window, on blue when s is 1,
// else on black.
void WriteVal(std::int16_t s);
// The value window as being edited (on blue) / as left (on black).
void HighLightValWindow();
void UnHighLightValWindow();
// The tab row on red while the value window is edited / on light grey,
// both tabs drawn on it.
void TrackWindowActiveBars();
void TrackWindowActiveBarsDim();
// The value window's background in blue.
void ValBkGndBlue();
// Tracking switched on / off and its selector drawn so.
void TrackOn();
void TrackOFF();
// A click on tracking's selector: tracking switched over.
void ChangeTrackDot();
// Tracking's selector: the black dot of on / the empty white circle of off.
void TrackDot();
void TrackDotCircle();
// Moon / object chosen: both selectors emptied, the dot in the chosen one.
void moondot();
void objectdot();
// The Moon's / the object's selector as an empty white circle.
void MoonDotCircle();
void ObjectDotCircle();

// ---- drawing
// The setup menu's raised button: kulr 0 light grey, 1 red, 2 dark grey,
// 3 yellow, 4 black, 5 white, 6 blue, 7 cyan dots. The viewport is left on
// the button, without clipping.
void MakeBar(std::int16_t x1, std::int16_t y1, std::int16_t x2, std::int16_t y2, std::int16_t kulr);
// Field lo's bar in dark grey or red, with its text in white.
void graybar(std::int16_t lo);
void RedFirstBar(std::int16_t lo);
// The arrow above the CUST button, dark grey with a light grey outline.
void MakeArrow();
// The CUST, HELP and EXIT buttons with black captions.
void MenuButtons();
// The CUST button pressed (red, white caption) with the colour mode on /
// raised again (black caption) with it off.
void InversePersButton();
void NormalPersButton();

// ---- the file
// The setup reader: CONFIG.KVL into the field texts, drawn in their fields.
void LoadConfigData();
// The setup writer: the field texts and the colours, written whole. False
// when the file could not be written (the lines are then kept in unsaved,
// and a line on standard error says why).
bool SaveConfigData();
// The 21 lines the setup writer writes.
std::array<std::string, 21> SetupLines();
// The checks; DataOK false and the warning naming the field when one fails.
void FilterConfigData();
// The first field whose text fails its check (ColoursField for the Az/El
// colours), 0 when all pass.
inline constexpr std::int16_t ColoursField = 14;
std::int16_t BadField();
// A field's name as the warning box shows it; empty outside 1..ColoursField.
std::string_view FieldName(std::int16_t field);
// Latitude and longitude: a number, then nothing or a blank and N or S
// (E or W).
bool FilterCk1();
// The grid square: digits and capital letters only.
bool FilterCk2();
// The ON/OFF fields (4, 6, 7, 9, 10, 13): nothing but the letters O, N, F.
bool FilterCk3();
// The record drive: a capital letter first.
bool FilterCk4();
// The time offset: digits and '-' only.
bool FilterCk5();
// The bias: a whole number in -128..128, or a lone '-'.
bool FilterCk6();
// The integration: a whole number in 1..999.
bool FilterCk7();
// The three colours of the Az/El panel: each 0..15 (a text that is no
// number counts as 0).
bool FilterCk9();
// The red warning box with two centred lines, until Y, N or a click on Yes or No.
void ErrorMessage(std::string_view title, std::string_view text);

// ---- help
// Line `field` of KVL.HLP, from the current directory or else from the
// program's own directory, split at "|" into three rows of at most 45
// characters. False when neither file opens; a missing line gives three
// empty rows.
bool ReadHelpRows(std::int16_t field, std::array<std::string, 3>& rows);
// The help box over the lower right of the setup page: viewport (320, 235)-
// (639, 280) cleared, a yellow frame, the rows in light cyan and the prompt
// under them. The viewport stays on the box.
void DrawHelpBox(const std::array<std::string, 3>& rows);
// The help box for item `field`, until a key or a click.
void ReadHelpLine(std::int16_t field);
// The box with rows already read, until a key or a click, and the page under it put back.
void ShowHelpRows(const std::array<std::string, 3>& rows);

// The arrow above the CUST button, pointing up (the setup page and the colour
// panel fill it in their own colours).
inline constexpr std::array<Graph::PointType, 8> CustArrow{
    {{447, 235}, {453, 229}, {459, 235}, {456, 235}, {456, 245}, {450, 245}, {450, 235}, {447, 235}}};

// Shared by the module's files: a field text as a number (0 when it does not
// convert), and the whole screen as the clipping viewport.
std::int16_t Number(std::string_view text);
void FullScreen();

}  // namespace Config
