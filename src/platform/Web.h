// Web GET and POST requests on libcurl's multi interface, advanced by Poll() once per frame on
// the main thread: nothing blocks the frame loop and no frame waits on the network.
//
//   std::shared_ptr<const WebRequest> req = web.Get(url, 1 << 20);
//   world.WaitUntil(owner, [req] { return req->Done(); }, [req] { use(req->Body()); });
//
// Every request: http and https only, on redirects too (at most 5 followed); TLS
// certificates and host names verified; a connect timeout and a whole-request
// timeout; a byte cap given by the caller (larger bodies fail, nothing is kept). A
// finished request either has an empty Error() and the body, or an error text; an
// answer outside 2xx is the error "HTTP <code>". libcurl is loaded with the first request.
#pragma once
#include <cstddef>
#include <memory>
#include <string>
#include <vector>

typedef void CURLM;

namespace Platform {

struct WebLimits {
    long connectTimeoutMs = 10000;
    long totalTimeoutMs = 30000;
    long maxRedirects = 5;
};

class WebRequest {
public:
    const std::string& Url() const { return m_url; }
    bool Done() const { return m_done; }
    bool Ok() const { return m_done && m_error.empty(); }
    // Empty on success.
    const std::string& Error() const { return m_error; }
    // The whole body on success; empty otherwise.
    const std::string& Body() const { return m_body; }
    // The last answer's status code; 0 when none came.
    long Status() const { return m_status; }

private:
    friend class Web;
    std::string m_url;
    std::string m_error;
    std::string m_body;
    long m_status = 0;
    bool m_done = false;
};

class Web {
public:
    explicit Web(WebLimits limits = {});
    Web(const Web&) = delete;
    Web& operator=(const Web&) = delete;
    // Requests still running are dropped (reported as failed).
    ~Web();

    // Starts a GET; the result arrives in a later Poll(). A request that cannot be
    // started at all is done at once with its error.
    std::shared_ptr<const WebRequest> Get(const std::string& url, size_t maxBytes);
    // Starts a POST of a JSON body; as Get otherwise (a redirect is not followed).
    std::shared_ptr<const WebRequest> PostJson(const std::string& url, const std::string& body, size_t maxBytes);
    // A request that is done already, failed with the error (no web service here).
    static std::shared_ptr<const WebRequest> Failed(const std::string& url, const std::string& error);
    // Moves every running request on without waiting; finished ones get their result.
    void Poll();
    size_t Running() const { return m_transfers.size(); }

private:
    struct Transfer;
    std::shared_ptr<const WebRequest> Start(const std::string& url, const std::string* body, size_t maxBytes);
    static size_t OnBody(char* data, size_t size, size_t count, void* transfer);
    void Finish(Transfer& transfer, int result);
    // Loads libcurl (once per process) and makes the multi handle; false, logged once,
    // when either fails.
    bool Ready();

    WebLimits m_limits;
    CURLM* m_multi = nullptr;  // made with the first request
    bool m_unavailable = false;
    std::vector<std::unique_ptr<Transfer>> m_transfers;
};

}  // namespace Platform
