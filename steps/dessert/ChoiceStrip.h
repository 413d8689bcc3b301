#pragma once
// What the four choice strips of the dessert and the table share: the
// strip's scene file as its UI node, then eight icons numbered 1 to 8 from
// the start of the strip, each showing prefix + N + ".png", pulled out or
// tapped to choose.
#include <string>
#include <vector>

#include "app/KeloReaderManager.h"
#include "engine/base/Log.h"
#include "engine/base/RefPtr.h"
#include "interaction/KeloListView.h"

namespace choicestrip {

// Icons in every strip.
constexpr int kIconCount = 8;

template <class Icon>
bool build(KeloListView* strip, const std::string& sceneFile, const std::string& iconPrefix, int style)
{
    engine::Node* ui = KeloReaderManager::getNodeFromStudio680_1024(sceneFile, ALIGN_BOTTOM_CENTER, SCALE_FIT);
    if (!ui) {
        engine::log("choice strip: no scene %s", sceneFile.c_str());
        return false;
    }
    strip->setUINode(ui);
    strip->addChild(ui);

    // The autorelease pool holds each new icon until the strip takes it.
    std::vector<KeloListIconView*> icons;
    for (int n = 1; n <= kIconCount; ++n) {
        Icon* icon = Icon::create();
        if (!icon)
            continue;
        icon->setIconNum(n);
        icon->setListView(strip);
        icon->setIconStyle(style);
        icon->addFile(iconPrefix + std::to_string(n) + ".png");
        // Named after its picture ("xiguan_ui3"), for scripts and tests.
        icon->setName(iconPrefix.substr(iconPrefix.rfind('/') + 1) + std::to_string(n));
        icons.push_back(icon);
    }
    strip->setIsDroped(true);
    strip->addIconView(icons, LIST_HORIZONTAL);
    strip->onRunEndSlideStart();
    return true;
}

} // namespace choicestrip
