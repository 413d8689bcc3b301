#pragma once
// One choice in a strip of icons (KeloListView): a picture, an optional
// panel behind it, the number of the thing it stands for and a category.
// What choosing it does is the icon's own onClick, which the choice lists
// override; the strip calls it when the icon is tapped or pulled out and let
// go. An icon with a negative number can be tapped but never pulled out.
#include <string>

#include "engine/base/WeakPtr.h"
#include "framework/KeloBaseView.h"

class KeloListIconView : public KeloBaseView {
public:
    // Tag of the panel picture added by addBgFile.
    static constexpr int kBgTag = 111;
    // The picture sits in a box this much larger than itself, so that
    // neighbouring icons keep a gap between them.
    static constexpr float kFileMargin = 1.28f;
    static constexpr const char* kIconName = "icon";

    static KeloListIconView* create();

    // What choosing the icon does; nothing by default.
    virtual void onClick();

    virtual int getIconNum() { return iconNum_; }
    virtual void setIconNum(int num) { iconNum_ = num; }
    virtual int getIconStyle() { return iconStyle_; }
    virtual void setIconStyle(int style) { iconStyle_ = style; }
    // The strip that shows the icon (not owned; null once it has gone).
    virtual engine::Node* getListView() { return listView_.get(); }
    virtual void setListView(engine::Node* list) { listView_ = list; }
    // The picture of the icon, also the picture of its dragged copy.
    virtual std::string getFileName() { return fileName_; }
    virtual void setFileName(const std::string& file) { fileName_ = file; }

    // Puts the picture path into the icon: into its "icon" child when it
    // has one, otherwise as that child, the icon then sized round it.
    void addFile(const std::string& path);
    // A panel behind the picture; the icon takes the panel's size.
    void addBgFile(const std::string& path);
    // Greys the picture out while it is the chosen one.
    void onClickEffect(bool selected);

    KeloListIconView() = default;

protected:
    ~KeloListIconView() override = default;

private:
    int iconNum_ = 0;
    int iconStyle_ = 0;
    engine::WeakPtr<engine::Node> listView_;
    std::string fileName_;
};
