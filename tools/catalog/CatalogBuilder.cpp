/*
 * Turns a groups file and an assets folder into packed bundles and the catalog that maps asset
 * keys to them. Run drives the job: ParseGroups checks the text, Build scans, links and packs in
 * memory, and after that Run writes the output folder. The first problem ends the work: its
 * message goes into the caller's error string and an empty optional comes back. The order of
 * groups and entries matters, because the first entry that reaches a file keeps it. Outputs whose
 * content is unchanged are not written again, so they keep their file times.
 */
#include "CatalogBuilder.h"

#include <algorithm>
#include <filesystem>
#include <functional>
#include <nlohmann/json.hpp>
#include <set>
#include <system_error>

#include "platform/assets/AssetBundle.h"
#include "platform/assets/Sha256.h"
#include "platform/storage/AssetPath.h"
#include "platform/storage/File.h"

namespace th {

namespace fs = std::filesystem;
using nlohmann::json;

namespace {

// An asset on its way through Build. Its group decides the bundle in a later pass, and its names
// serve only to resolve mentions in other files; neither goes into the catalog.
struct PendingAsset {
    CatalogAsset asset;
    std::string group;
    std::vector<std::string> names;  // spellings files may name it by, besides its key
};

// Appends the strings of an optional array member to out. A missing member counts as success and
// adds nothing. On a wrong item it stops with the strings before it already in out, so callers
// give up the whole parse.
bool ReadTextList(const json& object, const char* name, std::vector<std::string>& out, std::string& error,
                  const std::string& where) {
    auto it = object.find(name);
    if (it == object.end()) return true;
    if (!it->is_array()) {
        error = where + "." + name + ": expected an array of strings";
        return false;
    }
    for (const json& item : *it) {
        if (!item.is_string()) {
            error = where + "." + name + ": expected an array of strings";
            return false;
        }
        out.push_back(item.get<std::string>());
    }
    return true;
}

// Leaves out untouched when an optional member is absent, so callers store the default there
// before the call. The path in where makes messages such as "groups[0].entries[2].folder:
// missing".
bool ReadText(const json& object, const char* name, std::string& out, bool required, std::string& error,
              const std::string& where) {
    auto it = object.find(name);
    if (it == object.end()) {
        if (required) error = where + "." + name + ": missing";
        return !required;
    }
    if (!it->is_string()) {
        error = where + "." + name + ": expected a string";
        return false;
    }
    out = it->get<std::string>();
    return true;
}

// Files under a folder of the assets, relative to the assets root, in name order.
std::vector<std::string> FilesUnder(const fs::path& root, const std::string& folder,
                                    const std::string& suffix) {
    std::vector<std::string> out;
    std::error_code ec;
    fs::path base = root / folder;
    // A folder that does not exist gives an empty list, not an error. The error_code overloads
    // keep the file system calls here from throwing.
    if (!fs::is_directory(base, ec)) return out;
    for (fs::recursive_directory_iterator it(base, ec), end; !ec && it != end; it.increment(ec)) {
        if (!it->is_regular_file(ec)) continue;
        // The generic form has forward slashes on every platform, which asset keys and bundle file
        // names lists rely on.
        std::string relative = fs::relative(it->path(), root, ec).generic_string();
        // An empty suffix takes every file. A path that consists of the suffix alone is left out,
        // as it would have no name.
        if (relative.size() > suffix.size() && relative.ends_with(suffix)) out.push_back(relative);
    }
    // Directory walks come in no fixed order. Sorting keeps the order of assets, and so the files
    // in each bundle and the version text, the same from machine to machine.
    std::sort(out.begin(), out.end());
    return out;
}

// Every string value in a JSON document.
void CollectStrings(const json& value, std::set<std::string>& out) {
    // An explicit stack replaces recursion, so deep nesting does not use up the call stack. The
    // order of visits is of no account, since the results land in a set.
    std::vector<const json*> pending{&value};
    while (!pending.empty()) {
        const json* v = pending.back();
        pending.pop_back();
        if (v->is_string()) {
            out.insert(v->get<std::string>());
        } else if (v->is_structured()) {
            // Iterating an object yields its values, so member names are not collected and cannot
            // create a dependency.
            for (const json& child : *v)
                pending.push_back(&child);
        }
    }
}

// Makes a key usable in a file name: "models/bed" becomes "models_bed". Different keys can come
// out alike, as "a/b" and "a_b" do; Build reports that as a clash of bundle names.
std::string PlainName(const std::string& text) {
    std::string out;
    for (char c : text) {
        bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' ||
                  c == '-';
        out += ok ? c : '_';
    }
    return out;
}

// Skipping an equal write keeps the file's modification time. A file that cannot be read is simply
// written.
bool WriteIfChanged(const fs::path& path, std::string_view text) {
    if (std::optional<std::string> old = File::ReadAllText(path); old && *old == text) return true;
    return File::WriteAllText(path, text);
}

bool WriteBytesIfChanged(const fs::path& path, const std::vector<std::uint8_t>& bytes) {
    if (std::optional<std::vector<std::uint8_t>> old = File::ReadAllBytes(path); old && *old == bytes)
        return true;
    return File::WriteAllBytes(path, bytes);
}

// Removes bundle files of earlier builds that the new catalog no longer names.
void RemoveStaleBundles(const fs::path& folder, const std::set<std::string>& keep) {
    std::error_code ec;
    // The paths are gathered first and deleted after the walk, because removing entries during it
    // leaves open what the iterator sees next.
    std::vector<fs::path> stale;
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        std::string name = it->path().filename().string();
        // The ending matters: catalog.json and catalog.hash share the remote folder with the
        // bundles and must survive.
        if (name.ends_with(".bundle") && !keep.count(name)) stale.push_back(it->path());
    }
    for (const fs::path& p : stale)
        File::Delete(p);
}

}  // namespace

// Checks the shape of the groups text and turns it into groups, stopping at the first mistake.
// Whether the folders exist or hold files is not looked at here.
std::optional<std::vector<ContentGroup>> CatalogBuilder::ParseGroups(std::string_view text,
                                                                     std::string& catalogId,
                                                                     std::string& error) {
    // With exceptions off, a syntax error gives a discarded value, which is not an object and so
    // fails the next test.
    json root = json::parse(text, nullptr, false);
    if (!root.is_object() || !root.contains("groups") || !root["groups"].is_array()) {
        error = "groups: expected an object with a \"groups\" array";
        return std::nullopt;
    }
    catalogId = "Main";
    if (!ReadText(root, "catalogId", catalogId, false, error, "groups")) return std::nullopt;
    std::vector<ContentGroup> groups;
    for (std::size_t i = 0; i < root["groups"].size(); ++i) {
        const json& g = root["groups"][i];
        std::string where = "groups[" + std::to_string(i) + "]";
        if (!g.is_object()) {
            error = where + ": expected an object";
            return std::nullopt;
        }
        ContentGroup group;
        // Defaults for members the group may omit: with just a name and entries it is local and
        // goes into one bundle.
        std::string location = "local";
        std::string packing = "together";
        if (!ReadText(g, "name", group.name, true, error, where) ||
            !ReadText(g, "location", location, false, error, where) ||
            !ReadText(g, "packing", packing, false, error, where) ||
            !ReadTextList(g, "labels", group.labels, error, where))
            return std::nullopt;
        // The name becomes the start of the bundle file name, hence the plain file name check; a
        // dot is refused on top of that.
        if (!Catalog::IsPlainFileName(group.name) || group.name.find('.') != std::string::npos) {
            error = where + ".name: expected letters, digits, '_' or '-'";
            return std::nullopt;
        }
        if (location != "local" && location != "remote") {
            error = where + ".location: expected \"local\" or \"remote\"";
            return std::nullopt;
        }
        if (packing != "together" && packing != "separately") {
            error = where + ".packing: expected \"together\" or \"separately\"";
            return std::nullopt;
        }
        // Build matches assets to groups by name, so two groups with one name would each pick up
        // the other's assets.
        for (const ContentGroup& other : groups) {
            if (other.name == group.name) {
                error = where + ".name: another group is named '" + group.name + "'";
                return std::nullopt;
            }
        }
        group.location = location == "remote" ? BundleLocation::Remote : BundleLocation::Local;
        group.packSeparately = packing == "separately";
        // Unlike the labels, the entries must be present, though the array may be empty.
        auto entries = g.find("entries");
        if (entries == g.end() || !entries->is_array()) {
            error = where + ".entries: expected an array";
            return std::nullopt;
        }
        for (std::size_t j = 0; j < entries->size(); ++j) {
            const json& e = (*entries)[j];
            std::string at = where + ".entries[" + std::to_string(j) + "]";
            if (!e.is_object()) {
                error = at + ": expected an object";
                return std::nullopt;
            }
            GroupEntry entry;
            if (!ReadText(e, "folder", entry.folder, true, error, at) ||
                !ReadText(e, "suffix", entry.suffix, false, error, at) ||
                !ReadText(e, "keyPrefix", entry.keyPrefix, false, error, at) ||
                !ReadText(e, "type", entry.type, true, error, at) ||
                !ReadTextList(e, "labels", entry.labels, error, at) ||
                !ReadTextList(e, "alsoNamed", entry.alsoNamed, error, at))
                return std::nullopt;
            // Build appends this folder to the assets root, so an unacceptable one is refused
            // before any scan.
            if (!AssetPath::IsSafeRelative(entry.folder)) {
                error = at + ".folder: must be a folder inside the assets";
                return std::nullopt;
            }
            group.entries.push_back(std::move(entry));
        }
        groups.push_back(std::move(group));
    }
    return groups;
}

// Works in passes over one pending list: claim files and give keys, find dependencies, assign
// bundles, pack, then fill the catalog. Nothing is written to disk. The bundles map is filled
// before the final validation, so its content counts only when a catalog is returned.
std::optional<Catalog> CatalogBuilder::Build(const std::string& assetsRoot,
                                             const std::vector<ContentGroup>& groups,
                                             const std::string& catalogId,
                                             std::map<std::string, std::vector<std::uint8_t>>& bundles,
                                             std::string& error) {
    fs::path root(assetsRoot);
    std::set<std::string> claimed;
    std::vector<PendingAsset> pending;
    std::map<std::string, std::string> fileOfKey;
    for (const ContentGroup& group : groups) {
        for (const GroupEntry& entry : group.entries) {
            for (const std::string& file : FilesUnder(root, entry.folder, entry.suffix)) {
                // The insert fails for a file an earlier entry took, so with "prefabs/UI" listed
                // before "prefabs" the UI files keep their own prefix and type.
                if (!claimed.insert(file).second) continue;
                // Drops the folder and the slash after it. For folder "prefabs/UI",
                // "prefabs/UI/PauseUI/PauseUI.json" leaves "PauseUI/PauseUI.json"; without the
                // suffix and with prefix "UI/" the key is "UI/PauseUI/PauseUI".
                std::string below = file.substr(entry.folder.size() + 1);
                CatalogAsset asset;
                asset.key = entry.keyPrefix + below.substr(0, below.size() - entry.suffix.size());
                asset.type = entry.type;
                asset.file = file;
                asset.labels = group.labels;
                // Entry labels join those of the group, and a label given by both is kept once.
                for (const std::string& l : entry.labels)
                    if (std::find(asset.labels.begin(), asset.labels.end(), l) == asset.labels.end())
                        asset.labels.push_back(l);
                // Keys are unique across all groups. "a/x.json" and "b/x.json" from two entries
                // without a prefix both give "x" and fail; emplace keeps the first owner, so the
                // message can name both files.
                if (!fileOfKey.emplace(asset.key, file).second) {
                    error =
                        "key '" + asset.key + "' is given to both " + fileOfKey[asset.key] + " and " + file;
                    return std::nullopt;
                }
                std::vector<std::string> names{file.substr(0, file.size() - entry.suffix.size())};
                for (const std::string& prefix : entry.alsoNamed)
                    names.push_back(prefix + below.substr(0, below.size() - entry.suffix.size()));
                pending.push_back({std::move(asset), group.name, std::move(names)});
            }
        }
    }

    // Dependencies: other assets the file mentions, by key or by another of their names (scene
    // files may write "prefabs/table" for the prefab keyed "table").
    std::map<std::string, std::string> keyOfName;
    for (const PendingAsset& p : pending) {
        // Assignment for keys but emplace for the other names: a real key wins over any
        // alternative spelling whatever the order, and of two equal alternatives the first stays.
        keyOfName[p.asset.key] = p.asset.key;
        for (const std::string& name : p.names)
            keyOfName.emplace(name, p.asset.key);
    }
    std::map<std::string, std::vector<std::uint8_t>> contents;
    for (PendingAsset& p : pending) {
        std::optional<std::vector<std::uint8_t>> bytes = File::ReadAllBytes(root / p.asset.file);
        if (!bytes) {
            error = "cannot read " + (root / p.asset.file).string();
            return std::nullopt;
        }
        // Each file is tried as JSON whatever its suffix. One that does not parse, such as an
        // image, is packed all the same and just gets no dependencies.
        json doc = json::parse(bytes->begin(), bytes->end(), nullptr, false);
        if (!doc.is_discarded()) {
            std::set<std::string> strings;
            CollectStrings(doc, strings);
            for (const std::string& s : strings) {
                auto named = keyOfName.find(s);
                // Most strings are ordinary text and match no name. An asset that mentions its own
                // key does not depend on itself.
                if (named == keyOfName.end() || named->second == p.asset.key) continue;
                // Two spellings can lead to one asset, as "table" and "prefabs/table" do, so the
                // list is searched before adding.
                auto& deps = p.asset.dependencies;
                if (std::find(deps.begin(), deps.end(), named->second) == deps.end())
                    deps.push_back(named->second);
            }
        }
        // The bytes are kept for packing, so what was scanned for dependencies is exactly what
        // goes into the bundle.
        contents[p.asset.file] = std::move(*bytes);
    }

    // Bundles: one per group, or one per asset of a group packed separately.
    struct BundlePlan {
        std::string name;
        BundleLocation location;
        std::vector<std::string> files;
        // Tells a group's own shared bundle from another group's bundle that happens to have the
        // same name.
        std::string group;
    };
    std::vector<BundlePlan> plans;
    for (const ContentGroup& group : groups) {
        for (PendingAsset& p : pending) {
            if (p.group != group.name) continue;
            // A separately packed group "props" with the key "models/bed" gives
            // "props_models_bed"; a group packed together uses "props" for all its assets.
            std::string name = group.packSeparately ? group.name + "_" + PlainName(p.asset.key) : group.name;
            auto plan =
                std::find_if(plans.begin(), plans.end(), [&](const BundlePlan& b) { return b.name == name; });
            // Finding a plan is normal only for a further asset of the same group packed together.
            // Anything else is a clash, such as a group "ui_x" beside a separately packed group
            // "ui" that has the key "x".
            if (plan != plans.end() && (group.packSeparately || plan->group != group.name)) {
                error = "two bundles would be named '" + name + "'";
                return std::nullopt;
            }
            if (plan == plans.end()) {
                plans.push_back({name, group.location, {}, group.name});
                // push_back may move the vector's storage, so the iterator is taken afresh.
                plan = plans.end() - 1;
            }
            plan->files.push_back(p.asset.file);
            p.asset.bundle = name;
        }
    }

    // Collects the name and hash of each bundle and the bundle of each key. The catalog version is
    // a hash of this text, so changed content or an asset moved to another bundle gives a new
    // version.
    std::string versionSource;
    std::vector<CatalogBundle> built;
    for (const BundlePlan& plan : plans) {
        std::vector<AssetBundle::File> files;
        for (const std::string& f : plan.files)
            files.push_back({f, contents[f]});
        std::vector<std::uint8_t> packed = AssetBundle::Pack(files);
        CatalogBundle b;
        b.name = plan.name;
        b.location = plan.location;
        b.size = static_cast<std::int64_t>(packed.size());
        b.hash = Sha256::Hex(packed);
        // The hash in the file name makes every version a new URL: no cache between us and the
        // server can hand out an old bundle for a new catalog.
        b.file = plan.name + "_" + b.hash.substr(0, 12) + ".bundle";
        b.files = plan.files;
        versionSource += b.name + ":" + b.hash + "\n";
        // Size and hash are taken before this move empties packed, and b is moved last because its
        // name is the map key here.
        bundles[b.name] = std::move(packed);
        built.push_back(std::move(b));
    }
    for (const PendingAsset& p : pending)
        versionSource += p.asset.key + ">" + p.asset.bundle + "\n";

    // The version is the first 16 hex digits of the hash.
    Catalog catalog(catalogId, Sha256::Hex(versionSource).substr(0, 16));
    // Every label the groups give exists, even when no file carries it in this build.
    std::set<std::string> labels;
    for (const ContentGroup& group : groups) {
        labels.insert(group.labels.begin(), group.labels.end());
        for (const GroupEntry& entry : group.entries)
            labels.insert(entry.labels.begin(), entry.labels.end());
    }
    for (const std::string& label : labels)
        catalog.DeclareLabel(label);
    for (CatalogBundle& b : built)
        catalog.AddBundle(std::move(b));
    for (PendingAsset& p : pending)
        catalog.AddAsset(std::move(p.asset));
    if (!catalog.Validate(error)) return std::nullopt;
    return catalog;
}

// Writes only after Build has succeeded, so a mistake in the groups or assets leaves the output
// folder as it was.
std::optional<Catalog> CatalogBuilder::Run(const Options& options, std::string& error) {
    std::optional<std::string> groupsText = File::ReadAllText(options.groupsFile);
    if (!groupsText) {
        error = "cannot read the groups file " + options.groupsFile;
        return std::nullopt;
    }
    std::string catalogId;
    std::optional<std::vector<ContentGroup>> groups = ParseGroups(*groupsText, catalogId, error);
    if (!groups) return std::nullopt;
    std::map<std::string, std::vector<std::uint8_t>> bundles;
    std::optional<Catalog> catalog = Build(options.assetsRoot, *groups, catalogId, bundles, error);
    if (!catalog) return std::nullopt;

    fs::path out(options.outDir);
    fs::path local = out / "bundles";
    fs::path remote = out / "remote";
    // Both folders are made even if no bundle is remote, since the remote one receives the catalog
    // in any case.
    if (!File::CreateDirectories(local) || !File::CreateDirectories(remote)) {
        error = "cannot create " + out.string();
        return std::nullopt;
    }
    // One set for each folder: when a group changes location, its old bundle is missing from the
    // set of its former folder and gets removed there.
    std::set<std::string> keepLocal;
    std::set<std::string> keepRemote;
    for (const CatalogBundle& b : catalog->bundles()) {
        bool isRemote = b.location == BundleLocation::Remote;
        fs::path target = (isRemote ? remote : local) / b.file;
        (isRemote ? keepRemote : keepLocal).insert(b.file);
        if (!WriteBytesIfChanged(target, bundles[b.name])) {
            error = "cannot write " + target.string();
            return std::nullopt;
        }
    }
    // Runs after every new bundle is in place, so a failed write returns with the earlier bundles
    // still there.
    RemoveStaleBundles(local, keepLocal);
    RemoveStaleBundles(remote, keepRemote);

    std::string text = catalog->ToJson();
    // The hash covers the catalog text alone; the newline belongs to the hash file.
    std::string hash = Sha256::Hex(text) + "\n";
    json settings = {{"remoteCatalogUrl", options.remoteCatalogUrl}};
    // The chain stops at the first failed write, and the files after it stay as an earlier run
    // left them. The same catalog and hash go to both the remote folder and the output root.
    bool ok = WriteIfChanged(remote / "catalog.json", text) &&
              WriteIfChanged(remote / "catalog.hash", hash) &&
              WriteIfChanged(out / "settings.json", settings.dump(2) + "\n") &&
              WriteIfChanged(out / "catalog.hash", hash) && WriteIfChanged(out / "catalog.json", text);
    if (!ok) {
        error = "cannot write the catalog to " + out.string();
        return std::nullopt;
    }
    return catalog;
}

}  // namespace th
