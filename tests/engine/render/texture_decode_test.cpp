// Textures decode through the picture decoder, with its size limits.
#include <gtest/gtest.h>

#include "engine/render/texture.h"
#include "engine/resources/image.h"
#include "tests/testkit/png_header.h"

namespace ronda {
namespace {

TEST(TextureDecode, PicturesDecodeAndOversizedOrBrokenOnesAreRefused) {
  ImageData image{2, 2, 4, {255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255, 9, 9, 9, 255}};
  std::vector<uint8_t> png;
  ASSERT_TRUE(EncodePng(image, png));
  auto t = Texture::Decode(png.data(), png.size());
  ASSERT_NE(t, nullptr);
  EXPECT_EQ(t->width(), 2);
  EXPECT_EQ(t->GetPixel(0, 1), Color(1, 0, 0, 1));  // rows bottom-up: the top row is y = 1

  const std::vector<uint8_t> refused[] = {
      PngHeaderClaiming(8000, 8000),                           // over the pixel limit
      {0xff, 0xd8, 0xff, 0xc4, 0xb9, 0x01, 0x00, 0xb9, 0xb9},  // a broken Huffman table
  };
  for (const auto& bytes : refused) EXPECT_EQ(Texture::Decode(bytes.data(), bytes.size()), nullptr);
}

}  // namespace
}  // namespace ronda
