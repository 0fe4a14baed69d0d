// catalogbuild: builds the keyed asset system's catalog and bundles from the assets folder.
//
//   catalogbuild --assets DIR --groups FILE --out DIR [--remote-url URL] [--stamp FILE]
//
// --stamp names a file touched after every successful run (the build's record that content is
// current, as outputs the run leaves unchanged keep their old times).
#include <cstdio>
#include <string>
#include <string_view>

#include "CatalogBuilder.h"
#include "platform/storage/File.h"

int main(int argc, char** argv) {
    th::CatalogBuilder::Options options;
    std::string stamp;
    for (int i = 1; i + 1 < argc; i += 2) {
        std::string_view arg = argv[i];
        if (arg == "--assets") {
            options.assetsRoot = argv[i + 1];
        } else if (arg == "--groups") {
            options.groupsFile = argv[i + 1];
        } else if (arg == "--out") {
            options.outDir = argv[i + 1];
        } else if (arg == "--remote-url") {
            options.remoteCatalogUrl = argv[i + 1];
        } else if (arg == "--stamp") {
            stamp = argv[i + 1];
        } else {
            std::fprintf(stderr, "catalogbuild: unknown option %s\n", argv[i]);
            return 2;
        }
    }
    if (options.assetsRoot.empty() || options.groupsFile.empty() || options.outDir.empty() || argc % 2 == 0) {
        std::fprintf(
            stderr,
            "usage: catalogbuild --assets DIR --groups FILE --out DIR [--remote-url URL] [--stamp FILE]\n");
        return 2;
    }
    std::string error;
    std::optional<th::Catalog> catalog = th::CatalogBuilder::Run(options, error);
    if (!catalog) {
        std::fprintf(stderr, "catalogbuild: %s\n", error.c_str());
        return 1;
    }
    if (!stamp.empty() && !th::File::WriteAllText(stamp, catalog->version() + "\n")) return 1;
    std::printf("catalogbuild: %zu assets in %zu bundles, version %s\n", catalog->assets().size(),
                catalog->bundles().size(), catalog->version().c_str());
    return 0;
}
