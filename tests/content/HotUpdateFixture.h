/*
 * Sets up an update test: remote content is served on loopback, and listeners on the shared
 * HotUpdateManager append each event to a vector. A test starts an update, lets Run step it to its
 * end and then compares the vectors with the expected sequence.
 */
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "ContentServer.h"
#include "content/HotUpdateManager.h"
#include "platform/assets/ContentFixture.h"
#include "platform/async/Task.h"

namespace th::test {

using State = HotUpdateManager::UpdateState;

// The fixture's content with its remote part served on loopback, and a record of everything the
// manager tells its listeners.
class HotUpdateFixture : public ContentFixture {
protected:
    void SetUp() override {
        ContentFixture::SetUp();
        ServeRemoteContent();
        HotUpdateManager& m = HotUpdateManager::Instance();
        m.OnUpdateStateChanged.Add([this](State s) { states.push_back(s); });
        m.OnDownloadSizeChanged.Add(
            [this](std::int64_t done, std::int64_t total) { sizes.emplace_back(done, total); });
        m.OnProgressChanged.Add([this](float p) { progress.push_back(p); });
        m.OnError.Add([this](const std::string& e) { errors.push_back(e); });
        m.OnUpdateCompleted.Add([this](bool downloaded) { completed.push_back(downloaded); });
    }

    HotUpdateManager& Manager() { return HotUpdateManager::Instance(); }
    void Run(Task<void> task) {
        // A failed ASSERT leaves this helper but not the test that called it.
        ASSERT_TRUE(StepUntil([&] { return task.IsCompleted(); }));
    }
    // The size of a full download when nothing is cached yet.
    std::int64_t RemoteBytes() const {
        std::int64_t total = 0;
        for (const CatalogBundle& b : catalog.bundles())
            if (b.location == BundleLocation::Remote) total += b.size;
        return total;
    }
    // The request path as the server records it. The catalog must hold this bundle, since the
    // lookup is dereferenced at once.
    std::string PricesPath() const { return "/" + catalog.FindBundle("remote_Data_prices")->file; }

    // Kept in order of arrival over several updates, so a test clears it before checking a second
    // run.
    std::vector<State> states;
    std::vector<std::pair<std::int64_t, std::int64_t>> sizes;
    std::vector<float> progress;
    std::vector<std::string> errors;
    std::vector<bool> completed;
};

}  // namespace th::test
