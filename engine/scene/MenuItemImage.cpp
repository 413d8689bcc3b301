/*
 * Shows one of up to three child nodes according to the item's state. Each change of state goes
 * first to MenuItem, which stores the flag, and then to showImages(), which makes the node chosen
 * by getShownImage() visible and hides the others. Only the normal picture is required; it stands
 * in for a missing pressed or disabled one.
 */
#include "engine/scene/MenuItemImage.h"

#include "engine/base/Log.h"
#include "engine/scene/Sprite.h"

namespace engine {

namespace {

// A picture for a state other than normal: none for an empty name, and
// none (logged) for a file that cannot be loaded.
Sprite* optionalPicture(const std::string& file, const char* state)
{
    if (file.empty())
        return nullptr;
    Sprite* sprite = Sprite::create(file);
    if (!sprite)
        log("menu item: %s picture %s missing, the normal one shows instead", state, file.c_str());
    return sprite;
}

} // namespace

MenuItemImage* MenuItemImage::create(const std::string& normalFile, const std::string& selectedFile,
                                     const std::string& disabledFile, Callback callback)
{
    Sprite* normal = Sprite::create(normalFile);
    if (!normal) {
        log("menu item: normal picture %s missing, no item", normalFile.c_str());
        return nullptr;
    }
    return createWithNodes(normal, optionalPicture(selectedFile, "pressed"),
                           optionalPicture(disabledFile, "disabled"), std::move(callback));
}

MenuItemImage* MenuItemImage::create(const std::string& normalFile, const std::string& selectedFile,
                                     Callback callback)
{
    // The empty name means no disabled picture and no log line, so a disabled item shows the
    // normal one.
    return create(normalFile, selectedFile, "", std::move(callback));
}

MenuItemImage* MenuItemImage::createWithNodes(Node* normal, Node* selected, Node* disabled, Callback callback)
{
    return createAutoreleased<MenuItemImage>(normal, selected, disabled, std::move(callback));
}

bool MenuItemImage::init(Node* normal, Node* selected, Node* disabled, Callback callback)
{
    if (!normal) {
        log("menu item: no normal picture");
        return false;
    }
    MenuItem::init(std::move(callback));
    // The normal picture goes in first, since the other two fall back to it and are checked
    // against it.
    setNormalImage(normal);
    setSelectedImage(selected);
    setDisabledImage(disabled);
    return true;
}

// The slot is a reference to one of the three picture members, so assigning to it changes that
// member. A null image empties the slot.
void MenuItemImage::replaceImage(Node*& slot, Node* image)
{
    if (slot == image)
        return;
    // Sharing a node would break later changes: replacing it in one slot would remove the child
    // that the other slot still points to.
    if (image && (image == normal_ || image == selected_ || image == disabled_)) {
        log("menu item: one node cannot be two of its pictures");
        return;
    }
    if (slot)
        removeChild(slot, true);
    slot = image;
    if (image) {
        // Puts the picture's bottom-left corner on the item's origin, so that it lines up with the
        // content rectangle used for hits.
        image->setAnchorPoint({0, 0});
        image->setPosition(0, 0);
        addChild(image);
    }
    showImages();
}

void MenuItemImage::setNormalImage(Node* image)
{
    if (!image) {
        log("menu item: the normal picture cannot be removed");
        return;
    }
    replaceImage(normal_, image);
    setContentSize(image->getContentSize());
}

void MenuItemImage::setSelectedImage(Node* image)
{
    // The content size is left alone, so a larger pressed picture does not widen the area that
    // takes touches.
    replaceImage(selected_, image);
}

void MenuItemImage::setDisabledImage(Node* image)
{
    replaceImage(disabled_, image);
}

Node* MenuItemImage::getShownImage() const
{
    // Disabled wins over pressed: an item with both states shows its disabled picture or, without
    // one, the normal picture, never the pressed one.
    if (!isEnabled())
        return disabled_ ? disabled_ : normal_;
    if (isSelected())
        return selected_ ? selected_ : normal_;
    return normal_;
}

void MenuItemImage::showImages()
{
    Node* shown = getShownImage();
    for (Node* image : {normal_, selected_, disabled_})
        if (image)
            image->setVisible(image == shown);
}

void MenuItemImage::selected()
{
    // The flag has to change first, because showImages() reads it through isSelected().
    MenuItem::selected();
    showImages();
}

void MenuItemImage::unselected()
{
    MenuItem::unselected();
    showImages();
}

void MenuItemImage::setEnabled(bool enabled)
{
    MenuItem::setEnabled(enabled);
    showImages();
}

} // namespace engine
