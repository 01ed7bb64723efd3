// SPDX-License-Identifier: GPL-3.0-or-later
#include "logplot/Plot.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <ctime>
#include <limits>

#include "platform/graph/BitmapFont.h"

namespace Plot {
namespace {

// Colour indices of the program's palette.
enum Colour : std::uint8_t {
    kBlack = 0,
    kDarkGray = 8,
    kLightGray = 7,
    kLightCyan = 11,
    kLightMagenta = 13,
    kYellow = 14,
    kWhite = 15
};

// The panel positions in Draw are plain numbers that must fit in this height: the lower panel ends
// at 790, and its two label lines run down to 834.
constexpr int kWidth = 1440, kHeight = 860;
constexpr int kLeft = 100, kRight = 1410;
constexpr int kTextScale = 2, kGlyph = 8 * kTextScale;

class Canvas {
public:
    // Sizes the caller's picture and clears it to black. Only a reference is kept, so the picture
    // must outlive the canvas.
    explicit Canvas(Picture& p) : p_(p) {
        p_.width = kWidth;
        p_.height = kHeight;
        p_.pixels.assign(static_cast<std::size_t>(kWidth) * kHeight, kBlack);
    }
    // Every shape and glyph ends here, so whatever crosses the picture's edge is cut off pixel by
    // pixel. The test comes before the index is formed, as a negative coordinate would turn into a
    // huge one.
    void Put(int x, int y, std::uint8_t colour) {
        if (x >= 0 && x < p_.width && y >= 0 && y < p_.height)
            p_.pixels[static_cast<std::size_t>(y) * p_.width + x] = colour;
    }
    // `dash` is the distance between dots, counted from x1: 1 gives a solid line, 4 one pixel in
    // four. It must not be 0, and x1 beyond x2 draws nothing.
    void HLine(int x1, int x2, int y, std::uint8_t colour, int dash = 1) {
        for (int x = x1; x <= x2; ++x)
            if ((x - x1) % dash == 0) Put(x, y, colour);
    }
    void VLine(int x, int y1, int y2, std::uint8_t colour, int dash = 1) {
        for (int y = y1; y <= y2; ++y)
            if ((y - y1) % dash == 0) Put(x, y, colour);
    }
    void Frame(int x1, int y1, int x2, int y2, std::uint8_t colour) {
        HLine(x1, x2, y1, colour);
        HLine(x1, x2, y2, colour);
        VLine(x1, y1, y2, colour);
        VLine(x2, y1, y2, colour);
    }
    // Counts bytes, as Text does: a two-byte UTF-8 character takes two cells, 32 pixels.
    int TextWidth(const std::string& text) const { return static_cast<int>(text.size()) * kGlyph; }
    void Text(int x, int y, const std::string& text, std::uint8_t colour) {
        // Unsigned, so that bytes above 127 index the font forwards and not with a negative
        // number.
        for (unsigned char c : text) {
            for (int row = 0; row < 8; ++row)
                for (int col = 0; col < 8; ++col)
                    if (Graph::BitmapFont8x8[c][row] & (0x80 >> col))
                        for (int dy = 0; dy < kTextScale; ++dy)
                            for (int dx = 0; dx < kTextScale; ++dx)
                                Put(x + col * kTextScale + dx, y + row * kTextScale + dy, colour);
            x += kGlyph;
        }
    }

private:
    Picture& p_;
};

struct Range {
    double low = 0, high = 1;
};

// A range a little wider than the values, never empty.
Range Padded(double low, double high, double least_span) {
    // Ten equal readings of -20 with a least span of 10 become -25 to -15, then -25.5 to -14.5
    // with the margin. The span must stay above zero because Panel::Y divides by it and NiceStep
    // takes its logarithm.
    if (high - low < least_span) {
        const double middle = (low + high) / 2;
        low = middle - least_span / 2;
        high = middle + least_span / 2;
    }
    const double margin = (high - low) * 0.05;
    return {low - margin, high + margin};
}

// 1, 2 or 5 times a power of ten, giving about `count` steps over the span.
double NiceStep(double span, int count) {
    // A span of 11 in 6 steps gives raw 1.83 and power 1, so the step is 2; a span of 65 gives raw
    // 10.8 and power 10, so it is 20.
    const double raw = span / count;
    const double power = std::pow(10, std::floor(std::log10(raw)));
    for (double m : {1.0, 2.0, 5.0})
        if (raw <= m * power) return m * power;
    // Reached when raw lies above 5 powers: 7 becomes 10.
    return 10 * power;
}

std::string Clock(std::int64_t utc_ms, const char* format) {
    const std::time_t seconds = static_cast<std::time_t>(utc_ms / 1000);
    std::tm fields{};
    // Broken down as UTC, whatever time zone the machine is set to.
    gmtime_r(&seconds, &fields);
    char text[32];
    std::strftime(text, sizeof text, format, &fields);
    return text;
}

struct Panel {
    int top, bottom;
    Range range;
    // Screen rows grow downwards, so the range's low end sits at `bottom`. With top 60, bottom 420
    // and a range of -25.5 to -14.5, the value -20 is halfway and lands on row 240. Nothing is
    // clamped: a value outside the range falls outside the panel.
    int Y(double value) const {
        const double f = (value - range.low) / (range.high - range.low);
        return bottom - static_cast<int>(std::lround(f * (bottom - top)));
    }
};

void DrawValueAxis(Canvas& c, const Panel& panel, const std::string& caption, std::uint8_t colour) {
    const double step = NiceStep(panel.range.high - panel.range.low, 6);
    // Starts at the first multiple of the step inside the range: from -25.5 with step 2 the labels
    // are -24, -22 and so on to -16.
    for (double v = std::ceil(panel.range.low / step) * step; v <= panel.range.high; v += step) {
        const int y = panel.Y(v);
        c.HLine(kLeft, kRight, y, kDarkGray, 4);
        char label[16];
        // Repeated adding can leave a tiny remainder where zero is meant, and ceil can give a
        // negative zero; both are printed as "0".
        std::snprintf(label, sizeof label, "%g", std::fabs(v) < step / 2 ? 0.0 : v);
        c.Text(kLeft - 8 - c.TextWidth(label), y - kGlyph / 2, label, kLightGray);
    }
    c.Frame(kLeft, panel.top, kRight, panel.bottom, kLightGray);
    c.Text(kLeft, panel.top - kGlyph - 4, caption, colour);
}

}  // namespace

// Needs at least one row, which LogCsv::Parse ensures. Later drawing covers earlier, so the grid
// comes first, then the dots, then the mean.
Picture Draw(const LogCsv::Log& log, const std::string& title) {
    Picture picture;
    Canvas c(picture);
    std::int64_t first = std::numeric_limits<std::int64_t>::max(), last = std::numeric_limits<std::int64_t>::min();
    double sn_low = 1e9, sn_high = -1e9, hz_low = 1e9, hz_high = -1e9;
    // The rows need not be in time order, as both ends are searched for.
    for (const LogCsv::Row& row : log.rows) {
        first = std::min(first, row.utc_ms);
        last = std::max(last, row.utc_ms);
        sn_low = std::min<double>(sn_low, row.sn_db);
        sn_high = std::max<double>(sn_high, row.sn_db);
        hz_low = std::min<double>(hz_low, row.peak_hz);
        hz_high = std::max<double>(hz_high, row.peak_hz);
    }
    // A short log still spans a minute.
    last = std::max(last, first + 60'000);
    // Maps `first` to kLeft and `last` to kRight. In a log of one minute, a row at 15 seconds is a
    // quarter of 1310 columns along, rounded to 328, so x is 428.
    const auto X = [&](std::int64_t utc_ms) {
        return kLeft + static_cast<int>(std::lround(static_cast<double>(utc_ms - first) /
                                                    static_cast<double>(last - first) * (kRight - kLeft)));
    };
    // The 50 rows between the panels hold the lower one's caption.
    const Panel sn{60, 420, Padded(sn_low, sn_high, 10)};
    const Panel hz{470, 790, Padded(hz_low, hz_high, 20)};

    // The heading: the file, the rows, the date or dates.
    const std::string dates = Clock(first, "%Y-%m-%d") == Clock(last, "%Y-%m-%d")
                                  ? Clock(first, "%Y-%m-%d")
                                  : Clock(first, "%Y-%m-%d") + " .. " + Clock(last, "%Y-%m-%d");
    c.Text(kLeft, 12, title + ": " + std::to_string(log.rows.size()) + " lines", kWhite);
    c.Text(kRight - c.TextWidth(dates + " UTC"), 12, dates + " UTC", kWhite);

    // Time marks: whole hours, or finer for a short log, whole days for a
    // long one; never more than 14.
    constexpr std::int64_t kMinute = 60'000, kDay = 1440 * kMinute;
    // Kept only when no step in the list below is coarse enough: 30 days give 30 / 14 + 1, a mark
    // every 3 days.
    std::int64_t step = ((last - first) / (14 * kDay) + 1) * kDay;
    // Ascending, so the first step that fits is the finest: three hours are 18 steps of 10
    // minutes, too many, but 12 of 15.
    for (std::int64_t minutes : {1, 2, 5, 10, 15, 30, 60, 120, 180, 360, 720})
        if ((last - first) / (minutes * kMinute) <= 14) {
            step = minutes * kMinute;
            break;
        }
    // Rounds the start up to a multiple of the step since the epoch, so marks fall on round clock
    // times: a log from 10:07 with 15-minute steps gets its first at 10:15.
    for (std::int64_t t = (first + step - 1) / step * step; t <= last; t += step) {
        const int x = X(t);
        const bool midnight = t % kDay == 0, hour = t % (60 * kMinute) == 0;
        const std::uint8_t colour = midnight ? kWhite : hour ? kLightGray : kDarkGray;
        for (const Panel* panel : {&sn, &hz}) c.VLine(x, panel->top, panel->bottom, colour, hour ? 2 : 4);
        const std::string label = Clock(t, "%H:%M");
        c.Text(x - c.TextWidth(label) / 2, hz.bottom + 8, label, hour ? kWhite : kLightGray);
        // "10-21" serves only for its width, that of any month and day.
        if (midnight) c.Text(x - c.TextWidth("10-21") / 2, hz.bottom + 8 + kGlyph + 4, Clock(t, "%m-%d"), kWhite);
    }
    c.Text(kRight - c.TextWidth("UTC"), hz.bottom + 8 + kGlyph + 4, "UTC", kLightGray);

    DrawValueAxis(c, sn, "S/N dB", kLightCyan);
    DrawValueAxis(c, hz, "Peak Hz", kYellow);
    if (std::any_of(log.rows.begin(), log.rows.end(), [](const LogCsv::Row& r) { return r.playback; }))
        c.Text(kRight - c.TextWidth("playback"), hz.top - kGlyph - 4, "playback", kLightMagenta);

    // Every line a dot; the S/N's mean of each column over them, in white.
    std::vector<double> sum(kRight - kLeft + 1, 0);
    // One entry a column, both edges included, hence 1311; the index is x - kLeft.
    std::vector<int> count(sum.size(), 0);
    // Few lines: larger dots, so that each can be seen.
    const int dot = log.rows.size() * 4 < sum.size() ? 2 : log.rows.size() < 4 * sum.size() ? 1 : 0;
    // A square of 2 * dot + 1 pixels a side: 5 for up to 327 rows, 3 for up to 5243, 1 beyond
    // that.
    const auto Dot = [&](int x, int y, std::uint8_t colour) {
        for (int dy = -dot; dy <= dot; ++dy)
            for (int dx = -dot; dx <= dot; ++dx) c.Put(x + dx, y + dy, colour);
    };
    // The column index stays within `sum` because these same rows set `first` and `last`.
    for (const LogCsv::Row& row : log.rows) {
        const int x = X(row.utc_ms);
        Dot(x, sn.Y(row.sn_db), row.playback ? kLightMagenta : kLightCyan);
        Dot(x, hz.Y(row.peak_hz), row.playback ? kLightMagenta : kYellow);
        sum[static_cast<std::size_t>(x - kLeft)] += row.sn_db;
        ++count[static_cast<std::size_t>(x - kLeft)];
    }
    // The mean shows a trend where many lines share a column.
    if (log.rows.size() > 2 * sum.size())
        for (std::size_t i = 0; i < sum.size(); ++i)
            if (count[i] > 0) {
                // The mean is taken over the dB figures themselves, not over powers. Columns
                // without a row are skipped, which also avoids a division by zero.
                const int y = sn.Y(sum[i] / count[i]);
                c.Put(kLeft + static_cast<int>(i), y, kWhite);
                c.Put(kLeft + static_cast<int>(i), y + 1, kWhite);
            }
    return picture;
}

}  // namespace Plot
