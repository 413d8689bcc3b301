#pragma once
// What came back for one request. A reply counts as a success only when the
// whole body arrived and the server answered with a 2xx status; anything
// else carries a failure kind and a line of text fit for the log. An error
// status still keeps its code and body, since servers explain themselves
// there.
#include <string>
#include <vector>

#include "engine/base/Ref.h"
#include "engine/base/RefPtr.h"
#include "engine/http/HttpRequest.h"
#include "engine/render/Image.h"

namespace engine {

class HttpClient;

class HttpResponse : public Ref {
public:
    enum class Failure {
        None,        // complete transfer with a 2xx status
        HttpStatus,  // complete transfer, but the status was not 2xx
        BadUrl,      // malformed URL or a scheme other than http/https
        Connect,     // no connection (refused, unreachable, name not found)
        Timeout,     // the connect or total time-out ran out
        Truncated,   // the connection closed before the announced body was in
        TooLarge,    // the body went past the client's size cap
        Tls,         // certificate or TLS handshake problem
        Other,       // anything else libcurl reported
        NotPicture,  // a picture reply whose body would not decode within its limits
    };

    // Built by the client only; handlers may retain() it to keep it.
    explicit HttpResponse(HttpRequest* request);

    HttpRequest* getHttpRequest() const { return request_.get(); }

    bool isSucceed() const { return failure_ == Failure::None; }
    Failure getFailure() const { return failure_; }
    // 0 when no status line was received.
    long getResponseCode() const { return responseCode_; }
    const std::vector<char>& getResponseData() const { return data_; }
    // The body as one string, for text replies.
    std::string getResponseDataString() const { return std::string(data_.begin(), data_.end()); }
    // The decoded body of a picture reply (HttpRequest::setPictureReply)
    // that succeeded; null otherwise. Handlers retain it to keep it.
    Image* getImage() const { return image_.get(); }
    // Empty on success; otherwise says what went wrong.
    const std::string& getErrorBuffer() const { return errorBuffer_; }

private:
    friend class HttpClient;

    ~HttpResponse() override = default;
    void setResult(Failure failure, long responseCode, std::string errorText);
    std::vector<char>& mutableData() { return data_; }

    RefPtr<HttpRequest> request_;
    Failure failure_ = Failure::Other;
    long responseCode_ = 0;
    std::vector<char> data_;
    RefPtr<Image> image_;
    std::string errorBuffer_;
};

} // namespace engine
