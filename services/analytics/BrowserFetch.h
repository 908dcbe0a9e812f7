#pragma once
#include <functional>
#include <string>

#include "services/analytics/HttpGet.h"

// HttpGet's answer, from the browser's fetch: a web page has no sockets. Starts the request
// and returns at once; `done` is called on the main thread, between frames, with the answer.
// Works in the web version only (elsewhere it answers at once with a failure).
class BrowserFetch {
public:
    using Done = std::function<void(HttpGet::Result)>;
    static void Start(const std::string& url, double timeoutSeconds, size_t maxBodyBytes, Done done);
};
