#pragma once
// The dish the child has cooked, as the saucing, dress-up and serving
// scenes show it. Each of them lays out the same named containers in its
// scene file (the table cloth "zhuozi", the plate or bowl "panzi" with the
// topping "cai" and the seasoning "tiaoliao", the cutlery "daocha", the
// noodles "mian", the juice "guozhi" and the ice-cream "bingjiling" with
// their fruit and straw); this view fills each container with the one
// picture that the choices in KeloData call for, flies a tapped list icon
// onto its container, and photographs the noodles for the serving scene.
//
// A choice of 0 means nothing chosen: its container is emptied. The view
// keeps no state of its own; every call reads the game state afresh.
#include <string>
#include <vector>

#include "engine/base/Vec2.h"
#include "interaction/KeloDropView.h"
#include "steps/dessert/DessertDrawing.h"

class KeloListIconView;

class SaveFaceView : public KeloDropView {
public:
    // How long a list icon flies onto its container.
    static constexpr float kIconFlightTime = 0.6f;

    static SaveFaceView* create();

    // The pictures the dish shows for the choices in KeloData now, besides
    // what the scene files name: what a scene laying the dish loads.
    static std::vector<std::string> getPictures();
    // The table cloth of a design.
    static std::string getClothPicture(int design);

    // --- The table ---------------------------------------------------------------------
    void addZhuoZi(bool withSparkle);
    // With an icon, the icon flies in from `from` (window point) first and
    // the plate changes when it lands; without, at once.
    void addPanZi(bool withSparkle, KeloListIconView* icon, const engine::Vec2& from);
    void addDaoCha(bool withSparkle, KeloListIconView* icon, const engine::Vec2& from);

    // --- The noodles ----------------------------------------------------------------------
    // The topping and the seasoning in the bowl ("panzi"/"cai", "panzi"/"tiaoliao").
    void addNoodleCai(bool withSparkle);
    void addNoodleTiaoLiao(bool withSparkle);
    // The noodle picture of the chosen kind and flavour on "mian"/"mian"/"mian".
    void addMian();

    // --- The dessert -------------------------------------------------------------------------
    void addGuoZhi();
    void addBingJiLing();
    void addGuoZhiShuiGuo();
    void addBingJiLingShuiGuo();
    void addGuoZhiXiGuan();
    void addBingJiLingXiGuan();
    // Shows the cup of the chosen kind and fills both cups, as the table
    // scenes lay the dessert.
    void addDessert();

    // Flies the icon's picture from `from` onto container and, on landing,
    // refills the container named `name` ("zhuozi", "panzi" or "daocha")
    // with a sparkle.
    void addListIcon(engine::Node* container, KeloListIconView* icon, const engine::Vec2& from, std::string name);

    // Draws "mian" with everything on it, as it stands on screen, into a new
    // render texture that the game state keeps (the previous one is let go).
    // The texture covers only the pixels of the window that the drawing
    // touches, with a see-through pixel round them. The picture's anchor is
    // the point of it where "mian" stands and its content size is the size
    // "mian" has on screen: the serving scene fits the picture into its own
    // "mian" by these two alone.
    void onSaveFace();

    SaveFaceView() = default;

protected:
    ~SaveFaceView() override = default;

    // The node at a '/'-separated path of names below the UI node, or null.
    engine::Node* findDishNode(const std::string& path);
    // Empties the container and, for a choice of at least 1, puts the
    // picture prefix + choice + ".png" in its middle; true when it did.
    bool fillContainer(engine::Node* container, int choice, const char* prefix);
    // findDishNode as the dessert's drawing asks for its containers.
    DessertDrawing::Finder dishFinder();
};
