#pragma once

#include <chrono>
#include <condition_variable>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

// A request as the local server read it.
struct HttpRequest {
    std::string method;
    std::string path;      // with its query
    std::string host;      // from the Host header or a proxy's absolute target, without the port
    bool viaProxy = false; // the target was an absolute URL, as clients send to a proxy
    std::chrono::steady_clock::time_point received;
};

// What the local server answers.
struct HttpReply {
    int status = 200;
    std::vector<std::pair<std::string, std::string>> headers;
    std::string body;
    std::chrono::milliseconds delay{0}; // wait this long before answering
    bool hang = false; // never answer: hold the connection until the client or stop() ends it
    bool dropConnection = false; // close the connection without answering
    std::string raw;             // when set: these bytes instead of an HTTP answer, then a close
};

// A small HTTP/1.1 server on 127.0.0.1 at a port the kernel picks, for tests and benchmarks: one
// thread per connection, keep-alive, answers from a handler (by default the scripted routes
// below). It counts the requests in progress (read and not yet answered) in total and per host,
// and logs every request. In TLS mode it offers a self-signed certificate and answers nothing.
//
// Scripted routes (the query is ignored): /ok 200; /moved 301 -> /ok; /moved-on 308 -> /moved;
// /found 302 -> /ok; /moved-then-found 301 -> /found; /moved-dead 301 -> /missing; /loop 302 ->
// /loop; /gone 410; /error 500; /no-head 405 to HEAD, 200 to GET; /drop-head drops a HEAD, 200 to
// GET; /busy 429 (Retry-After: 1) the first time, then 200; /unavailable 503 (Retry-After: 1)
// always; /slow never answers; /hang-head never answers HEAD, 200 to GET; /not-http answers
// "SSH-2.0-x" and closes; /wait/N answers 200 after N milliseconds; anything else 404. Bytes
// that are not HTTP (a TLS handshake sent to the plain server) get a plain 400 and a close.
class LocalHttpServer {
public:
    using Handler = std::function<HttpReply(const HttpRequest&)>;
    enum class Mode { Http, SelfSignedTls };

    explicit LocalHttpServer(Mode mode = Mode::Http, Handler handler = {});
    ~LocalHttpServer();
    LocalHttpServer(const LocalHttpServer&) = delete;
    LocalHttpServer& operator=(const LocalHttpServer&) = delete;

    int port() const { return port_; }
    // "http://HOST:PORT/path" (https in TLS mode).
    std::string url(const std::string& path, const std::string& host = "127.0.0.1") const;

    // Requests in progress at once, the highest seen: over all hosts, and for one host.
    int maxInProgress() const;
    int maxInProgress(const std::string& host) const;
    std::vector<HttpRequest> requests() const;
    // Connections accepted so far.
    int connectionCount() const;
    // Requests for `path` (method empty: any method).
    int requestCount(const std::string& path, const std::string& method = {}) const;

    // Stops accepting, drops every open connection and joins the threads. Idempotent.
    void stop();

    // The scripted routes; `count` is the number of earlier requests for the same path.
    static HttpReply scripted(const HttpRequest& request, int count);

private:
    void acceptLoop();
    void serve(int fd);
    void serveTls(int fd);
    // False when the server stops, or (holdOn) when the client closes the connection.
    bool waitOrStop(int fd, std::chrono::milliseconds delay, bool holdOn);

    Mode mode_;
    Handler handler_;
    int listenFd_ = -1;
    int port_ = 0;
    std::thread acceptThread_;
    mutable std::mutex mutex_;
    std::condition_variable stopped_;
    bool stopping_ = false;
    std::vector<std::thread> connections_;
    std::vector<int> openFds_;
    std::vector<HttpRequest> log_;
    std::map<std::string, int> inProgress_;
    std::map<std::string, int> maxPerHost_;
    int total_ = 0;
    int accepted_ = 0;
    int maxTotal_ = 0;
    struct Tls;
    std::unique_ptr<Tls> tls_;
};

// A port on 127.0.0.1 that refuses connections: bound (so no one else takes it) and not listening.
class RefusingPort {
public:
    RefusingPort();
    ~RefusingPort();
    int port() const { return port_; }

private:
    int fd_ = -1;
    int port_ = 0;
};
