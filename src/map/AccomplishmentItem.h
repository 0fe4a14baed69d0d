#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/core/Ptr.h"

namespace th {

class Button;
class Image;
class Sprite;
class Text;

// One page of the album: the photograph of a finished room, the stars the player earned there and
// the diamonds a replay costs. Its replay button pays the price and starts the room afresh.
class AccomplishmentItem : public Behaviour {
public:
    int32_t StarCount = 0;  // kept for the designers
    int32_t CurentLevel = 0;
    // Diamonds a replay costs; negative when the album has no price for the room (no replay).
    int32_t CurrentCost = 0;
    std::vector<Ptr<Image>> Stars;
    Ptr<Text> CoastText;
    Ptr<Image> LevelImg;
    // The room's title from the level table, under the photograph.
    Ptr<Text> TitleText;
    // The replay button, switched off for a room without a price.
    Ptr<Button> RestartButton;
    // Shown in place of a photograph that is missing or cannot be read.
    std::shared_ptr<Sprite> Placeholder;

    AccomplishmentItem() = default;
    AccomplishmentItem(const AccomplishmentItem&) = default;

    // Shows the room `id` at the replay price `cost` and switches the page on.
    void Init(int32_t id, int32_t cost);
    // The replay button: pays the price in diamonds, then starts the room with its stars cleared.
    void ClickRestart();

    // The photograph the ending screen took of room `id`, or null when there is none or it does not
    // decode.
    static std::shared_ptr<Sprite> LoadPhoto(int32_t id);

protected:
    bool receivesUpdates() const override { return false; }

private:
    void ShowStars(int32_t earned);
    void Replay();
};

}  // namespace th
