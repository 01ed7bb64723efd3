// SPDX-License-Identifier: GPL-3.0-or-later
// Rtl: rounding and the conversions between numbers and text.
#include <cfloat>
#include <charconv>
#include <cmath>
#include <limits>

#include "platform/Rtl.h"

namespace Rtl {
namespace {

std::int32_t ToInt32(long double x) {
    // Out of the 32-bit range (or not a number) the run time stopped with 207.
    if (!std::isfinite(x) || x < static_cast<long double>(std::numeric_limits<std::int32_t>::min()) ||
        x > static_cast<long double>(std::numeric_limits<std::int32_t>::max()))
        RunError(InvalidFloatingPointOperation);
    return static_cast<std::int32_t>(x);
}

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

std::int16_t Position(std::size_t zero_based) {
    return static_cast<std::int16_t>(std::min<std::size_t>(zero_based + 1, 32767));
}

int DigitValue(char c, int base) {
    int d = -1;
    if (c >= '0' && c <= '9') d = c - '0';
    else if (c >= 'a' && c <= 'f') d = c - 'a' + 10;
    else if (c >= 'A' && c <= 'F') d = c - 'A' + 10;
    return d < base ? d : -1;
}

// Decimal, or hexadecimal after '$' as the run time read it. A hexadecimal
// number fills the type's bits, so "$FFFF" is -1 for a 16-bit integer.
// Returns the 1-based error position, 0 on success.
std::int16_t ScanInteger(std::string_view text, std::int64_t lo, std::int64_t hi, std::int64_t& out) {
    out = 0;
    std::size_t i = 0, n = text.size();
    while (i < n && IsBlank(text[i])) ++i;
    bool negative = false;
    if (i < n && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
    int base = 10;
    if (i < n && text[i] == '$') {
        base = 16;
        ++i;
    }
    if (i >= n) return Position(i);
    // Hexadecimal accepts the unsigned range of the type and wraps.
    const std::int64_t span = hi - lo + 1;
    const std::int64_t top = base == 16 ? (lo < 0 ? span - 1 : hi) : hi;
    std::int64_t v = 0;
    for (; i < n; ++i) {
        int d = DigitValue(text[i], base);
        if (d < 0) return Position(i);
        v = v * base + d;
        std::int64_t signed_v = negative ? -v : v;
        if (signed_v > top || (base == 10 && signed_v < lo) || (base == 16 && v > top)) return Position(i);
    }
    if (negative) v = -v;
    if (base == 16 && v > hi) v -= span;
    if (base == 16 && v < lo) v += span;
    out = v;
    return 0;
}

template <typename T>
void ValInteger(std::string_view text, T& value, std::int16_t& code) {
    std::int64_t v;
    code = ScanInteger(text, std::numeric_limits<T>::min(), std::numeric_limits<T>::max(), v);
    value = code == 0 ? static_cast<T>(v) : T{0};
}

// Whether a well-formed unsigned real ("0.00012E+7") is 1 or more in
// magnitude, by its leading digit's place and the exponent, which holds
// for texts beyond every floating type.
bool AtLeastOne(std::string_view number) {
    const std::size_t e = number.find_first_of("eE");
    const std::string_view mantissa = number.substr(0, e);
    const std::size_t point = std::min(mantissa.find('.'), mantissa.size());
    const std::size_t lead = mantissa.find_first_of("123456789");
    if (lead == std::string_view::npos) return false;
    // The leading digit stands for 10^place.
    long long place = lead < point ? static_cast<long long>(point - lead) - 1 : -static_cast<long long>(lead - point);
    if (e != std::string_view::npos) {
        std::string_view exponent = number.substr(e + 1);
        const bool negative = !exponent.empty() && exponent[0] == '-';
        if (!exponent.empty() && (exponent[0] == '-' || exponent[0] == '+')) exponent.remove_prefix(1);
        long long value = 0;
        for (char c : exponent) value = std::min(value * 10 + (c - '0'), 1'000'000'000LL);
        place += negative ? -value : value;
    }
    return place >= 0;
}

// sign, digits [. digits] [E sign digits]; returns the error position.
std::int16_t ScanReal(std::string_view text, long double max_magnitude, long double& out) {
    out = 0;
    std::size_t i = 0, n = text.size();
    while (i < n && IsBlank(text[i])) ++i;
    bool negative = false;
    if (i < n && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
    const std::size_t number_start = i;
    std::size_t digits = 0;
    while (i < n && DigitValue(text[i], 10) >= 0) {
        ++i;
        ++digits;
    }
    if (i < n && text[i] == '.') {
        ++i;
        while (i < n && DigitValue(text[i], 10) >= 0) {
            ++i;
            ++digits;
        }
    }
    if (digits == 0) return Position(i);
    if (i < n && (text[i] == 'e' || text[i] == 'E')) {
        ++i;
        if (i < n && (text[i] == '+' || text[i] == '-')) ++i;
        std::size_t exponent_digits = 0;
        while (i < n && DigitValue(text[i], 10) >= 0) {
            ++i;
            ++exponent_digits;
        }
        if (exponent_digits == 0) return Position(i);
    }
    if (i < n) return Position(i);
    long double v = 0;
    auto result = std::from_chars(text.data() + number_start, text.data() + n, v);
    if (result.ec == std::errc::result_out_of_range) {
        // from_chars leaves v alone either way: underflow reads as 0,
        // overflow does not convert.
        if (AtLeastOne(text.substr(number_start))) return Position(n - 1);
        v = 0;
    } else if (result.ec != std::errc{}) {
        return Position(number_start);
    }
    if (std::fabs(v) > max_magnitude) return Position(n - 1);
    out = negative ? -v : v;
    return 0;
}

template <typename T>
void ValReal(std::string_view text, T& value, std::int16_t& code) {
    long double v;
    code = ScanReal(text, std::numeric_limits<T>::max(), v);
    value = code == 0 ? static_cast<T>(v) : T{0};
}

// The run time rounded its decimal digits half away from zero ("0.125"
// with 2 decimals is "0.13"); printf takes an exact tie to the even digit.
// A tie at the last decimal kept has exactly decimals + 1 binary fraction
// digits; moving it one step outwards makes printf round it away.
long double AwayFromTie(long double value, int decimals) {
    if (!std::isfinite(value)) return value;
    const long double tie_scale = std::ldexp(value, decimals + 1), kept_scale = std::ldexp(value, decimals);
    const bool tie = tie_scale == std::trunc(tie_scale) && kept_scale != std::trunc(kept_scale);
    if (!tie) return value;
    return std::nextafter(value, value > 0 ? std::numeric_limits<long double>::infinity()
                                           : -std::numeric_limits<long double>::infinity());
}

std::string PadLeft(std::string s, int width) {
    if (width > 0 && s.size() < static_cast<std::size_t>(width))
        s.insert(0, static_cast<std::size_t>(width) - s.size(), ' ');
    return s;
}

}  // namespace

std::int32_t Round(long double x) {
    // rint in the default rounding mode: halves go to the even neighbour
    // (nearbyint rounds alike but costs several times more a call).
    if (!std::isfinite(x)) RunError(InvalidFloatingPointOperation);
    return ToInt32(std::rint(x));
}

std::int32_t Trunc(long double x) {
    if (!std::isfinite(x)) RunError(InvalidFloatingPointOperation);
    return ToInt32(std::trunc(x));
}

long double Frac(long double x) { return x - std::trunc(x); }

void Val(std::string_view text, std::int16_t& value, std::int16_t& code) { ValInteger(text, value, code); }
void Val(std::string_view text, std::uint16_t& value, std::int16_t& code) { ValInteger(text, value, code); }
void Val(std::string_view text, std::int32_t& value, std::int16_t& code) { ValInteger(text, value, code); }
void Val(std::string_view text, float& value, std::int16_t& code) { ValReal(text, value, code); }
void Val(std::string_view text, double& value, std::int16_t& code) { ValReal(text, value, code); }
void Val(std::string_view text, long double& value, std::int16_t& code) { ValReal(text, value, code); }

std::string StrInt(std::int64_t value, int width) { return PadLeft(std::to_string(value), width); }

std::string StrReal(long double value, int width, int decimals) {
    char buffer[128];
    if (decimals >= 0) {
        decimals = std::min(decimals, 60);
        std::snprintf(buffer, sizeof buffer, "%.*Lf", decimals, AwayFromTie(value, decimals));
        return PadLeft(buffer, width);
    }
    // The run time's floating form: sign place (blank or '-'), one digit,
    // the point, 10 digits at most, "E", the exponent's sign and 2 digits:
    // " 1.2345678900E+02". A field narrower than 17 gives fewer digits, never
    // fewer than one; a wider one pads on the left.
    const int digits = width <= 0 ? 10 : std::clamp(width - 7, 1, 10);
    std::snprintf(buffer, sizeof buffer, "%.*LE", digits, value);
    std::string s = buffer;
    if (s[0] != '-') s.insert(0, 1, ' ');
    return PadLeft(s, width);
}

}  // namespace Rtl
