/*
 * Tests the asset catalog from text to files on disk. The first group hands JSON and packed bytes
 * straight to the parsers, once in good form and then in tables of broken input where each row
 * names the message it must produce. The second group writes a small assets folder and a groups
 * file, runs the catalog builder over them and compares the returned catalog with what landed in
 * the output folder. Parsers and builder share one convention: an optional result, empty on
 * failure, with the reason left in an error string passed by reference.
 */
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "CatalogBuilder.h"
#include "platform/assets/AssetBundle.h"
#include "platform/assets/Catalog.h"
#include "platform/assets/Sha256.h"
#include "platform/http/LoopbackSupport.h"
#include "platform/storage/File.h"

using namespace th;

namespace {

// Has the form of a digest, 64 lowercase hex digits, which is enough for these catalogs: they are
// parsed as text, with no bundle bytes to compare against.
const std::string kHash(64, 'a');

// Both arguments are the insides of JSON arrays, so the caller writes the commas between entries,
// and an empty argument gives an empty array.
std::string CatalogText(const std::string& bundles, const std::string& assets) {
    return R"({"format": 1, "catalogId": "Main", "version": "v1", "labels": ["Remote", "Later"], "bundles": [)" +
           bundles + R"(], "assets": [)" + assets + "]}";
}

// The files argument is pasted between brackets as it is, so each path must arrive already in
// quotes and separated by commas.
std::string BundleJson(const std::string& name, const std::string& file, const std::string& files,
                       const std::string& extra = "") {
    return R"({"name": ")" + name + R"(", "file": ")" + file +
           R"(", "location": "remote", "size": 10, "hash": ")" + kHash + R"(", "files": [)" + files + "]" +
           extra + "}";
}

TEST(CatalogTest, ParsesTheFormatAndAnswersQueries) {
    // The three assets form a chain over two bundles: UI/A/A needs UI/B/B, which needs models/bed.
    // The unknown futureField must not make the parse fail, so a catalog may carry fields this
    // reader does not know.
    std::string text = CatalogText(
        BundleJson("ui", "ui_1.bundle", R"("prefabs/UI/A.json", "prefabs/UI/B.json")") + "," +
            BundleJson("models", "models_1.bundle", R"("models/bed.json")"),
        R"({"key": "UI/A/A", "type": "Prefab", "bundle": "ui", "file": "prefabs/UI/A.json", "labels": ["UI", "Remote"],
            "dependencies": ["UI/B/B"], "futureField": 3},
           {"key": "UI/B/B", "type": "Prefab", "bundle": "ui", "file": "prefabs/UI/B.json", "dependencies": ["models/bed"]},
           {"key": "models/bed", "type": "Model", "bundle": "models", "file": "models/bed.json", "labels": ["Remote"]})");
    std::string error;
    std::optional<Catalog> catalog = Catalog::Parse(text, error);
    ASSERT_TRUE(catalog) << error;
    EXPECT_EQ(catalog->id(), "Main");
    EXPECT_EQ(catalog->version(), "v1");
    const CatalogAsset* a = catalog->Find("UI/A/A");
    ASSERT_NE(a, nullptr);
    // Labels keep the order in which the catalog lists them.
    EXPECT_EQ(a->labels, (std::vector<std::string>{"UI", "Remote"}));
    EXPECT_EQ(catalog->FindBundle("models")->location, BundleLocation::Remote);
    EXPECT_EQ(catalog->Find("nope"), nullptr);

    // The walk follows dependencies of dependencies and starts with the asset itself: UI/A/A names
    // only UI/B/B, yet models/bed is in the result.
    std::vector<std::string> chain;
    for (const CatalogAsset* d : catalog->WithDependencies(*a))
        chain.push_back(d->key);
    EXPECT_EQ(chain, (std::vector<std::string>{"UI/A/A", "UI/B/B", "models/bed"}));
    // Three assets give two bundles, because UI/A/A and UI/B/B are both in ui and a bundle is
    // listed once, at its first use.
    std::vector<std::string> bundles;
    for (const CatalogBundle* b : catalog->BundlesFor(*a))
        bundles.push_back(b->name);
    EXPECT_EQ(bundles, (std::vector<std::string>{"ui", "models"}));
    // UI/A/A and models/bed carry the label; UI/B/B has no labels field at all, which is allowed.
    EXPECT_EQ(catalog->WithLabel("Remote").size(), 2u);
    EXPECT_TRUE(catalog->WithLabel("Missing").empty());
    EXPECT_FALSE(catalog->HasLabel("Missing"));
    EXPECT_TRUE(catalog->HasLabel("UI"));     // carried by an asset
    EXPECT_TRUE(catalog->HasLabel("Later"));  // declared, carried by none
    EXPECT_TRUE(catalog->WithLabel("Later").empty());

    // What it writes reads back the same.
    std::optional<Catalog> again = Catalog::Parse(catalog->ToJson(), error);
    ASSERT_TRUE(again) << error;
    // Comparing the two texts covers every field that ToJson writes, without listing them here.
    EXPECT_EQ(again->ToJson(), catalog->ToJson());
}

// The rows go from the outer text inwards: JSON syntax, top-level fields, bundles, assets, and
// last the links between assets.
TEST(CatalogTest, RejectsWhatADownloadCouldGetWrong) {
    // A valid bundle and a valid asset, so that a row built on them fails only for the one thing
    // it changes or repeats.
    const std::string ui = BundleJson("ui", "ui_1.bundle", R"("a.json")");
    const std::string asset = R"({"key": "K", "type": "T", "bundle": "ui", "file": "a.json"})";
    struct Case {
        std::string text;
        // A fragment of the expected message, which may have more text around it.
        std::string error;
    };
    // A bundle's file must be a bare name: one that climbs with dots, one with a subfolder and a
    // lone \"..\" are all refused, and so is a name another bundle already uses. In the last row K
    // depends on L and L on K; both keys exist and both files are in the bundle, so nothing but
    // the cycle check can refuse it.
    const Case cases[] = {
        {"{", "catalog is not valid JSON"},
        {"[]", "catalog: expected an object"},
        {R"({"format": 2, "catalogId": "Main", "bundles": [], "assets": []})", "unsupported format 2"},
        {R"({"format": 1, "bundles": [], "assets": []})", "catalog.catalogId: missing"},
        {R"({"format": 1, "catalogId": "Main", "bundles": {}, "assets": []})", "must be arrays"},
        {R"({"format": 1, "catalogId": "Main", "labels": ["A", "A"], "bundles": [], "assets": []})",
         "catalog.labels: empty or repeated label \"A\""},
        {CatalogText(BundleJson("ui", "../../etc/passwd", R"("a.json")"), ""),
         "file must be a plain, unique file name"},
        {CatalogText(BundleJson("ui", "sub/ui.bundle", R"("a.json")"), ""),
         "file must be a plain, unique file name"},
        {CatalogText(BundleJson("ui", "..", R"("a.json")"), ""), "file must be a plain, unique file name"},
        {CatalogText(BundleJson("u/i", "ui.bundle", R"("a.json")"), ""),
         "bundles[0].name: expected a plain name"},
        {CatalogText(ui + "," + BundleJson("ui", "ui_2.bundle", R"("b.json")"), ""),
         "bundle 'ui' is listed twice"},
        {CatalogText(ui + "," + BundleJson("vi", "ui_1.bundle", R"("b.json")"), ""),
         "plain, unique file name"},
        {CatalogText(BundleJson("ui", "ui.bundle", R"("../a.json")"), ""),
         "bad or repeated file \"../a.json\""},
        {CatalogText(BundleJson("ui", "ui.bundle", R"("a.json", "a.json")"), ""), "bad or repeated file"},
        {CatalogText(
             R"({"name": "ui", "file": "ui.bundle", "location": "remote", "size": 1, "hash": "ABC", "files": []})",
             ""),
         "hash must be a SHA-256"},
        {CatalogText(R"({"name": "ui", "file": "ui.bundle", "location": "remote", "size": -1, "hash": ")" +
                         kHash + R"(", "files": []})",
                     ""),
         "negative size"},
        {CatalogText(R"({"name": "ui", "file": "ui.bundle", "location": "moon", "size": 1, "hash": ")" +
                         kHash + R"(", "files": []})",
                     ""),
         "bundles[0].location: expected \"local\" or \"remote\""},
        {CatalogText(R"({"name": "ui", "file": "ui.bundle", "location": "local", "size": "1", "hash": ")" +
                         kHash + R"(", "files": []})",
                     ""),
         "bundles[0].size: expected an integer"},
        {CatalogText(ui, asset + "," + asset), "asset 'K' is listed twice"},
        {CatalogText(ui, R"({"key": "K", "type": "T", "bundle": "none", "file": "a.json"})"),
         "no bundle named 'none'"},
        {CatalogText(ui, R"({"key": "K", "type": "T", "bundle": "ui", "file": "b.json"})"),
         "holds no file \"b.json\""},
        {CatalogText(ui, R"({"key": "", "type": "T", "bundle": "ui", "file": "a.json"})"),
         "expected a non-empty key"},
        {CatalogText(ui, R"({"key": "K", "type": "T", "bundle": "ui", "file": "a.json", "labels": [1]})"),
         "assets[0].labels: expected an array of strings"},
        {CatalogText(ui,
                     R"({"key": "K", "type": "T", "bundle": "ui", "file": "a.json", "dependencies": ["X"]})"),
         "depends on unknown key 'X'"},
        {CatalogText(ui,
                     R"({"key": "K", "type": "T", "bundle": "ui", "file": "a.json", "dependencies": ["L"]},
                            {"key": "L", "type": "T", "bundle": "ui", "file": "a.json", "dependencies": ["K"]})"),
         "depends on itself through its dependencies"},
    };
    for (const Case& c : cases) {
        // Fresh for each row, so a message left by an earlier row cannot satisfy this one.
        std::string error;
        // Non-fatal checks let the rest of the table run after a failing row; the catalog text is
        // printed to show which row it was.
        EXPECT_FALSE(Catalog::Parse(c.text, error)) << c.text;
        EXPECT_NE(error.find(c.error), std::string::npos) << "got: " << error << "\nwanted: " << c.error;
    }
}

TEST(AssetBundleTest, PacksAndParsesAndRefusesMalformedBytes) {
    // The second file has no bytes on purpose: an empty file is a valid entry and must survive the
    // round trip.
    std::vector<AssetBundle::File> files = {{"scenes/Home.json", {'{', '}'}}, {"data/empty.txt", {}}};
    std::vector<std::uint8_t> packed = AssetBundle::Pack(files);
    std::string error;
    std::optional<AssetBundle> bundle = AssetBundle::Parse(packed, error);
    ASSERT_TRUE(bundle) << error;
    ASSERT_NE(bundle->Find("scenes/Home.json"), nullptr);
    EXPECT_EQ(*bundle->Find("scenes/Home.json"), (std::vector<std::uint8_t>{'{', '}'}));
    // An empty file gives a pointer to an empty vector, while an unknown path gives null, so
    // callers can tell the two apart.
    EXPECT_TRUE(bundle->Find("data/empty.txt")->empty());
    EXPECT_EQ(bundle->Find("nope"), nullptr);

    // The path and duplicate rows below rely on Pack writing such entries without complaint, since
    // it is Parse that has to refuse them.
    auto with = [&](std::vector<AssetBundle::File> f) { return AssetBundle::Pack(f); };
    std::vector<std::uint8_t> trailing = packed;
    trailing.push_back(0);
    // The last entry holds an empty file, so the byte cut off belongs to the entry's own header
    // and not to file data; the entry is still reported as truncated.
    std::vector<std::uint8_t> truncated(packed.begin(), packed.end() - 1);
    // The offset skips 8 bytes of magic, 4 of format, 4 of entry count, 4 of path length and the
    // 1-byte path \"a\", then 7 more to reach the last byte of the little-endian 64-bit length,
    // index 28. The length 3 becomes 0x7f00000000000003, far more than the buffer holds. A change
    // to the header layout must change this sum too.
    std::vector<std::uint8_t> hugeLength = with({{"a", {1, 2, 3}}});
    hugeLength[8 + 4 + 4 + 4 + 1 + 7] = 0x7f;  // top byte of the data length
    // Entries are numbered from 0 in the messages, so the cut second entry is entry 1.
    const std::pair<std::vector<std::uint8_t>, std::string> bad[] = {
        {{}, "not a content bundle"},
        {{'T', 'H', 'B', 'U', 'N', 'D', 'L', 'E', 2, 0, 0, 0, 0, 0, 0, 0}, "unsupported bundle format"},
        {trailing, "unexpected bytes after the last bundle entry"},
        {truncated, "truncated bundle entry 1"},
        {hugeLength, "truncated bundle entry 0"},
        {with({{"../up", {}}}), "unsafe file path in bundle"},
        {with({{"/abs", {}}}), "unsafe file path in bundle"},
        {with({{"a", {}}, {"a", {}}}), "file listed twice in bundle: a"},
    };
    for (const auto& [bytes, message] : bad) {
        EXPECT_FALSE(AssetBundle::Parse(bytes, error)) << message;
        // The message must stand at the very start. The error string is shared by all rows, so
        // Parse has to replace the old text; appending to it would fail here.
        EXPECT_EQ(error.rfind(message, 0), 0u) << error;
    }
}

TEST(Sha256Test, KnownDigests) {
    EXPECT_EQ(Sha256::Hex(""), "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855");
    EXPECT_EQ(Sha256::Hex("abc"), "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
    EXPECT_TRUE(Sha256::IsHexDigest(Sha256::Hex("abc")));
    // Right length but uppercase: only lowercase digits count, which lets digests be compared as
    // plain strings.
    EXPECT_FALSE(Sha256::IsHexDigest(std::string(64, 'A')));
    // Right letters but one character short.
    EXPECT_FALSE(Sha256::IsHexDigest(std::string(63, 'a')));
}

// The catalog tool over a small assets folder.
class CatalogBuilderTest : public ::testing::Test {
protected:
    void SetUp() override {
        // References are ordinary string values at any depth: this scene names models/bed inside a
        // nested object and the panel in a top-level field.
        dir.Put("assets/scenes/Home.json",
                R"({"objects": [{"model": {"asset": "models/bed"}}], "panel": "UI/PauseUI/PauseUI"})");
        // The text contains the key Scene/Home inside a longer sentence. Only a whole string equal
        // to a key may count as a reference.
        dir.Put("assets/prefabs/UI/PauseUI/PauseUI.json",
                R"({"name": "PauseUI", "text": "Scene/Home is not a key here"})");
        // Names the same model twice, to show that a dependency is listed once.
        dir.Put("assets/prefabs/table.json",
                R"({"name": "table", "model": "models/table", "again": "models/table"})");
        // Names one asset in two ways, by its file path without the suffix and by its key.
        dir.Put("assets/scenes/Room.json", R"({"placed": ["prefabs/table", "table"]})");
        dir.Put("assets/models/bed.json", "{}");
        dir.Put("assets/models/table.json", "{}");
        dir.Put("assets/models/notes.txt", "not matched by the suffix");
        // Two files that name each other. They form a cycle only when a group covers the whole
        // folder under the prefix L/, so the other builds are not disturbed by them.
        dir.Put("assets/loop/a.json", R"({"next": "L/b"})");
        dir.Put("assets/loop/b.json", R"({"next": ["L/a"]})");
    }

    // Writes the groups text to disk and builds from it. The output folder stays the same between
    // calls in one test, so a second call meets the files of the first; the rebuild checks depend
    // on that. The URL is only looked for as text in settings.json.
    std::optional<Catalog> Run(const std::string& groups, std::string& error) {
        dir.Put("groups.json", groups);
        return CatalogBuilder::Run(
            {dir / "assets", dir / "groups.json", dir / "out", "http://127.0.0.1:1/catalog.json"}, error);
    }

    test::ScratchDir dir;
};

TEST_F(CatalogBuilderTest, KeysBundlesAndDependenciesFromTheAssetsFolder) {
    std::string error;
    // A group without a packing field becomes one bundle, while \"separately\" makes one bundle
    // per asset. The last group points at a folder that does not exist, and the build must still
    // succeed.
    std::optional<Catalog> catalog = Run(R"({"groups": [
        {"name": "scenes", "packing": "separately", "entries": [{"folder": "scenes", "keyPrefix": "Scene/", "type": "Scene"}]},
        {"name": "ui", "labels": ["UI"], "entries": [{"folder": "prefabs/UI", "keyPrefix": "UI/", "type": "Prefab"}]},
        {"name": "prefabs", "entries": [{"folder": "prefabs", "type": "Prefab"}]},
        {"name": "models", "location": "remote", "labels": ["Remote"],
         "entries": [{"folder": "models", "keyPrefix": "models/", "type": "Model", "labels": ["Furniture"]}]},
        {"name": "missing", "entries": [{"folder": "nowhere", "type": "Prefab"}]}]})",
                                         error);
    ASSERT_TRUE(catalog) << error;
    // A key is the prefix plus the path below the entry's folder, without the suffix:
    // prefabs/UI/PauseUI/PauseUI.json under folder prefabs/UI with prefix UI/ gives
    // UI/PauseUI/PauseUI. Assets come in the order of the groups.
    std::vector<std::string> keys;
    for (const CatalogAsset& a : catalog->assets())
        keys.push_back(a.key);
    // The UI folder is claimed by its own group before the general prefabs folder.
    EXPECT_EQ(keys, (std::vector<std::string>{"Scene/Home", "Scene/Room", "UI/PauseUI/PauseUI", "table",
                                              "models/bed", "models/table"}));
    // The scene file names models/bed first, so this list does not follow the order of mention.
    EXPECT_EQ(catalog->Find("Scene/Home")->dependencies,
              (std::vector<std::string>{"UI/PauseUI/PauseUI", "models/bed"}));
    EXPECT_TRUE(catalog->Find("UI/PauseUI/PauseUI")->dependencies.empty());
    EXPECT_EQ(catalog->Find("table")->dependencies, std::vector<std::string>{"models/table"});
    // Named by key or by its file, a dependency is listed once.
    EXPECT_EQ(catalog->Find("Scene/Room")->dependencies, std::vector<std::string>{"table"});
    // The group's labels come first, then those of the entry.
    EXPECT_EQ(catalog->Find("models/bed")->labels, (std::vector<std::string>{"Remote", "Furniture"}));
    // A separately packed bundle is named after its group and key, with the slash turned into an
    // underscore.
    EXPECT_EQ(catalog->Find("Scene/Home")->bundle, "scenes_Scene_Home");
    // notes.txt is left out because an entry without a suffix field takes only .json files.
    EXPECT_EQ(catalog->FindBundle("models")->files,
              (std::vector<std::string>{"models/bed.json", "models/table.json"}));
    // Labels of groups and entries are merged and sorted.
    EXPECT_EQ(catalog->declaredLabels(), (std::vector<std::string>{"Furniture", "Remote", "UI"}));

    // Every bundle written is the one the catalog describes.
    for (const CatalogBundle& b : catalog->bundles()) {
        std::string folder = b.location == BundleLocation::Remote ? "out/remote/" : "out/bundles/";
        std::optional<std::vector<std::uint8_t>> bytes = File::ReadAllBytes(dir / (folder + b.file));
        ASSERT_TRUE(bytes) << b.file;
        EXPECT_EQ(static_cast<std::int64_t>(bytes->size()), b.size);
        EXPECT_EQ(Sha256::Hex(*bytes), b.hash);
        // The name carries the first 12 digits of the content hash, so changed content gets a new
        // file name.
        EXPECT_EQ(b.file, b.name + "_" + b.hash.substr(0, 12) + ".bundle");
    }
    std::string text = *File::ReadAllText(dir / "out/catalog.json");
    // The hash file holds the digest of the exact catalog text, followed by a newline.
    EXPECT_EQ(*File::ReadAllText(dir / "out/catalog.hash"), Sha256::Hex(text) + "\n");
    EXPECT_EQ(*File::ReadAllText(dir / "out/remote/catalog.json"), text);
    EXPECT_NE(File::ReadAllText(dir / "out/settings.json")->find("http://127.0.0.1:1/catalog.json"),
              std::string::npos);

    // A rebuild after a change replaces the changed bundle and keeps the version stable otherwise.
    std::string before = catalog->version();
    std::string oldModels = catalog->FindBundle("models")->file;
    // Same input, same version: it must not depend on when or how often the build runs.
    ASSERT_EQ(Run(*File::ReadAllText(dir / "groups.json"), error)->version(), before);
    dir.Put("assets/models/bed.json", R"({"v": 2})");
    std::optional<Catalog> rebuilt = Run(*File::ReadAllText(dir / "groups.json"), error);
    ASSERT_TRUE(rebuilt) << error;
    EXPECT_NE(rebuilt->version(), before);
    // The old bundle has a different file name, so it would stay behind unless the build removed
    // it.
    EXPECT_FALSE(File::Exists(dir / ("out/remote/" + oldModels)));
    EXPECT_TRUE(File::Exists(dir / ("out/remote/" + rebuilt->FindBundle("models")->file)));
}

TEST_F(CatalogBuilderTest, BadGroupsAndClashingKeysAreReported) {
    // Two rows use a suffix equal to the whole file name, which leaves nothing of the path in the
    // key. Suffix a.json with prefix x gives key x, and group a packed separately then makes
    // bundle a_x, the name of the other group. In the same way prefabs/table.json gets key k/bed,
    // which models/bed.json already has. The last row covers the whole loop folder, so L/a and L/b
    // depend on each other.
    const std::pair<std::string, std::string> cases[] = {
        {"[]", "expected an object with a \"groups\" array"},
        {R"({"groups": [{"entries": []}]})", "groups[0].name: missing"},
        {R"({"groups": [{"name": "a b", "entries": []}]})", "groups[0].name: expected letters"},
        {R"({"groups": [{"name": "a", "location": "cloud", "entries": []}]})", "groups[0].location"},
        {R"({"groups": [{"name": "a", "packing": "tight", "entries": []}]})", "groups[0].packing"},
        {R"({"groups": [{"name": "a", "entries": [{"folder": "../etc", "type": "T"}]}]})",
         "must be a folder inside"},
        {R"({"groups": [{"name": "a", "entries": [{"folder": "models"}]}]})",
         "groups[0].entries[0].type: missing"},
        {R"({"groups": [{"name": "a", "entries": []}, {"name": "a", "entries": []}]})",
         "groups[1].name: another group is named 'a'"},
        {R"({"groups": [{"name": "a_x", "entries": [{"folder": "models", "type": "M"}]},
                        {"name": "a", "packing": "separately", "entries": [{"folder": "loop", "suffix": "a.json", "keyPrefix": "x", "type": "M"}]}]})",
         "two bundles would be named 'a_x'"},
        {R"({"groups": [{"name": "a", "entries": [{"folder": "models", "keyPrefix": "k/", "type": "M"}]},
                        {"name": "b", "entries": [{"folder": "prefabs", "suffix": "table.json", "keyPrefix": "k/bed", "type": "M"}]}]})",
         "key 'k/bed' is given to both models/bed.json and prefabs/table.json"},
        {R"({"groups": [{"name": "a", "entries": [{"folder": "loop", "keyPrefix": "L/", "type": "M"}]}]})",
         "depends on itself through its dependencies"},
    };
    for (const auto& [groups, message] : cases) {
        std::string error;
        // Only groups.json changes from row to row; the assets are those written by SetUp.
        EXPECT_FALSE(Run(groups, error)) << groups;
        EXPECT_NE(error.find(message), std::string::npos) << "got: " << error << "\nwanted: " << message;
    }
}

}  // namespace
