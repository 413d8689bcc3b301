#pragma once
// The screen manager: one process-wide object that knows which of the
// game's scenes is on show and how the 680 x 1024 design fits the window.
//
// Two halves live here. The scale operations answer from the director's
// window size on every call and keep no state, so views may call them at
// any time (before a scene runs, during a curtain). The scene changes
// (current scene, changeScene, the curtain's call-back) have a section of
// their own below.
#include <cstdint>
#include <string>
#include <vector>

namespace engine {
class Node;
}

// How a loaded scene file is scaled to the window. Values outside 2..6
// leave the node's scale as the file gave it.
enum SCALETYPE : int32_t {
    SCALE_NONE = 1,
    SCALE_COVER = 2,       // uniform, the larger of the two ratios: fills, crops one side
    SCALE_FIT = 3,         // uniform, the smaller ratio: everything visible, bars on one side
    SCALE_STRETCH = 4,     // x and y separately to the window
    SCALE_FULL_WIDTH = 5,  // uniform, window width / design width
    SCALE_FULL_HEIGHT = 6, // uniform, window height / design height
};

// Where a loaded (and scaled) scene file is placed in the window. Values
// outside 2..10 leave it at (0, 0).
enum ALIGNTYPE : int32_t {
    ALIGN_NONE = 1,
    ALIGN_CENTER = 2,
    ALIGN_LEFT_BOTTOM = 3,
    ALIGN_LEFT_TOP = 4,
    ALIGN_LEFT_CENTER = 5,
    ALIGN_TOP_CENTER = 6,
    ALIGN_RIGHT_BOTTOM = 7,
    ALIGN_RIGHT_TOP = 8,
    ALIGN_RIGHT_CENTER = 9,
    ALIGN_BOTTOM_CENTER = 10,
};

// ==== scene changes: types ===================================================
// The game's scenes. Each is a view the manager builds into the main layer;
// the map (3) and the trophy room (14) are reserved and build nothing.
enum CURRENTSCENE : int32_t {
    SCENE_NONE = 0,
    SCENE_LOGO = 1,
    SCENE_HOME = 2,
    SCENE_MAP = 3,
    SCENE_MAKE_DOUGH = 4,
    SCENE_SELECT_NOODLE = 5,
    SCENE_MAKE_NOODLE = 6,
    SCENE_TAKE_MATERIAL = 7,
    SCENE_COOK_NOODLE = 8,
    SCENE_MAKE_SAUCE = 9,
    SCENE_USE_SAUCE = 10,
    SCENE_MAKE_DESSERT = 11,
    SCENE_DRESS_UP = 12,
    SCENE_SHOW = 13,
    SCENE_TROPHY = 14,
};
// ==== end of scene changes: types ============================================

class KeloScreenManager {
public:
    // Created on first use.
    static KeloScreenManager* getInstance();
    // Deletes the instance so the next getInstance() starts afresh; for
    // test teardown and shutdown only (GameSingletons).
    static void destroyInstance();

    KeloScreenManager(const KeloScreenManager&) = delete;
    KeloScreenManager& operator=(const KeloScreenManager&) = delete;

    // --- Screen scaling ------------------------------------------------------
    // W and H are the window size; w and h a design size.
    // max(W / w, H / h): the design covers the window.
    float getScreenBigScale(float w, float h) const;
    // min(W / w, H / h): the design fits inside the window.
    float getScreenSmallScale(float w, float h) const;
    float getScreenFullScaleX(float w) const;
    float getScreenFullScaleY(float h) const;
    float getScreenBigScale680_1024() const;
    float getScreenSmallScale680_1024() const;
    float getScreenFullScaleX680_1024() const;
    float getScreenFullScaleY680_1024() const;
    // The node's effective scale on screen: its own times every ancestor's.
    float getScreenNodeScaleX(engine::Node* node) const;
    float getScreenNodeScaleY(engine::Node* node) const;
    // True when every ancestor is visible; the node's own flag does not count.
    bool getScreenNodeVisible(engine::Node* node) const;

    // ==== scene changes =====================================================
    // Switches to scene: at once, or behind the loading curtain (old view
    // gone at 0.3 s, caches purged at 0.6 s, new view at 0.9 s, curtain
    // dissolving from 1.1 s). Hides the banner and the next button first.
    void changeScene(CURRENTSCENE scene, bool withLoading);
    // Adapts the button bar and builds the view of currentScene into the
    // main layer; run by changeScene, directly or from the curtain.
    void loadingCallBack();

    // The scene files the view of scene loads: its background and panel,
    // and the animations it plays that are known before it is built. Empty
    // for scenes that load none.
    static std::vector<std::string> getSceneFiles(CURRENTSCENE scene);
    // Pictures the views of scene load by name, outside those files.
    static std::vector<std::string> getLoosePictures(CURRENTSCENE scene);
    // Has the engine decode, on its workers, the pictures those files name
    // (read from the files themselves), while the curtain is up.
    static void prefetchScene(CURRENTSCENE scene);
    // Pictures scene shows only later, in a dialog or a panel it opens, or
    // for a choice one tap away: too big to be held beside the last scene's
    // while the curtain is up, so asked for once the scene is built.
    static std::vector<std::string> getLaterPictures(CURRENTSCENE scene);
    // Has the engine decode these on its workers too, behind what the
    // scene's own request still has to do; held until the next scene's.
    static void prefetchLater(const std::vector<std::string>& pictures);

    // The scene on show, or being built behind the curtain; 0 until the
    // first change. Read directly by the bar and the host bridge.
    CURRENTSCENE currentScene = SCENE_NONE;
    // ==== end of scene changes ==============================================

private:
    KeloScreenManager() = default;
    ~KeloScreenManager() = default;

    // ==== scene changes: state ==============================================
    // ==== end of scene changes: state =======================================
};
