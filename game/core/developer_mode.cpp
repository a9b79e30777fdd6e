#include "game/core/developer_mode.h"

#include <curl/curl.h>

#include <cstdlib>
#include <mutex>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/ui/selectable.h"
#include "game/ui/ads_manager.h"

namespace ronda {

// Owned on the main thread only (the component and its routine); the worker
// borrows it, so the last owner always stops and joins the worker and no
// request outlives its game (a worker left alone crashed the game at exit).
struct DeveloperMode::Request {
  std::atomic<bool> done{false}, cancel{false};
  bool ok = false;
  std::string body, error;
  std::thread worker;
  ~Request() {
    cancel = true;
    if (worker.joinable()) worker.join();
  }
};

namespace {
int Cancelled(void* user, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
  return static_cast<std::atomic<bool>*>(user)->load() ? 1 : 0;  // nonzero aborts the transfer
}

size_t Collect(char* data, size_t size, size_t n, void* user) {
  auto* out = static_cast<std::string*>(user);
  if (out->size() + size * n > 4096) return 0;  // a switch file is a few bytes
  out->append(data, size * n);
  return size * n;
}
}  // namespace

std::string DeveloperMode::DefaultBaseUrl() {
  if (const char* env = std::getenv("RONDA_DEVMODE_URL")) return env;
  return "http://127.0.0.1:8086/";
}

bool DeveloperMode::UrlAllowed(const std::string& url) {
  return url.rfind("https://", 0) == 0 || url.rfind("http://", 0) == 0;
}

std::optional<bool> DeveloperMode::ParseBody(const std::string& body) {
  size_t a = body.find_first_not_of(" \t\r\n");
  if (a == std::string::npos) return std::nullopt;
  size_t b = body.find_last_not_of(" \t\r\n");
  std::string s = body.substr(a, b - a + 1);
  size_t i = (s[0] == '-' || s[0] == '+') ? 1 : 0;
  if (i >= s.size() || s.size() > 10) return std::nullopt;
  for (size_t k = i; k < s.size(); ++k)
    if (s[k] < '0' || s[k] > '9') return std::nullopt;
  return std::atoi(s.c_str()) == 1;
}

void DeveloperMode::Awake() {
  if (baseUrl.empty()) baseUrl = DefaultBaseUrl();
}

void DeveloperMode::OnDestroy() { request_.reset(); }

void DeveloperMode::IncreaseCounter() {
  counter += 1;
  if (counter >= 20 && !inProcess) {
    inProcess = true;
    StartRoutine(Fetch());
  }
}

// Off after start: the button is built like any other (so it takes its
// caption) and hidden here.
void DeveloperMode::Start() {
  if (hiddenButton) hiddenButton->gameObject().SetActive(shown_);
}

void DeveloperMode::ShowDeveloperMode(bool show) {
  shown_ = show;
  if (hiddenButton) hiddenButton->gameObject().SetActive(show);
  if (AdsManager::Instance) AdsManager::Instance->isTesting = show;
}

Routine DeveloperMode::Fetch() {
  std::string url = baseUrl;
  if (!url.empty() && url.back() != '/') url += '/';
  url += "project/brimora/devmode.txt";
  if (!UrlAllowed(url)) {
    Log::Warning("developer switch: refused address " + url);
    co_return;
  }
  auto req = std::make_shared<Request>();
  request_ = req;
  req->worker = std::thread([req = req.get(), url] {
    CURL* c = curl_easy_init();
    if (!c) {
      req->error = "curl init failed";
      req->done = true;
      return;
    }
    curl_easy_setopt(c, CURLOPT_URL, url.c_str());
    curl_easy_setopt(c, CURLOPT_WRITEFUNCTION, Collect);
    curl_easy_setopt(c, CURLOPT_WRITEDATA, &req->body);
    curl_easy_setopt(c, CURLOPT_TIMEOUT, 10L);
    curl_easy_setopt(c, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(c, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(c, CURLOPT_FAILONERROR, 1L);
    curl_easy_setopt(c, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(c, CURLOPT_XFERINFOFUNCTION, Cancelled);
    curl_easy_setopt(c, CURLOPT_XFERINFODATA, &req->cancel);
    CURLcode rc = curl_easy_perform(c);
    if (rc == CURLE_OK)
      req->ok = true;
    else
      req->error = curl_easy_strerror(rc);
    curl_easy_cleanup(c);
    req->done = true;
  });
  while (!req->done) co_await NextFrame{};
  if (!req->ok) {
    Log::Warning("developer switch: " + req->error);
    co_return;
  }
  if (auto on = ParseBody(req->body)) ShowDeveloperMode(*on);
}

}  // namespace ronda
