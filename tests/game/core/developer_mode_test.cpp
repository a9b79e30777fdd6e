// The developer switch's request outliving its component.
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/time.h>
#include <unistd.h>

#include <chrono>
#include <thread>

#include "engine/core/game_object.h"
#include "game/core/developer_mode.h"
#include "tests/testkit/test_world.h"

namespace ronda {
namespace {

TEST(DeveloperModeLifetime, AnswerAfterTheComponentIsGoneIsDropped) {
  // a server that takes the request and answers only once the component is destroyed
  int listener = socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in a{};
  a.sin_family = AF_INET;
  inet_pton(AF_INET, "127.0.0.1", &a.sin_addr);
  socklen_t len = sizeof a;
  ASSERT_EQ(bind(listener, reinterpret_cast<sockaddr*>(&a), sizeof a), 0);
  ASSERT_EQ(listen(listener, 1), 0);
  ASSERT_EQ(getsockname(listener, reinterpret_cast<sockaddr*>(&a), &len), 0);
  {
    TestWorld tw;
    GameObject* go = tw.world.CreateGameObject("dev");
    auto* dm = go->AddComponent<DeveloperMode>();
    dm->baseUrl = "http://127.0.0.1:" + std::to_string(ntohs(a.sin_port));
    tw.Frames(1);
    for (int i = 0; i < 20; ++i) dm->IncreaseCounter();
    tw.Frames(1);
    int conn = accept(listener, nullptr, nullptr);
    ASSERT_GE(conn, 0);
    tw.world.DestroyImmediate(go);
    tw.Frames(1);
    // the worker now holds the request alone; its answer ends it on the worker's own thread
    const char reply[] = "HTTP/1.0 200 OK\r\nContent-Length: 1\r\n\r\n1";
    ASSERT_GT(write(conn, reply, sizeof reply - 1), 0);
    // the worker closes its end when it is done with the answer
    timeval t{30, 0};
    setsockopt(conn, SOL_SOCKET, SO_RCVTIMEO, &t, sizeof t);
    char buf[256];
    while (read(conn, buf, sizeof buf) > 0) {
    }
    close(conn);
  }
  // the worker ends right after closing; the process must still be here then
  std::this_thread::sleep_for(std::chrono::milliseconds(200));
  close(listener);
}

}  // namespace
}  // namespace ronda
