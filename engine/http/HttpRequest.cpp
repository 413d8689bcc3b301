/*
 * Allocates requests without throwing: null when memory runs out, otherwise an object already
 * autoreleased.
 */
#include "engine/http/HttpRequest.h"

#include <new>

namespace engine {

HttpRequest* HttpRequest::create()
{
    auto* request = new (std::nothrow) HttpRequest();
    if (request)
        request->autorelease();
    return request;
}

} // namespace engine
