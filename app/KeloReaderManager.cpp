/*
 * Turns a scene file into a node fitted to the window. The loading calls all go through load(),
 * which creates the node, scales it and then places it; they differ in the design size and in
 * whether the anchor is kept. No state is held between calls: the scale factors come from
 * KeloScreenManager and the window size from the director, both read at the time of the call, so a
 * node already loaded does not follow a later change of window size.
 */
#include "app/KeloReaderManager.h"

#include "engine/base/Log.h"
#include "engine/base/Size.h"
#include "engine/director/Director.h"
#include "engine/scene/Node.h"
#include "engine/studio/SceneFileReader.h"
#include "engine/studio/SceneTimeline.h"

namespace {

constexpr float kDesignWidth = 680;
constexpr float kDesignHeight = 1024;

// Scaling has to come before alignment, because applyAlign reads the node's scale to work out how
// much room the design takes up.
engine::Node* load(const std::string& file, ALIGNTYPE align, SCALETYPE scale, float w, float h, bool keepAnchor)
{
    engine::Node* node = engine::SceneFileReader::createNode(file);
    if (!node)
        return nullptr;
    KeloReaderManager::applyScale(node, scale, w, h);
    KeloReaderManager::applyAlign(node, align, w, h, keepAnchor);
    return node;
}

} // namespace

engine::Node* KeloReaderManager::getNodeFromStudio(std::string file, ALIGNTYPE align, SCALETYPE scale, float w,
                                                   float h)
{
    return load(file, align, scale, w, h, false);
}

engine::Node* KeloReaderManager::getNodeFromStudio680_1024(std::string file, ALIGNTYPE align, SCALETYPE scale)
{
    return load(file, align, scale, kDesignWidth, kDesignHeight, true);
}

engine::Node* KeloReaderManager::getActionNodeFromStudio(std::string file, ALIGNTYPE align, SCALETYPE scale,
                                                         bool loop)
{
    // Goes through the general variant, so a centred node gets a centre anchor here, unlike one
    // from getNodeFromStudio680_1024.
    engine::Node* node = getNodeFromStudio(file, align, scale, kDesignWidth, kDesignHeight);
    if (!node)
        return nullptr;
    engine::SceneTimeline* timeline = engine::SceneFileReader::createTimeline(file);
    if (!timeline) {
        // A file without a timeline still gives a usable node; it just does not move.
        engine::log("scene file %s: no timeline", file.c_str());
        return node;
    }
    node->runAction(timeline);
    timeline->gotoFrameAndPlay(0, loop);
    return node;
}

void KeloReaderManager::applyScale(engine::Node* node, SCALETYPE scale, float w, float h)
{
    KeloScreenManager* screen = KeloScreenManager::getInstance();
    switch (scale) {
    case SCALE_COVER:
        node->setScale(screen->getScreenBigScale(w, h));
        break;
    case SCALE_FIT:
        node->setScale(screen->getScreenSmallScale(w, h));
        break;
    // The one mode with a separate factor for each axis, so it can change the picture's
    // proportions. The two modes below use a single axis's factor for both.
    case SCALE_STRETCH:
        node->setScaleX(screen->getScreenFullScaleX(w));
        node->setScaleY(screen->getScreenFullScaleY(h));
        break;
    case SCALE_FULL_WIDTH:
        node->setScale(screen->getScreenFullScaleX(w));
        break;
    case SCALE_FULL_HEIGHT:
        node->setScale(screen->getScreenFullScaleY(h));
        break;
    default:
        // SCALE_NONE and anything unknown: as loaded.
        break;
    }
}

void KeloReaderManager::applyAlign(engine::Node* node, ALIGNTYPE align, float w, float h, bool keepAnchor)
{
    engine::Size win = engine::Director::getInstance().getWinSize();
    const float W = win.width;
    const float H = win.height;
    // The scaled design, not the node's content size.
    const float sw = node->getScaleX() * w;
    const float sh = node->getScaleY() * h;

    node->setPosition(0, 0);
    switch (align) {
    case ALIGN_CENTER:
        // The kept-anchor placement positions the lower left corner, which suits a node anchored
        // there. In a 540 x 960 window, 680 x 1024 at scale 0.75 takes 510 x 768, so the corner
        // goes to (15, 96).
        if (keepAnchor) {
            node->setPosition((W - sw) / 2, (H - sh) / 2);
        } else {
            // With the anchor in the middle, the node's own content size decides what is centred,
            // and w and h play no part in the position.
            node->setAnchorPoint({0.5f, 0.5f});
            node->setPosition(W / 2, H / 2);
        }
        break;
    case ALIGN_LEFT_BOTTOM:
        node->setPosition(0, 0);
        break;
    case ALIGN_LEFT_TOP:
        // keepAnchor makes no difference to the edge and corner cases: they place the lower left
        // corner of the scaled design. With a height of 768 in a 960 window, the top case puts it
        // at y 192.
        node->setPosition(0, H - sh);
        break;
    case ALIGN_LEFT_CENTER:
        node->setPosition(0, (H - sh) / 2);
        break;
    case ALIGN_TOP_CENTER:
        node->setPosition((W - sw) / 2, H - sh);
        break;
    case ALIGN_RIGHT_BOTTOM:
        node->setPosition(W - sw, 0);
        break;
    case ALIGN_RIGHT_TOP:
        node->setPosition(W - sw, H - sh);
        break;
    case ALIGN_RIGHT_CENTER:
        node->setPosition(W - sw, (H - sh) / 2);
        break;
    case ALIGN_BOTTOM_CENTER:
        // Same choice as for the centre, but only horizontally: the design's lower edge rests on
        // the window's in both branches.
        if (keepAnchor) {
            node->setPosition((W - sw) / 2, 0);
        } else {
            node->setAnchorPoint({0.5f, 0.0f});
            node->setPosition(W / 2, 0);
        }
        break;
    default:
        // ALIGN_NONE and anything unknown: stays at the origin.
        break;
    }
}
