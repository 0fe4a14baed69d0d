#pragma once

#include <string>

namespace th {

// Where the asset system finds its content.
//
// The shipped content folder holds catalog.json (with catalog.hash beside it) and bundles/; an
// optional settings.json there gives {"remoteCatalogUrl": "...", "caFile": "..."}. Empty cache paths mean the
// defaults under the persistent data folder.
struct AssetSettings {
    std::string localContentPath;
    // http:// or https:// URL of the remote catalog (its hash is the same URL with ".hash" for ".json").
    // Empty: no remote content, catalog checks find nothing.
    std::string remoteCatalogUrl;
    // Downloaded bundles (persistent data folder + "/AssetCache").
    std::string cachePath;
    // The catalog an update downloaded (persistent data folder + "/AssetCatalog").
    std::string catalogCachePath;
    long connectTimeoutMs = 5000;
    long timeoutMs = 60000;
    // A download that moves no bytes for this long fails (and may be retried), well before the
    // total timeout.
    long stallTimeoutSeconds = 10;
    // PEM file of the authorities an https content server must be signed by; empty: the system's.
    std::string caFile;

    // The content folder ($TH_CONTENT_DIR, else "content" beside the executable, else the install
    // layout's <bin>/../share/tidyhaven/content, else the one this build tree made), its
    // settings.json, and the default cache paths.
    static AssetSettings Defaults();
    static std::string DefaultContentPath();
    // Reads settings.json of a content folder into these settings; false when there is none or it
    // is malformed (logged).
    bool ReadContentSettings(const std::string& contentPath);
    // Empty cache paths become the defaults.
    void FillDefaults();

    // The folder URL the remote catalog lives in, ending in '/': bundles are fetched from there.
    std::string remoteBaseUrl() const;
    std::string remoteHashUrl() const;
};

}  // namespace th
