#pragma once
// The dessert and table scenes on the game's own content: the game
// launched with consent given, then the scene built at once by the scene
// manager into the main layer, as the flow builds it.
#include <string>

#include "app/KeloData.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Sprite.h"
#include "interaction/KeloListIconView.h"
#include "interaction/KeloListView.h"
#include "tests/app/FlowTestSupport.h"

namespace desserttest {

class DessertFixture : public flowtest::FlowFixture {
protected:
    void SetUp() override
    {
        FlowFixture::SetUp();
        launch(true);
    }

    template <class View>
    View* openScene(CURRENTSCENE scene)
    {
        screen()->changeScene(scene, false);
        advanceFrames(1);
        return dynamic_cast<View*>(mainLayer()->getUINode());
    }

    static KeloData* data() { return KeloData::getInstance(); }

    static engine::Texture* textureOf(const std::string& file)
    {
        return engine::Director::getInstance().getRenderer()->getTextureCache().addImage(file);
    }

    // The texture of the one picture a container holds, or null when empty.
    static engine::Texture* pictureIn(engine::Node* container)
    {
        if (!container || container->getChildrenCount() != 1)
            return nullptr;
        auto* sprite = dynamic_cast<engine::Sprite*>(container->getChildren().front());
        return sprite ? sprite->getTexture() : nullptr;
    }

    // The first child of parent named name with tag, or null.
    static engine::Node* child(engine::Node* parent, const std::string& name, int tag)
    {
        if (!parent)
            return nullptr;
        for (engine::Node* node : parent->getChildren())
            if (node->getName() == name && node->getTag() == tag)
                return node;
        return nullptr;
    }

    // The strip of type T among the view's children.
    template <class T>
    static T* strip(engine::Node* view)
    {
        return childOf<T>(view);
    }

    // Icon n (1 to 8) of a strip, shown in the strip once it has glided back.
    static KeloListIconView* icon(KeloListView* list, int n)
    {
        if (!list || n < 1 || n > static_cast<int>(list->getIcons().size()))
            return nullptr;
        return list->getIcons()[static_cast<size_t>(n - 1)].get();
    }

    // Sprites flying in the effect layer (not particles nor the curtain).
    static int flyingSprites()
    {
        int count = 0;
        for (engine::Node* node : effectLayer()->getChildren())
            count += dynamic_cast<engine::Sprite*>(node) ? 1 : 0;
        return count;
    }
};

} // namespace desserttest
