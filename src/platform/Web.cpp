/*
 * Runs HTTP requests through a libcurl opened at run time. Start makes a Transfer, owned by Web,
 * around a WebRequest shared with the caller, who reads the outcome there. Poll drives curl, which
 * hands arriving data to OnBody, and then passes each ended transfer to Finish, which records the
 * result and destroys the Transfer. curl holds raw pointers into the Transfer, so it must stay at
 * one address until its easy handle is cleaned up. Only the loading is guarded against threads, so
 * a Web and its requests belong to one thread.
 */
#include "platform/Web.h"

#include <curl/curl.h>
#include <dlfcn.h>

#include <algorithm>
#include <mutex>
#include <string>

#include "platform/Log.h"

namespace Platform {

namespace {

// libcurl and its TLS, Kerberos and LDAP libraries cost about 7 MB resident once
// loaded and set up, so they are loaded with the first request: a game that never
// goes on line never pays for them.
struct Curl {
    // True only after the library opened, every function was found and the global setup worked.
    // Before that the pointers below may be null.
    bool loaded = false;
    std::string error;
    // decltype takes the type from curl's header without using the symbol, so the program needs no
    // link to libcurl.
    decltype(&curl_global_init) global_init = nullptr;
    decltype(&curl_multi_init) multi_init = nullptr;
    decltype(&curl_multi_cleanup) multi_cleanup = nullptr;
    decltype(&curl_multi_add_handle) multi_add_handle = nullptr;
    decltype(&curl_multi_remove_handle) multi_remove_handle = nullptr;
    decltype(&curl_multi_perform) multi_perform = nullptr;
    decltype(&curl_multi_info_read) multi_info_read = nullptr;
    decltype(&curl_easy_init) easy_init = nullptr;
    decltype(&curl_easy_cleanup) easy_cleanup = nullptr;
    // Variadic: the compiler does not convert arguments to what an option expects, so numbers must
    // be passed as long or curl_off_t.
    decltype(&curl_easy_setopt) easy_setopt = nullptr;
    decltype(&curl_easy_getinfo) easy_getinfo = nullptr;
    decltype(&curl_easy_strerror) easy_strerror = nullptr;
    decltype(&curl_slist_append) slist_append = nullptr;
    decltype(&curl_slist_free_all) slist_free_all = nullptr;
};

// A missing symbol leaves fn null and returns false, which ends the && chain in LoadCurl.
template <typename F>
bool Bind(void* lib, const char* name, F& fn) {
    fn = reinterpret_cast<F>(dlsym(lib, name));
    return fn != nullptr;
}

// Loaded and set up once, on first use; never unloaded (its TLS library does not
// support it). Later calls see the same result.
const Curl& LoadCurl() {
    static Curl curl;
    static std::once_flag once;
    // A failed load counts as done too, so it is not tried again, and the error text stays for
    // later callers.
    std::call_once(once, [] {
        // RTLD_NOW makes unresolved functions fail here instead of at a later call; RTLD_LOCAL
        // keeps curl's symbols out of the lookups of other libraries.
        void* lib = dlopen("libcurl.so.4", RTLD_NOW | RTLD_LOCAL);
        if (!lib) {
            const char* why = dlerror();
            curl.error = std::string("libcurl not loaded: ") + (why ? why : "unknown");
            return;
        }
        const bool bound =
            Bind(lib, "curl_global_init", curl.global_init) && Bind(lib, "curl_multi_init", curl.multi_init) &&
            Bind(lib, "curl_multi_cleanup", curl.multi_cleanup) &&
            Bind(lib, "curl_multi_add_handle", curl.multi_add_handle) &&
            Bind(lib, "curl_multi_remove_handle", curl.multi_remove_handle) &&
            Bind(lib, "curl_multi_perform", curl.multi_perform) &&
            Bind(lib, "curl_multi_info_read", curl.multi_info_read) && Bind(lib, "curl_easy_init", curl.easy_init) &&
            Bind(lib, "curl_easy_cleanup", curl.easy_cleanup) && Bind(lib, "curl_easy_setopt", curl.easy_setopt) &&
            Bind(lib, "curl_easy_getinfo", curl.easy_getinfo) && Bind(lib, "curl_easy_strerror", curl.easy_strerror) &&
            Bind(lib, "curl_slist_append", curl.slist_append) && Bind(lib, "curl_slist_free_all", curl.slist_free_all);
        if (!bound) {
            curl.error = "libcurl lacks a function the game uses";
            return;
        }
        if (curl.global_init(CURL_GLOBAL_DEFAULT) != CURLE_OK) {
            curl.error = "libcurl could not be set up";
            return;
        }
        curl.loaded = true;
    });
    return curl;
}

}  // namespace

// The destructor does not release the easy handle: whoever drops a Transfer cleans up the handle
// first.
struct Web::Transfer {
    CURL* easy = nullptr;
    std::shared_ptr<WebRequest> request;
    size_t maxBytes = 0;
    bool tooLarge = false;
    char errorText[CURL_ERROR_SIZE] = {};
    curl_slist* headers = nullptr;

    // curl uses the header list without copying it, so it is freed only here, after the easy
    // handle is gone. A GET has no list.
    ~Transfer() {
        if (headers) LoadCurl().slist_free_all(headers);
    }
};

// curl may call this many times for one body, from within multi_perform. Returning anything but n
// makes the transfer fail.
size_t Web::OnBody(char* data, size_t size, size_t count, void* user) {
    auto* t = static_cast<Web::Transfer*>(user);
    const size_t n = size * count;
    std::string& body = t->request->m_body;
    // The min keeps the unsigned subtraction from wrapping. With a cap of 100 and 90 bytes held,
    // 10 more fit and 11 are refused.
    if (n > t->maxBytes - std::min(t->maxBytes, body.size())) {
        // curl reports the abort as a plain write error; this flag lets Finish name the real
        // cause.
        t->tooLarge = true;
        return 0;  // aborts the transfer
    }
    body.append(data, n);
    return n;
}

Web::Web(WebLimits limits) : m_limits(limits) {}

// A failure is remembered, so later requests fail at once without another log line.
bool Web::Ready() {
    if (m_multi) return true;
    if (m_unavailable) return false;
    const Curl& curl = LoadCurl();
    m_multi = curl.loaded ? curl.multi_init() : nullptr;
    if (!m_multi) {
        m_unavailable = true;
        Log::Error("web : requests unavailable: " + (curl.loaded ? std::string("curl_multi_init failed") : curl.error));
    }
    return m_multi != nullptr;
}

Web::~Web() {
    if (!m_multi) return;  // nothing was ever started
    const Curl& curl = LoadCurl();
    for (auto& t : m_transfers) {
        // Each easy handle leaves the multi handle before its cleanup, and the multi handle goes
        // last.
        curl.multi_remove_handle(m_multi, t->easy);
        curl.easy_cleanup(t->easy);
        // Callers may still hold the request and wait for Done(), so it is ended here, without its
        // partial body.
        t->request->m_error = "cancelled";
        t->request->m_body.clear();
        t->request->m_done = true;
    }
    m_transfers.clear();
    curl.multi_cleanup(m_multi);
}

std::shared_ptr<const WebRequest> Web::Get(const std::string& url, size_t maxBytes) {
    return Start(url, nullptr, maxBytes);
}

std::shared_ptr<const WebRequest> Web::PostJson(const std::string& url, const std::string& body, size_t maxBytes) {
    return Start(url, &body, maxBytes);
}

// A null body means GET; an empty one is still a POST.
std::shared_ptr<const WebRequest> Web::Start(const std::string& url, const std::string* body, size_t maxBytes) {
    auto request = std::make_shared<WebRequest>();
    request->m_url = url;
    auto t = std::make_unique<Transfer>();
    t->request = request;
    t->maxBytes = maxBytes;
    const Curl& curl = LoadCurl();
    // Ready comes first because it makes the m_multi used below.
    t->easy = Ready() ? curl.easy_init() : nullptr;
    if (!t->easy) {
        request->m_error = "web requests unavailable" + (curl.loaded ? std::string() : ": " + curl.error);
        request->m_done = true;
        return request;
    }
    CURL* e = t->easy;
    curl.easy_setopt(e, CURLOPT_URL, url.c_str());
    curl.easy_setopt(e, CURLOPT_PROTOCOLS_STR, "http,https");
    curl.easy_setopt(e, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    curl.easy_setopt(e, CURLOPT_FOLLOWLOCATION, body ? 0L : 1L);  // a POST is not sent on to another address
    curl.easy_setopt(e, CURLOPT_MAXREDIRS, m_limits.maxRedirects);
    curl.easy_setopt(e, CURLOPT_SSL_VERIFYPEER, 1L);
    curl.easy_setopt(e, CURLOPT_SSL_VERIFYHOST, 2L);
    curl.easy_setopt(e, CURLOPT_CONNECTTIMEOUT_MS, m_limits.connectTimeoutMs);
    curl.easy_setopt(e, CURLOPT_TIMEOUT_MS, m_limits.totalTimeoutMs);
    // Keeps curl from using signals for its timeouts, which are unsuited to a program with several
    // threads.
    curl.easy_setopt(e, CURLOPT_NOSIGNAL, 1L);
    // Stops a response whose announced size is over the cap; OnBody catches those that announce
    // none.
    curl.easy_setopt(e, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(maxBytes));
    curl.easy_setopt(e, CURLOPT_USERAGENT, "Tessalune");
    curl.easy_setopt(e, CURLOPT_WRITEFUNCTION, OnBody);
    curl.easy_setopt(e, CURLOPT_WRITEDATA, t.get());
    curl.easy_setopt(e, CURLOPT_ERRORBUFFER, t->errorText);
    // Lets Poll get from a finished easy handle back to its Transfer.
    curl.easy_setopt(e, CURLOPT_PRIVATE, t.get());
    if (body) {
        t->headers = curl.slist_append(nullptr, "Content-Type: application/json");
        curl.easy_setopt(e, CURLOPT_HTTPHEADER, t->headers);
        // The size must be set before the copy below; otherwise curl would measure the body as a C
        // string and stop at a zero byte.
        curl.easy_setopt(e, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(body->size()));
        curl.easy_setopt(e, CURLOPT_COPYPOSTFIELDS, body->c_str());
    }
    if (curl.multi_add_handle(m_multi, e) != CURLM_OK) {
        // The Transfer is not in m_transfers yet, so neither Finish nor the destructor would clean
        // up this handle.
        curl.easy_cleanup(e);
        request->m_error = "web request could not be started";
        request->m_done = true;
        return request;
    }
    // Moving the unique_ptr, or the vector growing later, leaves the Transfer itself in place, so
    // curl's pointers stay valid.
    m_transfers.push_back(std::move(t));
    return request;
}

// Works without libcurl and does not load it.
std::shared_ptr<const WebRequest> Web::Failed(const std::string& url, const std::string& error) {
    auto request = std::make_shared<WebRequest>();
    request->m_url = url;
    request->m_error = error;
    request->m_done = true;
    return request;
}

void Web::Poll() {
    // Also keeps Poll from loading libcurl before any request; a listed transfer implies that
    // m_multi exists.
    if (m_transfers.empty()) return;
    const Curl& curl = LoadCurl();
    int running = 0;
    curl.multi_perform(m_multi, &running);
    int left = 0;
    while (CURLMsg* msg = curl.multi_info_read(m_multi, &left)) {
        if (msg->msg != CURLMSG_DONE) continue;
        Transfer* t = nullptr;
        curl.easy_getinfo(msg->easy_handle, CURLINFO_PRIVATE, reinterpret_cast<char**>(&t));
        if (!t) continue;
        // The result is passed by value because Finish removes the handle, after which msg may no
        // longer be read.
        Finish(*t, static_cast<int>(msg->data.result));
    }
}

void Web::Finish(Transfer& t, int result) {
    const Curl& curl = LoadCurl();
    WebRequest& r = *t.request;
    // Read before the handle is cleaned up, and for failed transfers too; it stays 0 if no answer
    // came.
    curl.easy_getinfo(t.easy, CURLINFO_RESPONSE_CODE, &r.m_status);
    if (result != CURLE_OK) {
        // The cap can be hit in two ways: OnBody set the flag, or curl refused the announced size.
        if (t.tooLarge || result == CURLE_FILESIZE_EXCEEDED)
            r.m_error = "response larger than " + std::to_string(t.maxBytes) + " bytes";
        else
            r.m_error = t.errorText[0] ? t.errorText : curl.easy_strerror(static_cast<CURLcode>(result));
    } else if (r.m_status < 200 || r.m_status > 299) {
        // A 404 becomes "HTTP 404". A redirected POST also ends here, as "HTTP 302" for example,
        // since it is not followed.
        r.m_error = "HTTP " + std::to_string(r.m_status);
    }
    // Drops partial data and the text of error pages.
    if (!r.m_error.empty()) r.m_body.clear();
    r.m_done = true;
    curl.multi_remove_handle(m_multi, t.easy);
    curl.easy_cleanup(t.easy);
    // Must stay last: it destroys t, and the request too if the caller has let go of it, so
    // neither t nor r may be used afterwards.
    std::erase_if(m_transfers, [&t](const std::unique_ptr<Transfer>& p) { return p.get() == &t; });
}

}  // namespace Platform
