/*
 * Empties a row by taking its first waiting piece, letting the row settle and handing the piece to
 * the autoplayer, until none waits or the head cannot be moved.
 */
#include "autoplay/RowPlay.h"

#include <cmath>
#include <optional>
#include <string>

#include "autoplay/LevelAutoplayer.h"
#include "level/boxes/Leve4Uniquelogic.h"
#include "level/drag/BaseFunitureRayCast.h"
#include "platform/core/GameObject.h"

namespace th {

namespace {

constexpr int kFramesPerSecond = 60;

// The piece at the head of the row: the first that still waits.
BaseFunitureRayCast* Head(const Leve4Uniquelogic& row) {
    for (const Ptr<BaseFunitureRayCast>& piece : row.DragFuniture) {
        if (piece && piece->Message.FunitureState == FunitureState::NotActive &&
            piece->gameObject()->activeInHierarchy())
            return piece.get();
    }
    return nullptr;
}

}  // namespace

bool RowPlay::Empty(Leve4Uniquelogic& row, RoomReport& report) {
    Ptr<Leve4Uniquelogic> held(&row);
    // The row closes up over its move time after every put.
    const int settle = static_cast<int>(std::ceil(row.MoveTime * kFramesPerSecond)) + 5;
    while (held) {
        BaseFunitureRayCast* piece = Head(*held);
        if (!piece) return true;
        // The wait is the move time in frames plus five: 0.5 seconds gives 30 + 5 = 35. It also
        // runs before the first piece.
        player_.Frames(settle);
        // Read before the drag, so the failure text need not ask the piece afterwards.
        const std::string name = piece->gameObject()->name();
        std::optional<std::string> why = player_.Place(*piece, report);
        if (!why) continue;
        player_.left_.emplace_back(Ptr<BaseFunitureRayCast>(piece), *why);
        // If the failed piece still heads the row, the next round would pick it again without end,
        // so the row is given up. If another piece heads it now, the loop goes on.
        if (Head(*held) == piece) {
            report.failure = name + " could not be put anywhere (" + *why + "), so the row keeps the rest";
            return false;
        }
    }
    return true;
}

}  // namespace th
