/*
 * Pins down the exact bytes JsonWriter produces and checks that JsonUtility can parse them again.
 * One test wraps single strings in Json and compares the escaped output; the other runs text
 * through Parse and then Write and expects the same text back.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "platform/serial/JsonUtility.h"
#include "platform/serial/JsonWriter.h"

namespace th::test {
namespace {

TEST(JsonWriter, EscapesStringsAndReplacesBrokenUtf8) {
    struct Case {
        std::string text;
        const char* json;
    };
    // Every byte of a broken sequence gets its own U+FFFD (ef bf bd): the three bytes ed a0 80
    // come out as three replacements, not one.
    const Case cases[] = {
        {"a\"b\\c/", R"("a\"b\\c/")"},
        {"\b\f\n\r\t", R"("\b\f\n\r\t")"},
        {std::string("\x01\x1f\x7f", 3), "\"\\u0001\\u001f\x7f\""},
        {std::string("nul\0byte", 8), R"("nul\u0000byte")"},
        {"\xc3\xa9\xe2\x82\xac\xf0\x9f\x98\x80", "\"\xc3\xa9\xe2\x82\xac\xf0\x9f\x98\x80\""},  // kept as is
        {"\xc0\xaf", "\"\xef\xbf\xbd\xef\xbf\xbd\""},                                          // overlong
        {"\xed\xa0\x80", "\"\xef\xbf\xbd\xef\xbf\xbd\xef\xbf\xbd\""},                          // surrogate
        {"x\xe2\x82", "\"x\xef\xbf\xbd\xef\xbf\xbd\""},                                        // cut short
        {"\xf4\x90\x80\x80", "\"\xef\xbf\xbd\xef\xbf\xbd\xef\xbf\xbd\xef\xbf\xbd\""},  // past U+10FFFF
    };
    for (const Case& c : cases) {
        EXPECT_EQ(JsonWriter::Write(Json(c.text)), c.json) << c.json;
        // Only success is checked here, since replaced bytes cannot come back equal to the input.
        auto back = JsonUtility::Parse(JsonWriter::Write(Json(c.text)));
        EXPECT_TRUE(back) << back.error;
    }
}

TEST(JsonWriter, WritesParsedDocumentsBackUnchanged) {
    // The two long integers are the limits of uint64 and int64, which a detour through double
    // would round; "z" ahead of "a" shows that members are not sorted.
    const std::string text =
        R"({"z":null,"a":[true,false,-0.5,7,18446744073709551615,-9223372036854775808,1e+300],"m":{},"e":[]})";
    auto parsed = JsonUtility::Parse(text);
    ASSERT_TRUE(parsed);
    EXPECT_EQ(JsonWriter::Write(*parsed), text);
    EXPECT_EQ(JsonWriter::Write(Json(std::nan(""))), "null");

    // Nesting far deeper than any call stack would allow for a recursive writer.
    std::string deep(200000, '[');
    deep += std::string(200000, ']');
    auto nested = JsonUtility::Parse(deep);
    ASSERT_TRUE(nested);
    EXPECT_EQ(JsonWriter::Write(*nested), deep);
}

}  // namespace
}  // namespace th::test
