/*
 * Turns catalog JSON into checked tables of bundles and assets, and writes them back out. Parse
 * reads each object through Fields, which checks only presence and JSON type, and then hands over
 * to Validate, which checks names and the links between entries. Validate also fills the two index
 * maps that Find and FindBundle search, so entries added by hand cannot be looked up until it has
 * returned true. Lookups return pointers into the catalog's own vectors; these hold only while the
 * catalog lives and nothing more is added.
 */
#include "platform/assets/Catalog.h"

#include <algorithm>
#include <nlohmann/json.hpp>
#include <set>
#include <utility>

#include "platform/assets/Sha256.h"
#include "platform/storage/AssetPath.h"

namespace th {

namespace {

using nlohmann::json;

// Reads the members of one catalog object, remembering the first problem with its path.
class Fields {
public:
    // Keeps references to the object and the error string, so both must outlive the reader.
    Fields(const json& object, std::string path, std::string& error)
        : object_(object), path_(std::move(path)), error_(error) {}

    // A missing optional member counts as success and leaves `out` as it was; an optional member
    // of the wrong type still fails.
    bool Text(const char* name, std::string& out, bool required = true) {
        auto it = object_.find(name);
        if (it == object_.end()) return !required || Fail(name, "missing");
        if (!it->is_string()) return Fail(name, "expected a string");
        out = it->get_ref<const std::string&>();
        return true;
    }
    // The JSON library stores non-negative integers as unsigned and negative ones as signed, hence
    // the two branches. The first accepts up to 2^53, the range where a double holds every integer
    // exactly, which also keeps the cast to int64 from overflowing. A fraction such as 1.5 is
    // refused, while -5 is passed on for the caller to judge.
    bool Integer(const char* name, std::int64_t& out) {
        auto it = object_.find(name);
        if (it == object_.end()) return Fail(name, "missing");
        if (it->is_number_unsigned()) {
            auto value = it->get<std::uint64_t>();
            if (value > (std::uint64_t{1} << 53)) return Fail(name, "too large");
            out = static_cast<std::int64_t>(value);
            return true;
        }
        if (!it->is_number_integer()) return Fail(name, "expected an integer");
        out = it->get<std::int64_t>();
        return true;
    }
    // A missing list is the same as an empty one. Items are appended as they are checked, so a bad
    // third item leaves two in `out`; Parse drops the whole catalog in that case.
    bool TextList(const char* name, std::vector<std::string>& out) {
        auto it = object_.find(name);
        if (it == object_.end()) return true;
        if (!it->is_array()) return Fail(name, "expected an array of strings");
        for (const json& item : *it) {
            if (!item.is_string()) return Fail(name, "expected an array of strings");
            out.push_back(item.get_ref<const std::string&>());
        }
        return true;
    }

private:
    // Returns false so that a reader can report and leave in one expression. A bad size in the
    // third bundle gives "bundles[2].size: expected an integer".
    bool Fail(const char* name, const char* what) {
        error_ = path_ + "." + name + ": " + what;
        return false;
    }

    const json& object_;
    std::string path_;
    std::string& error_;
};

// Works on bytes, not characters. The cast matters: where char is signed, the bytes of non-ASCII
// UTF-8 text would be negative, fall below 0x20 and be refused.
bool IsPrintableText(std::string_view text) {
    if (text.empty()) return false;
    for (char c : text)
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) return false;
    return true;
}

// These words must stay the same as the ones Parse compares against, or ToJson would write
// catalogs that Parse refuses.
const char* LocationName(BundleLocation location) {
    return location == BundleLocation::Remote ? "remote" : "local";
}

}  // namespace

Catalog::Catalog(std::string id, std::string version) : id_(std::move(id)), version_(std::move(version)) {}

// Without slashes, backslashes or colons, and with "." and ".." refused, the name cannot lead out
// of the folder it is joined to. Dots elsewhere are fine: "a..b" passes. The explicit ranges keep
// the answer independent of the locale.
bool Catalog::IsPlainFileName(std::string_view name) {
    if (name.empty() || name == "." || name == ".." || name.size() > 200) return false;
    for (char c : name) {
        bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' ||
                  c == '-' || c == '.';
        if (!ok) return false;
    }
    return true;
}

// Stops at the first problem, leaving its description in `error` and returning no catalog, so a
// caller never gets a half-read one. On success `error` is not touched.
std::optional<Catalog> Catalog::Parse(std::string_view text, std::string& error) {
    json root;
    try {
        root = json::parse(text);
    } catch (const json::exception& e) {
        error = std::string("catalog is not valid JSON: ") + e.what();
        return std::nullopt;
    }
    if (!root.is_object()) {
        error = "catalog: expected an object";
        return std::nullopt;
    }
    Catalog catalog;
    Fields top(root, "catalog", error);
    std::int64_t format = 0;
    // The format is checked before the other members, so a catalog with another layout is reported
    // as an unsupported format and not as some missing member.
    if (!top.Integer("format", format)) return std::nullopt;
    if (format != kFormat) {
        error = "catalog.format: unsupported format " + std::to_string(format);
        return std::nullopt;
    }
    // The short-circuit order matters: reading on after a failure would overwrite the first
    // message.
    if (!top.Text("catalogId", catalog.id_) || !top.Text("version", catalog.version_, false) ||
        !top.TextList("labels", catalog.labels_))
        return std::nullopt;

    auto bundles = root.find("bundles");
    auto assets = root.find("assets");
    // Both arrays must be present, but either may be empty.
    if (bundles == root.end() || !bundles->is_array() || assets == root.end() || !assets->is_array()) {
        error = "catalog: \"bundles\" and \"assets\" must be arrays";
        return std::nullopt;
    }
    for (std::size_t i = 0; i < bundles->size(); ++i) {
        const json& item = (*bundles)[i];
        std::string path = "bundles[" + std::to_string(i) + "]";
        if (!item.is_object()) {
            error = path + ": expected an object";
            return std::nullopt;
        }
        Fields f(item, path, error);
        CatalogBundle b;
        std::string location;
        if (!f.Text("name", b.name) || !f.Text("file", b.file) || !f.Text("location", location) ||
            !f.Integer("size", b.size) || !f.Text("hash", b.hash) || !f.TextList("files", b.files))
            return std::nullopt;
        // The match is exact, so "Remote" with a capital is refused too.
        if (location == "local") {
            b.location = BundleLocation::Local;
        } else if (location == "remote") {
            b.location = BundleLocation::Remote;
        } else {
            error = path + ".location: expected \"local\" or \"remote\"";
            return std::nullopt;
        }
        catalog.bundles_.push_back(std::move(b));
    }
    for (std::size_t i = 0; i < assets->size(); ++i) {
        const json& item = (*assets)[i];
        std::string path = "assets[" + std::to_string(i) + "]";
        if (!item.is_object()) {
            error = path + ": expected an object";
            return std::nullopt;
        }
        Fields f(item, path, error);
        CatalogAsset a;
        if (!f.Text("key", a.key) || !f.Text("type", a.type) || !f.Text("bundle", a.bundle) ||
            !f.Text("file", a.file) || !f.TextList("labels", a.labels) ||
            !f.TextList("dependencies", a.dependencies))
            return std::nullopt;
        catalog.assets_.push_back(std::move(a));
    }
    // The indexes built here hold positions, not pointers, so they stay right when the catalog is
    // moved out to the caller.
    if (!catalog.Validate(error)) return std::nullopt;
    return catalog;
}

std::string Catalog::ToJson() const {
    // The ordered variant keeps members in the order they are assigned; the plain json type would
    // sort them by name.
    nlohmann::ordered_json root;
    root["format"] = kFormat;
    root["catalogId"] = id_;
    root["version"] = version_;
    root["labels"] = labels_;
    root["bundles"] = nlohmann::ordered_json::array();
    for (const CatalogBundle& b : bundles_) {
        nlohmann::ordered_json item;
        item["name"] = b.name;
        item["file"] = b.file;
        item["location"] = LocationName(b.location);
        item["size"] = b.size;
        item["hash"] = b.hash;
        item["files"] = b.files;
        root["bundles"].push_back(std::move(item));
    }
    root["assets"] = nlohmann::ordered_json::array();
    for (const CatalogAsset& a : assets_) {
        nlohmann::ordered_json item;
        item["key"] = a.key;
        item["type"] = a.type;
        item["bundle"] = a.bundle;
        item["file"] = a.file;
        item["labels"] = a.labels;
        item["dependencies"] = a.dependencies;
        root["assets"].push_back(std::move(item));
    }
    return root.dump(2) + "\n";
}

// Neither checks nor indexes the bundle. Growing the vector may move its elements, so pointers
// from earlier lookups must not be used afterwards.
void Catalog::AddBundle(CatalogBundle bundle) {
    bundles_.push_back(std::move(bundle));
}

void Catalog::AddAsset(CatalogAsset asset) {
    assets_.push_back(std::move(asset));
}

// Repeats are dropped here because Validate treats a label declared twice as an error.
void Catalog::DeclareLabel(std::string label) {
    if (std::find(labels_.begin(), labels_.end(), label) == labels_.end())
        labels_.push_back(std::move(label));
}

// May be called again after further additions, since the indexes are rebuilt from nothing. A false
// result can leave them partly filled, so use lookups only after true.
bool Catalog::Validate(std::string& error) {
    if (!IsPrintableText(id_)) {
        error = "catalog.catalogId: expected a non-empty name";
        return false;
    }
    assetIndex_.clear();
    bundleIndex_.clear();
    std::set<std::string, std::less<>> declared;
    for (const std::string& label : labels_) {
        if (!IsPrintableText(label) || !declared.insert(label).second) {
            error = "catalog.labels: empty or repeated label \"" + label + "\"";
            return false;
        }
    }
    // One set for all bundles, local and remote alike, so no two bundles share a file name.
    std::set<std::string, std::less<>> fileNames;
    for (std::size_t i = 0; i < bundles_.size(); ++i) {
        const CatalogBundle& b = bundles_[i];
        std::string path = "bundle '" + b.name + "'";
        if (!IsPlainFileName(b.name)) {
            error = "bundles[" + std::to_string(i) + "].name: expected a plain name";
            return false;
        }
        // emplace leaves an existing entry alone and says so in `second`, which makes filling the
        // index double as the check for duplicates.
        if (!bundleIndex_.emplace(b.name, i).second) {
            error = path + " is listed twice";
            return false;
        }
        if (!IsPlainFileName(b.file) || !fileNames.insert(b.file).second) {
            error = path + ": file must be a plain, unique file name, not \"" + b.file + "\"";
            return false;
        }
        // This is where a parsed -5 is stopped, as Integer lets negative values through. Zero is
        // accepted.
        if (b.size < 0) {
            error = path + ": negative size";
            return false;
        }
        if (!Sha256::IsHexDigest(b.hash)) {
            error = path + ": hash must be a SHA-256 of 64 lowercase hex digits";
            return false;
        }
        // Starts afresh for each bundle: two bundles may hold the same path, because an asset
        // names its bundle as well as its file.
        std::set<std::string, std::less<>> files;
        for (const std::string& f : b.files) {
            if (!AssetPath::IsSafeRelative(f) || !files.insert(f).second) {
                error = path + ": bad or repeated file \"" + f + "\"";
                return false;
            }
        }
    }
    // Must follow the bundle loop, as FindBundle needs the complete bundle index.
    for (std::size_t i = 0; i < assets_.size(); ++i) {
        const CatalogAsset& a = assets_[i];
        if (!IsPrintableText(a.key)) {
            error = "assets[" + std::to_string(i) + "].key: expected a non-empty key";
            return false;
        }
        if (!assetIndex_.emplace(a.key, i).second) {
            error = "asset '" + a.key + "' is listed twice";
            return false;
        }
        if (!IsPrintableText(a.type)) {
            error = "asset '" + a.key + "': expected a type";
            return false;
        }
        const CatalogBundle* bundle = FindBundle(a.bundle);
        if (!bundle) {
            error = "asset '" + a.key + "': no bundle named '" + a.bundle + "'";
            return false;
        }
        // The asset's path must equal a listed one exactly, so it has passed the path check made
        // on the bundle's files and needs none of its own.
        bool listed = false;
        for (const std::string& f : bundle->files)
            listed = listed || f == a.file;
        if (!listed) {
            error = "asset '" + a.key + "': bundle '" + a.bundle + "' holds no file \"" + a.file + "\"";
            return false;
        }
        for (const std::string& label : a.labels) {
            if (!IsPrintableText(label)) {
                error = "asset '" + a.key + "': empty label";
                return false;
            }
        }
    }
    // Dependencies name existing keys and never loop back, so loading always ends. Depth-first with
    // an explicit stack: a long chain must not exhaust the call stack.
    enum class Mark { None, Open, Done };
    // None is not reached yet, Open is on the current path, Done is finished with everything below
    // it. Dependencies get their own pass because an asset may depend on one listed later, which
    // needs the full key index.
    std::vector<Mark> marks(assets_.size(), Mark::None);
    for (std::size_t root = 0; root < assets_.size(); ++root) {
        if (marks[root] != Mark::None) continue;
        std::vector<std::pair<std::size_t, std::size_t>> stack{{root, 0}};  // asset, next dependency
        marks[root] = Mark::Open;
        while (!stack.empty()) {
            // These are references into the stack, so they must not be used after the emplace_back
            // below, which may move its elements.
            auto& [index, next] = stack.back();
            const CatalogAsset& a = assets_[index];
            if (next == a.dependencies.size()) {
                marks[index] = Mark::Done;
                stack.pop_back();
                continue;
            }
            // The position advances before the dependency is entered, so the asset resumes with
            // its next one once that is done.
            const std::string& dep = a.dependencies[next++];
            auto it = assetIndex_.find(dep);
            if (it == assetIndex_.end()) {
                error = "asset '" + a.key + "' depends on unknown key '" + dep + "'";
                return false;
            }
            // An Open dependency lies on the current path. With A needing B and B needing A, A is
            // Open when B reaches it, and the error names A. If B and C both need D, D is already
            // Done the second time and is skipped, so sharing is no cycle.
            if (marks[it->second] == Mark::Open) {
                error = "asset '" + dep + "' depends on itself through its dependencies";
                return false;
            }
            if (marks[it->second] == Mark::None) {
                marks[it->second] = Mark::Open;
                stack.emplace_back(it->second, 0);
            }
        }
    }
    return true;
}

// The key is copied into a string because this map's find takes its own key type, not a
// string_view. Returns null for an unknown key.
const CatalogAsset* Catalog::Find(std::string_view key) const {
    auto it = assetIndex_.find(std::string(key));
    return it == assetIndex_.end() ? nullptr : &assets_[it->second];
}

const CatalogBundle* Catalog::FindBundle(std::string_view name) const {
    auto it = bundleIndex_.find(std::string(name));
    return it == bundleIndex_.end() ? nullptr : &bundles_[it->second];
}

// Results follow catalog order. Validate allows an asset to repeat a label, and the break keeps
// such an asset from appearing twice.
std::vector<const CatalogAsset*> Catalog::WithLabel(std::string_view label) const {
    std::vector<const CatalogAsset*> out;
    for (const CatalogAsset& a : assets_)
        for (const std::string& l : a.labels)
            if (l == label) {
                out.push_back(&a);
                break;
            }
    return out;
}

bool Catalog::HasLabel(std::string_view label) const {
    if (std::find(labels_.begin(), labels_.end(), label) != labels_.end()) return true;
    for (const CatalogAsset& a : assets_)
        if (std::find(a.labels.begin(), a.labels.end(), label) != a.labels.end()) return true;
    return false;
}

// Walks breadth-first. If A needs B and C, and both need D, pending becomes A, B, C, D, D and the
// result A, B, C, D. This is not a loading order, since D comes after the assets that need it.
std::vector<const CatalogAsset*> Catalog::WithDependencies(const CatalogAsset& asset) const {
    std::vector<const CatalogAsset*> out;
    std::set<const CatalogAsset*> seen;
    std::vector<const CatalogAsset*> pending{&asset};
    // Indexed because pending grows inside the loop, which could invalidate iterators.
    for (std::size_t i = 0; i < pending.size(); ++i) {
        const CatalogAsset* a = pending[i];
        if (!seen.insert(a).second) continue;
        out.push_back(a);
        for (const std::string& dep : a->dependencies)
            if (const CatalogAsset* d = Find(dep)) pending.push_back(d);
    }
    return out;
}

// The asset's own bundle comes first. Comparing pointers is enough, since FindBundle gives the
// same element for the same name.
std::vector<const CatalogBundle*> Catalog::BundlesFor(const CatalogAsset& asset) const {
    std::vector<const CatalogBundle*> out;
    for (const CatalogAsset* a : WithDependencies(asset)) {
        const CatalogBundle* b = FindBundle(a->bundle);
        bool known = false;
        for (const CatalogBundle* o : out)
            known = known || o == b;
        if (b && !known) out.push_back(b);
    }
    return out;
}

}  // namespace th
