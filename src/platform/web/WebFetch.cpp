// Web requests in a browser, through emscripten_fetch in place of libcurl (Web.cpp).
// The browser fetches in the background and calls back between frames; Poll() hands
// the finished ones to their requests, so callers see the same order as natively.
// The browser decides about certificates and redirects (http and https only), and a
// server of another origin must allow the page with CORS headers.
#include <emscripten/fetch.h>

#include <algorithm>
#include <cctype>
#include <cstring>
#include <string_view>
#include <vector>

#include "platform/Log.h"
#include "platform/Web.h"

namespace Platform {

namespace {
// What the browser's callback sets.
struct FetchEnd {
    bool ended = false;
    bool ok = false;
};
}  // namespace

struct Web::Transfer {
    emscripten_fetch_t* fetch = nullptr;
    std::shared_ptr<WebRequest> request;
    size_t maxBytes = 0;
    FetchEnd end;
    std::string body;  // a POST's, alive while the browser sends it
};

namespace {

bool IsHttp(std::string_view url) {
    auto starts = [url](std::string_view prefix) {
        if (url.size() <= prefix.size()) return false;
        for (size_t i = 0; i < prefix.size(); ++i)
            if (std::tolower(static_cast<unsigned char>(url[i])) != prefix[i]) return false;
        return true;
    };
    return starts("http://") || starts("https://");
}

void OnEnd(emscripten_fetch_t* fetch, bool ok) {
    auto* end = static_cast<FetchEnd*>(fetch->userData);
    if (!end) return;  // dropped by ~Web
    end->ended = true;
    end->ok = ok;
}

void OnSuccess(emscripten_fetch_t* fetch) { OnEnd(fetch, true); }
void OnError(emscripten_fetch_t* fetch) { OnEnd(fetch, false); }

}  // namespace

Web::Web(WebLimits limits) : m_limits(limits) {}

Web::~Web() {
    for (auto& t : m_transfers) {
        if (!t->fetch) continue;
        t->fetch->userData = nullptr;
        emscripten_fetch_close(t->fetch);  // aborts one still running
    }
    m_transfers.clear();
}

std::shared_ptr<const WebRequest> Web::Failed(const std::string& url, const std::string& error) {
    auto request = std::make_shared<WebRequest>();
    request->m_url = url;
    request->m_error = error;
    request->m_done = true;
    return request;
}

std::shared_ptr<const WebRequest> Web::Get(const std::string& url, size_t maxBytes) {
    return Start(url, nullptr, maxBytes);
}

std::shared_ptr<const WebRequest> Web::PostJson(const std::string& url, const std::string& body, size_t maxBytes) {
    return Start(url, &body, maxBytes);
}

std::shared_ptr<const WebRequest> Web::Start(const std::string& url, const std::string* body, size_t maxBytes) {
    if (!IsHttp(url)) return Failed(url, "only http and https URLs are fetched");
    auto request = std::make_shared<WebRequest>();
    request->m_url = url;
    auto t = std::make_unique<Transfer>();
    t->request = request;
    t->maxBytes = maxBytes;
    emscripten_fetch_attr_t attr;
    emscripten_fetch_attr_init(&attr);
    std::strcpy(attr.requestMethod, body ? "POST" : "GET");
    static const char* const kJsonHeaders[] = {"Content-Type", "application/json", nullptr};
    if (body) {
        t->body = *body;
        attr.requestData = t->body.data();
        attr.requestDataSize = t->body.size();
        attr.requestHeaders = kJsonHeaders;
    }
    attr.attributes = EMSCRIPTEN_FETCH_LOAD_TO_MEMORY;
    // The browser has no separate connect timeout: the whole request has one.
    attr.timeoutMSecs = static_cast<unsigned long>(std::max(0L, m_limits.totalTimeoutMs));
    attr.userData = &t->end;
    attr.onsuccess = OnSuccess;
    attr.onerror = OnError;
    t->fetch = emscripten_fetch(&attr, url.c_str());
    if (!t->fetch) {
        request->m_error = "web request could not be started";
        request->m_done = true;
        return request;
    }
    m_transfers.push_back(std::move(t));
    return request;
}

void Web::Poll() {
    // Finish removes from the list: collect first.
    std::vector<Transfer*> ended;
    for (auto& t : m_transfers)
        if (t->end.ended) ended.push_back(t.get());
    for (Transfer* t : ended) Finish(*t, t->end.ok ? 0 : 1);
}

void Web::Finish(Transfer& t, int result) {
    WebRequest& r = *t.request;
    emscripten_fetch_t* f = t.fetch;
    r.m_status = static_cast<long>(f->status);
    if (result == 0 && f->numBytes > t.maxBytes) {
        r.m_error = "response larger than " + std::to_string(t.maxBytes) + " bytes";
    } else if (r.m_status == 0) {
        // The browser tells no more: offline, refused, timed out, or not allowed by CORS.
        // (Its status text is then left over from emscripten's cache lookup: not the reason.)
        r.m_error = "request failed (network, timeout or CORS)";
    } else if (r.m_status < 200 || r.m_status > 299) {
        r.m_error = "HTTP " + std::to_string(r.m_status);
    } else {
        r.m_body.assign(f->data, static_cast<size_t>(f->numBytes));
    }
    r.m_done = true;
    f->userData = nullptr;
    emscripten_fetch_close(f);
    std::erase_if(m_transfers, [&t](const std::unique_ptr<Transfer>& p) { return p.get() == &t; });
}

}  // namespace Platform
