// SPDX-License-Identifier: GPL-3.0-or-later
// Text: styles, justification, the bitmap font and the stroked small font.
#include <algorithm>
#include <cstring>

#include "platform/graph/BitmapFont.h"
#include "platform/graph/Device.h"

namespace Graph {

using detail::device;
using detail::StrokeFont;
using detail::StrokeGlyph;

namespace {

// Larger sizes are reduced to this, not refused.
constexpr std::uint16_t kMaxCharSize = 10;
constexpr std::uint16_t kMaxFontNumber = 10;
constexpr int kBitmapCell = 8;

// How stroked outlines land on pixels: grid units times size / design
// size, the grid row `top_row` on the text's top edge.
struct StrokeScale {
    const StrokeFont* font;
    int size;
    int top_row;
    // Rounds to the nearest pixel, with exact halves going down: 5 units at size 3 and design size
    // 2 are 7.5 and give (30 + 1) / 4 = 7. At the design size the result equals the units.
    int Pixels(int units) const { return (units * size * 2 + font->design_size - 1) / (2 * font->design_size); }
};

// Font 0 at size 0 (the long-term-store button's "L" and "T") uses the
// small font's outlines at their own size, capitals on the top edge.
bool TinyBitmap() { return device.text.Font == DefaultFont && device.text.CharSize == 0; }

// The tiny case uses the built-in outlines, so it works with no font registered. Otherwise
// small_font must be set, which SetTextStyle ensures before it accepts SmallFont. Size 0 there
// means the design size.
StrokeScale CurrentStrokeScale() {
    if (TinyBitmap()) return {&detail::LittFont, detail::LittFont.design_size, detail::LittFont.cap_top};
    const std::uint16_t size = device.text.CharSize;
    return {device.small_font, size == 0 ? device.small_font->design_size : size, 0};
}

bool Stroked() { return device.text.Font == SmallFont || TinyBitmap(); }

// Null for a character the font lacks; measuring and drawing both skip it, so it takes no room.
// The code must be unsigned, or characters above 127 could turn negative.
const StrokeGlyph* GlyphOf(const StrokeFont& font, unsigned char c) {
    if (c < font.first || c >= font.first + font.count) return nullptr;
    return &font.glyphs[c - font.first];
}

// The sum stays in grid units so that rounding happens once, on the total.
int AdvanceUnits(const StrokeFont& font, std::string_view text) {
    int units = 0;
    for (const char c : text)
        if (const StrokeGlyph* glyph = GlyphOf(font, static_cast<unsigned char>(c))) units += glyph->advance;
    return units;
}

int Width(std::string_view text) {
    if (!Stroked()) return kBitmapCell * device.text.CharSize * static_cast<int>(text.size());
    const StrokeScale scale = CurrentStrokeScale();
    return scale.Pixels(AdvanceUnits(*scale.font, text));
}

// Depends on the style alone, not on the text. The + 1 counts the baseline row itself.
int Height() {
    if (!Stroked()) return kBitmapCell * device.text.CharSize;
    const StrokeScale scale = CurrentStrokeScale();
    if (TinyBitmap()) return scale.font->baseline - scale.font->cap_top + 1;  // the capitals' height
    return scale.Pixels(scale.font->height);
}

// '7' gives 7 and 'c' gives 12. Nothing is checked, so the outlines must keep to digits and
// lower-case letters.
int GridValue(char c) { return c <= '9' ? c - '0' : c - 'a' + 10; }

// Points are read two characters at a time, so an outline with half a point would step over its
// terminator. The shift moves top_row up to the text's top edge.
void DrawStrokeGlyph(const StrokeGlyph& glyph, int left, int top, const StrokeScale& scale) {
    const int shift = scale.Pixels(scale.top_row);
    const auto x_at = [&](const char* p) { return left + scale.Pixels(GridValue(p[0])); };
    const auto y_at = [&](const char* p) { return top + scale.Pixels(GridValue(p[1])) - shift; };
    for (const char* p = glyph.strokes; *p != '\0';) {
        if (*p == ' ') {
            ++p;
            continue;
        }
        // One polyline: its first point, then a line on to each next one.
        int x = x_at(p), y = y_at(p);
        p += 2;
        // A lone point has no next one to draw a line to, so it is plotted here.
        if (*p == '\0' || *p == ' ') detail::Plot(x, y, device.colour);
        for (; *p != '\0' && *p != ' '; p += 2) {
            // Full line bits, where FillPoly passes device.line_bits, keep letters unbroken
            // whatever line style is set.
            detail::DrawLine(x, y, x_at(p), y_at(p), 0xFFFF, device.colour);
            x = x_at(p);
            y = y_at(p);
        }
    }
}

void DrawStroked(std::string_view text, int left, int top) {
    const StrokeScale scale = CurrentStrokeScale();
    int units = 0;
    for (const char c : text) {
        const StrokeGlyph* glyph = GlyphOf(*scale.font, static_cast<unsigned char>(c));
        if (glyph == nullptr) continue;
        // Each glyph is placed from the unrounded total, so rounding errors do not add up. With
        // advances of 5 at size 3 and design size 2, the third glyph starts at 15, not at 7 + 7 =
        // 14.
        DrawStrokeGlyph(*glyph, left + scale.Pixels(units), top, scale);
        units += glyph->advance;
    }
}

// Each set bit becomes a block of size x size pixels. Clear bits are not drawn, so the background
// shows through.
void DrawBitmap(std::string_view text, int left, int top) {
    const int size = device.text.CharSize;
    for (const char c : text) {
        const std::uint8_t* rows = BitmapFont8x8[static_cast<unsigned char>(c)];
        for (int row = 0; row < kBitmapCell; ++row) {
            for (int col = 0; col < kBitmapCell; ++col) {
                if (!(rows[row] & (0x80 >> col))) continue;
                for (int dy = 0; dy < size; ++dy)
                    for (int dx = 0; dx < size; ++dx)
                        detail::Plot(left + col * size + dx, top + row * size + dy, device.colour);
            }
        }
        left += kBitmapCell * size;
    }
}

void Fail(std::int16_t code) { device.result = code; }

}  // namespace

// The signature is compared before any other field is read. Only the pointer is kept, so the font
// data must outlive its use. Success returns the font number; failure returns the error and stores
// it in device.result too.
std::int16_t RegisterBGIfont(const void* font_data) {
    if (font_data == nullptr ||
        std::memcmp(font_data, detail::kStrokeFontSignature, sizeof detail::kStrokeFontSignature) != 0) {
        Fail(grInvalidFont);
        return grInvalidFont;
    }
    const auto* font = static_cast<const StrokeFont*>(font_data);
    if (std::memcmp(font->name, "LITT", sizeof font->name) != 0) {
        Fail(grInvalidFont);
        return grInvalidFont;
    }
    device.small_font = font;
    return SmallFont;
}

const void* SmallFontData() { return &detail::LittFont; }

// All checks come before the first assignment, so a refused call leaves the old style whole. Their
// order picks the error: 11 is an invalid number, while 1 is merely not found.
void SetTextStyle(std::uint16_t font, std::uint16_t direction, std::uint16_t char_size) {
    if (font > kMaxFontNumber) return Fail(grInvalidFontNum);
    // Fonts are never loaded from disk: only font 0 and a registered small font exist.
    if (font != DefaultFont && !(font == SmallFont && device.small_font != nullptr)) return Fail(grFontNotFound);
    if (direction != HorizDir) return Fail(grError);
    device.text.Font = font;
    device.text.Direction = direction;
    device.text.CharSize = std::min(char_size, kMaxCharSize);
}

// One value out of range refuses both, and the old justification stays.
void SetTextJustify(std::uint16_t horiz, std::uint16_t vert) {
    if (horiz > RightText || vert > TopText) return Fail(grError);
    device.text.Horiz = horiz;
    device.text.Vert = vert;
}

void GetTextSettings(TextSettingsType& settings) { settings = device.text; }

// The given point is the anchor, and justification turns it into the top left corner. Left and top
// need no shift; centring a width of 25 moves the text 12 pixels left.
void OutTextXY(std::int16_t x, std::int16_t y, std::string_view text) {
    int left = detail::ScreenX(x), top = detail::ScreenY(y);
    const int width = Width(text), height = Height();
    if (device.text.Horiz == CenterText) left -= width / 2;
    else if (device.text.Horiz == RightText) left -= width;
    if (device.text.Vert == CenterText) top -= height / 2;
    else if (device.text.Vert == BottomText) top -= height;
    if (Stroked()) DrawStroked(text, left, top);
    else DrawBitmap(text, left, top);
    detail::Touch();
}

void OutText(std::string_view text) {
    OutTextXY(device.cp_x, device.cp_y, text);
    // The pen moves on only with left justification, so successive calls then run on along the
    // line. Its row never changes here.
    if (device.text.Horiz == LeftText) device.cp_x = static_cast<std::int16_t>(device.cp_x + Width(text));
}

std::uint16_t TextWidth(std::string_view text) { return static_cast<std::uint16_t>(Width(text)); }
std::uint16_t TextHeight(std::string_view /*text*/) { return static_cast<std::uint16_t>(Height()); }

}  // namespace Graph
