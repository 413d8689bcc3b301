#include "app/AppLauncher.h"

#include "app/AppDelegate.h"
#include "engine/base/Log.h"

std::unique_ptr<engine::Application>& AppLauncher::holder()
{
    static std::unique_ptr<engine::Application> application;
    return application;
}

void AppLauncher::onNativeInit()
{
    engine::log("main: native init, creating the application");
    // The old object goes before the new one exists: the platform allows
    // only one application object at a time.
    holder().reset();
    holder() = std::make_unique<AppDelegate>();
}

engine::Application* AppLauncher::getApplication()
{
    return holder().get();
}

std::unique_ptr<engine::Application> AppLauncher::takeApplication()
{
    return std::move(holder());
}
