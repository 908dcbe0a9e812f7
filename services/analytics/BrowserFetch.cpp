/*
 * Runs a GET through the browser's fetch and reports the outcome as an HttpGet::Result. Start puts
 * the callback and the limits in a heap Request, which Finished takes back, deletes and answers.
 */
#include "services/analytics/BrowserFetch.h"

#ifdef __EMSCRIPTEN__
#include <emscripten/fetch.h>

#include <cstring>

namespace {
struct Request {
    BrowserFetch::Done done;
    size_t maxBodyBytes;
    std::string label;
};

void Finished(emscripten_fetch_t* f) {
    auto* r = static_cast<Request*>(f->userData);
    HttpGet::Result out;
    out.status = f->status;
    // A body of exactly maxBodyBytes still passes; a larger one fails although the status is 200.
    if (f->status == 200 && f->numBytes <= r->maxBodyBytes) {
        out.ok = true;
        out.body.assign(f->data, static_cast<size_t>(f->numBytes));
    } else if (f->status == 200) {
        out.error = r->label + ": larger than " + std::to_string(r->maxBodyBytes) + " bytes";
    } else if (f->status == 0) {
        out.error = r->label + ": no answer (offline, refused or timed out)";
    } else {
        out.error = r->label + ": HTTP status " + std::to_string(f->status);
    }
    // Moved to the stack so the heap copy is gone before the callback runs. The fetch is closed
    // last, as its data has been copied into the result by then.
    Request request = std::move(*r);
    delete r;
    request.done(std::move(out));
    emscripten_fetch_close(f);
}
}  // namespace

void BrowserFetch::Start(const std::string& url, double timeoutSeconds, size_t maxBodyBytes, Done done) {
    emscripten_fetch_attr_t attr;
    emscripten_fetch_attr_init(&attr);
    std::strcpy(attr.requestMethod, "GET");
    attr.attributes = EMSCRIPTEN_FETCH_LOAD_TO_MEMORY;
    attr.timeoutMSecs = static_cast<unsigned>(timeoutSeconds * 1000);
    attr.userData = new Request{std::move(done), maxBodyBytes, HttpGet::Label(url)};
    // Both outcomes share one handler, which tells them apart by status and size.
    attr.onsuccess = Finished;
    attr.onerror = Finished;
    emscripten_fetch(&attr, url.c_str());
}

#else

void BrowserFetch::Start(const std::string&, double, size_t, Done done) {
    HttpGet::Result r;
    r.error = "no browser to fetch with";
    done(std::move(r));
}

#endif
