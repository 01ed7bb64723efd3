// SPDX-License-Identifier: GPL-3.0-or-later
// The terminal backend: the machine's text screen drawn with curses (wide
// characters, so the PC's box and shade characters show as their Unicode
// look), keys read from the terminal. When it closes, the last screen is
// written out as plain lines, so what the program said last stays in the
// terminal as it did when a DOS program ended.
#include <curses.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <term.h>
#include <termios.h>
#include <unistd.h>

#include <clocale>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "platform/backend/Backend.h"
#include "platform/backend/terminal/TerminalKeys.h"
#include "platform/machine/Keyboard.h"
#include "platform/machine/MachineInternal.h"
#include "platform/text/Cp437.h"
#include "platform/text/TextScreen.h"

namespace Backend {
namespace {

// DOS colour numbers 0..7 (black, blue, green, cyan, red, magenta, brown,
// light grey) as curses numbers them.
constexpr short kCursesOf[8] = {COLOR_BLACK, COLOR_BLUE,    COLOR_GREEN,  COLOR_CYAN,
                                COLOR_RED,   COLOR_MAGENTA, COLOR_YELLOW, COLOR_WHITE};

// The terminal as it was before curses took it, and the sequences that leave
// the full screen, for a process ended at once by a second signal: only
// write and tcsetattr may run in a signal handler.
termios modes_before{};
char leave_screen[128];
std::size_t leave_screen_length = 0;

void AppendCapability(const char* name) {
    const char* sequence = tigetstr(name);
    if (sequence == nullptr || sequence == reinterpret_cast<const char*>(-1)) return;
    const std::size_t n = std::strlen(sequence);
    if (leave_screen_length + n > sizeof leave_screen) return;
    std::memcpy(leave_screen + leave_screen_length, sequence, n);
    leave_screen_length += n;
}

void GiveTheTerminalBack() {
    if (write(STDOUT_FILENO, leave_screen, leave_screen_length) < 0) {
        // Nothing more can be done while the process ends.
    }
    tcsetattr(STDIN_FILENO, TCSANOW, &modes_before);
}

// The last screen as plain text: every row down to the last one holding
// something, trailing blanks cut.
std::string ScreenText() {
    std::string text;
    int last_row = -1;
    for (int row = 0; row < TextScreen::kRows; ++row)
        for (int column = 0; column < TextScreen::kColumns; ++column)
            if (TextScreen::At(column, row).ch != ' ' && TextScreen::At(column, row).ch != 0) last_row = row;
    for (int row = 0; row <= last_row; ++row) {
        std::string line;
        for (int column = 0; column < TextScreen::kColumns; ++column)
            Cp437::AppendUtf8(line, Cp437::ToUnicode(TextScreen::At(column, row).ch));
        line.erase(line.find_last_not_of(' ') + 1);
        text += line + "\n";
    }
    return text;
}

class Terminal final : public Backend {
public:
    Terminal() {
        if (!isatty(STDIN_FILENO) || !isatty(STDOUT_FILENO))
            throw std::runtime_error("the text screen needs a terminal for standard input and output");
        // Too small a terminal is found before curses takes the screen over,
        // so the message stays readable.
        winsize size{};
        if (ioctl(STDOUT_FILENO, TIOCGWINSZ, &size) == 0 && size.ws_col > 0 &&
            (size.ws_col < TextScreen::kColumns || size.ws_row < TextScreen::kRows))
            throw std::runtime_error("the terminal is " + std::to_string(size.ws_col) + " x " +
                                     std::to_string(size.ws_row) + "; the text screen needs at least 80 x 25");
        std::setlocale(LC_CTYPE, "");
        // An Esc key alone should not wait long for the rest of a sequence.
        set_escdelay(25);
        tcgetattr(STDIN_FILENO, &modes_before);
        screen_ = newterm(nullptr, stdout, stdin);
        if (screen_ == nullptr) {
            const char* term = std::getenv("TERM");
            throw std::runtime_error(std::string("cannot use the terminal (TERM=") + (term ? term : "") + ")");
        }
        raw();  // keys as on the PC; Ctrl-C is turned into the interrupt below
        noecho();
        nonl();
        keypad(stdscr, TRUE);
        nodelay(stdscr, TRUE);
        scrollok(stdscr, FALSE);
        if (has_colors()) {
            start_color();
            full_palette_ = COLORS >= 16 && COLOR_PAIRS > 16 * 8;
            const int foregrounds = full_palette_ ? 16 : 8;
            for (int fg = 0; fg < foregrounds; ++fg)
                for (int bg = 0; bg < 8; ++bg)
                    init_pair(static_cast<short>(1 + fg * 8 + bg), static_cast<short>(kCursesOf[fg & 7] + (fg & 8)),
                              kCursesOf[bg]);
        }
        TextScreen::Activate(true);
        leave_screen_length = 0;
        for (const char* name : {"sgr0", "cnorm", "rmcup"}) AppendCapability(name);
        Machine::Internal::BeforeAbruptEnd(&GiveTheTerminalBack);
    }

    ~Terminal() override {
        TextScreen::Activate(false);
        endwin();
        delscreen(screen_);
        // Only now: a second signal during endwin still gives the terminal back.
        Machine::Internal::BeforeAbruptEnd(nullptr);
        const std::string last = ScreenText();
        std::fwrite(last.data(), 1, last.size(), stdout);
        std::fflush(stdout);
    }

    Terminal(const Terminal&) = delete;
    Terminal& operator=(const Terminal&) = delete;

    void Pump() override {
        wint_t value = 0;
        for (int got; (got = get_wch(&value)) != ERR;) {
            if (got == KEY_CODE_YES && value == KEY_RESIZE) {
                clearok(stdscr, TRUE);
                shown_ = 0;
                continue;
            }
            auto stroke = TerminalKeys::ForInput(got == KEY_CODE_YES, static_cast<unsigned>(value));
            // Ctrl-C interrupts, as the terminal's own line discipline would
            // have it do (the raw modes pass it on as a key).
            if (stroke && stroke->ch == 0x03) std::raise(SIGINT);
            else if (stroke) Keyboard::Push(stroke->ch, stroke->scan);
        }
    }

    bool PictureChanged() override { return TextScreen::Generation() != shown_; }

    void Present() override {
        if (!PictureChanged()) return;
        for (int row = 0; row < TextScreen::kRows; ++row)
            for (int column = 0; column < TextScreen::kColumns; ++column) Put(column, row);
        const TextScreen::Position cursor = TextScreen::Cursor();
        move(cursor.row, cursor.column);
        refresh();
        shown_ = TextScreen::Generation();
    }

    void Wait(std::int64_t timeout_us) override {
        pollfd input{STDIN_FILENO, POLLIN, 0};
        const int timeout_ms = static_cast<int>((timeout_us + 999) / 1000);
        if (poll(&input, 1, timeout_ms) > 0 && (input.revents & (POLLHUP | POLLERR | POLLNVAL)) != 0) {
            // Nobody is left to answer the program.
            endwin();
            std::fputs("the terminal has gone\n", stderr);
            std::_Exit(1);
        }
        Pump();
    }

    // A terminal has no speaker of its own to drive.
    void Tone(std::uint16_t) override {}

private:
    void Put(int column, int row) {
        const TextScreen::Cell& cell = TextScreen::At(column, row);
        const int fg = cell.attr & 0x0F, bg = (cell.attr >> 4) & 0x07;
        attr_t attrs = (cell.attr & 0x80) ? A_BLINK : A_NORMAL;
        short pair = 0;
        if (has_colors()) {
            pair = static_cast<short>(1 + (full_palette_ ? fg : fg & 7) * 8 + bg);
            if (!full_palette_ && (fg & 8)) attrs |= A_BOLD;  // eight colours: bright as bold
        }
        const wchar_t glyph[2] = {static_cast<wchar_t>(Cp437::ToUnicode(cell.ch)), L'\0'};
        cchar_t shown;
        setcchar(&shown, glyph, attrs, pair, nullptr);
        // The bottom right cell is inserted: adding there would move the
        // cursor off the screen.
        if (row == TextScreen::kRows - 1 && column == TextScreen::kColumns - 1) mvins_wch(row, column, &shown);
        else mvadd_wch(row, column, &shown);
    }

    SCREEN* screen_ = nullptr;
    bool full_palette_ = false;
    std::uint64_t shown_ = 0;
};

}  // namespace

std::unique_ptr<Backend> MakeTerminal() { return std::make_unique<Terminal>(); }

}  // namespace Backend
