// The developer switch's request when its component goes first.
#include "game/core/developer_mode.h"

#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/time.h>
#include <unistd.h>

#include "engine/core/game_object.h"
#include "tests/testkit/test_world.h"

namespace ronda {
namespace {

TEST(DeveloperModeLifetime, DestroyedWhileAskingEndsTheRequest) {
  // a server that takes the request and never answers
  int listener = socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in a{};
  a.sin_family = AF_INET;
  inet_pton(AF_INET, "127.0.0.1", &a.sin_addr);
  socklen_t len = sizeof a;
  ASSERT_EQ(bind(listener, reinterpret_cast<sockaddr*>(&a), sizeof a), 0);
  ASSERT_EQ(listen(listener, 1), 0);
  ASSERT_EQ(getsockname(listener, reinterpret_cast<sockaddr*>(&a), &len), 0);
  int conn = -1;
  {
    TestWorld tw;
    GameObject* go = tw.world.CreateGameObject("dev");
    auto* dm = go->AddComponent<DeveloperMode>();
    dm->baseUrl = "http://127.0.0.1:" + std::to_string(ntohs(a.sin_port));
    tw.Frames(1);
    for (int i = 0; i < 20; ++i) dm->IncreaseCounter();
    tw.Frames(1);
    conn = accept(listener, nullptr, nullptr);
    ASSERT_GE(conn, 0);
    tw.world.DestroyImmediate(go);
    tw.Frames(1);
  }
  // the request was given up and its link closed: no worker is left to answer into a gone game
  timeval t{30, 0};
  setsockopt(conn, SOL_SOCKET, SO_RCVTIMEO, &t, sizeof t);
  char buf[256];
  ssize_t n;
  while ((n = read(conn, buf, sizeof buf)) > 0) {
  }
  EXPECT_EQ(n, 0) << "the link is still open";
  const char reply[] = "HTTP/1.0 200 OK\r\nContent-Length: 1\r\n\r\n1";
  send(conn, reply, sizeof reply - 1, MSG_NOSIGNAL);
  close(conn);
  close(listener);
}

}  // namespace
}  // namespace ronda
