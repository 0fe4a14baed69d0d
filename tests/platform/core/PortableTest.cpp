// The fallback float text of the web build, held to the desktop library's std::to_chars and
// std::from_chars: saves and scene files must read and write the same text on both.
#include <gtest/gtest.h>

#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>
#include <random>
#include <string>
#include <type_traits>
#include <vector>

#include "platform/core/Portable.h"

namespace th {
namespace {

// Gives the reference text. Without a format argument std::to_chars writes the shortest text that
// reads back as the same value. It adds no terminating zero, so the string is cut at the returned
// pointer.
template <class T>
std::string LibraryText(T value) {
    char buffer[64];
    auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    return std::string(buffer, result.ptr);
}

// Same steps through the fallback. A reported error fails the test but does not stop it, so the
// comparison in the caller still runs.
template <class T>
std::string FallbackText(T value) {
    char buffer[64];
    auto result = portable::ToChars(buffer, buffer + sizeof buffer, value);
    EXPECT_EQ(result.ec, std::errc());
    return std::string(buffer, result.ptr);
}

template <class T>
std::vector<T> EdgeValues() {
    using L = std::numeric_limits<T>;
    std::vector<T> values = {0,
                             -0.0f,
                             1,
                             -1,
                             0.1f,
                             0.2f,
                             0.3f,
                             1.5f,
                             100,
                             1e5f,
                             123456,
                             1234567,
                             1e-4f,
                             1e-5f,
                             0.001f,
                             0.5f,
                             2,
                             1024,
                             4096,
                             65536,
                             16777216,
                             16777218,
                             3.14159f,
                             1e10f,
                             1.2345678e13f,
                             9.999999e15f,
                             1e20f,
                             123.456f,
                             L::min(),
                             L::max(),
                             L::lowest(),
                             L::denorm_min(),
                             L::epsilon(),
                             L::infinity(),
                             -L::infinity()};
    // Numbers that need double precision or range. 9007199254740993 is 2^53 + 1, which a double
    // cannot hold, so it is stored as 9007199254740992.
    if constexpr (sizeof(T) == sizeof(double)) {
        for (double d : {0.1, 0.3, 1e21, 1e22, 1e23, 123456789012345678901.0, 9007199254740993.0, 5e-324,
                         2.2250738585072014e-308, 1.7976931348623157e308, 0.30000000000000004, 1e-7, 4.35})
            values.push_back(d);
    }
    // Powers of two, where the gap below a value is half the gap above.
    for (int e = L::min_exponent - 1; e < L::max_exponent; e += 7)
        values.push_back(std::ldexp(T(1), e));
    return values;
}

// Bits must be an unsigned type of the same size as T, or bit_cast will not compile.
template <class T, class Bits>
void ExpectSameTextAsTheLibrary(int randomValues) {
    for (T value : EdgeValues<T>())
        EXPECT_EQ(FallbackText(value), LibraryText(value)) << "value " << LibraryText(value);
    // A fixed seed gives the same values in each run, so a failure can be repeated.
    std::mt19937_64 random(20261224);
    int differ = 0;
    for (int i = 0; i < randomValues; ++i) {
        // Random bit patterns reach the very small and very large exponents as readily as the
        // middle ones, which evenly spread numbers would not. For float the cast keeps the low 32
        // bits.
        T value = std::bit_cast<T>(static_cast<Bits>(random()));
        if (std::isnan(value)) continue;
        // The counter rises only on a mismatch. The first five are printed in detail, and the
        // check at the end reports the total.
        if (FallbackText(value) != LibraryText(value) && ++differ <= 5)
            ADD_FAILURE() << "bits " << std::bit_cast<Bits>(value) << ": " << FallbackText(value) << " vs "
                          << LibraryText(value);
    }
    // Short decimals as people type them in tables and scenes.
    for (int i = -20000; i <= 20000; i += 7) {
        // For example, i = -19993 gives -19.993.
        T value = static_cast<T>(i) / T(1000);
        EXPECT_EQ(FallbackText(value), LibraryText(value));
    }
    EXPECT_EQ(differ, 0);
}

TEST(PortableTest, FloatTextIsTheLibrarysShortestRoundTripText) {
    ExpectSameTextAsTheLibrary<float, std::uint32_t>(60000);
    // Fixed texts pin the format itself, not just agreement with the library. 1e+05 has five
    // characters against six for 100000, while 123456 is shorter in plain form.
    EXPECT_EQ(FallbackText(0.1f), "0.1");
    EXPECT_EQ(FallbackText(1e5f), "1e+05");
    EXPECT_EQ(FallbackText(123456.0f), "123456");
    EXPECT_EQ(FallbackText(-0.0f), "-0");
}

TEST(PortableTest, DoubleTextIsTheLibrarysShortestRoundTripText) {
    ExpectSameTextAsTheLibrary<double, std::uint64_t>(25000);
    EXPECT_EQ(FallbackText(0.1), "0.1");
    // Widened to double, 0.1f is no longer the double nearest to 0.1, so it takes 17 digits to
    // tell it apart from its neighbours.
    EXPECT_EQ(FallbackText(static_cast<double>(0.1f)), "0.10000000149011612");
    EXPECT_EQ(FallbackText(1e-300), "1e-300");
}

TEST(PortableTest, TooSmallABufferIsRefused) {
    char buffer[3];
    // 0.125 needs five characters and there is room for three. As with std::to_chars, failure is
    // reported by the error code and a pointer to the end of the buffer.
    auto result = portable::ToChars(buffer, buffer + sizeof buffer, 0.125);
    EXPECT_EQ(result.ec, std::errc::value_too_large);
    EXPECT_EQ(result.ptr, buffer + sizeof buffer);
}

// Reads one text with both readers and compares the error, the number of characters taken and the
// value. Either reader may reject the text, as long as both do.
template <class T>
void ExpectSameReading(const std::string& text) {
    using Bits = std::conditional_t<sizeof(T) == 4, std::uint32_t, std::uint64_t>;
    // std::from_chars leaves its output alone when nothing can be read, so -7 must survive in
    // both. A fallback that wrote zero for an empty text would be caught here.
    T library = T(-7), fallback = T(-7);
    auto a = std::from_chars(text.data(), text.data() + text.size(), library);
    auto b = portable::FromChars(text.data(), text.data() + text.size(), fallback);
    EXPECT_EQ(a.ec, b.ec) << '"' << text << '"';
    EXPECT_EQ(a.ptr - text.data(), b.ptr - text.data()) << '"' << text << '"';
    // NaN has many bit patterns, so both results just have to be NaN. Other values are compared by
    // bits because == would take -0 and 0 as equal.
    if (std::isnan(library))
        EXPECT_TRUE(std::isnan(fallback)) << '"' << text << '"';
    else
        EXPECT_EQ(std::bit_cast<Bits>(library), std::bit_cast<Bits>(fallback)) << '"' << text << '"';
}

TEST(PortableTest, ReadingTakesWhatTheLibraryTakesAndStopsWhereItStops) {
    // No expected results are listed, since the library supplies them. "1e+" reads as 1 and stops
    // before the e, "infinit" stops after inf, "0x1p3" reads the leading 0, and "+1" and " 1" are
    // rejected. "3.5e38" is too large for float but fine for double.
    const std::vector<std::string> texts = {"0",
                                            "-0",
                                            "1",
                                            "0.1",
                                            "-2.5",
                                            ".5",
                                            "5.",
                                            "1e5",
                                            "1E-5",
                                            "1e",
                                            "1e+",
                                            "1e+x",
                                            "12abc",
                                            "+1",
                                            " 1",
                                            "",
                                            "-",
                                            ".",
                                            "-.",
                                            "e5",
                                            "inf",
                                            "-INF",
                                            "infinity",
                                            "infinit",
                                            "nan",
                                            "NaN(123)",
                                            "nan(",
                                            "0x1p3",
                                            "1e400",
                                            "-1e400",
                                            "1e-400",
                                            "3.4028235e38",
                                            "3.5e38",
                                            "1.17549435e-38",
                                            "1e-45",
                                            "4.9e-324",
                                            "0.30000000000000004",
                                            "123456789012345678901234567890",
                                            "00012.5000",
                                            "1.5 rest",
                                            "7,5"};
    for (const std::string& text : texts) {
        ExpectSameReading<float>(text);
        ExpectSameReading<double>(text);
    }
    // Every shortest text reads back as its value.
    std::mt19937 random(7);
    for (int i = 0; i < 20000; ++i) {
        float value = std::bit_cast<float>(static_cast<std::uint32_t>(random()));
        // Infinity and NaN are already covered by the texts above.
        if (!std::isfinite(value)) continue;
        ExpectSameReading<float>(LibraryText(value));
        // The widened value gives longer texts than the float itself, which exercises reading with
        // up to 17 digits.
        ExpectSameReading<double>(LibraryText(static_cast<double>(value)));
    }
}

}  // namespace
}  // namespace th
