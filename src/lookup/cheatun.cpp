// SPDX-License-Identifier: GPL-3.0-or-later
// cheatun: the lookup dialog, its pattern, the list searches and the slots.
#include "lookup/cheatun.h"

#include <string>
#include <string_view>

#include "display/MenuSt.h"
#include "engine/FFTUn.h"
#include "platform/Crt.h"
#include "platform/Graph.h"
#include "platform/Session.h"

namespace cheatun {

namespace {

constexpr char Esc = 27, Backspace = 8, Enter = 13;

// Opens a file that may be missing; false when it could not be opened.
bool OpenOptional(Rtl::TextFile& f, std::string_view name) {
    Rtl::Assign(f, name);
    Rtl::IOCheck = false;
    Rtl::Reset(f);
    Rtl::IOCheck = true;
    return Rtl::IOResult() == 0;
}

// The call sign of a line or field: its first 10 characters, blanks removed.
void FormCall(std::string_view field) {
    char c[10];
    std::size_t n = 0;
    for (char k : field.substr(0, 10))
        if (k != ' ') c[n++] = k;
    call = std::string_view(c, n);
}

// One line of the open list into s, through a buffer kept for the whole
// search, so that a long list costs no allocation a line. Only what s holds
// is read into it: a list without line ends costs no more memory.
void ReadListLine(std::string& buffer) {
    Rtl::ReadLn(state.listfile, buffer, s.MaxLength());
    s = buffer;
}

// One call sign of a list: tested, and shown if it matches. False when the
// operator left the search at a page pause.
bool TestCall() {
    CallCompare();
    if (!good) return true;
    if (!WrkdOpen) OpenWorkedFile();
    if (WrkdOpen) CompareToWorkedList();
    else HvWorked = false;
    if (callcnt < 39) PlaceTheCall();
    if (callcnt == 39) {
        Callcnt39();
        if (done) return false;
    }
    return true;
}

void EndSearch() {
    Rtl::Close(state.listfile);
    CloseWorkedFile();
    if (!done) {
        capitoff();
        what();
    }
}

void ClearEntryBox() {
    Graph::SetFillStyle(Graph::SolidFill, Graph::LightGray);
    Graph::Bar(11, 11, 95, 19);
}

// The pattern as shown, in the entry box.
void WriteDisplayCall() {
    Graph::SetTextStyle(Graph::DefaultFont, Graph::HorizDir, 1);
    Graph::SetColor(Graph::Red);
    Graph::OutTextXY(14, 12, displaycall);
}

std::uint16_t MatchColour() { return HvWorked ? Graph::LightCyan : Graph::Red; }

void DropLast(std::string_view text, auto& into) {
    if (!text.empty()) into = text.substr(0, text.size() - 1);
}

}  // namespace

void ResetState() { state = {}; }

void start() {
    FFTUn::CutOffDMA();
    // The run screen's text style comes back with the screen.
    Graph::TextSettingsType before{};
    Graph::GetTextSettings(before);
    Graph::SetTextJustify(Graph::LeftText, Graph::TopText);
    Setthings();
    SaveSpot();
    MakeDialog();
    ListPartial();
    Graph::SetTextStyle(Graph::SmallFont, Graph::HorizDir, 4);
    while (!done) {
        group1 = "";
        group2 = "";
        group3 = "";
        group4 = "";
        s2 = origcall;
        if (Rtl::Pos(" ", s2) > 0) Ck4spaces();
        else group1 = s2;  // eleven characters typed: the closing blank was cut
        compareEME_WS();
        if (!FirstChoice) compareZORVA();
        if (!Det1) NoMatch();
        MakeDialog();
        if (nucall) {
            Setthings();
            ListPartial();
        } else if (!done) {
            Setthings();
            WriteDisplayCall();
        }
    }
    ReplaceSpot();
    Graph::SetTextJustify(before.Horiz, before.Vert);
    Graph::SetTextStyle(before.Font, before.Direction, before.CharSize);
    FFTUn::SetUpDMA();
}

void ListPartial() {
    s2 = "";
    displaycall = "";
    do {
        // An extended key comes as 0 (ignored) and then its scan code, read
        // as a key of its own, kept on purpose: Left (0x4B) types a "K".
        // A leave request reads as Esc, the dialog's own way out.
        ch = Session::KeyOrLeave() ? Rtl::UpCase(Crt::ReadKey()) : Esc;
        if (ch >= 47 && ch <= 90) {
            s2 = s2 + std::string(1, ch);
            displaycall = displaycall + std::string(1, ch);
        } else if (ch == ' ') {
            s2 = s2 + " ";
            displaycall = displaycall + "_";
        } else if (ch == Backspace) {
            DropLast(s2.str(), s2);
            DropLast(displaycall.str(), displaycall);
        } else if (ch == Esc) {
            done = true;
            s2 = "";
        }
        if (!done) {
            ClearEntryBox();
            WriteDisplayCall();
        }
    } while (ch != Enter && !done);
    s2 = s2 + " ";
    origcall = s2;
}

void Ck4spaces() {
    int fragment = 0;
    for (int at = Rtl::Pos(" ", s2); at > 0; at = Rtl::Pos(" ", s2)) {
        const std::string piece = Rtl::Copy(s2, 1, at - 1);
        s2 = Rtl::Copy(s2, at + 1, 255);
        ++fragment;
        switch (fragment) {
        case 1: group1 = piece; break;
        case 2: group2 = piece; break;
        case 3: group3 = piece; break;
        case 4: group4 = piece; break;
        default: break;  // further fragments are dropped
        }
    }
}

void CallCompare() {
    good = Rtl::Pos(group1, call) > 0;
    for (std::string_view g : {group2.view(), group3.view(), group4.view()})
        if (good && !g.empty() && Rtl::Pos(g, call) == 0) good = false;
    if (good) {
        callcnt = static_cast<std::int16_t>(callcnt + 1);
        Det1 = true;
    }
}

void compareEME_WS() {
    if (done) return;
    if (!OpenOptional(state.listfile, "EME.WS")) return;
    FirstChoice = true;
    nucall = false;
    done = false;
    std::string buffer;
    while (!Rtl::Eof(state.listfile)) {
        ReadListLine(buffer);
        FormCall(s.view());
        if (!TestCall()) break;
    }
    EndSearch();
}

void compareZORVA() {
    if (done) return;
    if (!OpenOptional(state.listfile, "zorva.txt")) {
        done = true;  // neither list: the dialog closes after this pass
        return;
    }
    FirstChoice = true;
    nucall = false;
    done = false;
    bool going = true;
    std::string buffer;
    while (going && !Rtl::Eof(state.listfile)) {
        ReadListLine(buffer);
        std::string_view rest = s.view();
        while (going && !rest.empty()) {
            FormCall(rest);
            rest.remove_prefix(std::min<std::size_t>(10, rest.size()));
            going = TestCall();
        }
    }
    EndSearch();
}

void OpenWorkedFile() { WrkdOpen = OpenOptional(state.workedfile, "WORKED.TXT"); }

void CompareToWorkedList() {
    Rtl::Reset(state.workedfile);
    HvWorked = false;
    std::string line;
    while (!HvWorked && !Rtl::Eof(state.workedfile)) {
        // A line longer than a list line cannot equal a call sign: no more is held.
        Rtl::ReadLn(state.workedfile, line, s.MaxLength());
        HvWorked = line == call.view();
    }
}

void CloseWorkedFile() {
    if (WrkdOpen) Rtl::Close(state.workedfile);
    WrkdOpen = false;
}

void PlaceTheCall() {
    struct Column {
        std::int16_t last_slot, x, y_offset;
    };
    static constexpr Column columns[] = {{4, 14, 29},     {11, 110, -34},  {18, 183, -97},
                                         {25, 256, -160}, {32, 329, -223}, {39, 402, -287}};
    Graph::SetTextStyle(Graph::SmallFont, Graph::HorizDir, 4);
    Graph::SetColor(MatchColour());
    for (const Column& c : columns) {
        if (callcnt <= c.last_slot) {
            Graph::OutTextXY(c.x, static_cast<std::int16_t>(9 * callcnt + c.y_offset), call);
            return;
        }
    }
}

void Callcnt39() {
    Graph::OutTextXY(402, 64, "...");
    what();
    MakeDialog();
    callcnt = 0;
    ClearEntryBox();
    Graph::SetTextStyle(Graph::SmallFont, Graph::HorizDir, 4);
    Graph::SetColor(MatchColour());
    Graph::OutTextXY(14, 29, call);
    WriteDisplayCall();
}

void capitoff() {
    callcnt = static_cast<std::int16_t>(callcnt + 1);
    // Through the slot routine, so in the colour of the last match shown.
    call = "-file end-";
    PlaceTheCall();
}

void what() {
    done = false;
    nucall = false;
    ch = Session::KeyOrLeave() ? Crt::ReadKey() : Esc;
    if (ch == Esc) {
        done = true;
    } else if (ch == Backspace) {
        nucall = true;
        done = true;
    }
}

void NoMatch() {
    ClearEntryBox();
    Graph::SetTextStyle(Graph::DefaultFont, Graph::HorizDir, 1);
    Graph::SetColor(Graph::Red);
    Graph::OutTextXY(14, 12, " no match ");
}

void MakeDialog() {
    MenuSt::MakeBar(0, 0, 482, 80, 0);
    Graph::SetViewPort(0, 0, Graph::GetMaxX(), Graph::GetMaxY(), false);
    Graph::SetColor(Graph::Black);
    Graph::Line(10, 10, 96, 10);
    Graph::Line(10, 10, 10, 21);
    Graph::Line(10, 29, 10, 77);
    Graph::Line(11, 29, 106, 29);
    Graph::Line(106, 10, 106, 29);
    Graph::Line(106, 10, 472, 10);
    Graph::SetColor(Graph::White);
    Graph::Line(10, 21, 96, 21);
    Graph::Line(96, 10, 96, 21);
    Graph::Line(11, 77, 472, 77);
    Graph::Line(472, 10, 472, 77);
    Graph::SetTextStyle(Graph::SmallFont, Graph::HorizDir, 4);
    Graph::SetColor(Graph::Black);
    Graph::OutTextXY(20, -1, "Partial Call");
    Graph::OutTextXY(240, -1, "Matching call(s)");
    Graph::SetTextStyle(Graph::DefaultFont, Graph::HorizDir, 1);
}

void SaveSpot() {
    size = Graph::ImageSize(0, 0, 482, 80);
    sp = Rtl::HeapBlock(size);  // too little memory is a run-time error
    Graph::GetImage(0, 0, 482, 80, sp.data());
}

void ReplaceSpot() {
    Graph::SetViewPort(0, 0, Graph::GetMaxX(), Graph::GetMaxY(), false);
    Graph::PutImage(0, 0, sp.data(), Graph::NormalPut);
    sp.Free();
    MenuSt::setdatawindow();
    Graph::SetColor(Graph::LightGray);
}

void Setthings() {
    Graph::SetViewPort(0, 0, Graph::GetMaxX(), Graph::GetMaxY(), true);
    Det1 = false;
    done = false;
    FirstChoice = false;
    WrkdOpen = false;
    callcnt = -1;
}

}  // namespace cheatun
