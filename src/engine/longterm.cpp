// SPDX-License-Identifier: GPL-3.0-or-later
// longterm: each record is the image of one full-width strip, padded to a
// fixed size, written the moment it is due. A record the disk does not take
// whole switches the store off; the analyser goes on.
#include "engine/longterm.h"

#include <algorithm>

#include "display/MenuSt.h"
#include "engine/FFTUn.h"
#include "platform/Graph.h"
#include "pointer/Mouse.h"
#include "state/Varibl.h"

namespace longterm {

using namespace Varibl;

namespace {

// Checking set for the store's own file operations, whatever the caller had.
class IOChecking {
public:
    explicit IOChecking(bool on) : saved_(Rtl::IOCheck) { Rtl::IOCheck = on; }
    ~IOChecking() { Rtl::IOCheck = saved_; }
    IOChecking(const IOChecking&) = delete;
    IOChecking& operator=(const IOChecking&) = delete;

private:
    bool saved_;
};

// Counting from the next line on, as after switching on. The screen clear
// that follows puts onpage to 0 too.
void StartCounting() {
    LTSpass1 = false;
    ItsScrolling = false;
    LTScnt = -1;
    state.FirstUnstored = 0;
    state.FlipsThen = 0;
}

// The panel's label, on both pages: the store went off between clears.
void LabelOnBothPages() {
    Mouse::HideMouse();
    Graph::SetViewPort(0, 0, Graph::GetMaxX(), Graph::GetMaxY(), true);
    Graph::SetActivePage(static_cast<std::uint16_t>(hid));
    MenuSt::LTSlabel();
    Graph::SetActivePage(static_cast<std::uint16_t>(view));
    MenuSt::LTSlabel();
    MenuSt::setdatawindow();
    Mouse::ShowMouse();
}

// The file is cut back to its last whole record and closed; the store is
// off. Said once on standard error, with the file and the host's reason.
void StoreFailed(std::int32_t whole_bytes) {
    const IOChecking unchecked(false);
    Rtl::SayWriteFailed(LongTermFile, "the long-term store is off; the records written before stay whole");
    Rtl::Seek(LongTermFile, whole_bytes);
    Rtl::IOResult();
    Rtl::Truncate(LongTermFile);
    Rtl::IOResult();
    Rtl::Close(LongTermFile);
    Rtl::IOResult();
    LTS = false;
    StartCounting();
    LabelOnBothPages();
}

// Rows y .. y + rows - 1 of the current viewport, as one record of
// record_bytes; the image's own size fits either kind with room to spare.
void StripRecord(std::int16_t y, std::int16_t rows, std::uint32_t record_bytes) {
    if (!LTS) return;  // a record before failed
    Rtl::HeapBlock block(record_bytes);
    // A drawn pointer is not part of the observation.
    Mouse::HideMouse();
    Graph::GetImage(0, y, 639, static_cast<std::int16_t>(y + rows - 1), block.data());
    Mouse::ShowMouse();
    const IOChecking unchecked(false);
    const std::int32_t whole_bytes = Rtl::FilePos(LongTermFile);
    std::uint32_t written = 0;
    Rtl::BlockWrite(LongTermFile, block.data(), record_bytes, written);
    bool stored = Rtl::IOResult() == 0 && written == record_bytes;
    // FileSize puts the record on the disk first: a record only partly there
    // is found now, not under the next one.
    if (stored) stored = Rtl::FileSize(LongTermFile) == whole_bytes + static_cast<std::int32_t>(record_bytes);
    if (Rtl::IOResult() != 0) stored = false;
    block.Free();
    if (!stored) StoreFailed(whole_bytes);
}

// From the first line no record holds to the waterfall's last row; each
// flip since that line was due has moved it up one scroll step. (Lines
// already scrolled off can no longer be stored.)
void StoreTail() {
    const int scrolled = static_cast<std::int16_t>(onpage - state.FlipsThen) * lowwindowsize;
    for (int y = std::max(0, state.FirstUnstored - scrolled); y <= scrnsize && LTS; y += StripRows)
        LongTermStore(static_cast<std::int16_t>(y));
}

}  // namespace

void ResetState() { state = {}; }

void openit(const char* name) {
    const IOChecking checked(true);
    Rtl::Assign(LongTermFile, name);
    Rtl::Rewrite(LongTermFile);
}

void CloseLongTermFile() {
    // A failed write has closed it already.
    if (LongTermFile.mode == Rtl::FileMode::Closed) return;
    const IOChecking checked(true);
    Rtl::Close(LongTermFile);
}

void LongTermStoreHeader(std::int16_t y, std::int16_t kind) {
    if (kind == 3) StripRecord(y, ShortStripRows, ShortStripRecordBytes);
    else StripRecord(y, StripRows, StripRecordBytes);
}

void LongTermStore(std::int16_t y) {
    // Data rows: the strip is taken in the data window whatever viewport a
    // command left behind.
    MenuSt::setdatawindow();
    StripRecord(y, StripRows, StripRecordBytes);
}

void LTSflipflop() {
    if (LTS) {
        SaveEnd();
        if (!LTS) return;  // the tail did not fit: switched off already
        LTS = false;
        MenuSt::LTSlabel();
        ItsScrolling = false;
        LTScnt = -1;
        CloseLongTermFile();
        return;
    }
    LTS = true;
    // A new store starts its own first pass; the screen is cleared after
    // this, so no earlier flip counts either.
    StartCounting();
    openit("lngtrm01.ltd");
    Graph::SetViewPort(0, 0, Graph::GetMaxX(), Graph::GetMaxY(), true);
    for (std::int16_t i = 0; i <= 3; ++i) LongTermStoreHeader(static_cast<std::int16_t>(25 * i), i);
    if (!LTS) return;
    LTScnt = -1;
    MenuSt::LTSlabel();
}

void IncLTScnt() {
    LTScnt = static_cast<std::int16_t>(LTScnt + 1);
    if (!LTS) return;
    const int phase = LTScnt % 256;  // negative while counting up to a group
    if (phase < 200 || phase > 207) return;
    const auto y = static_cast<std::int16_t>((LTScnt - 200) * 25);
    LongTermStore(y);
    if (!LTS) return;
    state.FirstUnstored = static_cast<std::int16_t>(y + StripRows);
    state.FlipsThen = onpage;
    if (LTScnt != 207) return;
    if (!LTSpass1) {
        LTSpass1 = true;
        LTScnt = -44;
    } else {
        LTScnt = 7;
    }
}

void SaveEnd() {
    if (!LTS) return;
    FFTUn::CutOffDMA();
    StoreTail();
    FFTUn::SetUpDMA();
}

void EndGroup() {
    if (!LTS) return;
    // Nothing to store when no line has come since counting began. Capture
    // goes on: a restarted one would give a stale half as the next line.
    if (LTSpass1 || LTScnt != -1) StoreTail();
    StartCounting();
}

}  // namespace longterm
