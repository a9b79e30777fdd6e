// The livery payload's coder and the received-livery path; the room chat's
// line format and pause; the developer switch's answer.
#include <gtest/gtest.h>

#include "engine/core/game_object.h"
#include "engine/render/texture.h"
#include "engine/ui/graphic.h"
#include "engine/ui/input_field.h"
#include "engine/ui/rich_text.h"
#include "game/core/developer_mode.h"
#include "game/net/chat_history.h"
#include "game/net/livery_payload.h"
#include "game/net/lzf_texture.h"
#include "game/net/multiplayer_control.h"
#include "game/net/photon_chat.h"
#include "game/net/vehicle_network_skin.h"
#include "game/ui/itembar_mode.h"
#include "tests/testkit/png_header.h"
#include "tests/testkit/test_world.h"

namespace ronda {
namespace {

TEST(LzfTest, KnownStreamAndRoundTrips) {
  std::vector<uint8_t> zeros(100, 0);
  std::vector<uint8_t> packed = LZF_CompressTexture::Compress(zeros);
  // Control byte 0x01 announces two literal zeros. 0xE0 0x57 0x00 is a back reference of 7 + 87 +
  // 2 = 96 bytes at distance 1, and two more literals end the stream: 2 + 96 + 2 = 100.
  EXPECT_EQ(packed, (std::vector<uint8_t>{0x01, 0x00, 0x00, 0xE0, 0x57, 0x00, 0x01, 0x00, 0x00}));
  EXPECT_EQ(LZF_DecompressTexture::Decompress(packed), zeros);
  // A back reference copies at least three bytes, so inputs this short can only be literals, led
  // by a control byte holding the length minus one.
  for (std::vector<uint8_t> in : {std::vector<uint8_t>{7}, std::vector<uint8_t>{7, 9}}) {
    auto out = LZF_CompressTexture::Compress(in);
    ASSERT_EQ(out.size(), in.size() + 1);
    EXPECT_EQ(out[0], in.size() - 1);  // one literal run
  }
  EXPECT_TRUE(LZF_CompressTexture::Compress({}).empty());
  EXPECT_TRUE(LZF_DecompressTexture::Decompress({}).empty());
  // a back reference with n = 7 and extra 255 copies 264 bytes
  std::vector<uint8_t> ref = {0x00, 0x41, 0xE0, 0xFF, 0x00};
  // The reference starts one byte back and overlaps its own output, so it must be copied byte by
  // byte: 1 literal + 264 = 265.
  EXPECT_EQ(LZF_DecompressTexture::Decompress(ref), std::vector<uint8_t>(265, 0x41));
}

TEST(LzfTest, BrokenStreamsGiveNothingAndDoNotGrowWithoutBound) {
  struct Case {
    const char* what;
    std::vector<uint8_t> bytes;
  };
  // The first case reaches 6 bytes back with nothing written yet, the second promises six literals
  // and has two, the third lacks its length and offset bytes. Each must give an empty result
  // rather than the part unpacked so far.
  const Case cases[] = {
      {"reference before the start", {0x20, 0x05}},
      {"input ends inside a literal run", {0x05, 1, 2}},
      {"input ends inside a reference", {0x00, 0x41, 0xE0}},
  };
  for (const Case& c : cases)
    EXPECT_TRUE(LZF_DecompressTexture::Decompress(c.bytes).empty()) << c.what;
}

TEST(LiveryPayloadTest, OthersBytesAreRefusedWithAReasonBeforeTheyCostMemory) {
  std::vector<uint8_t> png = Texture::Create(8, 4, Color(0.2f, 0.4f, 0.9f, 1))->EncodeToPNG();
  // a stream that unpacks past 16 MB: one literal, then 264-byte references
  std::vector<uint8_t> bomb = {0x00, 0x41};
  // 1 + 70000 * 264 = 18,480,001 bytes, above the limit of 16,777,216, from a stream of only
  // 210,002 bytes.
  for (int i = 0; i < 70000; ++i) bomb.insert(bomb.end(), {0xE0, 0xFF, 0x00});
  std::vector<uint8_t> cut = LZF_CompressTexture::Compress(png);
  cut.resize(cut.size() / 2);
  struct Case {
    const char* what;
    std::vector<uint8_t> payload;
    const char* reason;  // part of the reason; null: accepted
  };
  // The reasons also show the order of the checks: unpacking, the PNG signature, the size in the
  // header, and only then decoding. Moving the decoding forward would spend memory on pictures
  // that the header already rules out.
  const Case cases[] = {
      {"a real livery", LZF_CompressTexture::Compress(png), nullptr},
      {"nothing", {}, "LZF"},
      {"a cut stream", cut, "LZF"},
      {"a bomb", bomb, "LZF"},
      {"no picture", LZF_CompressTexture::Compress({1, 2, 3, 4, 5}), "not a PNG"},
      // the livery limit is read from the header: nothing of 4096 x 4096 is decoded
      {"over the livery limit", LZF_CompressTexture::Compress(PngHeaderClaiming(4096, 4096)),
       "too large"},
      // at the limit the header passes and the (token) picture data is what fails
      {"at the limit", LZF_CompressTexture::Compress(PngHeaderClaiming(2048, 2048)),
       "cannot decode"},
  };
  for (const Case& c : cases) {
    ImageData picture;
    std::string why;
    bool ok = DecodeLiveryPayload(c.payload, picture, &why);
    EXPECT_EQ(ok, c.reason == nullptr) << c.what << ": " << why;
    if (c.reason) {
      // Only part of the message is matched, so its wording may change as long as this key phrase
      // stays.
      EXPECT_NE(why.find(c.reason), std::string::npos) << c.what << ": " << why;
    } else {
      EXPECT_EQ(picture.width, 8);
      EXPECT_EQ(picture.height, 4);
    }
  }
}

TEST(VehicleNetworkSkinTest, ReceivedPictureIsAppliedAndTheVehicleReleased) {
  TestWorld tw;
  GameObject* car = tw.world.CreateGameObject("car");
  auto* skin = car->AddComponent<VehicleNetworkSkin>();
  // Gives the component a frame to start before the first call reaches it.
  tw.Frames(1);
  auto tex = Texture::Create(8, 8, Color(0.2f, 0.4f, 0.9f, 1));
  std::vector<uint8_t> png = tex->EncodeToPNG();
  ASSERT_FALSE(png.empty());
  // The vehicle is held while its livery is awaited. Each way through the handler must release it,
  // or one bad payload would leave the car stuck.
  skin->FreezeRigidbody(true);
  ASSERT_TRUE(skin->frozen);
  EXPECT_TRUE(skin->OnNetRpc("RPC_SendCustomVehicleSkin",
                             {wire::Value(LZF_CompressTexture::Compress(png))}, 2));
  EXPECT_FALSE(skin->frozen);
  ASSERT_NE(skin->mySkinTexture, nullptr);
  EXPECT_EQ(skin->mySkinTexture->width(), 8);
  // bytes that are no picture apply nothing but still release the vehicle
  skin->mySkinTexture.reset();
  skin->FreezeRigidbody(true);
  skin->OnNetRpc("RPC_SendCustomVehicleSkin",
                 {wire::Value(LZF_CompressTexture::Compress({1, 2, 3, 4, 5}))}, 2);
  EXPECT_EQ(skin->mySkinTexture, nullptr);
  EXPECT_FALSE(skin->frozen);
  // a wrong kind of argument too
  skin->FreezeRigidbody(true);
  // An integer where bytes are expected must be turned down by its type, and the release still has
  // to follow.
  skin->OnNetRpc("RPC_SendCustomVehicleSkin", {wire::Value(int32_t(4))}, 2);
  EXPECT_FALSE(skin->frozen);
}

TEST(ChatHistoryTest, AFullBoxKeepsTheNewestLines) {
  struct Case {
    const char* text;
    int maxLines;
    const char* shown;
  };
  // Trimming drops the leading newline as well. With a limit of 0 nothing is trimmed, so the text
  // comes back unchanged, newline included.
  const Case cases[] = {
      {"\na\nb\nc\nd", 3, "b\nc\nd"},  // the oldest goes first
      {"\na\nb", 3, "a\nb"},           // room to spare: all, from the first line
      {"\na\n\nb\nc", 2, "b\nc"},      // empty lines do not count
      {"\na\nb\nc\nd", 0, "\na\nb\nc\nd"},
      {"", 3, ""},
  };
  for (const Case& c : cases) EXPECT_EQ(KeepLastChatLines(c.text, c.maxLines), c.shown) << c.text;
}

TEST(PhotonChatTest, LineNamesTheSenderAndShowsTypedTagsAsText) {
  std::string line = PhotonChat::FormatLine("Budi", "halo <color=red>semua</color>");
  // rfind with position 0 looks only at the start, so this is a "begins with" check. The newline
  // comes first, so each message opens its own line.
  EXPECT_EQ(line.rfind("\n<color=#FCCB07>Budi</color> : <i>", 0), 0u);
  std::string shown = RichText::StripTags(line);
  // The typed tags survive StripTags because the message is wrapped as unparsed text; the sender's
  // name and the line's own markup do not show.
  EXPECT_EQ(shown, "\nBudi : halo <color=red>semua</color>");
  // a sender who tries to close the markup early gets their text shown too
  EXPECT_EQ(RichText::StripTags(PhotonChat::FormatLine("<b>x</b>", "</noparse><b>")),
            "\n<b>x</b> : </noparse><b>");
}

TEST(PhotonChatTest, SecondSendWithinFiveSecondsIsIgnored) {
  TestWorld tw;
  GameObject* go = tw.world.CreateGameObject("chat");
  auto* chat = go->AddComponent<PhotonChat>();
  auto* text = tw.world.CreateGameObject("text")->AddComponent<Text>();
  auto* hint = tw.world.CreateGameObject("hint")->AddComponent<Text>();
  chat->textChat = text;
  chat->placeholder = hint;
  tw.Frames(1);
  // offline the call runs here only (all includes the sender)
  chat->Sendtext();
  chat->Sendtext();
  // Every chat line starts with a newline, so counting newlines counts messages: the second call
  // added none.
  EXPECT_EQ(std::count(text->text().begin(), text->text().end(), '\n'), 1);
  EXPECT_TRUE(chat->cooldown);
  EXPECT_EQ(hint->text(), "5");
  tw.Run(2.05f);
  // The hint shows the whole seconds left: 5 at the start, 3 after 2.05 s.
  EXPECT_EQ(hint->text(), "3");
  chat->Sendtext();
  EXPECT_EQ(std::count(text->text().begin(), text->text().end(), '\n'), 1);
  // 2.05 + 3.1 = 5.15 s, just past the five-second pause. The ignored call at 2.05 s must not have
  // started the pause anew.
  tw.Run(3.1f);
  EXPECT_FALSE(chat->cooldown);
  chat->Sendtext();
  EXPECT_EQ(std::count(text->text().begin(), text->text().end(), '\n'), 2);
}

TEST(DeveloperModeTest, BodyAndAddressRules) {
  struct Case {
    const char* body;
    std::optional<bool> on;
  };
  // The body must be one whole number once the space around it is trimmed. Only 1 means on and
  // other numbers mean off. Text, decimals and the eleven-digit value, too large for 32 bits, give
  // no answer at all, which is different from off.
  const Case cases[] = {
      {"1", true},           {"1\n", true},         {" 0 ", false},
      {"2", false},          {"-1", false},         {"", std::nullopt},
      {"yes", std::nullopt}, {"1.0", std::nullopt}, {"12345678901", std::nullopt}};
  for (const Case& c : cases)
    EXPECT_EQ(DeveloperMode::ParseBody(c.body), c.on) << "'" << c.body << "'";
  EXPECT_TRUE(DeveloperMode::UrlAllowed("https://example.org/"));
  EXPECT_FALSE(DeveloperMode::UrlAllowed("file:///etc/passwd"));
}

TEST(DeveloperModeTest, TwentiethTapAsksOnceAndAnUnreachableServerChangesNothing) {
  TestWorld tw;
  auto* dm = tw.world.CreateGameObject("dev")->AddComponent<DeveloperMode>();
  dm->baseUrl = "http://127.0.0.1:9/";  // nothing listens there
  tw.Frames(1);
  // 19 taps stay below the threshold; the twentieth starts the request.
  for (int i = 0; i < 19; ++i) dm->IncreaseCounter();
  EXPECT_FALSE(dm->inProcess);
  dm->IncreaseCounter();
  EXPECT_TRUE(dm->inProcess);
  for (int i = 0; i < 5; ++i) dm->IncreaseCounter();
  // Taps during the request still count, 20 + 5 = 25, which shows that the counter is not reset
  // when the request starts.
  EXPECT_EQ(dm->counter, 25);
  // Waits at most 200 frames and stops early if the mode appears, which would be the failure.
  for (int i = 0; i < 200 && !dm->shown(); ++i) tw.Frames(1);
  EXPECT_FALSE(dm->shown());
}

TEST(RoomFormTest, NameLengthInUtf16Units) {
  EXPECT_EQ(Utf16Length("abc"), 3);
  // The umlaut takes two bytes in UTF-8 but one UTF-16 unit, so five bytes count as 4.
  EXPECT_EQ(Utf16Length("Rüdi"), 4);
  EXPECT_EQ(Utf16Length("\xF0\x9F\x9A\x93"), 2);  // a police car emoji: a surrogate pair
}

TEST(RoomFormTest, TabsByAction) {
  struct Case {
    ItembarMode m;
    int tab;
  };
  // Several actions share a tab: both cancels lead back to tab 1, where connecting also leads,
  // while disconnecting and choosing a team give 0.
  const Case cases[] = {
      {ItembarMode::MULTIPLAYER_CONNECT, 1},      {ItembarMode::MULTIPLAYER_DISCONNECT, 0},
      {ItembarMode::MULTIPLAYER_LOBBY_CREATE, 2}, {ItembarMode::MULTIPLAYER_ROOM_CANCEL, 1},
      {ItembarMode::MULTIPLAYER_ROOM_CREATE, 3},  {ItembarMode::MULTIPLAYER_INROOM_CANCEL, 1},
      {ItembarMode::MULTIPLAYER_INROOM_TEAM, 0}};
  for (const Case& c : cases)
    EXPECT_EQ(MultiplayerControl::TabOf(ModeValue(c.m)), c.tab) << ModeValue(c.m);
}

}  // namespace
}  // namespace ronda
