// Two ronda-server processes sharing one lobby through a redis-server on loopback.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>

#include "tests/server/server_fixture.h"

extern char** environ;

namespace ronda::testing {
namespace {

// Holds a private redis-server for as long as the object lives. The constructor spawns it and
// waits for its socket, running() tells whether that worked, and the destructor ends it and
// deletes its folder.
class RedisProcess {
 public:
  RedisProcess() {
    dir_ = std::filesystem::temp_directory_path() / ("ronda-redis-" + std::to_string(getpid()));
    std::filesystem::create_directories(dir_);
    socket_ = (dir_ / "redis.sock").string();
    // Port 0 makes redis open no TCP port, so the Unix socket is the only way in and no port
    // number can clash. The process id in the folder name keeps concurrent runs of this test
    // apart.
    std::vector<std::string> args = {"redis-server", "--port", "0",          "--unixsocket",
                                     socket_,        "--save", "",           "--appendonly",
                                     "no",           "--dir",  dir_.string()};
    std::vector<char*> argv;
    // The pointers refer into the strings of args, so args must stay unchanged until the spawn
    // call has returned. The null entry added after the loop marks the end of argv.
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t fa;
    posix_spawn_file_actions_init(&fa);
    posix_spawn_file_actions_addopen(&fa, 1, "/dev/null", O_WRONLY, 0);
    // The p variant searches PATH. When it reports an error, pid_ goes back to -1, which makes
    // running() false and keeps the destructor from signalling anything.
    if (posix_spawnp(&pid_, "redis-server", &fa, nullptr, argv.data(), environ) != 0) pid_ = -1;
    posix_spawn_file_actions_destroy(&fa);
    // The socket file appearing is the sign of readiness; 200 sleeps of 10 ms bound the wait to
    // about two seconds.
    for (int i = 0; i < 200 && pid_ > 0 && !std::filesystem::exists(socket_); ++i) usleep(10000);
  }
  ~RedisProcess() {
    if (pid_ > 0) {
      // The child is reaped before its folder is deleted, so redis can no longer be writing there.
      kill(pid_, SIGTERM);
      waitpid(pid_, nullptr, 0);
    }
    std::error_code ec;
    std::filesystem::remove_all(dir_, ec);
  }
  bool running() const { return pid_ > 0 && std::filesystem::exists(socket_); }
  std::string address() const { return "unix:" + socket_; }

 private:
  pid_t pid_ = -1;
  std::filesystem::path dir_;
  std::string socket_;
};

TEST(ScaleOutTest, RoomOnOneProcessListedAndJoinedThroughTheOther) {
  RedisProcess redis;
  if (!redis.running()) GTEST_SKIP() << "redis-server not available";
  ServerProcess one({"--redis", redis.address(), "--server-id", "one"});
  ServerProcess two({"--redis", redis.address(), "--server-id", "two"});
  ASSERT_TRUE(one.running()) << one.Log();
  ASSERT_TRUE(two.running()) << two.Log();

  TestClient host(one.port(), "alice"), guest(two.port(), "bob");
  ASSERT_TRUE(ConnectToLobby(host, {&guest}));
  ASSERT_TRUE(ConnectToLobby(guest, {&host}));
  net::RoomOptions o;
  o.maxPlayers = 2;
  o.password = "Kunci";
  o.props = {{"mode", net::Value(int32_t(1))}};
  o.lobbyKeys = {"pass", "mode"};
  host->CreateRoom("far room", o, false);
  // listed on the other process with its lobby keys and the lock
  ASSERT_TRUE(PumpUntil(
      {&host, &guest}, [&] { return guest.rec.Room("far room") != nullptr; }, 6));
  // This points into the guest's recorded list, which a later room update may erase from or
  // reallocate, so it is read before the next pump.
  const net::RoomInfo* info = guest.rec.Room("far room");
  EXPECT_TRUE(info->isLocked);
  EXPECT_EQ(std::get<int32_t>(info->props.at("mode")), 1);
  ASSERT_TRUE(PumpUntil(
      {&host, &guest}, [&] { return guest.rec.statsPlayers == 2; }, 4));
  // joining through process two lands the guest in the room on process one
  guest->JoinRoom("far room", "Kunci");
  ASSERT_TRUE(PumpUntil(
      {&host, &guest}, [&] { return guest.rec.joined && !host.rec.entered.empty(); }, 6));
  // The guest first connected to the port of process two, so finding the port of process one in
  // its settings shows that joining moved the connection.
  EXPECT_EQ(guest->settings().port, one.port());
  EXPECT_EQ(guest->players().size(), 2u);
  host->Rpc(1, "Hello", net::RpcTarget::Others, {});
  ASSERT_TRUE(PumpUntil({&host, &guest}, [&] { return guest.rec.CallCount("Hello") == 1; }));
}

}  // namespace
}  // namespace ronda::testing
