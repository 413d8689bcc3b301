#include "framework/KeloUIView.h"

#include "engine/director/Director.h"
#include "engine/events/EventDispatcher.h"

KeloUIView* KeloUIView::create()
{
    return engine::createAutoreleased<KeloUIView>();
}

void KeloUIView::onEnter()
{
    removeTouchListener();
    touchListener_ = makeTouchListener();
    engine::Director::getInstance().getEventDispatcher().addEventListenerWithFixedPriority(touchListener_.get(),
                                                                                          kDialogTouchPriority);
    Node::onEnter();
}

void KeloUIView::onExit()
{
    // A fixed-priority listener is not tied to the node: take it out here.
    removeTouchListener();
    Node::onExit();
}
