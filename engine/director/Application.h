#pragma once
// The game's entry object. The platform creates exactly one, asks it for its
// GL context attributes, tells it when launching has finished, and when the
// app goes to the background and comes back.
#include <memory>

namespace engine {

struct GLContextAttributes {
    int red = 8;
    int green = 8;
    int blue = 8;
    int alpha = 8;
    int depth = 24;
    int stencil = 8;
    int multisamplingCount = 0;
};

class Application {
public:
    virtual ~Application();

    // The application being run, or null; set while one exists.
    static Application* getInstance();

    virtual void initGLContextAttrs() {}
    // Builds the first scene. False aborts the start.
    virtual bool applicationDidFinishLaunching() = 0;
    virtual void applicationDidEnterBackground() {}
    virtual void applicationWillEnterForeground() {}

    static void setGLContextAttributes(const GLContextAttributes& attributes);
    static const GLContextAttributes& getGLContextAttributes();

protected:
    Application();
};

} // namespace engine
