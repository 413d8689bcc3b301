#pragma once
// A menu button drawn with pictures: the normal one, the one shown while the
// finger is on it, and the one shown while it is disabled (the normal one
// when there is none). The item takes the size of its normal picture.
#include <string>

#include "engine/scene/MenuItem.h"

namespace engine {

class MenuItemImage : public MenuItem {
public:
    // Picture files through the search paths. Null with a log line when
    // the normal picture cannot be loaded; a missing pressed or disabled
    // picture is logged and the normal one is shown instead. An empty name
    // means no such picture.
    static MenuItemImage* create(const std::string& normalFile, const std::string& selectedFile,
                                 const std::string& disabledFile = "", Callback callback = {});
    static MenuItemImage* create(const std::string& normalFile, const std::string& selectedFile, Callback callback);
    // Any nodes as the pictures (usually sprites); null normal is refused.
    static MenuItemImage* createWithNodes(Node* normal, Node* selected, Node* disabled, Callback callback = {});

    using MenuItem::init;
    bool init(Node* normal, Node* selected, Node* disabled, Callback callback);

    // Replacing a picture removes the old one; the normal one also sets the size.
    void setNormalImage(Node* image);
    void setSelectedImage(Node* image);
    void setDisabledImage(Node* image);
    Node* getNormalImage() const { return normal_; }
    Node* getSelectedImage() const { return selected_; }
    Node* getDisabledImage() const { return disabled_; }
    // The picture on show now.
    Node* getShownImage() const;

    void selected() override;
    void unselected() override;
    void setEnabled(bool enabled) override;

protected:
    ~MenuItemImage() override = default;

private:
    void replaceImage(Node*& slot, Node* image);
    void showImages();

    Node* normal_ = nullptr; // children of ours
    Node* selected_ = nullptr;
    Node* disabled_ = nullptr;
};

} // namespace engine
