#pragma once

#include <string>

#include "config/BaseCfgData.h"
#include "home/HomeConfig.h"

namespace th {

// The home's zone table, "HomeConfig".
class HomeData : public BaseCfgData<HomeConfig, HomeData> {
public:
    static constexpr const char* kTableName = "HomeConfig";

    explicit HomeData(std::string name = kTableName) : BaseCfgData(std::move(name)) {}
};

}  // namespace th
