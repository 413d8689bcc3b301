#pragma once
// The serving scene: the dining wall, the table with the containers the
// dish is laid into, the girl with her four moods (waiting, chewing,
// happy, crying) as looping scene files, the fork in her hand while she
// eats, the countdown badge with its digits, the buttons, the crumbs and
// the sounds of the meal.
#include "tools/assetgen/ContentSet.h"

namespace assetgen {

class ShowScreen : public ContentSet {
public:
    const char* name() const override { return "show"; }
    void build(AssetWriter& out, const FontLibrary& fonts) override;
};

} // namespace assetgen
