// ronda-loadtest: simulated game clients against a running ronda-server.
// Rooms of --room-size players each stream a vehicle state at --rate Hz (the
// server relays it to the rest of the room) and send a remote call on every
// light or siren change. Prints progress each second and, as its last line,
// one JSON object with the relay rate and latencies of the measured window
// (warm-up excluded).
#include <enet/enet.h>

#include <CLI/CLI.hpp>
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <memory>
#include <thread>

#include "server/loadtest/load_worker.h"
#include "server/loadtest/server_metrics.h"

using namespace ronda::loadtest;

namespace {
// Monotonic, so a change of the wall clock during a run cannot distort the measured window.
double Now() {
  return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}
// Splits at the last colon. atoi gives 0 for text that does not start with a number, so a missing
// port fails the range check. On failure host and port may already be overwritten.
bool SplitHostPort(const std::string& s, std::string& host, int& port) {
  size_t colon = s.rfind(':');
  if (colon == std::string::npos) return false;
  host = s.substr(0, colon);
  port = std::atoi(s.c_str() + colon + 1);
  return !host.empty() && port > 0 && port < 65536;
}
}  // namespace

int main(int argc, char** argv) {
  CLI::App app{"ronda-loadtest: simulated clients streaming through a ronda-server"};
  std::string server = "127.0.0.1:5056", metrics;
  LoadOptions opt;
  double duration = 30, warmup = 3, joinTimeout = 30;
  int threads = 0;
  app.add_option("--server", server, "room service HOST:PORT");
  app.add_option("--clients", opt.clients, "simulated clients")->check(CLI::Range(1, 20000));
  app.add_option("--room-size", opt.roomSize, "players per room")->check(CLI::Range(2, 64));
  app.add_option("--rate", opt.rate, "vehicle states per client per second")
      ->check(CLI::Range(1.0, 200.0));
  app.add_option("--payload", opt.payload, "bytes per vehicle state")->check(CLI::Range(16, 8192));
  app.add_option("--duration", duration, "measured seconds (after warm-up)")
      ->check(CLI::Range(1.0, 86400.0));
  app.add_option("--warmup", warmup, "seconds of streaming before measuring")
      ->check(CLI::Range(0.0, 600.0));
  app.add_option("--change-seconds", opt.changeSeconds,
                 "mean seconds between light or siren changes")
      ->check(CLI::Range(0.05, 3600.0));
  app.add_option("--threads", threads, "client threads (0 = one per 150 clients, up to 16)")
      ->check(CLI::Range(0, 64));
  app.add_option("--connect-rate", opt.connectRate, "new connections per second while ramping up")
      ->check(CLI::Range(10.0, 100000.0));
  app.add_flag("--spin", opt.spin, "client threads poll without sleeping");
  app.add_option("--poll-us", opt.pollMicros,
                 "microseconds a client thread naps when nothing arrived")
      ->check(CLI::Range(1, 100000));
  app.add_option("--metrics", metrics, "the server's HTTP endpoint HOST:PORT, for its cpu use");
  app.add_option("--join-timeout", joinTimeout,
                 "seconds allowed for every client to reach its room");
  // The macro returns from main by itself on --help or a bad option.
  CLI11_PARSE(app, argc, argv);
  if (!SplitHostPort(server, opt.host, opt.port)) {
    std::fprintf(stderr, "ronda-loadtest: --server wants HOST:PORT, not '%s'\n", server.c_str());
    return 2;
  }
  std::string metricsHost;
  int metricsPort = 0;
  if (!metrics.empty() && !SplitHostPort(metrics, metricsHost, metricsPort)) {
    std::fprintf(stderr, "ronda-loadtest: --metrics wants HOST:PORT, not '%s'\n", metrics.c_str());
    return 2;
  }
  // Rounds up to one thread per 150 clients: 30 clients give (30 + 149) / 150 = 1 thread, 1000
  // give 7, and anything above 2400 is held at 16.
  if (threads == 0) threads = std::clamp((opt.clients + 149) / 150, 1, 16);
  threads = std::min(threads, opt.clients);
  if (enet_initialize() != 0) {
    std::fprintf(stderr, "ronda-loadtest: cannot start ENet\n");
    return 1;
  }

  LoadControl control;
  std::vector<std::unique_ptr<LoadWorker>> workers;
  // whole rooms per thread where possible, so a room's traffic crosses threads only at the edges
  int perThread = (opt.clients + threads - 1) / threads;
  // perThread is rounded up, so the last worker takes what is left and there can be fewer workers
  // than threads: 10 clients on 7 threads give 2 each and so 5 workers.
  for (int first = 0; first < opt.clients; first += perThread)
    workers.push_back(std::make_unique<LoadWorker>(
        opt, control, first, std::min(perThread, opt.clients - first), threads));
  std::vector<std::thread> running;
  running.reserve(workers.size());
  // Each thread captures a reference to its slot in workers, so the vector must not change until
  // the joins below.
  for (auto& w : workers) running.emplace_back([&w] { w->Run(); });
  int rooms = (opt.clients + opt.roomSize - 1) / opt.roomSize;
  std::fprintf(stderr, "ronda-loadtest: %d clients in %d rooms of %d over %zu threads -> %s\n",
               opt.clients, rooms, opt.roomSize, workers.size(), server.c_str());

  // Adds up one counter over all workers, picked by pointer to member so that the int and 64-bit
  // counters share the code. The workers keep running meanwhile, so the total is not a snapshot of
  // one instant.
  auto sum = [&](auto field) {
    uint64_t n = 0;
    for (auto& w : workers) n += uint64_t((w->counters().*field).load());
    return n;
  };
  // exchange(0) reads and resets in one atomic step, so each call reports the peak since the
  // previous one. Dividing by 1e6 turns nanoseconds into milliseconds.
  auto windowMax = [&] {
    int64_t m = 0;
    for (auto& w : workers) m = std::max(m, w->counters().windowMaxNs.exchange(0));
    return double(m) / 1e6;
  };

  // join, then warm up
  double t0 = Now();
  // Ends once every client is in its room or at the timeout. A partial join is not fatal: the run
  // goes on and the absent clients count as errors at the end.
  while (int(sum(&WorkerCounters::inRoom)) < opt.clients && Now() - t0 < joinTimeout) {
    std::this_thread::sleep_for(std::chrono::milliseconds(250));
  }
  int joined = int(sum(&WorkerCounters::inRoom));
  std::fprintf(stderr, "joined: %d/%d clients in rooms after %.1f s\n", joined, opt.clients,
               Now() - t0);
  std::this_thread::sleep_for(std::chrono::duration<double>(warmup));

  // Fetched before the window opens, and again after elapsed is taken, so the HTTP requests do not
  // lengthen the measured time.
  auto before =
      metricsPort ? FetchMetrics(metricsHost, metricsPort) : std::map<std::string, double>{};
  double start = Now();
  control.measuring = true;
  // Discards any peak left from before the window, so the first progress line starts clean.
  windowMax();
  uint64_t lastRecv = 0;
  double lastT = start;
  while (Now() - start < duration) {
    // The last sleep is cut to what is left, so 2.5 s runs as roughly 1, 1 and 0.5. The rate
    // divides by the real time between samples, so a short step is not understated.
    double left = duration - (Now() - start);
    std::this_thread::sleep_for(std::chrono::duration<double>(std::min(1.0, std::max(0.0, left))));
    double t = Now();
    uint64_t recv = sum(&WorkerCounters::streamsReceived);
    std::fprintf(stderr, "t=%5.0fs in_room=%d relayed/s=%.0f max_ms=%.2f errors=%llu\n", t - start,
                 int(sum(&WorkerCounters::inRoom)), double(recv - lastRecv) / (t - lastT),
                 windowMax(), (unsigned long long)sum(&WorkerCounters::errors));
    lastRecv = recv;
    lastT = t;
  }
  control.measuring = false;
  double elapsed = Now() - start;
  auto after =
      metricsPort ? FetchMetrics(metricsHost, metricsPort) : std::map<std::string, double>{};
  control.stop = true;
  // The histograms and error notes are plain data filled by the worker threads, so the joins must
  // come before the merge.
  for (auto& t : running) t.join();

  LatencyHistogram all;
  uint64_t errors = 0;
  for (auto& w : workers) {
    all.Merge(w->histogram());
    errors += w->counters().errors.load();
    for (auto& note : w->errorNotes()) std::fprintf(stderr, "error: %s\n", note.c_str());
  }
  // A client not in its room when the join wait ended counts as one error, which also makes the
  // exit code 1.
  errors += uint64_t(opt.clients - joined);
  uint64_t sent = sum(&WorkerCounters::streamsSent),
           received = sum(&WorkerCounters::streamsReceived);
  uint64_t callsReceived = sum(&WorkerCounters::callsReceived);
  // a full room relays each state to room-size - 1 others
  double expected = 0;
  // Counts the deliveries if each client sends one state: 100 clients in rooms of 6 make 16 full
  // rooms and one of 4, so 16 * 30 + 12 = 492.
  for (int r = 0; r < rooms; ++r) {
    int members = std::min(opt.roomSize, opt.clients - r * opt.roomSize);
    expected += double(members) * double(members - 1);
  }
  // Scales by the average number of states per client: with 200000 sent by those 100 clients, 492
  // * 2000 = 984000 deliveries are expected.
  expected *= double(sent) / double(std::max(1, opt.clients));

  // the server's share of one core over the measured window, from its counters
  auto cpuPct = [&](const char* counter, char* out, size_t size) {
    // If either fetch lacks the counter, the text stays null, which is printed unquoted as valid
    // JSON. Otherwise 45 CPU seconds over 30 s give 150.0, one and a half cores.
    if (before.count(counter) && after.count(counter))
      std::snprintf(out, size, "%.1f", 100.0 * (after[counter] - before[counter]) / elapsed);
  };
  char cpu[32] = "null", user[32] = "null", system[32] = "null", rss[32] = "null";
  cpuPct("ronda_cpu_seconds_total", cpu, sizeof cpu);
  cpuPct("ronda_cpu_user_seconds_total", user, sizeof user);
  cpuPct("ronda_cpu_system_seconds_total", system, sizeof system);
  if (after.count("ronda_resident_kb"))
    std::snprintf(rss, sizeof rss, "%.0f", after["ronda_resident_kb"]);
  std::fflush(stderr);
  std::printf(
      "{\"clients\": %d, \"rooms\": %d, \"relayed_per_s\": %.0f, \"p50_ms\": %.3f, \"p99_ms\": "
      "%.3f, "
      "\"max_ms\": %.3f, \"server_cpu_pct\": %s, \"errors\": %llu, \"delivered_pct\": %.2f, "
      "\"calls_per_s\": %.0f, \"server_user_pct\": %s, \"server_system_pct\": %s, "
      "\"server_rss_kb\": %s, \"seconds\": %.1f}\n",
      opt.clients, rooms, double(received) / elapsed, all.QuantileMs(0.50), all.QuantileMs(0.99),
      all.MaxMs(), cpu, (unsigned long long)errors,
      expected > 0 ? 100.0 * double(received) / expected : 0.0, double(callsReceived) / elapsed,
      user, system, rss, elapsed);
  enet_deinitialize();
  return errors == 0 ? 0 : 1;
}
