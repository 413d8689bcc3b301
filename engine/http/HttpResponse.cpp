/*
 * Keeps the request and, through setResult, the outcome as one unit; until then the failure reads
 * Other.
 */
#include "engine/http/HttpResponse.h"

namespace engine {

HttpResponse::HttpResponse(HttpRequest* request) : request_(request) {}

void HttpResponse::setResult(Failure failure, long responseCode, std::string errorText)
{
    failure_ = failure;
    responseCode_ = responseCode;
    errorBuffer_ = std::move(errorText);
}

} // namespace engine
