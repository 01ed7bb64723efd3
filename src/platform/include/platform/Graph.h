// SPDX-License-Identifier: GPL-3.0-or-later
// Graph: the 16-colour graphics library: two display pages, viewports,
// lines, fills, the bitmap and the small stroked font, and rectangle
// save/restore. Drawing never writes outside the screen, clipping or not.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace Graph {

// Drivers and modes.
constexpr std::int16_t Detect = 0;
constexpr std::int16_t EGA = 3;
constexpr std::int16_t VGA = 9;
constexpr std::int16_t EGAHi = 1;  // 640 x 350, 16 colours, pages 0 and 1
constexpr std::int16_t VGAHi = 2;  // 640 x 480, 16 colours, one page

// GraphResult codes.
constexpr std::int16_t grOk = 0;
constexpr std::int16_t grNoInitGraph = -1;
constexpr std::int16_t grNotDetected = -2;
constexpr std::int16_t grFontNotFound = -8;
constexpr std::int16_t grInvalidMode = -10;
constexpr std::int16_t grError = -11;
constexpr std::int16_t grInvalidFont = -13;
constexpr std::int16_t grInvalidFontNum = -14;

// Colours of the standard palette.
enum Colour : std::uint16_t {
    Black,
    Blue,
    Green,
    Cyan,
    Red,
    Magenta,
    Brown,
    LightGray,
    DarkGray,
    LightBlue,
    LightGreen,
    LightCyan,
    LightRed,
    LightMagenta,
    Yellow,
    White
};

// Fill patterns and line styles.
constexpr std::uint16_t EmptyFill = 0;
constexpr std::uint16_t SolidFill = 1;
constexpr std::uint16_t CloseDotFill = 11;
constexpr std::uint16_t SolidLn = 0;
constexpr std::uint16_t DottedLn = 1;
constexpr std::uint16_t UserBitLn = 4;
constexpr std::uint16_t NormWidth = 1;

// PutImage operations.
constexpr std::uint16_t NormalPut = 0;
constexpr std::uint16_t CopyPut = 0;
constexpr std::uint16_t XORPut = 1;
constexpr std::uint16_t OrPut = 2;
constexpr std::uint16_t AndPut = 3;
constexpr std::uint16_t NotPut = 4;

// Fonts and justification.
constexpr std::uint16_t DefaultFont = 0;
constexpr std::uint16_t SmallFont = 2;
constexpr std::uint16_t HorizDir = 0;
constexpr std::uint16_t LeftText = 0;
constexpr std::uint16_t CenterText = 1;
constexpr std::uint16_t RightText = 2;
constexpr std::uint16_t BottomText = 0;
constexpr std::uint16_t TopText = 2;

struct PointType {
    std::int16_t X = 0;
    std::int16_t Y = 0;
};

struct ViewPortType {
    std::int16_t x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    bool Clip = false;
};

struct TextSettingsType {
    std::uint16_t Font = DefaultFont;
    std::uint16_t Direction = HorizDir;
    std::uint16_t CharSize = 1;
    std::uint16_t Horiz = LeftText;
    std::uint16_t Vert = TopText;
};

// ---------------------------------------------------------------- start-up and modes

void InitGraph(std::int16_t& driver, std::int16_t& mode, std::string_view path);
void CloseGraph();
void SetGraphMode(std::int16_t mode);
std::int16_t GetGraphMode();
void RestoreCrtMode();
std::int16_t GraphResult();  // the last result, cleared by reading it
std::string GraphErrorMsg(std::int16_t code);
// Registers a font linked into the program; returns its font number or a
// negative error. The small stroked font's data is SmallFontData().
std::int16_t RegisterBGIfont(const void* font_data);
const void* SmallFontData();

std::int16_t GetMaxX();
std::int16_t GetMaxY();
std::uint16_t GetMaxColor();

// ---------------------------------------------------------------- pages and viewports

void SetActivePage(std::uint16_t page);
void SetVisualPage(std::uint16_t page);
void SetViewPort(std::int16_t x1, std::int16_t y1, std::int16_t x2, std::int16_t y2, bool clip);
void GetViewSettings(ViewPortType& viewport);
void ClearViewPort();  // colour 0, current point to (0, 0)
void ClearDevice();    // the whole active page, viewport reset

// ---------------------------------------------------------------- drawing

void SetColor(std::uint16_t colour);
std::uint16_t GetColor();
void SetFillStyle(std::uint16_t pattern, std::uint16_t colour);
void SetLineStyle(std::uint16_t style, std::uint16_t pattern, std::uint16_t thickness);
void PutPixel(std::int16_t x, std::int16_t y, std::uint16_t colour);
std::uint16_t GetPixel(std::int16_t x, std::int16_t y);
void Line(std::int16_t x1, std::int16_t y1, std::int16_t x2, std::int16_t y2);
void MoveTo(std::int16_t x, std::int16_t y);
void LineTo(std::int16_t x, std::int16_t y);
std::int16_t GetX();
std::int16_t GetY();
void Rectangle(std::int16_t x1, std::int16_t y1, std::int16_t x2, std::int16_t y2);  // outline
void Bar(std::int16_t x1, std::int16_t y1, std::int16_t x2, std::int16_t y2);        // fill, no outline
void FillPoly(std::uint16_t num_points, const PointType* points);                    // filled and outlined
void FillEllipse(std::int16_t x, std::int16_t y, std::uint16_t x_radius, std::uint16_t y_radius);

// ---------------------------------------------------------------- images

// Bytes of a buffer for the rectangle (4 bits a pixel after a small header).
std::uint32_t ImageSize(std::int16_t x1, std::int16_t y1, std::int16_t x2, std::int16_t y2);
void GetImage(std::int16_t x1, std::int16_t y1, std::int16_t x2, std::int16_t y2, void* buffer);
void PutImage(std::int16_t x, std::int16_t y, const void* buffer, std::uint16_t op);

// ---------------------------------------------------------------- text

void SetTextStyle(std::uint16_t font, std::uint16_t direction, std::uint16_t char_size);
void SetTextJustify(std::uint16_t horiz, std::uint16_t vert);
void GetTextSettings(TextSettingsType& settings);
void OutText(std::string_view text);  // at the current point; left-justified text moves it
void OutTextXY(std::int16_t x, std::int16_t y, std::string_view text);
std::uint16_t TextWidth(std::string_view text);
std::uint16_t TextHeight(std::string_view text);

}  // namespace Graph
