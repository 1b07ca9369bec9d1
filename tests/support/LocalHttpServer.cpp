#include "LocalHttpServer.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <openssl/evp.h>
#include <openssl/ssl.h>
#include <openssl/x509.h>
#include <stdexcept>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace {

using Clock = std::chrono::steady_clock;

// Binds a TCP socket to 127.0.0.1 at a port the kernel picks; returns the socket and the port.
std::pair<int, int> bindLoopback() {
    // SOCK_CLOEXEC closes the descriptor in any child process the test starts with exec.
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0)
        throw std::runtime_error("socket failed");
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // Port 0 lets the kernel choose a free port; getsockname then reads back the one it chose into
    // the same addr.
    addr.sin_port = 0;
    socklen_t len = sizeof addr;
    if (::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 ||
        ::getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len) != 0) {
        ::close(fd);
        throw std::runtime_error("bind failed");
    }
    // The port comes back in network byte order; ntohs gives the number that url() prints.
    return {fd, ntohs(addr.sin_port)};
}

// Loops because send may write only part of the buffer. MSG_NOSIGNAL makes a write to a closed
// peer return an error instead of raising SIGPIPE, so a client that hangs up ends only this
// connection. Returns false on the first error or zero-byte send.
bool sendAll(int fd, const std::string& bytes) {
    std::size_t sent = 0;
    while (sent < bytes.size()) {
        const ssize_t n = ::send(fd, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
        if (n <= 0)
            return false;
        sent += static_cast<std::size_t>(n);
    }
    return true;
}

std::string lowerAscii(std::string s) {
    for (char& c : s)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    return s;
}

// Keeps an IPv6 literal through its closing bracket ("[::1]:8080" gives "[::1]") and otherwise
// cuts at the first colon ("Example.org:80" gives "Example.org"). With no colon, find gives npos
// and the whole text comes back.
std::string withoutPort(const std::string& hostPort) {
    if (!hostPort.empty() && hostPort.front() == '[')
        return hostPort.substr(0, hostPort.find(']') + 1);
    return hostPort.substr(0, hostPort.find(':'));
}

// Parses a request head; false when the bytes are not an HTTP request.
bool parseHead(const std::string& head, HttpRequest& request) {
    const std::size_t lineEnd = head.find("\r\n");
    const std::string line = head.substr(0, lineEnd);
    const std::size_t sp1 = line.find(' ');
    const std::size_t sp2 = line.rfind(' ');
    if (sp1 == std::string::npos || sp2 == sp1 || line.compare(sp2 + 1, 5, "HTTP/") != 0)
        return false;
    request.method = line.substr(0, sp1);
    std::string target = line.substr(sp1 + 1, sp2 - sp1 - 1);
    if (target.starts_with("http://") || target.starts_with("https://")) {
        request.viaProxy = true;
        const std::size_t hostStart = target.find("//") + 2;
        const std::size_t pathStart = target.find('/', hostStart);
        request.host = lowerAscii(withoutPort(target.substr(hostStart, pathStart - hostStart)));
        target = pathStart == std::string::npos ? "/" : target.substr(pathStart);
    }
    request.path = target;
    std::size_t pos = lineEnd;
    // pos sits on the CRLF before each header. The head ends with the last header's CRLF, so pos +
    // 2 reaches its size there. A proxy request keeps the host from its target and skips the Host
    // header.
    while (!request.viaProxy && pos != std::string::npos && pos + 2 < head.size()) {
        const std::size_t next = head.find("\r\n", pos + 2);
        const std::string header = head.substr(pos + 2, next - pos - 2);
        // Header names are matched without regard to case by lowering the first five characters.
        if (lowerAscii(header.substr(0, 5)) == "host:") {
            std::string value = header.substr(5);
            value.erase(0, value.find_first_not_of(' '));
            request.host = lowerAscii(withoutPort(value));
        }
        pos = next;
    }
    return true;
}

// Codes not listed get the reason "Answer". status() also uses this text as the reply body.
const char* statusText(int status) {
    switch (status) {
    case 200:
        return "OK";
    case 301:
        return "Moved Permanently";
    case 302:
        return "Found";
    case 308:
        return "Permanent Redirect";
    case 400:
        return "Bad Request";
    case 404:
        return "Not Found";
    case 405:
        return "Method Not Allowed";
    case 410:
        return "Gone";
    case 429:
        return "Too Many Requests";
    case 500:
        return "Internal Server Error";
    case 503:
        return "Service Unavailable";
    default:
        return "Answer";
    }
}

HttpReply redirect(int status, const std::string& to) {
    HttpReply r;
    r.status = status;
    r.headers = {{"Location", to}};
    r.body = "see " + to;
    return r;
}

HttpReply status(int code) {
    HttpReply r;
    r.status = code;
    r.body = statusText(code);
    return r;
}

} // namespace

// Generates an EC P-256 key and a self-signed certificate for CN=localhost, valid for one hour
// from now. The issuer is set to the subject, and version value 2 marks X.509 v3. Both are loaded
// into a server context, which takes its own references, so the local certificate and key are
// freed here.
struct LocalHttpServer::Tls {
    SSL_CTX* context = nullptr;
    Tls() {
        EVP_PKEY* key = EVP_EC_gen("P-256");
        X509* cert = X509_new();
        X509_set_version(cert, 2);
        ASN1_INTEGER_set(X509_get_serialNumber(cert), 1);
        X509_gmtime_adj(X509_getm_notBefore(cert), 0);
        X509_gmtime_adj(X509_getm_notAfter(cert), 3600);
        X509_set_pubkey(cert, key);
        X509_NAME* name = X509_get_subject_name(cert);
        X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC,
                                   reinterpret_cast<const unsigned char*>("localhost"), -1, -1, 0);
        X509_set_issuer_name(cert, name);
        X509_sign(cert, key, EVP_sha256());
        context = SSL_CTX_new(TLS_server_method());
        SSL_CTX_use_certificate(context, cert);
        SSL_CTX_use_PrivateKey(context, key);
        X509_free(cert);
        EVP_PKEY_free(key);
    }
    ~Tls() { SSL_CTX_free(context); }
};

// Routes match the path with the query cut at '?', while count is taken over full paths. So /busy
// gets 429 the first time (count 0) and 200 after, and "/busy?a" and "/busy?b" each get their own
// first 429.
HttpReply LocalHttpServer::scripted(const HttpRequest& request, int count) {
    const std::string p = request.path.substr(0, request.path.find('?'));
    if (p == "/ok")
        return status(200);
    if (p == "/moved")
        return redirect(301, "/ok");
    if (p == "/moved-on")
        return redirect(308, "/moved");
    if (p == "/found")
        return redirect(302, "/ok");
    if (p == "/moved-then-found")
        return redirect(301, "/found");
    if (p == "/moved-dead")
        return redirect(301, "/missing");
    if (p == "/loop")
        return redirect(302, "/loop");
    if (p == "/gone")
        return status(410);
    if (p == "/error")
        return status(500);
    if (p == "/no-head")
        return status(request.method == "HEAD" ? 405 : 200);
    if (p == "/drop-head") {
        HttpReply r = status(200);
        r.dropConnection = request.method == "HEAD";
        return r;
    }
    if (p == "/busy" || p == "/unavailable") {
        if (p == "/busy" && count > 0)
            return status(200);
        HttpReply r = status(p == "/busy" ? 429 : 503);
        r.headers = {{"Retry-After", "1"}};
        return r;
    }
    // A hang reply never uses its status; serve holds the connection in waitOrStop instead.
    if (p == "/slow" || (p == "/hang-head" && request.method == "HEAD")) {
        HttpReply r;
        r.hang = true;
        return r;
    }
    if (p == "/hang-head")
        return status(200);
    if (p == "/not-http") {
        HttpReply r;
        r.raw = "SSH-2.0-x\r\n";
        return r;
    }
    // "/wait/250" gives a 200 after a delay of 250 ms, read from the digits after "/wait/".
    if (p.starts_with("/wait/")) {
        HttpReply r = status(200);
        r.delay = std::chrono::milliseconds(std::stoi(p.substr(6)));
        return r;
    }
    return status(404);
}

// The TLS context exists before the accept thread starts, and listenFd_ and port_ are set first,
// because acceptLoop and the connection threads read them.
LocalHttpServer::LocalHttpServer(Mode mode, Handler handler)
    : mode_(mode), handler_(std::move(handler)) {
    if (mode_ == Mode::SelfSignedTls)
        tls_ = std::make_unique<Tls>();
    std::tie(listenFd_, port_) = bindLoopback();
    if (::listen(listenFd_, 128) != 0)
        throw std::runtime_error("listen failed");
    acceptThread_ = std::thread([this] { acceptLoop(); });
}

// Joins every thread before the members they use are destroyed.
LocalHttpServer::~LocalHttpServer() {
    stop();
}

std::string LocalHttpServer::url(const std::string& path, const std::string& host) const {
    return std::string(mode_ == Mode::SelfSignedTls ? "https://" : "http://") + host + ":" +
           std::to_string(port_) + path;
}

// Only the first call does the work. Shutting down the open sockets wakes the recv calls in serve,
// notify_all wakes waitOrStop, and shutting down the listening socket makes accept4 return. The
// listening descriptor is closed only after the join, so the accept loop never uses a closed
// descriptor.
void LocalHttpServer::stop() {
    {
        std::lock_guard lock(mutex_);
        if (stopping_)
            return;
        stopping_ = true;
        for (int fd : openFds_)
            ::shutdown(fd, SHUT_RDWR);
    }
    stopped_.notify_all();
    ::shutdown(listenFd_, SHUT_RDWR);
    acceptThread_.join();
    ::close(listenFd_);
    // No new connection threads start once the accept loop has ended.
    for (std::thread& t : connections_)
        t.join();
}

// accept4 runs without the lock so that stop can take it. The lock is then held while stopping_ is
// checked and the fd and thread are registered, so either stop sees this fd in openFds_ or the
// loop sees stopping_. EINTR and ECONNABORTED retry; other errors end the loop.
void LocalHttpServer::acceptLoop() {
    for (;;) {
        const int fd = ::accept4(listenFd_, nullptr, nullptr, SOCK_CLOEXEC);
        std::lock_guard lock(mutex_);
        if (fd < 0 || stopping_) {
            if (fd >= 0)
                ::close(fd);
            if (stopping_ || (errno != EINTR && errno != ECONNABORTED))
                return;
            continue;
        }
        openFds_.push_back(fd);
        ++accepted_;
        // Each connection thread removes its fd from openFds_ and closes it under the lock, so
        // stop never shuts down a number that is already closed.
        connections_.emplace_back([this, fd] {
            if (tls_)
                serveTls(fd);
            else
                serve(fd);
            std::lock_guard lock(mutex_);
            openFds_.erase(std::find(openFds_.begin(), openFds_.end(), fd));
            ::close(fd);
        });
    }
}

// Without holdOn, it waits up to delay and returns true unless stop came first; a zero delay only
// checks stopping_. With holdOn, it wakes every 50 ms. A non-blocking peek that reads 0 bytes, or
// fails other than with EAGAIN, means the client closed. Peeked bytes stay in the socket for
// serve.
bool LocalHttpServer::waitOrStop(int fd, std::chrono::milliseconds delay, bool holdOn) {
    std::unique_lock lock(mutex_);
    if (!holdOn) {
        stopped_.wait_for(lock, delay, [this] { return stopping_; });
        return !stopping_;
    }
    // Held until the server stops or the client gives up and closes the connection.
    for (;;) {
        if (stopped_.wait_for(lock, std::chrono::milliseconds(50), [this] { return stopping_; }))
            return false;
        char byte;
        const ssize_t n = ::recv(fd, &byte, 1, MSG_PEEK | MSG_DONTWAIT);
        if (n == 0 || (n < 0 && errno != EAGAIN && errno != EWOULDBLOCK))
            return false;
    }
}

// Only completes a handshake with the self-signed certificate, then closes; no request is read.
void LocalHttpServer::serveTls(int fd) {
    SSL* ssl = SSL_new(tls_->context);
    SSL_set_fd(ssl, fd);
    // A client that checks certificates gives up during the handshake; nothing more is served.
    if (SSL_accept(ssl) == 1)
        SSL_shutdown(ssl);
    SSL_free(ssl);
}

// buffer lives across requests on one keep-alive connection, so bytes after one head start the
// next.
void LocalHttpServer::serve(int fd) {
    std::string buffer;
    char chunk[4096];
    for (;;) {
        std::size_t headEnd;
        while ((headEnd = buffer.find("\r\n\r\n")) == std::string::npos) {
            // A TLS handshake (or anything else that is not HTTP) is answered in plain text.
            if (!buffer.empty() && !(buffer[0] >= 'A' && buffer[0] <= 'Z')) {
                sendAll(fd, "HTTP/1.1 400 Bad Request\r\nContent-Length: 0\r\n"
                            "Connection: close\r\n\r\n");
                return;
            }
            const ssize_t n = ::recv(fd, chunk, sizeof chunk, 0);
            if (n <= 0)
                return;
            buffer.append(chunk, static_cast<std::size_t>(n));
        }
        HttpRequest request;
        request.received = Clock::now();
        if (!parseHead(buffer.substr(0, headEnd + 2), request)) {
            sendAll(fd, "HTTP/1.1 400 Bad Request\r\nContent-Length: 0\r\n"
                        "Connection: close\r\n\r\n");
            return;
        }
        // Request bodies are not read; whatever follows the blank line stays in buffer as the
        // start of the next request.
        buffer.erase(0, headEnd + 4);

        // earlier is counted before this request is logged, so the first request for a path gets
        // 0. Two overlapping requests for host "a" give inProgress_["a"] 2 and maxPerHost_["a"] 2.
        int earlier = 0;
        {
            std::lock_guard lock(mutex_);
            earlier =
                static_cast<int>(std::count_if(log_.begin(), log_.end(), [&](const HttpRequest& r) {
                    return r.path == request.path;
                }));
            log_.push_back(request);
            maxTotal_ = std::max(maxTotal_, ++total_);
            int& host = inProgress_[request.host];
            maxPerHost_[request.host] = std::max(maxPerHost_[request.host], ++host);
        }
        // Runs without the lock, so a slow handler does not block other connections.
        const HttpReply reply = handler_ ? handler_(request) : scripted(request, earlier);
        const bool going = waitOrStop(fd, reply.delay, reply.hang);
        {
            // The request stops counting before its answer leaves, so the client never sees an
            // answer for a request still counted here.
            std::lock_guard lock(mutex_);
            --total_;
            --inProgress_[request.host];
        }
        // A stop or a dropped reply returns at once; the thread then closes the socket without
        // answering.
        if (!going || reply.dropConnection)
            return;
        if (!reply.raw.empty()) {
            sendAll(fd, reply.raw);
            return;
        }

        // status(404) gives "HTTP/1.1 404 Not Found", Content-Length: 9 and the body "Not Found".
        // A HEAD gets the same length but no body.
        std::string out =
            "HTTP/1.1 " + std::to_string(reply.status) + " " + statusText(reply.status) + "\r\n";
        for (const auto& [name, value] : reply.headers)
            out += name + ": " + value + "\r\n";
        out += "Content-Length: " + std::to_string(reply.body.size()) + "\r\n\r\n";
        if (request.method != "HEAD")
            out += reply.body;
        if (!sendAll(fd, out))
            return;
    }
}

int LocalHttpServer::maxInProgress() const {
    std::lock_guard lock(mutex_);
    return maxTotal_;
}

// 0 for a host that never sent a request.
int LocalHttpServer::maxInProgress(const std::string& host) const {
    std::lock_guard lock(mutex_);
    const auto it = maxPerHost_.find(host);
    return it == maxPerHost_.end() ? 0 : it->second;
}

int LocalHttpServer::connectionCount() const {
    std::lock_guard lock(mutex_);
    return accepted_;
}

// Returns a copy taken under the lock, so the caller's vector does not change while the server
// runs.
std::vector<HttpRequest> LocalHttpServer::requests() const {
    std::lock_guard lock(mutex_);
    return log_;
}

// path must match exactly, query included.
int LocalHttpServer::requestCount(const std::string& path, const std::string& method) const {
    std::lock_guard lock(mutex_);
    return static_cast<int>(std::count_if(log_.begin(), log_.end(), [&](const HttpRequest& r) {
        return r.path == path && (method.empty() || r.method == method);
    }));
}

// Bound but never listening, so connections to this port are refused while the object lives.
RefusingPort::RefusingPort() {
    std::tie(fd_, port_) = bindLoopback();
}

RefusingPort::~RefusingPort() {
    ::close(fd_);
}
