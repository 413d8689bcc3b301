/*
 * Keeps a pointer to the latest constructed application and one process-wide set of context
 * attributes, which can be stored and read without an instance.
 */
#include "engine/director/Application.h"

namespace engine {

namespace {
Application* current = nullptr;

GLContextAttributes& contextAttributes()
{
    static GLContextAttributes attributes;
    return attributes;
}
} // namespace

Application::Application()
{
    current = this;
}

Application::~Application()
{
    // A later application may have taken the slot; destroying an earlier one then leaves it alone.
    if (current == this)
        current = nullptr;
}

Application* Application::getInstance()
{
    return current;
}

void Application::setGLContextAttributes(const GLContextAttributes& attributes)
{
    contextAttributes() = attributes;
}

const GLContextAttributes& Application::getGLContextAttributes()
{
    return contextAttributes();
}

} // namespace engine
