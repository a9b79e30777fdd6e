// ronda-loadtest: simulated players over real ENet against a ronda-server.
// Rooms of --room-size; every client streams a --payload-byte vehicle state at
// --rate Hz (the server relays it to the rest of its room) and sends a remote
// call on each light or siren change (about one every two seconds). Relay
// latency is measured from the send time written into each state (same
// machine). Prints progress; the last line is one JSON object.
#include <CLI/CLI.hpp>
#include <algorithm>
#include <arpa/inet.h>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <netinet/in.h>
#include <random>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>
#include <vector>

#include "engine/kits/net/room_client.h"

using namespace ronda;
using Clock = std::chrono::steady_clock;

namespace {

// Reads the monotonic clock, so clock adjustments can't bend a latency. Sender and receiver are
// threads of one process, which makes their readings directly comparable.
int64_t NowNs() { return std::chrono::duration_cast<std::chrono::nanoseconds>(Clock::now().time_since_epoch()).count(); }

// State shared by the main thread and the workers. The atomics are polled while everything runs;
// latenciesMs is filled under mu as each worker finishes, and main reads it after joining them.
struct Shared {
  std::atomic<bool> measuring{false}, stop{false};
  std::atomic<int64_t> relayed{0}, errors{0}, joined{0};
  std::mutex mu;
  std::vector<float> latenciesMs;
};

// One simulated player. It is both the client and its own listener, so the callbacks can record
// straight into the fields that the worker loop checks.
struct Sim : net::RoomClientListener {
  net::RoomClient client;
  Shared* shared = nullptr;
  std::string room;
  int viewId = 0;
  bool inRoom = false, failed = false;
  std::vector<float> local;  // latencies gathered by this client's thread

  void OnConnectedToMaster() override {
    net::RoomOptions o;
    o.maxPlayers = 0;
    o.props = {{"mode", wire::Value(int32_t(1))}};
    client.CreateRoom(room, o, true);
  }
  // The worker loop sends nothing until inRoom is set, because states and calls both need the view
  // id allocated here. The joined count is what ends main's wait.
  void OnJoinedRoom() override {
    inRoom = true;
    viewId = client.AllocateViewId();
    shared->joined++;
  }
  void OnCreateRoomFailed(int, const std::string&) override { failed = true; shared->errors++; }
  void OnJoinRoomFailed(int, const std::string&) override { failed = true; shared->errors++; }
  void OnDisconnected(const std::string&) override {
    // main sets stop before it disconnects the clients, so the planned disconnects at the end are
    // not counted as errors.
    if (!shared->stop) shared->errors++;
  }
  void OnOperationRefused(int, int, const std::string&) override { shared->errors++; }
  void OnStream(int, int, const wire::Bytes& d) override {
    // A state under 8 bytes has no room for a send time, and states that arrive outside the
    // measured window would mix join and warm-up traffic into the figures.
    if (d.size() < 8 || !shared->measuring) return;
    int64_t sent;
    std::memcpy(&sent, d.data(), 8);
    // Nanoseconds to milliseconds: a difference of 2,500,000 ns is stored as 2.5.
    local.push_back(float(NowNs() - sent) / 1e6f);
    shared->relayed++;
  }
};

// The server's CPU use from its /metrics (ronda_cpu_percent); -1 when unreachable.
double ServerCpu(const std::string& host, int port) {
  if (port <= 0) return -1;
  int fd = socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_port = htons(uint16_t(port));
  inet_pton(AF_INET, host.c_str(), &a.sin_addr);
  // Each read waits at most two seconds. A timeout makes read return -1, which ends the loop below
  // with whatever has arrived.
  timeval tv{2, 0};
  setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &tv, sizeof tv);
  if (connect(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0) {
    close(fd);
    return -1;
  }
  // In HTTP/1.0 the server closes the connection after its reply, and the read loop relies on that
  // to end. The size less one leaves out the terminating NUL.
  const char req[] = "GET /metrics HTTP/1.0\r\n\r\n";
  if (write(fd, req, sizeof req - 1) < 0) {
    close(fd);
    return -1;
  }
  std::string out;
  char buf[4096];
  ssize_t n;
  while ((n = read(fd, buf, sizeof buf)) > 0) out.append(buf, size_t(n));
  close(fd);
  // The leading newline ties the match to the start of a line, so a "# TYPE" or "# HELP" line
  // naming the metric is passed over. The pattern is 19 characters long, hence the offset to the
  // number.
  size_t at = out.find("\nronda_cpu_percent ");
  return at == std::string::npos ? -1 : std::atof(out.c_str() + at + 19);
}

}  // namespace

int main(int argc, char** argv) {
  CLI::App app{"ronda-loadtest: simulated players against a ronda-server"};
  std::string server = "127.0.0.1:5056";
  int clients = 60, roomSize = 6, rate = 20, payload = 96, threads = 4, metricsPort = 8086;
  double duration = 30, warmup = 5;
  app.add_option("--server", server, "HOST:PORT of the room service");
  app.add_option("--clients", clients, "simulated players")->check(CLI::Range(1, 20000));
  app.add_option("--room-size", roomSize, "players per room")->check(CLI::Range(2, 64));
  app.add_option("--rate", rate, "vehicle states per second per player")->check(CLI::Range(1, 240));
  // The lower limit is 8 because the send time fills the first 8 bytes of each state.
  app.add_option("--payload", payload, "bytes per vehicle state")->check(CLI::Range(8, 4096));
  app.add_option("--duration", duration, "measured seconds (after the warm-up)")->check(CLI::PositiveNumber);
  app.add_option("--warmup", warmup, "seconds before measuring")->check(CLI::NonNegativeNumber);
  app.add_option("--threads", threads, "client threads")->check(CLI::Range(1, 64));
  app.add_option("--metrics-port", metricsPort, "the server's HTTP port for its CPU figure (0 = none)");
  CLI11_PARSE(app, argc, argv);

  net::ClientSettings settings;
  size_t colon = server.rfind(':');
  settings.host = colon == std::string::npos ? server : server.substr(0, colon);
  settings.port = colon == std::string::npos ? 5056 : std::atoi(server.c_str() + colon + 1);
  settings.version = "loadtest";
  settings.connectTimeout = 30;

  Shared shared;
  std::vector<std::unique_ptr<Sim>> sims;
  for (int i = 0; i < clients; ++i) {
    auto s = std::make_unique<Sim>();
    s->shared = &shared;
    // Integer division fills the rooms in order: with six per room, clients 0 to 5 share load-0
    // and 6 to 11 share load-1. The last room may stay partly filled.
    s->room = "load-" + std::to_string(i / roomSize);
    // The client is given the Sim's address, which stays fixed when the vector grows because each
    // Sim is allocated on its own.
    s->client.AddListener(s.get());
    sims.push_back(std::move(s));
  }
  std::vector<std::thread> workers;
  for (int t = 0; t < threads; ++t) {
    workers.emplace_back([&, t] {
      std::vector<Sim*> mine;
      // Deals the clients out in strides: of 4 threads, thread 1 gets clients 1, 5, 9 and so on.
      // No client belongs to two workers.
      for (int i = t; i < clients; i += threads) mine.push_back(sims[size_t(i)].get());
      std::mt19937 rng(uint32_t(t + 1));
      std::vector<int64_t> nextState(mine.size()), nextCall(mine.size());
      int64_t period = 1'000'000'000LL / rate;
      // i * threads + t turns a place in mine back into the client's index in sims: with 4
      // threads, place 2 on thread 1 is client 9.
      for (size_t i = 0; i < mine.size(); ++i) {
        // connect a few at a time so the handshakes do not all land at once
        mine[i]->client.Connect(settings, "sim" + std::to_string(i * size_t(threads) + size_t(t)),
                                "sim-" + std::to_string(i * size_t(threads) + size_t(t)));
        // A random start within one period spreads the senders out, so they don't all send at the
        // same moment.
        nextState[i] = NowNs() + int64_t(rng() % uint32_t(period));
        nextCall[i] = NowNs() + int64_t(rng() % 2'000'000'000u);
        if (i % 50 == 49) std::this_thread::sleep_for(std::chrono::milliseconds(20));
      }
      wire::Bytes state(size_t(payload), 0);
      bool lights = false;
      while (!shared.stop) {
        int64_t now = NowNs();
        for (size_t i = 0; i < mine.size(); ++i) {
          Sim& s = *mine[i];
          if (s.inRoom && now >= nextState[i]) {
            // Stepping from the deadline rather than from now keeps the average rate despite the
            // sleep in the loop. A client that is over a period late, such as one that joined
            // late, drops the missed states instead of sending them in a burst.
            nextState[i] += period;
            if (nextState[i] < now) nextState[i] = now + period;
            // Read afresh, since now was taken before the other clients of this pass were served
            // and would add that time to the latency.
            int64_t stamp = NowNs();
            std::memcpy(state.data(), &stamp, 8);
            s.client.SendStream(s.viewId, state);
          }
          if (s.inRoom && now >= nextCall[i]) {
            // The next call comes 1 to 3 seconds later, 2 on average.
            nextCall[i] = now + 1'000'000'000LL + int64_t(rng() % 2'000'000'000u);
            lights = !lights;
            s.client.Rpc(s.viewId, "RPC_SirineSetup", net::RpcTarget::All, {wire::Value(lights)});
          }
          s.client.Service();
        }
        std::this_thread::sleep_for(std::chrono::microseconds(500));
      }
      // Merging once at the end keeps the lock out of the receive path.
      std::lock_guard<std::mutex> g(shared.mu);
      for (Sim* s : mine) shared.latenciesMs.insert(shared.latenciesMs.end(), s->local.begin(), s->local.end());
    });
  }

  // The wait gives up after 60 seconds and the run goes on with the players that have joined.
  auto start = Clock::now();
  auto secs = [&] { return std::chrono::duration<double>(Clock::now() - start).count(); };
  // wait for the rooms, then the warm-up
  while (shared.joined < clients && secs() < 60) {
    std::printf("joining: %lld/%d in rooms\n", (long long)shared.joined.load(), clients);
    std::fflush(stdout);
    std::this_thread::sleep_for(std::chrono::seconds(1));
  }
  std::this_thread::sleep_for(std::chrono::duration<double>(warmup));
  shared.measuring = true;
  auto measureStart = Clock::now();
  double cpuSum = 0;
  int cpuSamples = 0;
  int64_t lastRelayed = 0;
  // A fractional duration is cut to whole rounds, so 2.5 gives two. Each round also includes the
  // metrics request, which is why the rate is worked out from the time really elapsed.
  for (int s = 1; s <= int(duration); ++s) {
    std::this_thread::sleep_for(std::chrono::seconds(1));
    double cpu = ServerCpu(settings.host, metricsPort);
    // Failed readings are left out of the mean; if none succeeds, the summary shows -1.
    if (cpu >= 0) {
      cpuSum += cpu;
      ++cpuSamples;
    }
    int64_t r = shared.relayed;
    std::printf("t=%ds relayed/s=%lld server_cpu=%.1f%% errors=%lld\n", s, (long long)(r - lastRelayed), cpu,
                (long long)shared.errors.load());
    std::fflush(stdout);
    lastRelayed = r;
  }
  shared.measuring = false;
  double measured = std::chrono::duration<double>(Clock::now() - measureStart).count();
  // The order matters: stop ends the worker loops, joining them completes latenciesMs, and only
  // then does main touch the clients itself.
  shared.stop = true;
  for (auto& w : workers) w.join();
  for (auto& s : sims) s->client.Disconnect();

  std::vector<float>& lat = shared.latenciesMs;
  std::sort(lat.begin(), lat.end());
  // Picks from the sorted list by rank: p = 0.5 of 1000 samples reads index 500. The min keeps the
  // index inside the list, and an empty list gives 0.
  auto pct = [&](double p) { return lat.empty() ? 0.0 : double(lat[std::min(lat.size() - 1, size_t(p * double(lat.size())))]); };
  std::printf(
      "{\"clients\": %d, \"rooms\": %d, \"relayed_per_s\": %.0f, \"p50_ms\": %.3f, \"p99_ms\": %.3f, \"max_ms\": %.3f, "
      "\"server_cpu_pct\": %.1f, \"errors\": %lld}\n",
      clients, (clients + roomSize - 1) / roomSize, double(lat.size()) / measured, pct(0.50), pct(0.99),
      lat.empty() ? 0.0 : double(lat.back()), cpuSamples ? cpuSum / cpuSamples : -1.0, (long long)shared.errors.load());
  return 0;
}
