// Building the UI's draw data needs no window: what is drawn, and that text
// measures by the real font once the UI renderer exists.
#include "engine/render/ui_renderer.h"

#include <gtest/gtest.h>

#include "engine/core/core.h"
#include "engine/render/texture_resources.h"
#include "engine/ui/ui.h"
#include "tests/testkit/test_world.h"

namespace ronda {
namespace {

// The generated UI font and sprites, found before the UI renderer loads them.
bool UseGeneratedAssets() {
  AddResourceSearchPath(std::string(RONDA_BINARY_DIR) + "/assets/generated");
  return true;
}

struct UiDrawTest : ::testing::Test {
  UiDrawTest() {
    tw.world.Get<UISystem>().SetScreenSize(1280, 720);
    root = CreateUIObject("Canvas");
    root->gameObject().AddComponent<Canvas>();
  }
  RectTransform* Box(const char* name, float x, float y, float w, float h,
                     RectTransform* parent = nullptr) {
    RectTransform* r = CreateUIObject(name, parent ? parent : root);
    r->SetAnchors({0, 0}, {0, 0});
    r->SetPivot({0, 0});
    r->SetAnchoredPosition({x, y});
    r->SetSizeDelta({w, h});
    return r;
  }
  int Vertices() {
    ui.Build(tw.world, 1280, 720, time);
    return ui.vertexCount();
  }
  bool assets = UseGeneratedAssets();
  TestWorld tw;
  UiRenderer ui;
  RectTransform* root = nullptr;
  float time = 0;
};

TEST_F(UiDrawTest, ImagesAndTextMakeGeometryAndHiddenGroupsMakeNone) {
  EXPECT_EQ(Vertices(), 0);
  RectTransform* panel = Box("Panel", 100, 100, 300, 200);
  panel->gameObject().AddComponent<Image>();
  EXPECT_EQ(Vertices(), 4);
  RectTransform* label = Box("Label", 0, 0, 300, 200, panel);
  auto* text = label->gameObject().AddComponent<Text>();
  text->SetText("Rp. 1.250.000");
  int withText = Vertices();
  EXPECT_GE(withText, 4 + 4 * 11);  // a quad per visible glyph
  // Markup is not drawn as characters.
  text->SetText("<b>Rp.</b> <color=#FF0000>1.250.000</color>");
  EXPECT_EQ(Vertices(), withText);
  // A sprite tag draws one quad in place of its markup.
  if (ui.Sprite("Textures/UI/rich_sprites")) {
    text->SetText("<sprite=0> Rp. 1.250.000");
    EXPECT_EQ(Vertices(), withText + 4);
  }
  // An invisible canvas group hides the whole subtree.
  auto* group = panel->gameObject().AddComponent<CanvasGroup>();
  group->SetAlpha(0);
  EXPECT_EQ(Vertices(), 0);
  group->SetAlpha(0.5f);
  EXPECT_GT(Vertices(), 0);
}

TEST_F(UiDrawTest, RadialFillGrowsWithTheAmount) {
  RectTransform* r = Box("Timer", 100, 100, 120, 120);
  auto* img = r->gameObject().AddComponent<Image>();
  img->SetSprite("Textures/UI/white");
  if (!ui.Sprite("Textures/UI/white"))
    GTEST_SKIP() << "SKIPPED: generated UI sprites are not built";
  img->SetType(Image::Type::Filled);
  img->SetFillMethod(Image::FillMethod::Radial360);
  img->SetFillAmount(0.25f);
  int quarter = Vertices();
  img->SetFillAmount(1.0f);
  int full = Vertices();
  EXPECT_GT(full, quarter * 2);
  img->SetFillAmount(0.0f);
  EXPECT_EQ(Vertices(), 0);
}

// A health bar without a picture still drains: an empty one draws nothing.
TEST_F(UiDrawTest, APlainFilledBarHonoursItsFill) {
  RectTransform* r = Box("Bar", 100, 100, 200, 12);
  auto* img = r->gameObject().AddComponent<Image>();
  img->SetType(Image::Type::Filled);
  img->SetFillMethod(Image::FillMethod::Horizontal);
  img->SetFillAmount(0.5f);
  EXPECT_EQ(Vertices(), 4);
  img->SetFillAmount(0.0f);
  EXPECT_EQ(Vertices(), 0);
  img->SetFillMethod(Image::FillMethod::Vertical);
  EXPECT_EQ(Vertices(), 0);
}

TEST_F(UiDrawTest, FocusedFieldShowsABlinkingCaret) {
  RectTransform* r = Box("Name", 100, 100, 300, 40);
  r->gameObject().AddComponent<Image>();
  auto* field = r->gameObject().AddComponent<InputField>();
  RectTransform* tr = Box("Text", 0, 0, 300, 40, r);
  auto* text = tr->gameObject().AddComponent<Text>();
  text->SetSupportRichText(false);
  field->SetTextComponent(text);
  field->SetTextWithoutNotify("Andi");
  int idle = Vertices();
  field->ActivateInputField();
  time = 0.1f;
  EXPECT_EQ(Vertices(), idle + 4);
  time = 0.8f;  // off half of the blink
  EXPECT_EQ(Vertices(), idle);
}

TEST_F(UiDrawTest, TextMeasuresWithTheFontAndWraps) {
  if (!ui.hasUiFont()) GTEST_SKIP() << "SKIPPED: the generated UI font is not built";
  RectTransform* r = Box("Label", 0, 0, 200, 100);
  auto* text = r->gameObject().AddComponent<Text>();
  text->SetFontSize(20);
  text->SetText("iiiiiiiiii");
  float narrow = text->preferredWidth();
  text->SetText("WWWWWWWWWW");
  float wide = text->preferredWidth();
  // A real font tells narrow letters from wide ones; the estimate would not.
  EXPECT_GT(wide, narrow * 1.5f);
  // Wrapping at the rectangle's width makes more lines.
  text->SetText("Hentikan mobil yang lewat dan periksa SIM, KTP dan barang bawaan pengemudi.");
  Vector2 one = Text::Measure(*text, 1e9f);
  Vector2 wrapped = Text::Measure(*text, 200);
  EXPECT_LE(wrapped.x, 200.5f);
  EXPECT_GT(wrapped.y, one.y * 2.5f);
}

// Where each glyph quad sits against the text's rectangle.
enum class At { Left, Center, Right, NearLeft, Any };

struct AlignCase {
  const char* name;
  const char* markup;
  TextAnchor anchor;
  float width;
  std::vector<At> glyphs;  // one per drawn glyph, in reading order
};

TEST_F(UiDrawTest, AlignTagsSetTheAlignmentOfTheirLines) {
  if (!ui.hasUiFont()) GTEST_SKIP() << "SKIPPED: the generated UI font is not built";
  const AlignCase cases[] = {
      {"left then right",
       "<align=left>A<br><align=right>B",
       TextAnchor::UpperCenter,
       600,
       {At::Left, At::Right}},
      {"right then left",
       "<align=right>A<br><align=left>B",
       TextAnchor::UpperCenter,
       600,
       {At::Right, At::Left}},
      {"centre carries on",
       "<align=center>A<br>B",
       TextAnchor::UpperLeft,
       600,
       {At::Center, At::Center}},
      {"closing tag ends it",
       "<align=right>A</align><br>B",
       TextAnchor::UpperLeft,
       600,
       {At::Right, At::Left}},
      {"tag mid-line keeps the line's start",
       "A<align=right>B<br>C",
       TextAnchor::UpperLeft,
       600,
       {At::Left, At::NearLeft, At::Right}},
      {"tag mid-line, centre component",
       "<align=left>A <align=right>B",
       TextAnchor::UpperCenter,
       600,
       {At::Left, At::NearLeft}},
      {"no tags: component right", "A<br>B", TextAnchor::UpperRight, 600, {At::Right, At::Right}},
      {"no tags: component centre",
       "A<br>B",
       TextAnchor::MiddleCenter,
       600,
       {At::Center, At::Center}},
      {"wrapped line starts right",
       "<align=left>AA <align=right>BB",
       TextAnchor::UpperLeft,
       60,
       {At::Left, At::Any, At::Any, At::Right}},
  };
  const float x0 = 100, size = 24, tol = 4;
  RectTransform* r = Box("Label", x0, 100, 600, 200);
  auto* text = r->gameObject().AddComponent<Text>();
  text->SetFontSize(int(size));
  for (const AlignCase& c : cases) {
    SCOPED_TRACE(c.name);
    r->SetSizeDelta({c.width, 200});
    text->SetAlignment(c.anchor);
    text->SetText(c.markup);
    ui.Build(tw.world, 1280, 720, time);
    std::vector<Vector2> v = ui.vertexPositions();
    ASSERT_EQ(v.size(), c.glyphs.size() * 4);
    for (size_t g = 0; g < c.glyphs.size(); ++g) {
      float lo = 1e9f, hi = -1e9f;
      for (size_t k = 0; k < 4; ++k) {
        lo = std::min(lo, v[g * 4 + k].x);
        hi = std::max(hi, v[g * 4 + k].x);
      }
      const float x1 = x0 + c.width;
      switch (c.glyphs[g]) {
        case At::Left:
          EXPECT_NEAR(lo, x0, tol) << "glyph " << g;
          break;
        case At::Right:
          EXPECT_NEAR(hi, x1, tol) << "glyph " << g;
          break;
        case At::Center:
          EXPECT_NEAR((lo + hi) * 0.5f, (x0 + x1) * 0.5f, tol) << "glyph " << g;
          break;
        case At::NearLeft:
          EXPECT_LT(hi, x0 + size * 2) << "glyph " << g;
          break;
        case At::Any:
          break;
      }
    }
  }
}

// "<line-height=0.001><br>" puts the next line on the same row: a label on the
// left with its value on the right, row after row (the end-of-mission panel).
TEST_F(UiDrawTest, ATinyLineHeightKeepsTheNextLineOnTheSameRow) {
  if (!ui.hasUiFont()) GTEST_SKIP() << "SKIPPED: the generated UI font is not built";
  const float size = 24;
  RectTransform* r = Box("Rows", 100, 100, 600, 300);
  auto* text = r->gameObject().AddComponent<Text>();
  text->SetFontSize(int(size));
  text->SetText(
      "<align=left>A<line-height=0.001><br><align=right>B<line-height=1em><br>"
      "<align=left>C<line-height=0.001><br><align=right>D<line-height=1em>");
  ui.Build(tw.world, 1280, 720, time);
  std::vector<Vector2> v = ui.vertexPositions();
  ASSERT_EQ(v.size(), 16u);
  auto bottom = [&](int g) {
    float y = -1e9f;
    for (int k = 0; k < 4; ++k) y = std::max(y, v[size_t(g * 4 + k)].y);
    return y;
  };
  auto left = [&](int g) { return std::min(v[size_t(g * 4)].x, v[size_t(g * 4 + 2)].x); };
  EXPECT_NEAR(bottom(0), bottom(1), 1.0f);  // A and B on one row
  EXPECT_NEAR(bottom(2), bottom(3), 1.0f);  // C and D on the next
  EXPECT_NEAR(std::abs(bottom(2) - bottom(0)), size, 2.0f);
  EXPECT_LT(left(0), left(1));
}

}  // namespace
}  // namespace ronda
