#pragma once

#include <functional>
#include <string>

#include "guide/BaseGuide.h"
#include "platform/core/Ptr.h"

namespace th {

class GameObject;

// "3": the guide arrow runs from one named object to another's placement area ("Pillow|BedTop").
class LineGuide : public BaseGuide {
public:
    explicit LineGuide(SubGuideConfig config) : BaseGuide(std::move(config)) { InitGuide(); }
    ~LineGuide() override;

    std::string strStart;
    std::string strEnd;
    Ptr<GameObject> goArrow;

protected:
    void InitGuide() override;
    bool ExcuteGuide(const GuideParams& param, std::function<void()> excCB,
                     const GuideParams& paramDone) override;
    // Destroys this guide's arrow.
    void Dispose(bool disposing) override;
};

}  // namespace th
