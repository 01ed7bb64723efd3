// SPDX-License-Identifier: GPL-3.0-or-later
// longterm: each record is the image of one full-width strip, padded to a
// fixed size, written the moment it is due; a record that cannot be written
// whole ends the program through the error exit.
#include "engine/longterm.h"

#include "display/MenuSt.h"
#include "engine/FFTUn.h"
#include "engine/Varibl.h"
#include "platform/Graph.h"
#include "pointer/Mouse.h"

namespace longterm {

using namespace Varibl;

namespace {

// Checking on for the store's own file operations, whatever the caller had.
class CheckedIO {
public:
    CheckedIO() : saved_(Rtl::IOCheck) { Rtl::IOCheck = true; }
    ~CheckedIO() { Rtl::IOCheck = saved_; }
    CheckedIO(const CheckedIO&) = delete;
    CheckedIO& operator=(const CheckedIO&) = delete;

private:
    bool saved_;
};

// Rows y .. y + rows - 1 of the current viewport, as one record of
// record_bytes; the image's own size fits either kind with room to spare.
void StripRecord(std::int16_t y, std::int16_t rows, std::uint32_t record_bytes) {
    Rtl::HeapBlock block(record_bytes);
    // A drawn pointer is not part of the observation.
    Mouse::HideMouse();
    Graph::GetImage(0, y, 639, static_cast<std::int16_t>(y + rows - 1), block.data());
    Mouse::ShowMouse();
    const CheckedIO checked;
    std::uint32_t written = 0;
    Rtl::BlockWrite(LongTermFile, block.data(), record_bytes, written);
    if (written != record_bytes) Rtl::RunError(Rtl::WriteFault);
    block.Free();
}

void StoreRows(std::int16_t first, std::int16_t count) {
    for (std::int16_t i = 0; i < count; ++i) LongTermStore(static_cast<std::int16_t>(first + StripRows * i));
}

}  // namespace

void ResetState() { state = {}; }

void openit(const char* name) {
    const CheckedIO checked;
    Rtl::Assign(LongTermFile, name);
    Rtl::Rewrite(LongTermFile);
}

void CloseLongTermFile() {
    const CheckedIO checked;
    Rtl::Close(LongTermFile);
}

void LongTermStoreHeader(std::int16_t y, std::int16_t kind) {
    if (kind == 3)
        StripRecord(y, ShortStripRows, ShortStripRecordBytes);
    else
        StripRecord(y, StripRows, StripRecordBytes);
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
    LTSpass1 = false;
    ItsScrolling = false;
    openit("lngtrm01.ltd");
    Graph::SetViewPort(0, 0, Graph::GetMaxX(), Graph::GetMaxY(), true);
    for (std::int16_t i = 0; i <= 3; ++i) LongTermStoreHeader(static_cast<std::int16_t>(25 * i), i);
    LTScnt = -1;
    MenuSt::LTSlabel();
}

void IncLTScnt() {
    LTScnt = static_cast<std::int16_t>(LTScnt + 1);
    if (!LTS) return;
    const int phase = LTScnt % 256;  // negative while counting up to a group
    if (phase < 200 || phase > 207) return;
    LongTermStore(static_cast<std::int16_t>((LTScnt - 200) * 25));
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
    if (!LTSpass1) {
        StoreRows(0, 11);
    } else if (!ItsScrolling) {
        // Before the first flip rows 200 on hold every line not yet stored.
        StoreRows(200, 3);
    } else {
        const auto y = static_cast<std::int16_t>(200 - (LTScnt / 10) * 10);
        const auto k = static_cast<std::int16_t>((260 - y) / 25);
        StoreRows(y, static_cast<std::int16_t>(k + 1));
    }
    FFTUn::SetUpDMA();
}

}  // namespace longterm
