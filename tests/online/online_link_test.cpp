// Two real games through a real ronda-server, one of them behind a UDP relay
// that plays a bad network: a link that goes dead mid-match and comes back
// within the server's grace time, one that stays dead past it, and a slow
// lossy link under a chase.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <fstream>
#include <nlohmann/json.hpp>

#include "tests/online/game_process.h"
#include "tests/online/udp_relay.h"
#include "tests/server/server_fixture.h"

namespace ronda::testing {
namespace {

namespace fs = std::filesystem;

fs::path Root(const char* name) { return fs::path(RONDA_BINARY_DIR) / "tests" / "online" / name; }

TEST(OnlineLinkTest, DroppedLinkRejoinsMidMatchAndKeepsItsPlace) {
  ServerProcess server;
  ASSERT_TRUE(server.running()) << server.Log();
  UdpRelay relay(server.port());
  ASSERT_TRUE(relay.running());
  Game host = StartGame("rejoin_host.txt", server.port(), Root("rejoin") / "host");
  ASSERT_GT(host.pid, 0);
  usleep(500000);  // the host's room first
  Game guest = StartGame("rejoin_guest.txt", relay.port(), Root("rejoin") / "guest");
  ASSERT_GT(guest.pid, 0);
  // The guest's script says when to cut its link (mid-match) and when it has
  // seen the link die; the relay swallows everything in between.
  bool cut = false, restored = false;
  int g = Wait(guest, 170, [&] {
    if (!cut && fs::exists(guest.dir / "cut_link.json")) {
      cut = true;
      relay.SetBlackout(true);
    }
    if (cut && !restored && fs::exists(guest.dir / "link_lost.json")) {
      restored = true;
      relay.SetBlackout(false);
    }
  });
  int h = Wait(host, 30);
  EXPECT_TRUE(cut && restored);
  EXPECT_GT(relay.dropped(), 0);
  EXPECT_EQ(h, 0) << "host:\n" << Tail(host.dir / "game.log");
  EXPECT_EQ(g, 0) << "guest:\n" << Tail(guest.dir / "game.log");
  EXPECT_TRUE(server.LogHas("link back:")) << server.Log();
  EXPECT_FALSE(server.LogHas("grace over")) << server.Log();
}

TEST(OnlineLinkTest, LinkDeadPastTheGraceTimeDropsThePlayer) {
  ServerProcess server({"--grace-seconds", "4"});
  ASSERT_TRUE(server.running()) << server.Log();
  UdpRelay relay(server.port());
  ASSERT_TRUE(relay.running());
  Game host = StartGame("gone_host.txt", server.port(), Root("gone") / "host");
  ASSERT_GT(host.pid, 0);
  usleep(500000);  // the host's room first
  Game guest = StartGame("gone_guest.txt", relay.port(), Root("gone") / "guest");
  ASSERT_GT(guest.pid, 0);
  int g = Wait(guest, 150, [&] {
    if (fs::exists(guest.dir / "cut_link.json")) relay.SetBlackout(true);
  });
  int h = Wait(host, 60);
  EXPECT_EQ(h, 0) << "host:\n" << Tail(host.dir / "game.log");
  EXPECT_EQ(g, 0) << "guest:\n" << Tail(guest.dir / "game.log");
  EXPECT_TRUE(server.LogHas("grace over")) << server.Log();
  EXPECT_FALSE(server.LogHas("link back:")) << server.Log();
}

struct Sample {
  double t, x, z;
};

// A trace's lines [serverTime, x, z]; frames without a car are skipped.
std::vector<Sample> ReadTrace(const fs::path& file) {
  std::vector<Sample> out;
  std::ifstream in(file);
  for (std::string line; std::getline(in, line);) {
    auto j = nlohmann::json::parse(line, nullptr, false);
    if (!j.is_array() || j.size() != 3 || !j[1].is_number() || !j[2].is_number()) continue;
    out.push_back({j[0].get<double>(), j[1].get<double>(), j[2].get<double>()});
  }
  return out;
}

// Where the sender's own car was at server time `t` (linear between frames).
bool PathAt(const std::vector<Sample>& path, double t, double& x, double& z) {
  for (size_t i = 1; i < path.size(); ++i) {
    if (path[i].t < t) continue;
    const Sample &a = path[i - 1], &b = path[i];
    if (a.t > t) return false;
    double f = b.t > a.t ? (t - a.t) / (b.t - a.t) : 0;
    x = a.x + (b.x - a.x) * f;
    z = a.z + (b.z - a.z) * f;
    return true;
  }
  return false;
}

double Step(const std::vector<Sample>& s, size_t i) {
  return std::hypot(s[i].x - s[i - 1].x, s[i].z - s[i - 1].z);
}
// The time a frame stands for: at least a nominal frame, as a loaded machine
// may run a few frames back to back to catch up with the clock.
double FrameSeconds(const std::vector<Sample>& s, size_t i) {
  return std::max(s[i].t - s[i - 1].t, 1.0 / 30);
}
double MaxSpeed(const std::vector<Sample>& s) {
  double m = 0;
  for (size_t i = 1; i < s.size(); ++i) m = std::max(m, Step(s, i) / FrameSeconds(s, i));
  return m;
}

TEST(OnlineLinkTest, RemoteCarStaysSmoothOverASlowLossyLink) {
  ServerProcess server;
  ASSERT_TRUE(server.running()) << server.Log();
  UdpRelay relay(server.port(), 7);
  ASSERT_TRUE(relay.running());
  relay.SetImpairment(0.1, 0.05);  // 100 ms each way, 5 % of the packets lost
  Game host = StartGame("lossy_host.txt", server.port(), Root("lossy") / "host");
  ASSERT_GT(host.pid, 0);
  usleep(500000);
  Game guest = StartGame("lossy_guest.txt", relay.port(), Root("lossy") / "guest");
  ASSERT_GT(guest.pid, 0);
  int g = Wait(guest, 170);
  int h = Wait(host, 30);
  ASSERT_EQ(h, 0) << "host:\n" << Tail(host.dir / "game.log");
  ASSERT_EQ(g, 0) << "guest:\n" << Tail(guest.dir / "game.log");
  EXPECT_GT(relay.dropped(), 0);

  // The police car as its driver saw it, and its copy in the other game.
  std::vector<Sample> path = ReadTrace(guest.dir / "driven.txt");
  std::vector<Sample> copy = ReadTrace(host.dir / "seen.txt");
  ASSERT_GT(path.size(), 60u);
  ASSERT_GT(copy.size(), 60u);
  double worst = 0, travelled = 0;
  size_t compared = 0;
  std::vector<Sample> overlap;
  for (const Sample& s : copy) {
    double x = 0, z = 0;
    if (!PathAt(path, s.t, x, z)) continue;
    worst = std::max(worst, std::hypot(s.x - x, s.z - z));
    overlap.push_back(s);
    ++compared;
  }
  travelled = std::hypot(path.back().x - path.front().x, path.back().z - path.front().z);
  ASSERT_GT(compared, 60u);
  EXPECT_GT(travelled, 20.0);  // the car really drove
  // about the latency times the speed, plus the smoothing's lag
  EXPECT_LT(worst, 6.0) << "copy strayed from the driven path";
  // never a jump: no frame's step much longer than the driver's fastest would be
  double fastest = MaxSpeed(path), worstStep = 0, allowed = 0, closest = -1e9;
  for (size_t i = 1; i < overlap.size(); ++i) {
    double limit = 1.6 * fastest * FrameSeconds(overlap, i) + 0.05;
    if (Step(overlap, i) - limit > closest) {
      closest = Step(overlap, i) - limit;
      worstStep = Step(overlap, i);
      allowed = limit;
    }
  }
  EXPECT_LE(worstStep, allowed) << "copy jumped";
  std::cout << "compared " << compared << " frames, worst distance " << worst
            << " m; closest to a jump: a step of " << worstStep << " m where " << allowed
            << " m is allowed (driver's top speed " << fastest << " m/s); relay lost "
            << relay.dropped() << " of " << relay.dropped() + relay.forwarded() << " packets\n";
}

}  // namespace
}  // namespace ronda::testing
