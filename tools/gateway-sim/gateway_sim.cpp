#include "gateway_sim.h"

#include <httplib.h>

#include <sys/socket.h>

#include <algorithm>
#include <charconv>
#include <csignal>
#include <stdexcept>

#include "base/text.h"
#include "control_api.h"
#include "form_fields.h"

namespace vlrs::sim {

namespace {

// A peer that closes early must not end the process with SIGPIPE; leave any handler of the host alone.
void IgnoreSigpipe() {
  struct sigaction current {};
  if (sigaction(SIGPIPE, nullptr, &current) == 0 && current.sa_handler == SIG_DFL) {
    std::signal(SIGPIPE, SIG_IGN);
  }
}

constexpr std::size_t kPayloadLimit = 512u * 1024u * 1024u;

// A body's declared length as far as it can be believed; 0 when none or not a number.
std::size_t DeclaredLength(const std::string& header) {
  std::size_t length = 0;
  const auto [ptr, ec] = std::from_chars(header.data(), header.data() + header.size(), length);
  return ec == std::errc{} && ptr == header.data() + header.size() ? std::min(length, kPayloadLimit) : 0;
}

std::string QueryOf(const std::string& target) {
  const auto q = target.find('?');
  return q == std::string::npos ? std::string{} : target.substr(q + 1);
}

}  // namespace

bool IsLoopbackAddress(std::string_view address) {
  if (address == "::1") return true;
  if (address.substr(0, 7) == "::ffff:") address.remove_prefix(7);
  return address.substr(0, 4) == "127.";
}

GatewaySim::GatewaySim(SimOptions options)
    : pages_(std::make_unique<GatewayPages>(std::move(options))),
      server_(std::make_unique<httplib::Server>()) {}

GatewaySim::~GatewaySim() {
  stop();
}

int GatewaySim::start(const std::string& host, int port) {
  if (host != "127.0.0.1") throw std::invalid_argument("the gateway listens on 127.0.0.1 only, not " + host);
  if (port < 0 || port > 65535) throw std::invalid_argument("port must be 0 to 65535");
  if (started_) throw std::logic_error("the gateway was already started");
  started_ = true;
  IgnoreSigpipe();
  const auto handler = [this](const httplib::Request& req, httplib::Response& res) {
    handle(req, req.body, res);
  };
  // POST bodies are read here: the server's own reading refuses form bodies above 8 KiB, and the
  // large-list pages take far more.
  const auto reading = [this](const httplib::Request& req, httplib::Response& res,
                              const httplib::ContentReader& reader) {
    std::string body;
    // Sized once from the declared length (within the payload limit), not grown piece by piece.
    body.reserve(DeclaredLength(req.get_header_value("Content-Length")));
    reader([&body](const char* data, std::size_t length) {
      body.append(data, length);
      return true;
    });
    handle(req, std::move(body), res);
  };
  server_->Get(".*", handler);
  server_->Post(".*", reading);
  server_->Delete(".*", handler);
  server_->set_payload_max_length(kPayloadLimit);
  // Only SO_REUSEADDR: a second gateway must not share a port that one already listens on.
  server_->set_socket_options([](socket_t sock) {
    int yes = 1;
    setsockopt(sock, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
  });
  if (port == 0) {
    port_ = server_->bind_to_any_port(host);
    if (port_ < 0) throw std::runtime_error("cannot bind " + host);
  } else {
    if (!server_->bind_to_port(host, port))
      throw std::runtime_error("cannot bind " + host + ":" + std::to_string(port));
    port_ = port;
  }
  thread_ = std::thread([this] {
    server_->listen_after_bind();
    listenEnded_ = true;
  });
  // stop() only reaches a server that runs its accept loop.
  while (!server_->is_running() && !listenEnded_) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  return port_;
}

void GatewaySim::stop() {
  {
    std::lock_guard lock(stopMutex_);
    stopping_ = true;
  }
  stopSignal_.notify_all();
  if (thread_.joinable()) {
    server_->stop();
    thread_.join();
  }
}

bool GatewaySim::running() const {
  return thread_.joinable() && server_->is_running();
}

std::string GatewaySim::baseUrl() const {
  return "http://127.0.0.1:" + std::to_string(port_);
}

void GatewaySim::setRequestLog(std::function<void(const std::string&)> sink) {
  log_ = std::move(sink);
}

void GatewaySim::waitMs(int ms) {
  std::unique_lock lock(stopMutex_);
  stopSignal_.wait_for(lock, std::chrono::milliseconds(ms), [this] { return stopping_; });
}

namespace {

// The path of a request target in absolute form ("http://host:port/page", as some clients send it
// through a proxy), which every HTTP/1.1 server must take as it takes "/page".
std::string OriginPath(const std::string& path) {
  for (const std::string_view scheme : {"http://", "https://"}) {
    if (path.size() > scheme.size() &&
        EqualsIgnoreCaseAscii(std::string_view(path).substr(0, scheme.size()), scheme)) {
      const auto slash = path.find('/', scheme.size());
      return slash == std::string::npos ? std::string("/") : path.substr(slash);
    }
  }
  return path;
}

}  // namespace

void GatewaySim::handle(const httplib::Request& req, std::string body, httplib::Response& res) {
  const std::string path = OriginPath(req.path);
  if (path.rfind(kControlPrefix, 0) == 0) {
    if (!IsLoopbackAddress(req.remote_addr)) {
      res.status = 403;
      res.set_content("the control paths answer loopback peers only\n", "text/plain");
      return;
    }
    // The query's parameters, then those of a form body.
    ControlParams params(req.params.begin(), req.params.end());
    if (IsFormContentType(req.get_header_value("Content-Type"))) {
      for (auto& [name, value] : FormPairs(body)) params.emplace(std::move(name), std::move(value));
    }
    const PageReply reply = ServeControl(*pages_, req.method, path, params);
    res.status = reply.status;
    res.set_content(reply.body, reply.contentType);
    return;
  }

  PageRequest request;
  request.method = req.method;
  request.path = path;
  request.target = req.target;
  request.query = QueryOf(req.target);
  request.contentType = req.get_header_value("Content-Type");
  request.body = std::move(body);
  PageOutcome outcome = pages_->serve(std::move(request), [this](int ms) { waitMs(ms); });
  if (log_) {
    log_(req.method + " " + path + " -> " + std::to_string(outcome.reply.status) +
         (outcome.cutHalfway ? " (cut halfway)" : ""));
  }

  res.status = outcome.reply.status;
  if (!outcome.cutHalfway) {
    res.set_content(outcome.reply.body, outcome.reply.contentType);
    return;
  }
  // The full length is declared, half of the body goes out, then the provider fails and the
  // server drops the connection. An empty reply still declares one byte so the cut shows.
  auto cut = std::make_shared<const std::string>(std::move(outcome.reply.body));
  const std::size_t declared = cut->empty() ? 1 : cut->size();
  res.set_content_provider(declared, outcome.reply.contentType,
                           [cut](std::size_t offset, std::size_t, httplib::DataSink& sink) {
                             const std::size_t half = cut->size() / 2;
                             if (offset < half) sink.write(cut->data() + offset, half - offset);
                             return false;
                           });
}

}  // namespace vlrs::sim
