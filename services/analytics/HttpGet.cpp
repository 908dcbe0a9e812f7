/*
 * Performs one GET from URL to checked body. Fetch parses the URL, resolves the host, connects to
 * the first address that accepts, sends the request, reads until the server closes, then takes the
 * headers and body apart. One Deadline is passed through connecting, sending and receiving, so
 * these stages share a single time budget and cancel flag. Each failure returns early with a text
 * in `error`, and `ok` turns true just before the final return.
 */
#include "services/analytics/HttpGet.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>

#include <fcntl.h>
#include <netdb.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/types.h>
#include <unistd.h>

namespace {
using Clock = std::chrono::steady_clock;

// The cast to unsigned char matters: tolower is undefined for negative values, which bytes above
// 127 would be where char is signed.
std::string Lower(std::string s) {
    for (auto& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

// Owns a connected descriptor and closes it on each way out of Fetch. Copying is disabled because
// two owners would close the same descriptor twice.
class Socket {
public:
    explicit Socket(int fd) : fd_(fd) {}
    ~Socket() {
        if (fd_ >= 0) ::close(fd_);
    }
    Socket(const Socket&) = delete;
    Socket& operator=(const Socket&) = delete;
    int fd() const { return fd_; }

private:
    int fd_;
};

struct Deadline {
    Clock::time_point end;
    const std::atomic<bool>* cancel;

    bool Cancelled() const { return cancel && cancel->load(std::memory_order_relaxed); }
    // Waits for `events` in slices, so a cancel is seen within 50 ms. False on timeout/cancel.
    bool Wait(int fd, short events, std::string* error) const {
        for (;;) {
            if (Cancelled()) {
                *error = "cancelled";
                return false;
            }
            // Whole milliseconds, rounded down, so less than 1 ms left counts as timed out. With
            // 20 ms left the poll below waits 20, with 3000 left it waits 50 and loops.
            auto left = std::chrono::duration_cast<std::chrono::milliseconds>(end - Clock::now()).count();
            if (left <= 0) {
                *error = "timed out";
                return false;
            }
            pollfd p{fd, events, 0};
            int n = ::poll(&p, 1, static_cast<int>(std::min<long long>(left, 50)));
            // Poll also returns a positive count for an error or hang-up on the socket; the caller
            // learns of that from its next socket call. Zero or an interrupted poll goes round
            // again.
            if (n > 0) return true;
            if (n < 0 && errno != EINTR) {
                *error = std::string("poll failed: ") + std::strerror(errno);
                return false;
            }
        }
    }
};

// Joins the chunks of a body into `out`; false when the framing is broken or the total would pass
// `maxBody`. For "5\r\nhello\r\n0\r\n\r\n" the size line gives 5, data starts at 3, the next size
// line at 10, and its 0 ends the body. What follows the zero chunk is ignored.
bool DecodeChunked(const std::string& in, std::string& out, size_t maxBody) {
    size_t at = 0;
    for (;;) {
        size_t eol = in.find("\r\n", at);
        if (eol == std::string::npos) return false;
        std::string sizeText = in.substr(at, eol - at);
        size_t semi = sizeText.find(';');
        // Anything after a semicolon is a chunk extension, not part of the size.
        if (semi != std::string::npos) sizeText.resize(semi);
        if (sizeText.empty() || sizeText.size() > 8) return false;
        char* end = nullptr;
        unsigned long size = std::strtoul(sizeText.c_str(), &end, 16);
        if (*end != '\0') return false;
        at = eol + 2;
        if (size == 0) return true;
        // The 2 is the line break after the data. A body that ends inside a chunk fails here
        // instead of being returned short.
        if (at + size + 2 > in.size() || out.size() + size > maxBody) return false;
        out.append(in, at, size);
        at += size + 2;
    }
}
}  // namespace

std::string HttpGet::Label(const std::string& url) {
    size_t cut = url.find_first_of("?#");
    std::string label = cut == std::string::npos ? url : url.substr(0, cut);
    // A user name and password before the host never reach a log line.
    size_t scheme = label.find("://");
    size_t from = scheme == std::string::npos ? 0 : scheme + 3;
    size_t end = label.find('/', from);
    size_t at = label.rfind('@', end == std::string::npos ? std::string::npos : end);
    if (at != std::string::npos && at >= from) label.erase(from, at + 1 - from);
    return label;
}

std::optional<HttpGet::Url> HttpGet::ParseUrl(const std::string& url, std::string* error) {
    std::string lower = Lower(url.substr(0, 8));
    if (lower.rfind("https://", 0) == 0) {
        *error = "https is not supported (this build has no TLS); use http:// or a file";
        return std::nullopt;
    }
    if (lower.rfind("http://", 0) != 0) {
        *error = "not an http:// URL";
        return std::nullopt;
    }
    std::string rest = url.substr(7);
    size_t slash = rest.find_first_of("/?#");
    std::string authority = rest.substr(0, slash);
    Url u;
    if (slash != std::string::npos) {
        u.target = rest.substr(slash);
        if (size_t hash = u.target.find('#'); hash != std::string::npos) u.target.resize(hash);
        if (u.target.empty() || u.target[0] != '/') u.target = "/" + u.target;
    }
    if (authority.find('@') != std::string::npos) {
        *error = "user names in URLs are not supported";
        return std::nullopt;
    }
    std::string portText;
    // An IPv6 address holds colons itself, so brackets mark where it ends: "[::1]:8080" gives host
    // "::1" and port text "8080".
    if (!authority.empty() && authority[0] == '[') {
        size_t close = authority.find(']');
        if (close == std::string::npos) {
            *error = "bad IPv6 address";
            return std::nullopt;
        }
        u.host = authority.substr(1, close - 1);
        if (close + 1 < authority.size()) {
            if (authority[close + 1] != ':') {
                *error = "bad host";
                return std::nullopt;
            }
            portText = authority.substr(close + 2);
        }
    } else {
        size_t colon = authority.rfind(':');
        u.host = authority.substr(0, colon);
        if (colon != std::string::npos) portText = authority.substr(colon + 1);
    }
    if (u.host.empty()) {
        *error = "no host";
        return std::nullopt;
    }
    if (!portText.empty()) {
        char* end = nullptr;
        long port = std::strtol(portText.c_str(), &end, 10);
        if (*end != '\0' || port < 1 || port > 65535) {
            *error = "bad port";
            return std::nullopt;
        }
        u.port = static_cast<int>(port);
    }
    // The target goes into the request line as it is, where a blank or line break would end it
    // early. The unsigned comparison lets bytes above 127 through.
    for (char c : u.target)
        if (static_cast<unsigned char>(c) <= ' ') {
            *error = "the path holds blanks or control characters";
            return std::nullopt;
        }
    return u;
}

HttpGet::Result HttpGet::Fetch(const std::string& url, double timeoutSeconds, size_t maxBodyBytes,
                               const std::atomic<bool>* cancel) {
    Result r;
    auto u = ParseUrl(url, &r.error);
    if (!u) return r;
    // Fixed before the name lookup, which cannot be interrupted but still uses up time: with a 5
    // second timeout, a 3 second lookup leaves 2 for the rest.
    Deadline deadline{Clock::now() + std::chrono::milliseconds(static_cast<long long>(timeoutSeconds * 1000)), cancel};

    addrinfo hints{};
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = SOCK_STREAM;
    addrinfo* addrs = nullptr;
    std::string port = std::to_string(u->port);
    if (int rc = ::getaddrinfo(u->host.c_str(), port.c_str(), &hints, &addrs); rc != 0) {
        r.error = std::string("cannot resolve the host: ") + ::gai_strerror(rc);
        return r;
    }
    int fd = -1;
    std::string connectError = "cannot connect";
    for (addrinfo* a = addrs; a && fd < 0; a = a->ai_next) {
        // Non-blocking, so connect returns at once and the waiting is done by Deadline, which can
        // time out or be cancelled.
        int s = ::socket(a->ai_family, a->ai_socktype | SOCK_NONBLOCK | SOCK_CLOEXEC, a->ai_protocol);
        if (s < 0) continue;
        int rc = ::connect(s, a->ai_addr, a->ai_addrlen);
        // The connection is still being made. Becoming writable means the attempt has ended, not
        // that it worked; SO_ERROR tells which. If the wait fails, rc stays negative and the
        // socket is closed below.
        if (rc < 0 && errno == EINPROGRESS) {
            std::string waitError;
            if (deadline.Wait(s, POLLOUT, &waitError)) {
                int soError = 0;
                socklen_t len = sizeof soError;
                ::getsockopt(s, SOL_SOCKET, SO_ERROR, &soError, &len);
                rc = soError == 0 ? 0 : -1;
                if (soError) connectError = std::string("cannot connect: ") + std::strerror(soError);
            } else {
                connectError = "cannot connect: " + waitError;
            }
        } else if (rc < 0) {
            connectError = std::string("cannot connect: ") + std::strerror(errno);
        }
        if (rc == 0) fd = s;
        else ::close(s);
    }
    ::freeaddrinfo(addrs);
    if (fd < 0) {
        r.error = connectError;
        return r;
    }
    Socket sock(fd);

    // The brackets removed by ParseUrl are put back: "::1" with port 8080 is sent as "[::1]:8080".
    std::string hostHeader = u->host.find(':') != std::string::npos ? "[" + u->host + "]" : u->host;
    if (u->port != 80) hostHeader += ":" + port;
    std::string request = "GET " + u->target + " HTTP/1.0\r\nHost: " + hostHeader +
                          "\r\nAccept: application/json\r\nUser-Agent: class-act\r\nConnection: close\r\n\r\n";
    size_t sent = 0;
    // A send may take just part of the request, so the loop carries on from `sent`. MSG_NOSIGNAL
    // turns a connection closed by the peer into an error instead of a signal that would end the
    // process.
    while (sent < request.size()) {
        if (!deadline.Wait(fd, POLLOUT, &r.error)) return r;
        ssize_t n = ::send(fd, request.data() + sent, request.size() - sent, MSG_NOSIGNAL);
        if (n < 0) {
            if (errno == EAGAIN || errno == EINTR) continue;
            r.error = std::string("send failed: ") + std::strerror(errno);
            return r;
        }
        sent += static_cast<size_t>(n);
    }

    // A coarse limit that stops an endless response while reading; the exact body limit is checked
    // after decoding.
    const size_t maxResponse = maxBodyBytes + 64 * 1024;  // room for the headers
    std::string response;
    char buf[16384];
    for (;;) {
        if (!deadline.Wait(fd, POLLIN, &r.error)) return r;
        ssize_t n = ::recv(fd, buf, sizeof buf, 0);
        // The server closing the connection marks the end of the response, which is why the
        // request asks for "Connection: close".
        if (n == 0) break;
        if (n < 0) {
            if (errno == EAGAIN || errno == EINTR) continue;
            r.error = std::string("receive failed: ") + std::strerror(errno);
            return r;
        }
        response.append(buf, static_cast<size_t>(n));
        if (response.size() > maxResponse) {
            r.error = "the response is larger than " + std::to_string(maxBodyBytes) + " bytes";
            return r;
        }
    }

    size_t headerEnd = response.find("\r\n\r\n");
    if (headerEnd == std::string::npos || response.rfind("HTTP/1.", 0) != 0) {
        r.error = "not an HTTP response";
        return r;
    }
    std::string head = response.substr(0, headerEnd);
    size_t sp = head.find(' ');
    r.status = sp == std::string::npos ? 0 : std::atoi(head.c_str() + sp + 1);
    bool chunked = false;
    long long contentLength = -1;
    // `at` stands on the line break before the next header line, so the status line is skipped.
    // The last line has no break after it, which makes `next` npos and ends the loop.
    size_t at = head.find("\r\n");
    while (at != std::string::npos) {
        size_t next = head.find("\r\n", at + 2);
        std::string line = head.substr(at + 2, next == std::string::npos ? std::string::npos : next - at - 2);
        size_t colon = line.find(':');
        if (colon != std::string::npos) {
            std::string name = Lower(line.substr(0, colon));
            std::string value = Lower(line.substr(colon + 1));
            value.erase(0, value.find_first_not_of(" \t"));
            if (name == "transfer-encoding" && value.find("chunked") != std::string::npos) chunked = true;
            if (name == "content-length") contentLength = std::atoll(value.c_str());
        }
        at = next;
    }
    std::string body = response.substr(headerEnd + 4);
    // Chunked framing takes precedence over a Content-Length. With neither, the body is whatever
    // arrived before the close.
    if (chunked) {
        std::string decoded;
        if (!DecodeChunked(body, decoded, maxBodyBytes)) {
            r.error = "bad chunked body";
            return r;
        }
        body = std::move(decoded);
    } else if (contentLength >= 0) {
        if (static_cast<long long>(body.size()) < contentLength) {
            r.error = "the response was cut short";
            return r;
        }
        // Can only shrink the body, since a shorter one was refused above; surplus bytes are
        // dropped.
        body.resize(static_cast<size_t>(contentLength));
    }
    // Checked after the framing, so a broken body is reported as such whatever the status.
    // `status` stays set in the failed result.
    if (r.status != 200) {
        r.error = "HTTP status " + std::to_string(r.status);
        return r;
    }
    if (body.size() > maxBodyBytes) {
        r.error = "the response is larger than " + std::to_string(maxBodyBytes) + " bytes";
        return r;
    }
    r.body = std::move(body);
    r.ok = true;
    return r;
}
