#pragma once

#include <cstdint>

#include "platform/scene/EnumNames.h"

namespace th {

// The kind of a surface, and the kinds a piece accepts. Values are what saves and rules store and
// compare; the member names are the designers' own.
enum class Type : int32_t {
    占位 = -1,           // placeholder, no real kind
    左墙 = 0,            // left wall
    右墙 = 1,            // right wall
    地面 = 2,            // floor
    桌子 = 3,            // table top
    桌子的柜子 = 4,      // table cabinet
    桌子的木板 = 5,      // table board
    书架 = 6,            // bookshelf
    书架侧边的木板 = 7,  // bookshelf side board
    木板 = 8,            // board / plank
    收纳箱子 = 9,        // storage box
    书 = 10,             // book
    吸附 = 11,           // attach (snap) surface
    出纳箱子 = 12,       // dispensing box
    床 = 13,             // bed
    床靠背 = 14,         // bed headboard
    窗户 = 15,           // window
    椅子 = 16,           // chair
    椅子靠背 = 17,       // chair back
    拖动物体 = 18,       // the top surface carried by a movable piece
    挂钩 = 19,           // hook
    挂钩类型2 = 20,      // hook, second type
};

}  // namespace th

// Scene files may name a kind ("地面") or give its number (2).
TH_ENUM(th::Type, 占位, 左墙, 右墙, 地面, 桌子, 桌子的柜子, 桌子的木板, 书架, 书架侧边的木板, 木板, 收纳箱子,
        书, 吸附, 出纳箱子, 床, 床靠背, 窗户, 椅子, 椅子靠背, 拖动物体, 挂钩, 挂钩类型2);
