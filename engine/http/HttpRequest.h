#pragma once
// One GET request: where to go, a tag the reply handler can tell requests
// apart by, and the handler itself. Several services share the client, so
// a handler usually checks the tag before touching the reply.
#include <cstddef>
#include <functional>
#include <string>

#include "engine/base/Ref.h"

namespace engine {

class HttpClient;
class HttpResponse;

class HttpRequest : public Ref {
public:
    using ResponseCallback = std::function<void(HttpClient*, HttpResponse*)>;

    // A fresh request in the autorelease pool; HttpClient::send() keeps it
    // alive until its reply has been delivered.
    static HttpRequest* create();

    void setUrl(const std::string& url) { url_ = url; }
    const std::string& getUrl() const { return url_; }

    void setTag(const std::string& tag) { tag_ = tag; }
    const std::string& getTag() const { return tag_; }

    // A body cap of this request's own, below the client's: a longer body
    // fails as TooLarge. 0 (the default) leaves the client's cap.
    void setMaxBodySize(std::size_t bytes) { maxBodySize_ = bytes; }
    std::size_t getMaxBodySize() const { return maxBodySize_; }

    // Asks for the body as a picture. The client decodes it on its own
    // worker thread, so the loop only ever sees the finished image
    // (HttpResponse::getImage()). A body that is not a PNG or JPEG, is
    // broken, or announces a side over maxSide fails as NotPicture with the
    // reason. 0 (the default) delivers the bytes alone.
    void setPictureReply(int maxSide) { pictureMaxSide_ = maxSide > 0 ? maxSide : 0; }
    int getPictureMaxSide() const { return pictureMaxSide_; }

    // Runs on the thread that calls HttpClient::poll(), once per request.
    void setResponseCallback(ResponseCallback callback) { callback_ = std::move(callback); }
    const ResponseCallback& getResponseCallback() const { return callback_; }

private:
    HttpRequest() = default;
    ~HttpRequest() override = default;

    std::string url_;
    std::string tag_;
    std::size_t maxBodySize_ = 0;
    int pictureMaxSide_ = 0;
    ResponseCallback callback_;
};

} // namespace engine
