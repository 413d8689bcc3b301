/*
 * Answers scale questions by dividing the director's window size by a design size, and walks
 * parent chains to combine node scales and visibility. Results are never cached, so a call
 * reflects the window at that moment. The single instance sits in a function-local static that
 * getInstance and destroyInstance both reach through instanceSlot.
 */
#include "app/KeloScreenManager.h"

#include "engine/base/Size.h"
#include "engine/director/Director.h"
#include "engine/scene/Node.h"

namespace {

// Returned by reference, so creation and deletion write the same variable.
KeloScreenManager*& instanceSlot()
{
    static KeloScreenManager* instance = nullptr;
    return instance;
}

engine::Size windowSize()
{
    return engine::Director::getInstance().getWinSize();
}

} // namespace

KeloScreenManager* KeloScreenManager::getInstance()
{
    KeloScreenManager*& instance = instanceSlot();
    if (!instance)
        instance = new KeloScreenManager();
    return instance;
}

void KeloScreenManager::destroyInstance()
{
    KeloScreenManager*& instance = instanceSlot();
    delete instance;
    // Without this reset getInstance would hand out the deleted object.
    instance = nullptr;
}

// --- Screen scaling ------------------------------------------------------------

float KeloScreenManager::getScreenBigScale(float w, float h) const
{
    engine::Size win = windowSize();
    float x = win.width / w;
    float y = win.height / h;
    // A 1360 x 1536 window against 680 x 1024 gives x = 2 and y = 1.5, so 2: the design becomes
    // 2048 high and loses 512.
    return x > y ? x : y;
}

float KeloScreenManager::getScreenSmallScale(float w, float h) const
{
    engine::Size win = windowSize();
    float x = win.width / w;
    float y = win.height / h;
    // The same window gives 1.5 here: the design is 1020 wide, leaving 340 uncovered.
    return x < y ? x : y;
}

float KeloScreenManager::getScreenFullScaleX(float w) const
{
    return windowSize().width / w;
}

float KeloScreenManager::getScreenFullScaleY(float h) const
{
    return windowSize().height / h;
}

float KeloScreenManager::getScreenBigScale680_1024() const
{
    float x = getScreenFullScaleX680_1024();
    float y = getScreenFullScaleY680_1024();
    return x > y ? x : y;
}

float KeloScreenManager::getScreenSmallScale680_1024() const
{
    float x = getScreenFullScaleX680_1024();
    float y = getScreenFullScaleY680_1024();
    return x < y ? x : y;
}

float KeloScreenManager::getScreenFullScaleX680_1024() const
{
    return windowSize().width / 680.0f;
}

float KeloScreenManager::getScreenFullScaleY680_1024() const
{
    // 1 / 1024 exactly.
    return windowSize().height * 0.0009765625f;
}

float KeloScreenManager::getScreenNodeScaleX(engine::Node* node) const
{
    float scale = 1;
    // Starts at the node itself; a null node yields 1.
    for (engine::Node* n = node; n; n = n->getParent())
        scale *= n->getScaleX();
    return scale;
}

float KeloScreenManager::getScreenNodeScaleY(engine::Node* node) const
{
    float scale = 1;
    for (engine::Node* n = node; n; n = n->getParent())
        scale *= n->getScaleY();
    return scale;
}

bool KeloScreenManager::getScreenNodeVisible(engine::Node* node) const
{
    if (!node)
        return true;
    // Starts at the parent, so a node without one counts as visible.
    for (engine::Node* n = node->getParent(); n; n = n->getParent())
        if (!n->isVisible())
            return false;
    return true;
}

// ==== scene changes ===========================================================
// ==== end of scene changes ====================================================
