// SPDX-License-Identifier: GPL-3.0-or-later
// DPMIMOUS: the driver hook. The real-mode translation of the shape call is
// not needed: MouseDrv::SetGraphicsShape takes the masks as they are.
#include "pointer/DPMIMOUS.h"

#include "platform/MouseDrv.h"
#include "platform/Rtl.h"

namespace DPMIMOUS {

namespace {

// State no other module uses.
struct Local {
    Rtl::ExitProcedure ExitSave = nullptr;  // the exit procedure DpmiMouseExit chains to
};
Local local;
auto& ExitSave = local.ExitSave;

}  // namespace

void ResetState() { local = {}; }

void InitUnit() {
    ExitSave = Rtl::ExitProc;
    Rtl::ExitProc = DpmiMouseExit;
}

std::int16_t DPMIMouseInstall() { return MouseDrv::Present() ? 0 : 1; }

void DpmiMouseExit() { Rtl::ExitProc = ExitSave; }

}  // namespace DPMIMOUS
