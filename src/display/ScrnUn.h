// SPDX-License-Identifier: GPL-3.0-or-later
// ScrnUn: the run screen's pointer handler.
#pragma once

#include <cstdint>

namespace ScrnUn {

// Puts all the module's state back to its start values.
void ResetState();

// Serves one pending click: a header click becomes a panel command in
// MouseFlg, a waterfall click a measurement; after a tall selection box it
// waits for F2 to confirm its audio export. Called while the run loop waits.
void keycombo();
// Sets MouseFlg from ClickMouseX, ClickMouseY (the header hit map) and clears the click.
void WhatFunction();
// Discards every key waiting in the keyboard queue.
void ClrKybdQueue();

}  // namespace ScrnUn
