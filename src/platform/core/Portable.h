#pragma once

// What the standard libraries we build with do not all offer yet, in one place: the web build's
// libc++ (13) has coroutines only as <experimental/coroutine> and no floating-point to_chars or
// from_chars. Code names `coro::` for the coroutine types and th::ToChars / th::FromChars for
// floating-point text; integers keep std::to_chars and std::from_chars, which every library has.
//
// Floating-point text stays exactly what std::to_chars writes (the shortest text that reads back as
// the same value, plain or with an exponent, whichever is shorter, plain on a tie), so saves and
// scene files read the same everywhere. Where the library has the real thing it is used; the
// fallback in `portable` is always compiled so the desktop tests hold it to the library's text.

#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <string_view>
#include <system_error>
#include <type_traits>
#include <version>

#if __has_include(<coroutine>)
#include <coroutine>
namespace th::coro {
using std::coroutine_handle;
using std::coroutine_traits;
using std::noop_coroutine;
using std::suspend_always;
using std::suspend_never;
}  // namespace th::coro
#else
#include <experimental/coroutine>
namespace th::coro {
using std::experimental::coroutine_handle;
using std::experimental::coroutine_traits;
using std::experimental::noop_coroutine;
using std::experimental::suspend_always;
using std::experimental::suspend_never;
}  // namespace th::coro
#endif

#if defined(__cpp_lib_to_chars) && __cpp_lib_to_chars >= 201611L
#define TH_NATIVE_FLOAT_CHARS 1
#else
#define TH_NATIVE_FLOAT_CHARS 0
#endif

namespace th {

template <class T>
concept FloatingPoint = std::is_same_v<T, float> || std::is_same_v<T, double>;

namespace portable {

namespace detail {

template <class T>
T ReadBack(const char* text) {
    if constexpr (sizeof(T) == sizeof(float))
        return std::strtof(text, nullptr);
    else
        return std::strtod(text, nullptr);
}

// The shortest decimal digits (no trailing zeros) and the exponent of the first digit that read back
// as `value` (finite, positive). Of several candidates of one length the nearest wins, as the
// shortest-text algorithms of the standard libraries choose.
template <class T>
void ShortestDigits(T value, char (&digits)[24], int& count, int& exponent) {
    constexpr int kMaxDigits = sizeof(T) == sizeof(float) ? 9 : 17;
    char text[48];
    for (int precision = 1; precision <= kMaxDigits; ++precision) {
        std::snprintf(text, sizeof text, "%.*e", precision - 1, static_cast<double>(value));
        // "d.ddde±x": the correctly rounded digits; their neighbours one unit away in the last place
        // can read back as the value too where the gap below differs from the gap above (a power of 2).
        const char* e = std::strchr(text, 'e');
        int exp10 = std::atoi(e + 1);
        std::uint64_t mantissa = 0;
        for (const char* c = text; c < e; ++c)
            if (*c >= '0' && *c <= '9') mantissa = mantissa * 10 + static_cast<std::uint64_t>(*c - '0');
        bool found = false;
        std::uint64_t best = 0;
        int bestExp = 0;
        long double bestDistance = 0;
        for (int delta : {0, -1, 1}) {
            std::uint64_t m = mantissa;
            int x = exp10;
            if (delta < 0 && m == 0) continue;
            m = delta < 0 ? m - 1 : m + static_cast<std::uint64_t>(delta);
            char candidate[48];
            std::snprintf(candidate, sizeof candidate, "%llue%d", static_cast<unsigned long long>(m),
                          x - (precision - 1));
            if (ReadBack<T>(candidate) != value) continue;
            long double distance =
                std::fabs(std::strtold(candidate, nullptr) - static_cast<long double>(value));
            if (!found || distance < bestDistance) {
                found = true;
                best = m;
                bestExp = x;
                bestDistance = distance;
            }
        }
        if (!found) continue;
        // The digits of `best`: carries (9.99 + 1) and borrows (1.00 - 1) change their count.
        char raw[24];
        int n = std::snprintf(raw, sizeof raw, "%llu", static_cast<unsigned long long>(best));
        exponent = bestExp + (n - precision);
        while (n > 1 && raw[n - 1] == '0')
            --n;
        std::memcpy(digits, raw, static_cast<std::size_t>(n));
        count = n;
        return;
    }
    // Not reached for finite values: kMaxDigits always reads back.
    count = 1;
    digits[0] = '0';
    exponent = 0;
}

inline std::to_chars_result Put(char* first, char* last, const char* text, std::size_t length) {
    if (static_cast<std::size_t>(last - first) < length) return {last, std::errc::value_too_large};
    std::memcpy(first, text, length);
    return {first + length, std::errc()};
}

template <class T>
std::to_chars_result ShortestText(char* first, char* last, T value) {
    char out[400];
    std::size_t n = 0;
    if (std::signbit(value)) out[n++] = '-';
    if (std::isnan(value)) {
        std::memcpy(out + n, "nan", 3);
        return Put(first, last, out, n + 3);
    }
    if (std::isinf(value)) {
        std::memcpy(out + n, "inf", 3);
        return Put(first, last, out, n + 3);
    }
    T magnitude = std::fabs(value);
    if (magnitude == 0) {
        out[n++] = '0';
        return Put(first, last, out, n);
    }
    char digits[24];
    int count = 0, exponent = 0;
    ShortestDigits(magnitude, digits, count, exponent);
    int absExp = exponent < 0 ? -exponent : exponent;
    int expDigits = absExp >= 100 ? 3 : 2;
    int scientificLength = count + (count > 1 ? 1 : 0) + 2 + expDigits;
    int plainLength = exponent >= count - 1 ? exponent + 1
                      : exponent >= 0       ? count + 1
                                            : 1 + 1 + (-exponent - 1) + count;
    if (plainLength <= scientificLength) {
        if (exponent >= count - 1) {
            // A whole number: its exact digits, as printf writes them (the padding is not always zeros).
            int written = std::snprintf(out + n, sizeof out - n, "%.0f", static_cast<double>(magnitude));
            n += static_cast<std::size_t>(written);
        } else if (exponent >= 0) {
            std::memcpy(out + n, digits, static_cast<std::size_t>(exponent + 1));
            n += static_cast<std::size_t>(exponent + 1);
            out[n++] = '.';
            std::memcpy(out + n, digits + exponent + 1, static_cast<std::size_t>(count - exponent - 1));
            n += static_cast<std::size_t>(count - exponent - 1);
        } else {
            out[n++] = '0';
            out[n++] = '.';
            for (int i = 0; i < -exponent - 1; ++i)
                out[n++] = '0';
            std::memcpy(out + n, digits, static_cast<std::size_t>(count));
            n += static_cast<std::size_t>(count);
        }
    } else {
        out[n++] = digits[0];
        if (count > 1) {
            out[n++] = '.';
            std::memcpy(out + n, digits + 1, static_cast<std::size_t>(count - 1));
            n += static_cast<std::size_t>(count - 1);
        }
        n += static_cast<std::size_t>(
            std::snprintf(out + n, sizeof out - n, "e%c%0*d", exponent < 0 ? '-' : '+', expDigits, absExp));
    }
    return Put(first, last, out, n);
}

inline bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

inline bool StartsWithNoCase(const char* at, const char* last, std::string_view word) {
    if (static_cast<std::size_t>(last - at) < word.size()) return false;
    for (std::size_t i = 0; i < word.size(); ++i) {
        char c = at[i];
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
        if (c != word[i]) return false;
    }
    return true;
}

// The "general" grammar of from_chars: an optional minus (no plus, no spaces), then inf, infinity,
// nan, nan(chars), or digits with an optional point and exponent; the longest such start is read.
template <class T>
std::from_chars_result ReadNumber(const char* first, const char* last, T& value) {
    const char* at = first;
    bool negative = at < last && *at == '-';
    if (negative) ++at;
    if (StartsWithNoCase(at, last, "inf")) {
        at += StartsWithNoCase(at, last, "infinity") ? 8 : 3;
        value = negative ? -std::numeric_limits<T>::infinity() : std::numeric_limits<T>::infinity();
        return {at, std::errc()};
    }
    if (StartsWithNoCase(at, last, "nan")) {
        at += 3;
        if (at < last && *at == '(') {
            const char* close = at + 1;
            while (close < last && (IsDigit(*close) || (*close >= 'a' && *close <= 'z') ||
                                    (*close >= 'A' && *close <= 'Z') || *close == '_'))
                ++close;
            if (close < last && *close == ')') at = close + 1;
        }
        value = negative ? -std::numeric_limits<T>::quiet_NaN() : std::numeric_limits<T>::quiet_NaN();
        return {at, std::errc()};
    }
    int digitCount = 0;
    while (at < last && IsDigit(*at)) {
        ++at;
        ++digitCount;
    }
    if (at < last && *at == '.') {
        ++at;
        while (at < last && IsDigit(*at)) {
            ++at;
            ++digitCount;
        }
    }
    if (digitCount == 0) return {first, std::errc::invalid_argument};
    if (at < last && (*at == 'e' || *at == 'E')) {
        const char* exp = at + 1;
        if (exp < last && (*exp == '+' || *exp == '-')) ++exp;
        if (exp < last && IsDigit(*exp)) {
            while (exp < last && IsDigit(*exp))
                ++exp;
            at = exp;
        }
    }
    // strtod reads the same grammar from a terminated copy (the C locale's point).
    std::size_t length = static_cast<std::size_t>(at - first);
    char small[128];
    char* text = length < sizeof small ? small : static_cast<char*>(std::malloc(length + 1));
    if (!text) return {first, std::errc::not_enough_memory};
    std::memcpy(text, first, length);
    text[length] = '\0';
    errno = 0;
    T parsed = ReadBack<T>(text);
    bool range = errno == ERANGE;
    if (text != small) std::free(text);
    // Too large for the type, or so small it rounds to zero: out of range, and the value untouched.
    if (range && (std::isinf(parsed) || parsed == 0)) return {at, std::errc::result_out_of_range};
    value = parsed;
    return {at, std::errc()};
}

}  // namespace detail

template <FloatingPoint T>
std::to_chars_result ToChars(char* first, char* last, T value) {
    return detail::ShortestText(first, last, value);
}
template <FloatingPoint T>
std::from_chars_result FromChars(const char* first, const char* last, T& value) {
    return detail::ReadNumber(first, last, value);
}

}  // namespace portable

// Shortest round-trip text of a float or double, as std::to_chars(first, last, value) writes it.
template <FloatingPoint T>
std::to_chars_result ToChars(char* first, char* last, T value) {
#if TH_NATIVE_FLOAT_CHARS
    return std::to_chars(first, last, value);
#else
    return portable::ToChars(first, last, value);
#endif
}

// A float or double from text, as std::from_chars(first, last, value) reads it (general format).
template <FloatingPoint T>
std::from_chars_result FromChars(const char* first, const char* last, T& value) {
#if TH_NATIVE_FLOAT_CHARS
    return std::from_chars(first, last, value);
#else
    return portable::FromChars(first, last, value);
#endif
}

}  // namespace th
