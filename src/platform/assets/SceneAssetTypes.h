#pragma once

namespace th {

// The catalog types of scene and prefab files: "Scene" (loadable as a scene) and "Prefab"
// (instantiable), both loaded as SceneFileAsset, built by the scene file loader. Installs the
// catalog's asset resolver for scene files once the asset system is initialised.
class SceneAssetTypes {
public:
    static void Register();
    // Makes scene and prefab files find their assets through the asset system (CatalogAssetResolver),
    // keeping the shipped files as the fallback. Safe to call again.
    static void InstallResolver();
};

}  // namespace th
