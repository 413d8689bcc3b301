#pragma once
// Screenshots of the game: printScreen() draws the background, main and
// overlay layers (not the button bar, the mini game or the effects) into one
// window-sized picture kept for the whole run; the save and mail requests
// write that picture once as a PNG at the path the host names
// ("getSDPictures"), in the background, and, 0.3 s later or once the file
// is complete if that takes longer, ask the host to keep it
// ("savePrintScreen") or mail it ("sendEmailPrintScreen"). Further requests
// on the same picture only ask the host again.
#include "engine/base/RefPtr.h"

namespace engine {
class RenderTexture;
}

class PrintScreenManager {
public:
    static PrintScreenManager* getInstance();
    // Forgets the singleton and its picture. Test teardown and shutdown only.
    static void destroyInstance();

    // Draws a new picture and marks it unsaved; null without a renderer.
    engine::RenderTexture* printScreen();
    // Keep the picture in the device's pictures.
    void savePrintScreen();
    // Send the picture by e-mail.
    void sendEmailPrintScreen();
    // Writes the picture if it has not been yet, then calls the host 0.3 s
    // later.
    void beginSavePrintScreen();
    // The delayed host call, by the request pending when it runs; while the
    // picture is still being written it waits for the file.
    void savePrintScreening();
    // The picture's file is complete (or failed): the host calls that were
    // waiting for it go out.
    void onPictureWritten();

    engine::RenderTexture* getCaptureTexture() const { return captureTexture.get(); }
    bool getIsCaptureSaved() const { return isCaptureSaved; }

    enum Request { kRequestNone = 0, kRequestSave = 1, kRequestEmail = 2 };
    static constexpr float kHostCallDelay = 0.3f;

private:
    PrintScreenManager() = default;
    void callHost();

    engine::RefPtr<engine::RenderTexture> captureTexture;
    bool isCaptureSaved = false;
    int pendingRequest = kRequestNone;
    // Files being written, and the host calls due that wait for them.
    int writesPending = 0;
    int hostCallsWaiting = 0;
};
