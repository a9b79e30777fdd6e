/*
 * Runs real ronda-server processes for tests and drives clients against them. A server is spawned
 * with its stderr on a pipe, a reader thread collects that text under a mutex, and the constructor
 * searches it for the line that gives the chosen ports. Clients make progress only while a pump
 * loop services them on the calling thread, and their callbacks fill a Recorder that the tests'
 * conditions look at.
 */
#include "tests/server/server_fixture.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <regex>

extern char** environ;

namespace ronda::testing {

namespace {
double Now() {
  return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}
}  // namespace

ServerProcess::ServerProcess(std::vector<std::string> args) {
  std::string bin = std::string(RONDA_BINARY_DIR) + "/app/ronda-server";
  // Port 0 lets the system choose, so servers can run side by side; the real number is read back
  // from the log. The caller's arguments come after these defaults.
  std::vector<std::string> all = {bin, "--port", "0", "--metrics-seconds", "0"};
  all.insert(all.end(), args.begin(), args.end());
  std::vector<char*> argv;
  for (auto& a : all) argv.push_back(a.data());
  argv.push_back(nullptr);
  int pipefd[2];
  if (pipe(pipefd) != 0) return;
  posix_spawn_file_actions_t fa;
  posix_spawn_file_actions_init(&fa);
  // The child's stderr becomes the write end of the pipe, and the child drops the read end, which
  // only this process uses.
  posix_spawn_file_actions_adddup2(&fa, pipefd[1], 2);
  posix_spawn_file_actions_addclose(&fa, pipefd[0]);
  pid_t pid;
  if (posix_spawn(&pid, bin.c_str(), &fa, nullptr, argv.data(), environ) != 0) {
    close(pipefd[0]);
    close(pipefd[1]);
    return;
  }
  posix_spawn_file_actions_destroy(&fa);
  // The parent must give up its own write end. While it stayed open, read() would not see end of
  // file after the server exits, and joining the reader thread would hang.
  close(pipefd[1]);
  pid_ = pid;
  fd_ = pipefd[0];
  reader_ = std::thread([this] {
    char buf[4096];
    for (;;) {
      ssize_t n = read(fd_, buf, sizeof buf);
      if (n <= 0) break;
      std::lock_guard<std::mutex> g(mu_);
      log_.append(buf, size_t(n));
    }
  });
  std::regex listen(R"(listening on [0-9.]+:([0-9]+)(, http on [0-9.]+:([0-9]+))?)");
  // a loaded machine can take a long while to start a process; ready is the log line, not a time
  double until = Now() + 60;
  while (Now() < until) {
    std::smatch m;
    std::string l = Log();
    if (std::regex_search(l, m, listen)) {
      port_ = std::stoi(m[1]);
      if (m[3].matched) httpPort_ = std::stoi(m[3]);
      return;
    }
    // This call also reaps the child, so pid_ is cleared at once; otherwise Stop() would later
    // signal an id that may belong to another process.
    if (waitpid(pid_, nullptr, WNOHANG) == pid_) {  // gave up before listening (e.g. a port taken)
      pid_ = -1;
      return;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
}

// The order matters: stopping the server closes the write end, which lets the reader's read()
// return 0 and the thread finish, and only then may the descriptor it reads be closed.
ServerProcess::~ServerProcess() {
  Stop();
  if (reader_.joinable()) reader_.join();
  if (fd_ >= 0) close(fd_);
}

std::string ServerProcess::Log() {
  std::lock_guard<std::mutex> g(mu_);
  return log_;
}
bool ServerProcess::LogHas(const std::string& text) {
  // the log comes through a pipe read on another thread
  double until = Now() + 1.0;
  for (;;) {
    if (Log().find(text) != std::string::npos) return true;
    if (Now() > until) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
}

// Gives the exit code of a normal exit, and -1 when no process is held, when a signal ended it, or
// when it had to be killed after 30 seconds. Clearing pid_ makes a second call, such as the
// destructor's, harmless.
int ServerProcess::Stop() {
  if (pid_ <= 0) return -1;
  kill(pid_, SIGTERM);
  int status = 0;
  double until = Now() + 30;
  while (Now() < until) {
    if (waitpid(pid_, &status, WNOHANG) == pid_) {
      pid_ = -1;
      return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  kill(pid_, SIGKILL);
  waitpid(pid_, &status, 0);
  pid_ = -1;
  return -1;
}

int FreeTcpPort() {
  int fd = socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in a{};
  a.sin_family = AF_INET;
  // Binding to port 0 makes the kernel pick a free port, and getsockname reads the choice back
  // into the same struct.
  a.sin_port = 0;
  inet_pton(AF_INET, "127.0.0.1", &a.sin_addr);
  socklen_t len = sizeof a;
  int port = 0;
  if (bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0 &&
      getsockname(fd, reinterpret_cast<sockaddr*>(&a), &len) == 0)
    port = ntohs(a.sin_port);
  close(fd);
  return port;
}

std::unique_ptr<ServerProcess> StartWithHttp(std::vector<std::string> args, int* asked) {
  std::unique_ptr<ServerProcess> server;
  // the port is free when asked but another process may take it before the server binds it
  for (int attempt = 0; attempt < 20; ++attempt) {
    int port = FreeTcpPort();
    if (port == 0) continue;
    std::vector<std::string> all = args;
    all.insert(all.end(), {"--http-port", std::to_string(port)});
    server = std::make_unique<ServerProcess>(all);
    if (asked) *asked = port;
    if (server->running()) break;
  }
  return server;
}

// The list is treated as a set of changes: a removed room is erased if known, a known name is
// overwritten, and a new one is appended. Rooms that the update doesn't mention stay as they were.
void Recorder::OnRoomListUpdate(const std::vector<net::RoomInfo>& list) {
  for (auto& r : list) {
    auto it = std::find_if(rooms.begin(), rooms.end(), [&](auto& o) { return o.name == r.name; });
    if (r.removedFromList) {
      if (it != rooms.end()) rooms.erase(it);
    } else if (it != rooms.end()) {
      *it = r;
    } else {
      rooms.push_back(r);
    }
  }
}

int Recorder::CallCount(const std::string& name) const {
  return int(std::count_if(calls.begin(), calls.end(), [&](auto& c) { return c.name == name; }));
}
const net::RoomInfo* Recorder::Room(const std::string& name) const {
  for (auto& r : rooms)
    if (r.name == name) return &r;
  return nullptr;
}

TestClient::TestClient(int port, const std::string& nick, const std::string& version,
                       bool chatOnly) {
  // The recorder is attached before connecting so that it is in place for the first callbacks.
  client.AddListener(&rec);
  net::ClientSettings s;
  s.port = port;
  s.version = version;
  s.chatOnly = chatOnly;
  client.Connect(s, nick, nick + "-id");
}

bool PumpUntil(std::vector<TestClient*> clients, const std::function<bool()>& done,
               double seconds) {
  double until = Now() + seconds;
  while (Now() < until) {
    for (auto* c : clients) c->client.Service();
    if (done()) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  // The condition gets one last look after the deadline, so it is tested even when seconds is 0.
  return done();
}

void PumpFor(std::vector<TestClient*> clients, double seconds) {
  PumpUntil(
      clients, [] { return false; }, seconds);
}

bool ConnectToLobby(TestClient& c, std::vector<TestClient*> others) {
  // The client itself joins the pumped list, so callers pass only the other clients that must be
  // kept serviced meanwhile.
  others.push_back(&c);
  if (!PumpUntil(others, [&] { return c.rec.connected; })) return false;
  c->JoinLobby("myLobby");
  return PumpUntil(others, [&] { return c.rec.inLobby; });
}

}  // namespace ronda::testing
