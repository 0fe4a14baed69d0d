#pragma once

#include <cstdint>
#include <vector>

#include "map/AccomplishmentItem.h"
#include "platform/core/Ptr.h"
#include "ui/BasePanel.h"

namespace th {

// The album ("AccomplishmentUI"): one page per finished room, in the order the rooms were finished,
// each with its photograph, its stars and the diamonds a replay costs. Opened from the map, whose
// controller it switches back on when it closes.
class AccomplishmentUI : public BasePanel {
public:
    // The page template, placed in the panel; it becomes the first page.
    Ptr<AccomplishmentItem> Item;
    // Replay prices in diamonds by level id.
    std::vector<int32_t> LevelCost;
    // The pages made so far, the template first.
    std::vector<Ptr<AccomplishmentItem>> spawnItems;

    AccomplishmentUI() = default;
    AccomplishmentUI(const AccomplishmentUI&) = default;

    // The close button: the album goes and the map takes input again.
    void CloseAccomplishmentUI();
    // The replay price of a level; negative (logged) when the album has none.
    int32_t CostOf(int32_t id) const;

protected:
    // Makes a page for every finished room up front, all switched off.
    void Awake() override;
    // Shows the finished rooms, adding pages for rooms finished since the last opening.
    void OnEnable() override;

private:
    AccomplishmentItem* MakePage();
};

}  // namespace th
