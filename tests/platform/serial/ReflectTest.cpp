/*
 * Tests how records declare their fields and what is built on those declarations. The record types
 * come first, then static_asserts that settle at compile time what counts as a record and how many
 * fields it has. The runtime tests walk the fields with ForEachField, turn records into JSON and
 * back, and use FieldTable to reach fields by name through untyped pointers. Base fields come
 * before derived ones throughout, and the expected strings and indexes depend on that order.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <vector>

#include "Records.h"
#include "platform/serial/FieldTable.h"
#include "platform/serial/JsonUtility.h"
#include "platform/serial/Reflect.h"

namespace th::test {
namespace {

// A three-level chain: each class writes its base's fields first.
struct Root {
    int ID = 1;
    TH_FIELDS(ID)
};
struct Middle : Root {
    float cfgData = 2.0f;
    TH_DERIVED_FIELDS(Root, cfgData)
};
struct Leaf : Middle {
    bool VIBRATES = true;
    TH_DERIVED_FIELDS(Middle, VIBRATES);
};

// Derived without a line of its own: not a record (its own field would silently go missing).
struct Forgotten : Root {
    int Lost = 0;
};
// Derived with an empty line: a record with just the base's fields.
struct NothingNew : Root {
    TH_DERIVED_FIELDS(Root)
};

// An abstract record base, and a table class template over another, as the config tables are built.
struct Shape {
    virtual ~Shape() = default;
    virtual int Sides() const = 0;
    int ID = 0;
    TH_FIELDS(ID)
};
struct Square : Shape {
    int Sides() const override { return 4; }
    float Size = 1.0f;
    TH_DERIVED_FIELDS(Shape, Size)
};
template <class T>
struct IndexedTable : ConfigTable<T> {
    int lookups = 0;
    // The base depends on T, so its field list is only known once the template is instantiated.
    TH_DERIVED_FIELDS(ConfigTable<T>, lookups)
};

// Private state declared inside the class, the way the level context keeps its queue.
class LevelContext {
public:
    void Set(int status, std::vector<int> queued) {
        _curStatus = status;
        _queuedStatus = std::move(queued);
    }
    int curStatus() const { return _curStatus; }
    const std::vector<int>& queuedStatus() const { return _queuedStatus; }

private:
    // The list sits in the private section and names members declared below it; the JSON test
    // further down still reads and writes them.
    TH_FIELDS(_curStatus, _queuedStatus)
    int _curStatus = 0;
    std::vector<int> _queuedStatus;
};

// Each default equals the number in the field's name, so a dropped, swapped or misnamed field
// shows up in the JSON text.
struct Forty {
    int f01 = 1, f02 = 2, f03 = 3, f04 = 4, f05 = 5, f06 = 6, f07 = 7, f08 = 8, f09 = 9, f10 = 10;
    int f11 = 11, f12 = 12, f13 = 13, f14 = 14, f15 = 15, f16 = 16, f17 = 17, f18 = 18, f19 = 19, f20 = 20;
    int f21 = 21, f22 = 22, f23 = 23, f24 = 24, f25 = 25, f26 = 26, f27 = 27, f28 = 28, f29 = 29, f30 = 30;
    int f31 = 31, f32 = 32, f33 = 33, f34 = 34, f35 = 35, f36 = 36, f37 = 37, f38 = 38, f39 = 39, f40 = 40;
    TH_FIELDS(f01, f02, f03, f04, f05, f06, f07, f08, f09, f10, f11, f12, f13, f14, f15, f16, f17, f18, f19,
              f20, f21, f22, f23, f24, f25, f26, f27, f28, f29, f30, f31, f32, f33, f34, f35, f36, f37, f38,
              f39, f40)
};

static_assert(Reflected<Root> && Reflected<Middle> && Reflected<Leaf> && Reflected<NothingNew>);
// Forgotten inherits everything Root declares, so Reflected has to notice that the declaration
// belongs to the base and not to Forgotten itself.
static_assert(!Reflected<Forgotten>);
static_assert(Reflected<Outside> && Reflected<OutsideLeaf>);
static_assert(Reflected<ConfigTable<LevelData>>);
// Being usable as a field does not make a type a record: numbers, vectors and lists of records are
// all excluded.
static_assert(!Reflected<int> && !Reflected<Vector3> && !Reflected<std::vector<Root>>);
// Counts include inherited fields: Leaf has ID, cfgData and VIBRATES, and OutsideLeaf has a and b
// from Outside plus its own c.
static_assert(FieldCount<Leaf>() == 3 && FieldCount<NothingNew>() == 1 && FieldCount<OutsideLeaf>() == 3);
static_assert(FieldCount<Forty>() == 40);
static_assert(AllFieldNames<Leaf>()[0] == "ID" && AllFieldNames<Leaf>()[2] == "VIBRATES");

TEST(Reflect, VisitsBaseFieldsFirstInDeclarationOrder) {
    Leaf leaf;
    std::vector<std::string> seen;
    const Leaf& view = leaf;
    ForEachField(view, [&](std::string_view name, const auto& field) {
        // The cast to double lets one generic lambda print int, float and bool alike, which is why
        // true is expected as 1.000000.
        seen.push_back(std::string(name) + "=" + std::to_string(static_cast<double>(field)));
    });
    EXPECT_EQ(seen, (std::vector<std::string>{"ID=1.000000", "cfgData=2.000000", "VIBRATES=1.000000"}));

    OutsideLeaf outside;
    std::vector<std::string> names;
    ForEachField(outside, [&](std::string_view name, auto&) { names.emplace_back(name); });
    EXPECT_EQ(names, (std::vector<std::string>{"a", "b", "c"}));
}

TEST(Reflect, VisitorReachesTheRecordsOwnMembers) {
    Leaf leaf;
    ForEachField(leaf, [](std::string_view name, auto& field) {
        using Field = std::remove_cvref_t<decltype(field)>;
        // The lambda is instantiated for each field type, so the type picks the branch at compile
        // time and the name is compared at run time. VIBRATES is a bool, matches neither branch
        // and keeps its default.
        if constexpr (std::is_same_v<Field, float>) {
            if (name == "cfgData") field = 7.5f;
        } else if constexpr (std::is_same_v<Field, int>) {
            if (name == "ID") field = 9;
        }
    });
    EXPECT_EQ(leaf.ID, 9);
    EXPECT_EQ(leaf.cfgData, 7.5f);
    EXPECT_TRUE(leaf.VIBRATES);
}

TEST(Reflect, EmptyDerivedLineKeepsTheBaseFields) {
    NothingNew record;
    record.ID = 5;
    EXPECT_EQ(JsonUtility::ToJson(record), R"({"ID":5})");
}

TEST(Reflect, AbstractAndTemplateBases) {
    // Shape has a pure virtual method and cannot be created, so it must be recognised as a record
    // without an instance.
    static_assert(Reflected<Shape> && Reflected<Square> && Reflected<IndexedTable<Square>>);
    Square square;
    square.ID = 2;
    // A whole float is written as 1.0 while the int ID stays 2, so the text keeps the two kinds
    // apart.
    EXPECT_EQ(JsonUtility::ToJson(square), R"({"ID":2,"Size":1.0})");

    // Size is given as the integer 2 and must still be accepted for a float field.
    auto table =
        JsonUtility::FromJson<IndexedTable<Square>>(R"({"cfgData":[{"ID":7,"Size":2}],"lookups":3})");
    ASSERT_TRUE(table) << table.error;
    ASSERT_EQ(table->cfgData.size(), 1u);
    EXPECT_EQ(table->cfgData[0].ID, 7);
    EXPECT_EQ(table->cfgData[0].Size, 2.0f);
    EXPECT_EQ(table->lookups, 3);
}

TEST(Reflect, PrivateFieldsDeclaredInsideTheClass) {
    LevelContext context;
    context.Set(3, {4, 5});
    EXPECT_EQ(JsonUtility::ToJson(context), R"({"_curStatus":3,"_queuedStatus":[4,5]})");

    // The keys arrive in the opposite order to the declaration, so they have to be matched by
    // name, not by position.
    auto back = JsonUtility::FromJson<LevelContext>(R"({"_queuedStatus":[6],"_curStatus":2})");
    ASSERT_TRUE(back) << back.error;
    EXPECT_EQ(back->curStatus(), 2);
    EXPECT_EQ(back->queuedStatus(), std::vector<int>{6});
}

TEST(Reflect, FortyFieldsKeepTheirNamesAndOrder) {
    std::string expected = "{";
    for (int i = 1; i <= 40; ++i) {
        char name[8];
        std::snprintf(name, sizeof(name), "f%02d", i);
        // The number i runs from 1 and the table from 0, so f01 is checked at index 0 and f40 at
        // index 39.
        EXPECT_EQ(FieldTable::Of<Forty>().fields()[static_cast<std::size_t>(i - 1)].name, name);
        expected += std::string(i > 1 ? "," : "") + "\"" + name + "\":" + std::to_string(i);
    }
    expected += "}";
    EXPECT_EQ(JsonUtility::ToJson(Forty{}), expected);
}

TEST(FieldTable, DescribesEveryFieldForARegistry) {
    // LevelData adds four fields to the inherited ID, giving five; index 2 is therefore
    // LevelScene, the second of its own.
    const FieldTable& table = FieldTable::Of<LevelData>();
    ASSERT_EQ(table.fields().size(), 5u);
    EXPECT_EQ(table.fields()[0].name, "ID");
    EXPECT_EQ(table.fields()[0].type, std::type_index(typeid(int)));
    EXPECT_EQ(table.fields()[2].type, std::type_index(typeid(std::string)));
    // Repeated calls must hand back the same table object, not an equal copy.
    EXPECT_EQ(&table, &FieldTable::Of<LevelData>());
    EXPECT_EQ(table.Find("Nope"), nullptr);

    LevelData record;
    const FieldInfo* level = table.Find("Level");
    ASSERT_NE(level, nullptr);
    EXPECT_EQ(level->address(&record), &record.Level);
    // The inherited field is also found from a pointer to the whole LevelData, not to its
    // BaseConfig part.
    EXPECT_EQ(table.Find("ID")->address(&record), &record.ID);

    // Type-erased read and write by field name, as a component registry does.
    JsonContext context;
    EXPECT_TRUE(level->read(&record, Json(12), context));
    EXPECT_EQ(record.Level, 12);
    Json out;
    table.Find("LevelScene")->write(&record, out, context);
    EXPECT_EQ(out, Json(""));

    JsonContext scene;
    // The three scopes spell out the path in the error: the key "objects", the index as [4], then
    // the field name after a dot. They are named locals so that they are all still alive when read
    // fails.
    JsonContext::Scope object(scene, "objects");
    JsonContext::Scope index(scene, std::size_t{4});
    JsonContext::Scope field(scene, level->name);
    EXPECT_FALSE(level->read(&record, Json("twelve"), scene));
    EXPECT_EQ(scene.error(), "objects[4].Level: expected integer, got string");
    // The failed read leaves the 12 from the earlier successful one in place.
    EXPECT_EQ(record.Level, 12);
}

}  // namespace
}  // namespace th::test
