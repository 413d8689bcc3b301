/*
 * Registers a touch listener at the dialogs' fixed priority on entering the scene and takes it out
 * on leaving, since the dispatcher does not tie such a listener to the node.
 */
#include "framework/SUIView.h"

#include "engine/director/Director.h"
#include "engine/events/EventDispatcher.h"
#include "framework/KeloUIView.h"

SUIView* SUIView::create()
{
    return engine::createAutoreleased<SUIView>();
}

void SUIView::onEnter()
{
    engine::EventDispatcher& events = engine::Director::getInstance().getEventDispatcher();
    if (dialogListener_ && dialogListener_->isRegistered())
        events.removeEventListener(dialogListener_.get());
    dialogListener_ = makeTouchListener();
    events.addEventListenerWithFixedPriority(dialogListener_.get(), KeloUIView::kDialogTouchPriority);
    Node::onEnter();
}

void SUIView::onExit()
{
    if (dialogListener_ && dialogListener_->isRegistered()) {
        // With no director left there is no dispatcher to remove from, and the reference is just
        // dropped.
        if (engine::Director* director = engine::Director::existingInstance())
            director->getEventDispatcher().removeEventListener(dialogListener_.get());
    }
    dialogListener_.reset();
    Node::onExit();
}
