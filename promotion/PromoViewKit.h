#pragma once
// What the promotion views share: the turning spinner that stands in for an
// icon still on its way, an icon sprite made from a downloaded picture, the
// name labels, the draw of apps without repetition, and the rule for when
// closing an overlay may bring the banner back.
#include <string>
#include <vector>

namespace engine {
class Node;
class Sprite;
} // namespace engine

struct APP_TYPE;

class PromoViewKit {
public:
    PromoViewKit() = delete;

    static constexpr const char* kSpinnerImage = "yinsizhengcekuang/video_loading.png";
    static constexpr const char* kSpinnerName = "app_loading";
    static constexpr int kSpinnerOpacity = 155;

    // The spinner: scale 0.5, a full turn every 8 s for ever.
    static engine::Sprite* makeSpinner();
    // A sprite of the app's icon; null while the icon has not arrived. Without
    // a renderer (headless) it is a picture-less sprite of the icon's size.
    static engine::Sprite* makeIcon(const APP_TYPE& app);
    // Puts the icon behind slot's children, centred, stretched to fill it:
    // x by slot width / (icon width + pad), y likewise.
    static engine::Sprite* addIconTo(engine::Node* slot, const APP_TYPE& app, float pad);
    // Sets the text of a label node (system or bitmap font); other nodes are
    // left alone.
    static void setLabel(engine::Node* label, const std::string& text);
    // A random entry of pool, moved to used; -1 when pool is empty.
    static int drawFromPool(std::vector<int>& pool, std::vector<int>& used);
    static std::vector<int> makePool(int size);
    // A point of node's parent space in target's space.
    static engine::Node* placeLike(engine::Node* mover, engine::Node* target, engine::Node* moverParent);
    // Closing an overlay asks for the banner only when no other promotion
    // overlay is still up in parent or the UI layer.
    static bool mayShowBanner(engine::Node* parent);
};
