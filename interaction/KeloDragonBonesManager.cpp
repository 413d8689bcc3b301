/*
 * Creates a DragonBonesView, loads its animation, then scales and places it for the window.
 * Scaling has to come before placing, because the top and bottom alignments use the scaled height
 * of the design.
 */
#include "interaction/KeloDragonBonesManager.h"

#include "engine/director/Director.h"
#include "interaction/DragonBonesView.h"

namespace {
constexpr float kDesignW = 680;
constexpr float kDesignH = 1024;
} // namespace

DragonBonesView* KeloDragonBonesManager::getActionNodeFromDragonBones(std::string skeFile, std::string texFile,
                                                                      ALIGNTYPE align, SCALETYPE scale, int playTimes)
{
    DragonBonesView* view = DragonBonesView::create();
    if (!view)
        return nullptr;
    view->addDragonBonesAnimate(skeFile, texFile, playTimes);

    const KeloScreenManager* screen = KeloScreenManager::getInstance();
    switch (scale) {
    case SCALE_COVER:
        view->setScale(screen->getScreenBigScale(kDesignW, kDesignH));
        break;
    case SCALE_FIT:
        view->setScale(screen->getScreenSmallScale(kDesignW, kDesignH));
        break;
    case SCALE_STRETCH:
        view->setScaleX(screen->getScreenFullScaleX(kDesignW));
        view->setScaleY(screen->getScreenFullScaleY(kDesignH));
        break;
    // One factor goes to both axes here, so the figure keeps its proportions; only SCALE_STRETCH
    // can distort it.
    case SCALE_FULL_WIDTH:
        view->setScale(screen->getScreenFullScaleX(kDesignW));
        break;
    case SCALE_FULL_HEIGHT:
        view->setScale(screen->getScreenFullScaleY(kDesignH));
        break;
    default:
        break;
    }

    const engine::Size window = engine::Director::getInstance().getWinSize();
    // Read back from the view, so it is right for every scale type, including one the switch above
    // leaves untouched.
    const float sy = view->getScaleY();
    view->setPosition(0, 0);
    switch (align) {
    case ALIGN_CENTER:
        view->setPosition(window.width / 2, window.height / 2);
        break;
    case ALIGN_TOP_CENTER:
        // Half the scaled design height below the top edge: with a window 2048 high and sy 1.5, y
        // is 2048 - 768 = 1280, and the design reaches from 512 up to 2048.
        view->setPosition(window.width * 0.5f, window.height - sy * kDesignH / 2);
        break;
    case ALIGN_BOTTOM_CENTER:
        view->setPosition(window.width * 0.5f, sy * kDesignH / 2);
        break;
    default:
        break;
    }
    return view;
}
