#include "platform/Web.h"

#include <curl/curl.h>

#include <algorithm>
#include <mutex>

#include "platform/Log.h"

namespace Platform {

struct Web::Transfer {
    CURL* easy = nullptr;
    std::shared_ptr<WebRequest> request;
    size_t maxBytes = 0;
    bool tooLarge = false;
    char errorText[CURL_ERROR_SIZE] = {};
    curl_slist* headers = nullptr;

    ~Transfer() { curl_slist_free_all(headers); }
};

size_t Web::OnBody(char* data, size_t size, size_t count, void* user) {
    auto* t = static_cast<Web::Transfer*>(user);
    const size_t n = size * count;
    std::string& body = t->request->m_body;
    if (n > t->maxBytes - std::min(t->maxBytes, body.size())) {
        t->tooLarge = true;
        return 0;  // aborts the transfer
    }
    body.append(data, n);
    return n;
}

namespace {

void GlobalInit() {
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

}  // namespace

Web::Web(WebLimits limits) : m_limits(limits) {
    GlobalInit();
    m_multi = curl_multi_init();
    if (!m_multi) Log::Error("web : requests unavailable: curl_multi_init failed");
}

Web::~Web() {
    for (auto& t : m_transfers) {
        curl_multi_remove_handle(m_multi, t->easy);
        curl_easy_cleanup(t->easy);
        t->request->m_error = "cancelled";
        t->request->m_body.clear();
        t->request->m_done = true;
    }
    m_transfers.clear();
    if (m_multi) curl_multi_cleanup(m_multi);
}

std::shared_ptr<const WebRequest> Web::Get(const std::string& url, size_t maxBytes) {
    return Start(url, nullptr, maxBytes);
}

std::shared_ptr<const WebRequest> Web::PostJson(const std::string& url, const std::string& body, size_t maxBytes) {
    return Start(url, &body, maxBytes);
}

std::shared_ptr<const WebRequest> Web::Start(const std::string& url, const std::string* body, size_t maxBytes) {
    auto request = std::make_shared<WebRequest>();
    request->m_url = url;
    auto t = std::make_unique<Transfer>();
    t->request = request;
    t->maxBytes = maxBytes;
    t->easy = m_multi ? curl_easy_init() : nullptr;
    if (!t->easy) {
        request->m_error = "web requests unavailable";
        request->m_done = true;
        return request;
    }
    CURL* e = t->easy;
    curl_easy_setopt(e, CURLOPT_URL, url.c_str());
    curl_easy_setopt(e, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(e, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(e, CURLOPT_FOLLOWLOCATION, body ? 0L : 1L);  // a POST is not sent on to another address
    curl_easy_setopt(e, CURLOPT_MAXREDIRS, m_limits.maxRedirects);
    curl_easy_setopt(e, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(e, CURLOPT_SSL_VERIFYHOST, 2L);
    curl_easy_setopt(e, CURLOPT_CONNECTTIMEOUT_MS, m_limits.connectTimeoutMs);
    curl_easy_setopt(e, CURLOPT_TIMEOUT_MS, m_limits.totalTimeoutMs);
    curl_easy_setopt(e, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(e, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(maxBytes));
    curl_easy_setopt(e, CURLOPT_USERAGENT, "Tessalune");
    curl_easy_setopt(e, CURLOPT_WRITEFUNCTION, OnBody);
    curl_easy_setopt(e, CURLOPT_WRITEDATA, t.get());
    curl_easy_setopt(e, CURLOPT_ERRORBUFFER, t->errorText);
    curl_easy_setopt(e, CURLOPT_PRIVATE, t.get());
    if (body) {
        t->headers = curl_slist_append(nullptr, "Content-Type: application/json");
        curl_easy_setopt(e, CURLOPT_HTTPHEADER, t->headers);
        curl_easy_setopt(e, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(body->size()));
        curl_easy_setopt(e, CURLOPT_COPYPOSTFIELDS, body->c_str());
    }
    if (curl_multi_add_handle(m_multi, e) != CURLM_OK) {
        curl_easy_cleanup(e);
        request->m_error = "web request could not be started";
        request->m_done = true;
        return request;
    }
    m_transfers.push_back(std::move(t));
    return request;
}

std::shared_ptr<const WebRequest> Web::Failed(const std::string& url, const std::string& error) {
    auto request = std::make_shared<WebRequest>();
    request->m_url = url;
    request->m_error = error;
    request->m_done = true;
    return request;
}

void Web::Poll() {
    if (m_transfers.empty()) return;
    int running = 0;
    curl_multi_perform(m_multi, &running);
    int left = 0;
    while (CURLMsg* msg = curl_multi_info_read(m_multi, &left)) {
        if (msg->msg != CURLMSG_DONE) continue;
        Transfer* t = nullptr;
        curl_easy_getinfo(msg->easy_handle, CURLINFO_PRIVATE, reinterpret_cast<char**>(&t));
        if (!t) continue;
        Finish(*t, static_cast<int>(msg->data.result));
    }
}

void Web::Finish(Transfer& t, int result) {
    WebRequest& r = *t.request;
    curl_easy_getinfo(t.easy, CURLINFO_RESPONSE_CODE, &r.m_status);
    if (result != CURLE_OK) {
        if (t.tooLarge || result == CURLE_FILESIZE_EXCEEDED)
            r.m_error = "response larger than " + std::to_string(t.maxBytes) + " bytes";
        else
            r.m_error = t.errorText[0] ? t.errorText : curl_easy_strerror(static_cast<CURLcode>(result));
    } else if (r.m_status < 200 || r.m_status > 299) {
        r.m_error = "HTTP " + std::to_string(r.m_status);
    }
    if (!r.m_error.empty()) r.m_body.clear();
    r.m_done = true;
    curl_multi_remove_handle(m_multi, t.easy);
    curl_easy_cleanup(t.easy);
    std::erase_if(m_transfers, [&t](const std::unique_ptr<Transfer>& p) { return p.get() == &t; });
}

}  // namespace Platform
