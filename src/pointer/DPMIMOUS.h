// SPDX-License-Identifier: GPL-3.0-or-later
// DPMIMOUS: the hook in front of the mouse driver. The virtual PC's driver
// takes shape masks directly, so the hook only tells whether a driver is
// there and keeps its place in the exit chain.
#pragma once

#include <cstdint>

namespace DPMIMOUS {

// Puts all the module's state back to its start values.
void ResetState();
// The unit's start-up: installs DpmiMouseExit.
void InitUnit();
// 0 hook installed, 1 no driver (2, no memory, cannot happen here).
std::int16_t DPMIMouseInstall();
// The exit procedure: chains to the one before it.
void DpmiMouseExit();

}  // namespace DPMIMOUS
