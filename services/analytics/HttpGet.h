#pragma once
#include <atomic>
#include <optional>
#include <string>

// A plain HTTP/1.0 GET over a POSIX socket, for the remote configuration. Blocking: run it
// off the main thread. There is no TLS: https URLs fail with a message saying so.
class HttpGet {
public:
    struct Result {
        bool ok = false;
        int status = 0;       // HTTP status, 0 when no response was read
        std::string body;
        std::string error;    // why it failed; never includes the query of the URL
    };

    // Gives up after `timeoutSeconds` in all (name lookup excepted) or soon after `cancel`
    // turns true. A body larger than `maxBodyBytes` is a failure.
    static Result Fetch(const std::string& url, double timeoutSeconds, size_t maxBodyBytes,
                        const std::atomic<bool>* cancel = nullptr);

    struct Url {
        std::string host;
        int port = 80;
        std::string target = "/";  // path and query
    };
    static std::optional<Url> ParseUrl(const std::string& url, std::string* error);

    // The URL without its user information, query and fragment, for log lines.
    static std::string Label(const std::string& url);
};
