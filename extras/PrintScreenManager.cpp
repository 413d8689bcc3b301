/*
 * Draws the game's layers into one reused texture, writes it to a file on request and then has the
 * host act on it. A request notes its kind, starts the write if this picture has had none, and
 * schedules savePrintScreening() on the running scene. Two counters join the delay and the
 * background write: writesPending holds host calls back, and onPictureWritten() releases those
 * counted in hostCallsWaiting.
 */
#include "extras/PrintScreenManager.h"

#include <cmath>
#include <memory>
#include <optional>
#include <string>

#include "engine/actions/CallFunc.h"
#include "engine/actions/DelayTime.h"
#include "engine/actions/Sequence.h"
#include "engine/base/Log.h"
#include "engine/director/Director.h"
#include "engine/scene/RenderTexture.h"
#include "engine/scene/Scene.h"
#include "framework/KeloBgLayer.h"
#include "framework/KeloMainLayer.h"
#include "framework/KeloUiLayer.h"
#include "host/KeloSDKManager.h"

namespace {
std::unique_ptr<PrintScreenManager>& instanceSlot()
{
    static std::unique_ptr<PrintScreenManager> instance;
    return instance;
}
} // namespace

PrintScreenManager* PrintScreenManager::getInstance()
{
    std::unique_ptr<PrintScreenManager>& instance = instanceSlot();
    if (!instance)
        instance.reset(new PrintScreenManager());
    return instance.get();
}

void PrintScreenManager::destroyInstance()
{
    instanceSlot().reset();
}

engine::RenderTexture* PrintScreenManager::printScreen()
{
    isCaptureSaved = false;
    // Created once, at the window's size of that moment, and reused by later captures.
    if (!captureTexture) {
        engine::Size win = engine::Director::getInstance().getWinSize();
        captureTexture = engine::RenderTexture::create(static_cast<int>(win.width), static_cast<int>(win.height));
        if (!captureTexture)
            return nullptr;
    }
    // A fresh picture every time: nothing of the last one shows through
    // where this one is transparent. Black, as the window is behind the game.
    if (!captureTexture->beginWithClear(0, 0, 0, 1))
        return captureTexture.get();
    // Drawn from back to front, since each layer paints over the ones before it.
    captureTexture->visit(KeloBgLayer::getInstance());
    captureTexture->visit(KeloMainLayer::getInstance());
    captureTexture->visit(KeloUiLayer::getInstance());
    captureTexture->end();
    return captureTexture.get();
}

void PrintScreenManager::savePrintScreen()
{
    pendingRequest = kRequestSave;
    beginSavePrintScreen();
}

void PrintScreenManager::sendEmailPrintScreen()
{
    pendingRequest = kRequestEmail;
    beginSavePrintScreen();
}

void PrintScreenManager::beginSavePrintScreen()
{
    // With the flag set no second file is written and only the host call below is scheduled;
    // printScreen() clears it.
    if (!isCaptureSaved) {
        std::optional<std::string> path = KeloSDKManager::callHostForText("getSDPictures", "()Ljava/lang/String;");
        if (path) {
            // Nowhere to write: nothing happens, the next tap asks again.
            if (path->empty())
                return;
            // The file is written in the background; the host must not be
            // told about it before it is complete.
            if (captureTexture && captureTexture->saveToFile(*path, [](const std::string&, bool) {
                    // Reads the slot, not getInstance(): a write that ends after destroyInstance()
                    // must not bring a new manager into being.
                    if (PrintScreenManager* manager = instanceSlot().get())
                        manager->onPictureWritten();
                })) {
                ++writesPending;
            }
        }
    }
    if (engine::Scene* scene = engine::Director::getInstance().getRunningScene()) {
        scene->runAction(engine::Sequence::create(
            engine::DelayTime::create(kHostCallDelay),
            engine::CallFunc::create([] { PrintScreenManager::getInstance()->savePrintScreening(); })));
    }
    isCaptureSaved = true;
}

void PrintScreenManager::onPictureWritten()
{
    if (writesPending > 0)
        --writesPending;
    // Saves of two pictures can overlap: with 2 writes open, the first to end leaves 1 and
    // returns, the second leaves 0 and lets the waiting calls out.
    if (writesPending > 0)
        return;
    for (; hostCallsWaiting > 0; --hostCallsWaiting)
        callHost();
}

void PrintScreenManager::savePrintScreening()
{
    // For a write that takes 0.5 s, the call due at 0.3 s is counted here and goes out at 0.5 s;
    // after a write of 0.1 s it goes out at 0.3 s.
    if (writesPending > 0) {
        ++hostCallsWaiting;
        return;
    }
    callHost();
}

void PrintScreenManager::callHost()
{
    if (pendingRequest == kRequestSave)
        KeloSDKManager::callHost("savePrintScreen", "()V");
    else if (pendingRequest == kRequestEmail)
        KeloSDKManager::callHost("sendEmailPrintScreen", "()V");
}
