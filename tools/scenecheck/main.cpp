// scenecheck: validates scene and prefab files and prints what they build.
//
//   scenecheck [ASSETS_DIR | FILE]...    check every file under ASSETS_DIR/scenes and ASSETS_DIR/prefabs
//                                        (default: the assets folder), or the files given
//   scenecheck --tree [--fields] FILE    print the object tree FILE builds (with component values)
//   scenecheck --types                   list the registered component types and their members
//
// Exits 1 when any file has an error, 2 on bad usage.

#include <filesystem>
#include <iostream>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/log/Debug.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/FileAssetResolver.h"
#include "platform/scene/SceneAssets.h"
#include "platform/scene/SceneChecker.h"
#include "platform/storage/Storage.h"

namespace {

namespace fs = std::filesystem;
using th::SceneChecker;

int Usage() {
    std::cerr << "usage: scenecheck [ASSETS_DIR | FILE]...\n"
                 "       scenecheck --tree [--fields] FILE\n"
                 "       scenecheck --types\n";
    return 2;
}

// The assets folder a file belongs to: the parent of the "scenes" or "prefabs" folder above it.
std::string AssetsRootOf(const fs::path& file) {
    fs::path absolute = fs::absolute(file);
    for (fs::path dir = absolute.parent_path(); dir.has_relative_path(); dir = dir.parent_path()) {
        if (dir.filename() == "scenes" || dir.filename() == "prefabs") return dir.parent_path().string();
    }
    return absolute.parent_path().string();
}

void UseAssetsRoot(const std::string& root) {
    th::Storage::SetAssetsRoot(root);
    th::SceneAssets::SetResolver(std::make_shared<th::FileAssetResolver>(root));
}

void PrintErrors(const std::vector<th::SceneError>& errors) {
    for (const th::SceneError& error : errors)
        std::cout << "  " << th::SceneErrorKindName(error.kind) << ": " << error.ToString() << '\n';
}

int ListTypes() {
    for (const th::ComponentType* type : th::ComponentRegistry::All()) {
        std::cout << type->name();
        if (type->isAbstract()) std::cout << " (base)";
        if (type->base()) std::cout << " : " << type->base()->name();
        std::cout << '\n';
        for (const th::ComponentMember* member : type->members())
            std::cout << "    " << member->name << '\n';
    }
    return 0;
}

int PrintTree(const std::string& file, bool fields) {
    UseAssetsRoot(AssetsRootOf(file));
    std::vector<th::SceneError> errors;
    std::cout << SceneChecker::Tree(file, AssetsRootOf(file), fields, errors);
    if (errors.empty()) return 0;
    std::cout << errors.size() << " error(s):\n";
    PrintErrors(errors);
    return 1;
}

int Check(const std::vector<std::string>& targets) {
    std::size_t files = 0;
    std::size_t failed = 0;
    for (const std::string& target : targets) {
        std::vector<SceneChecker::FileReport> reports;
        if (fs::is_directory(target)) {
            UseAssetsRoot(target);
            reports = SceneChecker::CheckAll(target);
            if (reports.empty()) std::cout << "scenecheck: no scene or prefab files under " << target << '\n';
        } else {
            std::string root = AssetsRootOf(target);
            UseAssetsRoot(root);
            reports.push_back(SceneChecker::CheckFile(target, root));
        }
        for (const SceneChecker::FileReport& report : reports) {
            ++files;
            if (report.ok()) {
                std::cout << "ok " << report.file << " (" << (report.isScene ? "scene" : "prefab") << ", "
                          << report.objectCount << " objects)\n";
                continue;
            }
            ++failed;
            std::cout << "FAILED " << report.file << '\n';
            PrintErrors(report.errors);
        }
    }
    std::cout << "scenecheck: " << files << " file(s), " << failed << " with errors\n";
    return failed == 0 ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    // Problems are printed with their files; the engine's own log would repeat them.
    th::Debug::SetEchoToStderr(false);
    th::Engine::Reset();
    if (!args.empty() && args[0] == "--types") return args.size() == 1 ? ListTypes() : Usage();
    if (!args.empty() && args[0] == "--tree") {
        bool fields = args.size() == 3 && args[1] == "--fields";
        if (args.size() != (fields ? 3u : 2u)) return Usage();
        return PrintTree(args.back(), fields);
    }
    for (const std::string& arg : args) {
        if (!arg.empty() && arg[0] == '-') return Usage();
    }
    if (args.empty()) args.push_back(th::Storage::assetsRoot());
    return Check(args);
}
