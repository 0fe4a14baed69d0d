/*
 * Tests how records are written as JSON and read back, with a record that holds one field of each
 * supported kind as the main subject. Writing is compared against exact text, reading against
 * whole records or exact error messages, and floats also bit by bit. Later tests cover partial
 * overwrites, very deep nesting, records embedded in other JSON, and field types that are added
 * through JsonTraits. The helper types are declared between the tests, just before their first
 * use.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "Records.h"
#include "platform/log/Debug.h"
#include "platform/log/LogCapture.h"
#include "platform/serial/JsonUtility.h"

namespace th::test {
namespace {

class JsonUtilityTest : public ::testing::Test {
protected:
    // Many tests provoke errors or warnings on purpose, which would otherwise fill the test
    // output.
    void SetUp() override { Debug::SetEchoToStderr(false); }
};

// The pieces form one string without line breaks. The two UTF-8 bytes of é stand in an ordinary
// literal because a raw literal does not process \x escapes. For the same reason \" and \n inside
// the raw pieces are JSON escapes, just as the writer must produce them.
constexpr const char* kEverythingJson =
    R"({"ID":42,"VIBRATES":true,"Tiny":-128,"Byte":255,"Short":-32768,"Wide":65535,"JemCount":-7,)"
    R"("Big":4294967295,"Huge":-9223372036854775808,"UHuge":18446744073709551615,"Speed":0.1,"Whole":1.0,)"
    R"("Negative":-2.5,"Small":1e-05,"Ratio":0.1,"Title":"Tidy \"Haven\"\n)"
    "\xc3\xa9"
    R"(","Money":1,"_curStatus":-1,"Offset":{"x":1.5,"y":-2.0},"Position":{"x":0.1,"y":2.0,"z":-3.25},)"
    R"("Tangent":{"x":1.0,"y":0.0,"z":0.0,"w":-1.0},"Rotation":{"x":0.0,"y":0.70710677,"z":0.0,"w":0.70710677},)"
    R"("Tint":{"r":1.0,"g":0.5,"b":0.25,"a":0.0},"LevelStarCount":[3,0,2],"Flags":[true,false],"Tags":["a",""],)"
    R"("Grid":[[1,2],[],[3]],"Main":{"Name":"Desk","Tint":{"r":0.2,"g":0.4,"b":0.6,"a":1.0}},)"
    R"("Lamps":[{"Name":"A","Tint":{"r":1.0,"g":1.0,"b":1.0,"a":1.0}}]})";

// An exact comparison also fixes the order of the fields, the absence of spaces, and enums being
// written as their numbers.
TEST_F(JsonUtilityTest, WritesEveryKindOfFieldExactly) {
    EXPECT_EQ(JsonUtility::ToJson(MakeEverything()), kEverythingJson);
}

TEST_F(JsonUtilityTest, RoundTripGivesTheSameRecord) {
    Everything original = MakeEverything();
    for (bool pretty : {false, true}) {
        std::string text = JsonUtility::ToJson(original, pretty);
        // Only the pretty form contains line breaks. The one in Title does not disturb this check,
        // since it is written as the two characters \n.
        EXPECT_EQ(text.find('\n') != std::string::npos, pretty);
        auto back = JsonUtility::FromJson<Everything>(text);
        ASSERT_TRUE(back) << back.error;
        // The extra parentheses keep the comparison a plain bool, so no printer for the record is
        // needed.
        EXPECT_TRUE(*back == original);
        // Bit-exact floats, not just engine-equal vectors.
        EXPECT_EQ(std::bit_cast<std::uint32_t>(back->Position.x), std::bit_cast<std::uint32_t>(0.1f));
        EXPECT_EQ(std::bit_cast<std::uint32_t>(back->Small), std::bit_cast<std::uint32_t>(1e-05f));
        // Whichever form was read, writing the result again must give the same compact text.
        EXPECT_EQ(JsonUtility::ToJson(*back), kEverythingJson);
    }
}

TEST_F(JsonUtilityTest, FloatsAndDoublesUseTheirShortestText) {
    struct Case {
        float value;
        const char* text;
    };
    // Whole numbers keep ".0" so that they still read as floats. The smallest denormal is about
    // 1.4e-45, but "1e-45" already identifies it, since no other float is nearer.
    const Case floats[] = {
        {0.1f, "0.1"},
        {0.3f, "0.3"},
        {1.0f, "1.0"},
        {100.0f, "100.0"},
        {-2.5f, "-2.5"},
        {-0.0f, "-0.0"},
        {1e-05f, "1e-05"},
        {1e-07f, "1e-07"},
        {123456.7f, "123456.7"},
        {16777216.0f, "16777216.0"},
        {std::numeric_limits<float>::max(), "3.4028235e+38"},
        {std::numeric_limits<float>::min(), "1.1754944e-38"},
        {std::numeric_limits<float>::denorm_min(), "1e-45"},
    };
    for (const Case& c : floats) {
        EXPECT_EQ(JsonUtility::Dump(JsonUtility::ToJsonValue(c.value)), c.text) << c.text;
    }
    // A float and a double are shortened by their own precision: 0.1f widened to double would need
    // 0.10000000149011612, while the double 0.1 is just "0.1".
    EXPECT_EQ(JsonUtility::Dump(JsonUtility::ToJsonValue(0.1)), "0.1");
    EXPECT_EQ(JsonUtility::Dump(JsonUtility::ToJsonValue(2.0)), "2.0");
    EXPECT_EQ(JsonUtility::Dump(JsonUtility::ToJsonValue(1e300)), "1e+300");
    EXPECT_EQ(JsonUtility::Dump(JsonUtility::ToJsonValue(0.30000000000000004)), "0.30000000000000004");
}

// "-0.0012500e+07" -> "125": the digits of a number's text without sign, point, exponent or padding.
std::string SignificantDigits(const std::string& text) {
    std::string digits;
    // Without an exponent find_first_of returns npos, and substr then keeps the whole text.
    for (char c : text.substr(0, text.find_first_of("eE"))) {
        if (c >= '0' && c <= '9') digits += c;
    }
    // When there are only zeros find_first_not_of returns npos, and min turns that into the full
    // length, so everything is erased.
    digits.erase(0, std::min(digits.find_first_not_of('0'), digits.size()));
    // Cuts after the last nonzero digit. On an empty string npos + 1 wraps to 0, which erases
    // nothing and stays in range.
    digits.erase(digits.find_last_not_of('0') + 1);
    return digits;
}

TEST_F(JsonUtilityTest, EveryFloatComesBackBitExactFromShortText) {
    // The one float pair whose shortest text does not survive the reader's trip through double.
    for (float odd : {0x1.5c87fap-84f, -0x1.5c87fap-84f}) {
        // Only the bits are compared for this pair, not the digits, because its text cannot be the
        // shortest one and still be read back correctly.
        auto parsed = JsonUtility::Parse(JsonUtility::Dump(JsonUtility::ToJsonValue(odd)));
        float back = 0.0f;
        ASSERT_TRUE(parsed && JsonUtility::FromJsonValue(*parsed, back));
        EXPECT_EQ(std::bit_cast<std::uint32_t>(back), std::bit_cast<std::uint32_t>(odd));
    }
    // The fixed seed gives the same numbers on every run, so a failure can be repeated.
    std::mt19937 random(20240611u);
    for (int i = 0; i < 100000; ++i) {
        // Random bits, unlike random values, reach the whole range of exponents, denormals and
        // both signs.
        float value = std::bit_cast<float>(static_cast<std::uint32_t>(random()));
        // About one pattern in 256 is an infinity or a NaN, which JSON cannot hold; they have a
        // test of their own.
        if (!std::isfinite(value)) continue;
        std::string text = JsonUtility::Dump(JsonUtility::ToJsonValue(value));

        // Same digits as std::to_chars' shortest text (the notation may differ: 2.6451177e+14 is
        // written 264511770000000.0).
        char shortest[32];
        // to_chars writes no terminating zero, so the returned end pointer marks where the text
        // stops.
        auto end = std::to_chars(shortest, shortest + sizeof(shortest), value).ptr;
        // ASSERT ends the test at the first mismatch instead of printing up to 100000 of them. The
        // digits leave out sign and magnitude, which the bit comparison below covers.
        ASSERT_EQ(SignificantDigits(text), SignificantDigits(std::string(shortest, end))) << text;

        auto parsed = JsonUtility::Parse(text);
        ASSERT_TRUE(parsed) << text;
        float back = 0.0f;
        ASSERT_TRUE(JsonUtility::FromJsonValue(*parsed, back)) << text;
        ASSERT_EQ(std::bit_cast<std::uint32_t>(back), std::bit_cast<std::uint32_t>(value)) << text;
    }
}

TEST_F(JsonUtilityTest, NonFiniteNumbersAreWrittenAsZeroWithAWarning) {
    Everything record;
    record.Speed = std::numeric_limits<float>::quiet_NaN();
    record.Ratio = -std::numeric_limits<double>::infinity();
    // Only the second lamp gets a bad value, so the warning's path has to carry the right index.
    record.Lamps.resize(2);
    record.Lamps[1].Tint.g = std::numeric_limits<float>::infinity();

    // The capture starts just before the write, so the list below holds only what ToJson reported.
    LogCapture log;
    std::string text = JsonUtility::ToJson(record);
    EXPECT_NE(text.find(R"("Speed":0.0,)"), std::string::npos) << text;
    EXPECT_NE(text.find(R"("Ratio":0.0,)"), std::string::npos) << text;
    EXPECT_NE(text.find(R"("g":0.0,)"), std::string::npos) << text;
    // One warning for each bad number, in the order the fields are written, each with the full
    // path to its field.
    EXPECT_EQ(log.messages(LogLevel::Warning),
              (std::vector<std::string>{"JSON Speed: nan is not a JSON number; written as 0",
                                        "JSON Ratio: -inf is not a JSON number; written as 0",
                                        "JSON Lamps[1].Tint.g: inf is not a JSON number; written as 0"}));
    // The point of writing zeros is that the result can still be read.
    EXPECT_TRUE(JsonUtility::FromJson<Everything>(text));
}

// Position gives only y, so x and z keep 0, and its unknown key q is skipped just as Extra is at
// the top level. LevelStarCount has three elements by default, but the list in the text replaces
// them, leaving one.
TEST_F(JsonUtilityTest, UnknownKeysAreIgnoredAndMissingKeysKeepDefaults) {
    auto read = JsonUtility::FromJson<Everything>(
        R"({"Extra":{"deep":[1,{"x":2}]},"JemCount":7,"ID":5,"Position":{"y":4,"q":1},"LevelStarCount":[1]})");
    ASSERT_TRUE(read) << read.error;
    Everything expected;
    expected.ID = 5;
    expected.JemCount = 7;
    expected.Position = {0.0f, 4.0f, 0.0f};
    expected.LevelStarCount = {1};
    EXPECT_TRUE(*read == expected);

    auto empty = JsonUtility::FromJson<Everything>("{}");
    ASSERT_TRUE(empty);
    EXPECT_TRUE(*empty == Everything{});
    // Without the key the default list of three stays, so a missing list is not the same as an
    // empty one.
    EXPECT_EQ(empty->LevelStarCount.size(), 3u);
}

TEST_F(JsonUtilityTest, OverwriteChangesOnlyTheFieldsInTheText) {
    Everything record = MakeEverything();
    JsonStatus status =
        JsonUtility::FromJsonOverwrite(R"({"JemCount":9,"Lamps":[{"Name":"B"}],"Zzz":0})", record);
    ASSERT_TRUE(status) << status.error;
    // Built from the same starting record, so the comparison also proves that the fields missing
    // from the text kept their values.
    Everything expected = MakeEverything();
    expected.JemCount = 9;
    expected.Lamps = {{"B", Color()}};  // a list is replaced whole, its elements start from defaults
    EXPECT_TRUE(record == expected);
}

TEST_F(JsonUtilityTest, OverwriteLeavesTheRecordUnchangedOnError) {
    // Each text begins with a valid JemCount, so a reader that stored fields as it went would
    // leave 9 behind. The first two fail deep inside a later field, the third already in the
    // parser.
    const char* bad[] = {
        R"({"JemCount":9,"Title":"new","Grid":[[1],["x"]]})",
        R"({"JemCount":9,"Position":{"x":5,"y":"up"}})",
        R"({"JemCount":9,)",
    };
    for (const char* text : bad) {
        // A fresh record for each text keeps one failure from hiding another.
        Everything record = MakeEverything();
        JsonStatus status = JsonUtility::FromJsonOverwrite(text, record);
        EXPECT_FALSE(status) << text;
        EXPECT_FALSE(status.error.empty());
        EXPECT_TRUE(record == MakeEverything()) << text;
    }
}

// What counts is the value and not its spelling: 7.0 and -1.28e2 are whole numbers and fit integer
// fields, and 3 fits a float. Huge and UHuge sit at the ends of their 64-bit ranges, where a
// detour through double would lose digits.
TEST_F(JsonUtilityTest, AcceptsEveryNumberFormThatFitsTheField) {
    auto read = JsonUtility::FromJson<Everything>(
        R"({"JemCount":7.0,"Speed":3,"Ratio":-4,"Big":4294967295,"Huge":-9223372036854775808,)"
        R"("UHuge":18446744073709551615,"Tiny":-1.28e2,"Money":7,"_curStatus":2,"Small":1E-5})");
    ASSERT_TRUE(read) << read.error;
    EXPECT_EQ(read->JemCount, 7);
    EXPECT_EQ(read->Speed, 3.0f);
    EXPECT_EQ(read->Ratio, -4.0);
    EXPECT_EQ(read->Big, 4294967295u);
    EXPECT_EQ(read->Huge, INT64_MIN);
    EXPECT_EQ(read->UHuge, UINT64_MAX);
    EXPECT_EQ(read->Tiny, -128);
    EXPECT_EQ(read->Money, MoneyType::AD);
    EXPECT_EQ(read->_curStatus, Step::Drag);
    EXPECT_EQ(read->Small, 1e-05f);
}

TEST_F(JsonUtilityTest, MalformedInputIsRejectedWithTheFieldPath) {
    struct Case {
        const char* text;
        const char* error;
    };
    // Several numbers lie just outside a range: 256 and -1 for a byte, and 1.8446744073709552e19,
    // which is exactly 2^64 and so one more than UHuge can hold. In the parser cases the column is
    // where reading stopped: {"ID":1 has seven characters, so the missing brace is reported at
    // column 8.
    const Case cases[] = {
        {R"({"LevelStarCount":[1,2,3,"x"]})", "LevelStarCount[3]: expected integer, got string"},
        {R"({"Lamps":[{},{"Tint":{"r":"red"}}]})", "Lamps[1].Tint.r: expected number, got string"},
        {R"({"Main":{"Name":5}})", "Main.Name: expected string, got number"},
        {R"({"Grid":[[1],[2,[3]]]})", "Grid[1][1]: expected integer, got array"},
        {R"({"Lamps":{}})", "Lamps: expected array, got object"},
        {R"({"Main":[]})", "Main: expected object, got array"},
        {R"({"Position":[1,2,3]})", "Position: expected object, got array"},
        {R"({"VIBRATES":1})", "VIBRATES: expected boolean, got number"},
        {R"({"Title":null})", "Title: expected string, got null"},
        {R"({"Money":"Jem"})", "Money: expected integer, got string"},
        {R"({"JemCount":2.5})", "JemCount: expected integer, got 2.5"},
        {R"({"JemCount":3000000000})", "JemCount: integer 3000000000 out of range [-2147483648, 2147483647]"},
        {R"({"JemCount":123456789012345678901234567890})",
         "JemCount: integer 1.2345678901234568e+29 out of range [-2147483648, 2147483647]"},
        {R"({"Huge":9223372036854775808})",
         "Huge: integer 9223372036854775808 out of range [-9223372036854775808, 9223372036854775807]"},
        {R"({"Byte":-1})", "Byte: integer -1 out of range [0, 255]"},
        {R"({"Byte":256})", "Byte: integer 256 out of range [0, 255]"},
        {R"({"UHuge":1.8446744073709552e19})",
         "UHuge: integer 18446744073709551616 out of range [0, 18446744073709551615]"},
        {R"({"_curStatus":200})", "_curStatus: integer 200 out of range [-128, 127]"},
        {R"({"Speed":1e39})", "Speed: number 1e+39 out of range for float"},
        {R"({"Speed":true})", "Speed: expected number, got boolean"},
        {R"([1,2])", "(root): expected object, got array"},
        {R"("Data")", "(root): expected object, got string"},
        {"null", "(root): expected object, got null"},
        // The parser's own wording follows the position; only the position is pinned here.
        {R"({"ID":1)", "parse error at line 1, column 8: "},
        {"", "parse error at line 1, column 1: "},
        {R"({"ID":1} x)", "parse error at line 1, column 10: "},
        {"{\"ID\":1,\n\"Title\":tru}", "parse error at line 2, column 12: "},
        {R"({"Ratio":1e400})", "parse error: number overflow parsing '1e400'"},
    };
    for (const Case& c : cases) {
        auto read = JsonUtility::FromJson<Everything>(c.text);
        EXPECT_FALSE(read) << c.text;
        // An expected text ending in ": " is only a beginning to match; the others must match
        // completely.
        if (std::string_view(c.error).ends_with(": ")) {
            EXPECT_TRUE(read.error.starts_with(c.error)) << c.text << " -> " << read.error;
        } else {
            EXPECT_EQ(read.error, c.error) << c.text;
        }
    }
}

// A record that contains itself: input nesting must not turn into unbounded recursion.
struct Node {
    int v = 0;
    // A vector may be declared with its own enclosing type, which is still incomplete at this
    // point, because the element type is needed only when the vector is used.
    std::vector<Node> children;
    TH_FIELDS(v, children)
};

TEST_F(JsonUtilityTest, DeepNestingFailsInsteadOfOverflowingTheStack) {
    // Wraps an empty record the given number of times: depth 1 gives {"children":[{}]}. The text
    // is built in loops, so the helper itself does not recurse.
    auto nest = [](int depth) {
        std::string text;
        for (int i = 0; i < depth; ++i)
            text += R"({"children":[)";
        text += "{}";
        for (int i = 0; i < depth; ++i)
            text += "]}";
        return text;
    };
    // Ordinary nesting must still work, so the limit has to lie somewhere above 20 levels.
    auto shallow = JsonUtility::FromJson<Node>(nest(20));
    ASSERT_TRUE(shallow) << shallow.error;
    EXPECT_EQ(shallow->children.at(0).children.size(), 1u);

    auto deep = JsonUtility::FromJson<Node>(nest(100000));
    // ASSERT, because the error text below only means something after a failed read.
    ASSERT_FALSE(deep);
    EXPECT_NE(deep.error.find("nested too deeply"), std::string::npos);
    // rfind with position 0 tests for a prefix. The path can be very long at this depth, so only
    // its first 80 characters are printed on failure.
    EXPECT_EQ(deep.error.rfind("children[0].children[0].", 0), 0u) << deep.error.substr(0, 80);
}

TEST_F(JsonUtilityTest, TableFilesEmbedRecordsThroughJsonValues) {
    ConfigTable<LevelData> table;
    // Set although it must not show up: the expected text below starts directly with cfgData.
    table.cfgName = "LevelConfig";
    table.cfgData.resize(2);
    table.cfgData[0].ID = 1;
    table.cfgData[0].Level = 0;
    table.cfgData[0].LevelScene = "Level_0";
    table.cfgData[1].ID = 2;
    table.cfgData[1].Level = 1;
    table.cfgData[1].NodeOffset = "[12.5,-40]";
    table.cfgData[1].levelType = 3;
    const std::string text = JsonUtility::ToJson(table);
    EXPECT_EQ(text, R"({"cfgData":[{"ID":1,"Level":0,"LevelScene":"Level_0","NodeOffset":"","levelType":0},)"
                    R"({"ID":2,"Level":1,"LevelScene":"","NodeOffset":"[12.5,-40]","levelType":3}]})");

    auto parsed = JsonUtility::Parse(text);
    ASSERT_TRUE(parsed);
    std::vector<LevelData> records;
    // Reads the list straight out of the parsed document, without going through the table type.
    ASSERT_TRUE(JsonUtility::FromJsonValue(parsed->at("cfgData"), records));
    ASSERT_EQ(records.size(), 2u);
    EXPECT_EQ(records[1].NodeOffset, "[12.5,-40]");
    EXPECT_EQ(records[1].levelType, 3);

    // A file that embeds a record next to its own keys.
    Json file = Json::object();
    file["version"] = 2;
    file["record"] = JsonUtility::ToJsonValue(records[1]);
    // "version" comes before "record", so the keys keep the order in which they were added and are
    // not sorted.
    EXPECT_EQ(
        JsonUtility::Dump(file),
        R"({"version":2,"record":{"ID":2,"Level":1,"LevelScene":"","NodeOffset":"[12.5,-40]","levelType":3}})");

    JsonStatus bad = JsonUtility::FromJsonValue(Json::parse(R"([{"ID":1},{"ID":"2"}])"), records);
    // The path starts at the value that was passed in, here the list itself, so it begins with an
    // index and has no field name before it.
    EXPECT_EQ(bad.error, "[1].ID: expected integer, got string");
    EXPECT_EQ(records.size(), 2u);
}

// OutsideLeaf must behave like a record with its own field list. The text read back has its keys
// in another order and leaves out b, and neither may matter.
TEST_F(JsonUtilityTest, ExternallyDeclaredRecordsSerializeLikeOthers) {
    OutsideLeaf leaf;
    leaf.a = 3;
    leaf.b = 0.5f;
    leaf.c = "lamp";
    EXPECT_EQ(JsonUtility::ToJson(leaf), R"({"a":3,"b":0.5,"c":"lamp"})");
    auto back = JsonUtility::FromJson<OutsideLeaf>(R"({"c":"desk","a":-1})");
    ASSERT_TRUE(back);
    EXPECT_EQ(back->a, -1);
    EXPECT_EQ(back->c, "desk");
}

// A field type added from outside the library, as the asset layer adds its keys.
struct AssetKey {
    std::string key;
    bool operator==(const AssetKey&) const = default;
};

// Uses the key both as a plain field and as a list element, since the two must find the same
// traits.
struct Prop {
    AssetKey Model;
    std::vector<AssetKey> Variants;
    TH_FIELDS(Model, Variants)
};

}  // namespace
}  // namespace th::test

// A specialisation has to be declared in an enclosing namespace and before the first code that
// needs it. That is why the namespaces are closed here and opened again before the test that
// serialises Prop.
template <>
struct th::JsonTraits<th::test::AssetKey> {
    static void Write(Json& out, const th::test::AssetKey& value, JsonContext&) {
        out = "asset:" + value.key;
    }
    static bool Read(const Json& in, th::test::AssetKey& value, JsonContext& context) {
        // The type is checked first, because get_ref throws when the value is not a string. rfind
        // with position 0 then accepts the prefix only at the very start.
        if (!in.is_string() || in.get_ref<const std::string&>().rfind("asset:", 0) != 0) {
            // Fail adds the path of the current field to the message, so the traits do not need to
            // know where they are being used.
            return context.Fail("expected an asset key");
        }
        // Skips the six characters of "asset:", so "asset:Model/Lamp" becomes "Model/Lamp" and
        // Write can put the prefix back.
        value.key = in.get<std::string>().substr(6);
        return true;
    }
};

namespace th::test {
namespace {

TEST_F(JsonUtilityTest, LaterLayersAddFieldTypesThroughTraits) {
    Prop prop{{"Model/Lamp"}, {{"Model/LampA"}, {"Model/LampB"}}};
    const std::string text = JsonUtility::ToJson(prop);
    EXPECT_EQ(text, R"({"Model":"asset:Model/Lamp","Variants":["asset:Model/LampA","asset:Model/LampB"]})");
    auto back = JsonUtility::FromJson<Prop>(text);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->Variants, prop.Variants);

    // The first element is valid and the second lacks the prefix, so the error must name index 1.
    auto bad = JsonUtility::FromJson<Prop>(R"({"Variants":["asset:x","Model/LampB"]})");
    EXPECT_EQ(bad.error, "Variants[1]: expected an asset key");
}

TEST_F(JsonUtilityTest, StrictReadsRejectUnknownFields) {
    auto json = JsonUtility::Parse(R"([{"Name":"A"},{"Nmae":"B"}])");
    ASSERT_TRUE(json);
    std::vector<Lamp> lamps;
    // Calls the traits directly, because strictness is set on the context and the FromJson calls
    // in these tests take none. By default the misspelt Nmae is ignored.
    JsonContext lenient;
    EXPECT_TRUE(JsonTraits<std::vector<Lamp>>::Read(*json, lamps, lenient));

    // A new context, so that nothing from the first read can affect the second.
    JsonContext strict;
    strict.rejectUnknownFields = true;
    EXPECT_FALSE(JsonTraits<std::vector<Lamp>>::Read(*json, lamps, strict));
    EXPECT_EQ(strict.error(), "[1].Nmae: unknown field");
}

TEST_F(JsonUtilityTest, InvalidUtf8InAStringDoesNotThrow) {
    // The byte 0xff never occurs in valid UTF-8. The writer replaces it with U+FFFD, the three
    // bytes ef bf bd, and keeps the rest of the string.
    Lamp lamp{"bad\xff", Color()};
    std::string text;
    ASSERT_NO_THROW(text = JsonUtility::ToJson(lamp));
    EXPECT_EQ(text, "{\"Name\":\"bad\xef\xbf\xbd\",\"Tint\":{\"r\":0.0,\"g\":0.0,\"b\":0.0,\"a\":1.0}}");
}

}  // namespace
}  // namespace th::test
