#include "engine/actions/CallFunc.h"

#include <utility>

#include "engine/base/RefPtr.h"

namespace engine {

CallFunc* CallFunc::create(std::function<void()> function)
{
    return createAutoreleased<CallFunc>(std::move(function));
}

bool CallFunc::init(std::function<void()> function)
{
    function_ = std::move(function);
    return true;
}

void CallFunc::update(float)
{
    if (!function_)
        return;
    // The function may drop the last outside reference to this action (by
    // cleaning up its node); its captures must live until it returns.
    RefPtr<CallFunc> keepAlive(this);
    function_();
}

CallFunc* CallFunc::clone() const
{
    return create(function_);
}

CallFunc* CallFunc::reverse() const
{
    return clone();
}

} // namespace engine
