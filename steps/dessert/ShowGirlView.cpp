/*
 * Shows the girl in one mood at a time. The four add methods all go through changeMood, which
 * swaps her animation, sets up or clears the front layer, hides or shows the hands and changes the
 * sound. The front layer and the hands belong to the parent, so the view has to be a child of a
 * KeloBaseView before a mood is set; otherwise only her own animation and the sound change.
 */
#include "steps/dessert/ShowGirlView.h"

#include <algorithm>
#include <string>

#include "app/KeloData.h"
#include "app/KeloReaderManager.h"
#include "engine/base/Log.h"
#include "engine/scene/Sprite.h"
#include "framework/KeloSoundManager.h"

// The clamp makes any kind usable: 0, no noodles chosen, gives "9/chazi1.png", and a kind above
// kNoodleKinds gives the last fork.
std::string ShowGirlView::forkPicture(int kind)
{
    return "9/chazi" + std::to_string(std::clamp(kind, 1, kNoodleKinds)) + ".png";
}

ShowGirlView* ShowGirlView::create()
{
    return engine::createAutoreleased<ShowGirlView>();
}

// Unlike the other three moods this one has no check for a repeat, so each call starts the
// animation and its sound afresh.
void ShowGirlView::addChan()
{
    changeMood(GIRL_WAITING, "9_chan_animate.csb");
}

void ShowGirlView::addChi()
{
    if (mood_ != GIRL_EATING)
        changeMood(GIRL_EATING, "9_chi_animate.csb");
}

void ShowGirlView::addXiao()
{
    if (mood_ != GIRL_HAPPY)
        changeMood(GIRL_HAPPY, "9_xiao_animate.csb");
}

void ShowGirlView::addKu()
{
    if (mood_ != GIRL_CRYING)
        changeMood(GIRL_CRYING, "9_ku_animate.csb");
}

void ShowGirlView::changeMood(GIRL_MOOD mood, const char* file)
{
    mood_ = mood;
    auto* table = dynamic_cast<KeloBaseView*>(getParent());
    // The front layer is the table's child, so removing her old animation would not take it along;
    // it is found again by its name. Clearing the UI node matters when the next file fails to
    // load, as no removed node is then left behind as the current one.
    if (engine::Node* old = getUINode()) {
        if (table)
            table->removeChildByName(kFrontLayerName);
        old->removeFromParent();
        setUINode(nullptr);
    }
    if (engine::Node* animation =
            KeloReaderManager::getActionNodeFromStudio(file, ALIGN_BOTTOM_CENTER, SCALE_FIT, true)) {
        setUINode(animation);
        addChild(animation);
    } else {
        engine::log("girl: no animation %s", file);
    }
    if (mood == GIRL_EATING && table) {
        if (engine::Node* front = KeloReaderManager::getActionNodeFromStudio("9_chi_qian_animate.csb",
                                                                             ALIGN_BOTTOM_CENTER, SCALE_FIT, true)) {
            front->setName(kFrontLayerName);
            // The forkful is of the noodles in her bowl.
            const std::string fork = forkPicture(KeloData::getInstance()->getSelectNoodle());
            // Without the fork sprite the layer is still added, with the look its own file gives
            // it.
            if (auto* sprite = dynamic_cast<engine::Sprite*>(front->findDescendantByName(kForkName)))
                sprite->setTexture(fork);
            else
                engine::log("girl: no fork \"%s\" to hold %s", kForkName, fork.c_str());
            table->addChild(front);
        }
    }
    if (engine::Node* ui = table ? table->getUINode() : nullptr) {
        for (const char* hand : {"shou1", "shou2"})
            if (engine::Node* node = ui->getChildByName(hand))
                node->setVisible(mood != GIRL_EATING);
    }

    KeloSoundManager* sound = KeloSoundManager::getInstance();
    switch (mood) {
    case GIRL_WAITING: sound->onPlayEffect("xiao.mp3"); break;
    case GIRL_EATING: sound->onPlayLoopEffect(kChewLoop); break;
    // Chewing is a loop, so happy and crying each stop it before playing their own sound.
    case GIRL_HAPPY:
        sound->onStopLoopEffect(kChewLoop);
        sound->onPlayEffect("gaoxing.mp3");
        break;
    case GIRL_CRYING:
        sound->onStopLoopEffect(kChewLoop);
        sound->onPlayEffect("shengqi.mp3");
        break;
    }
}
