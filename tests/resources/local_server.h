/*
 * Lets a download test steer how a path is answered and then look up what was asked. A request
 * first meets the pre-routing handler, which tries failure, stall and drop in that order and
 * otherwise falls through to the mounted folder; the logger notes it afterwards. httplib calls
 * both on its own threads, so the switches and the log share one mutex with the test's calls.
 */
#pragma once
// A cpp-httplib server on 127.0.0.1 (an ephemeral port) serving a folder, with switches for the
// faults the download tests need: paths that fail once, stall, or drop the connection half-way.
#include <httplib.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <map>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <vector>

namespace restest {

class LocalServer {
 public:
  struct Request {
    std::string path, range;
    int status;
  };

  explicit LocalServer(const std::string& dir) {
    std::filesystem::create_directories(dir);
    svr_.set_mount_point("/", dir);
    svr_.set_pre_routing_handler([this](const httplib::Request& req, httplib::Response& res) {
      std::lock_guard<std::mutex> lock(mutex_);
      // operator[] adds a zero for an unknown path, which means no failure. After FailTimes(path,
      // 2) the first two requests get 500 and the third goes on to the next checks.
      int& fails = failures_[req.path];
      if (fails > 0) {
        --fails;
        res.status = 500;
        res.set_content("try again", "text/plain");
        return httplib::Server::HandlerResponse::Handled;
      }
      if (stall_.count(req.path)) {
        // The client is promised 1000 bytes and gets 10. The provider runs after the handler has
        // returned, so without mutex_, and its wait ends on shutdown or after 600 rounds of 50 ms,
        // 30 seconds.
        res.set_content_provider(1000, "application/octet-stream", [this](size_t offset, size_t, httplib::DataSink& sink) {
          if (offset == 0) sink.write("0123456789", 10);
          // Then nothing more until the server goes down.
          for (int i = 0; i < 600 && !stopping_; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(50));
          return false;
        });
        return httplib::Server::HandlerResponse::Handled;
      }
      auto drop = drop_.find(req.path);
      if (drop != drop_.end()) {
        std::string body = drop->second.first;
        size_t cut = drop->second.second;
        // Erased before answering so that a retry gets the mounted file; body and cut are copied
        // out first because the erase ends the entry's life.
        drop_.erase(drop);
        res.set_content_provider(body.size(), "application/octet-stream", [body, cut](size_t offset, size_t, httplib::DataSink& sink) {
          if (offset < cut) sink.write(body.data() + offset, cut - offset);
          return false;  // the connection goes before the rest
        });
        return httplib::Server::HandlerResponse::Handled;
      }
      return httplib::Server::HandlerResponse::Unhandled;
    });
    svr_.set_logger([this](const httplib::Request& req, const httplib::Response& res) {
      std::lock_guard<std::mutex> lock(mutex_);
      requests_.push_back({req.path, req.get_header_value("Range"), res.status});
    });
    port_ = svr_.bind_to_any_port("127.0.0.1");
    thread_ = std::thread([this] { svr_.listen_after_bind(); });
    for (int i = 0; i < 200 && !svr_.is_running(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  ~LocalServer() {
    // Set before stop() because the listening thread waits for its workers, and a stalled one
    // would otherwise hold up join().
    stopping_ = true;
    svr_.stop();
    thread_.join();
  }

  std::string Url(const std::string& path = "/") const { return "http://127.0.0.1:" + std::to_string(port_) + path; }
  void FailTimes(const std::string& path, int times) {
    std::lock_guard<std::mutex> lock(mutex_);
    failures_[path] = times;
  }
  void Stall(const std::string& path) {
    std::lock_guard<std::mutex> lock(mutex_);
    stall_.insert(path);
  }
  // The next request of the path gets the first `cut` bytes of body, then the connection closes.
  void DropOnce(const std::string& path, const std::string& body, size_t cut) {
    std::lock_guard<std::mutex> lock(mutex_);
    drop_[path] = {body, cut};
  }
  std::vector<Request> Requests() {
    std::lock_guard<std::mutex> lock(mutex_);
    return requests_;
  }
  int CountOf(const std::string& path) {
    int n = 0;
    // Requests() takes mutex_ and returns a copy, so the lock must not be held here: std::mutex is
    // not recursive.
    for (const auto& r : Requests()) n += r.path == path;
    return n;
  }

 private:
  httplib::Server svr_;
  int port_ = 0;
  std::thread thread_;
  std::atomic<bool> stopping_{false};
  std::mutex mutex_;
  std::map<std::string, int> failures_;
  std::set<std::string> stall_;
  std::map<std::string, std::pair<std::string, size_t>> drop_;
  std::vector<Request> requests_;
};

}  // namespace restest
