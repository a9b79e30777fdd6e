#include "engine/ui/rich_text.h"

#include <gtest/gtest.h>

namespace ronda {
namespace {

using Kind = RichRun::Kind;

// A compact picture of the runs: text as is, "|" for a break, "[s8]" for a sprite.
std::string Shape(const std::vector<RichRun>& runs) {
  std::string out;
  for (const auto& r : runs) {
    if (!out.empty()) out += "/";
    if (r.kind == Kind::Text)
      out += r.text;
    else if (r.kind == Kind::LineBreak)
      out += "|";
    else
      out += "[s" + std::to_string(r.spriteIndex) + "]";
  }
  return out;
}

TEST(RichText, MissionPanelMarkupNestsColourAndUnderline) {
  auto runs = RichText::Parse("Raid<br><br><color=red><u>TARGET</u></color><br>05:00 MINUTE");
  EXPECT_EQ(Shape(runs), "Raid/|/|/TARGET/|/05:00 MINUTE");
  const RichRun& target = runs[3];
  EXPECT_TRUE(target.style.hasColor);
  EXPECT_EQ(target.style.color, Color(1, 0, 0, 1));
  EXPECT_TRUE(target.style.underline);
  EXPECT_FALSE(runs[5].style.hasColor);  // closed again
  EXPECT_FALSE(runs[5].style.underline);
  EXPECT_EQ(RichText::StripTags("Raid<br><br><color=red><u>TARGET</u></color><br>05:00"),
            "Raid\n\nTARGET\n05:00");
}

TEST(RichText, EachTagKindClosesItsOwnInnermostOpening) {
  auto runs = RichText::Parse("<color=#28A97B>a<color=white>b</color>c</color>d<b><i>e</b>f</i>g");
  ASSERT_EQ(Shape(runs), "a/b/c/d/e/f/g");
  Color green;
  ASSERT_TRUE(Color::TryParseHtml("#28A97B", green));
  EXPECT_EQ(runs[0].style.color, green);
  EXPECT_EQ(runs[1].style.color, Color::White());
  EXPECT_EQ(runs[2].style.color, green);
  EXPECT_FALSE(runs[3].style.hasColor);
  EXPECT_TRUE(runs[4].style.bold && runs[4].style.italic);
  EXPECT_TRUE(!runs[5].style.bold && runs[5].style.italic);  // </b> closed only bold
  EXPECT_TRUE(!runs[6].style.bold && !runs[6].style.italic);
}

TEST(RichText, UnknownOrMalformedTagsStayAsText) {
  struct Case {
    const char* in;
    const char* plain;
  };
  const Case cases[] = {
      {"a <blink>b</blink>", "a <blink>b</blink>"},
      {"<color=notacolour>x</color>", "<color=notacolour>x"},  // the stray close is dropped
      {"<size=big>x", "<size=big>x"},
      {"<sprite=a>", "<sprite=a>"},
      {"1 < 2 and 3 > 2", "1 < 2 and 3 > 2"},
      {"<<b>bold</b>", "<bold"},
      {"open <b", "open <b"},
      {"<align=middle>x", "<align=middle>x"},
      {"<>", "<>"},
  };
  for (const Case& c : cases) EXPECT_EQ(RichText::StripTags(c.in), c.plain) << c.in;
}

TEST(RichText, SpritesWithAndWithoutColour) {
  auto runs = RichText::Parse("SPEED<br><sprite=8 color=#2AB081><sprite=8><sprite index=3>");
  ASSERT_EQ(Shape(runs), "SPEED/|/[s8]/[s8]/[s3]");
  EXPECT_TRUE(runs[2].spriteHasColor);
  Color c;
  ASSERT_TRUE(Color::TryParseHtml("#2AB081", c));
  EXPECT_EQ(runs[2].spriteColor, c);
  EXPECT_FALSE(runs[3].spriteHasColor);
  EXPECT_EQ(RichText::StripTags("a<sprite=8>b"), "ab");
}

TEST(RichText, SizesLineHeightsAndAlignment) {
  auto runs = RichText::Parse(
      "<align=left>TIME 01:00<line-height=0.001><br><align=right>TARGET 5<line-height=1em>");
  ASSERT_EQ(Shape(runs), "TIME 01:00/|/TARGET 5");
  EXPECT_EQ(runs[0].style.align, RichAlign::Left);
  EXPECT_EQ(runs[2].style.align, RichAlign::Right);
  // The break carries the line height in force, which puts both on one line.
  EXPECT_NEAR(runs[1].style.lineHeight.Resolve(40, 48), 0.001f, 1e-6f);
  EXPECT_FALSE(runs[0].style.lineHeight.isSet());

  struct Case {
    const char* tag;
    float resolvedAt40;
  };
  const Case cases[] = {{"<size=120>", 120}, {"<size=50%>", 20}, {"<size=1.5em>", 60},
                        {"<size=+10>", 50},  {"<size=-10>", 30}, {"<size=\"24\">", 24}};
  for (const Case& c : cases) {
    auto r = RichText::Parse(std::string(c.tag) + "x");
    ASSERT_EQ(r.size(), 1u) << c.tag;
    EXPECT_NEAR(r[0].style.size.Resolve(40, 40), c.resolvedAt40, 1e-4f) << c.tag;
  }
  // Percent sizes are of the base size, not of an enclosing size.
  auto nested = RichText::Parse("<size=120><size=50%>x</size>y</size>z");
  EXPECT_NEAR(nested[0].style.size.Resolve(40, 40), 20, 1e-4f);
  EXPECT_NEAR(nested[1].style.size.Resolve(40, 40), 120, 1e-4f);
  EXPECT_FALSE(nested[2].style.size.isSet());
}

TEST(RichText, NewlinesBreakAndNeighboursMerge) {
  auto runs = RichText::Parse("\n<color=#FCCB07>Budi</color> : <i>halo</i>");
  ASSERT_EQ(Shape(runs), "|/Budi/ : /halo");
  EXPECT_TRUE(runs[3].style.italic);
  // Tags that change nothing do not split a run.
  EXPECT_EQ(Shape(RichText::Parse("ab<b></b>cd")), "abcd");
  EXPECT_TRUE(RichText::Parse("").empty());
}

// Numbers a text cannot use leave the tag as plain text instead of reaching layout.
TEST(RichText, OutOfRangeNumbersAreNotTags) {
  for (const char* text : {"<sprite=inf>", "<sprite=3e9>", "<sprite=nan>", "<sprite=-1>",
                           "<sprite=1.5>", "<size=inf>", "<size=1e30>"}) {
    EXPECT_EQ(Shape(RichText::Parse(text)), text) << text;
  }
  EXPECT_EQ(Shape(RichText::Parse("<sprite=7>")), "[s7]");
}

// Many '<' with no '>' after them: the text is kept whole and parsing stays
// linear (this took minutes when each '<' searched the rest of the text).
TEST(RichText, UnclosedAnglesStayText) {
  const std::string text = std::string(400000, '<') + "a<b" + std::string(1000, '<');
  std::string joined;
  for (const RichRun& r : RichText::Parse(text)) joined += r.text;
  EXPECT_EQ(joined, text);
  EXPECT_EQ(Shape(RichText::Parse("<<b>x</b>")), "</x");
}

}  // namespace
}  // namespace ronda

namespace ronda {
namespace {

TEST(RichText, EscapedTextShowsExactlyAsTyped) {
  const char* typed[] = {"<b>bold</b>",   "<color=red>x", "a < b > c",
                         "</noparse><i>", "<<noparse>>",  "plain"};
  for (const char* t : typed) {
    std::string markup = "<color=#FCCB07>" + RichText::Escape(t) + "</color>";
    EXPECT_EQ(RichText::StripTags(markup), t) << t;
    // and none of it styles the runs
    for (const RichRun& run : RichText::Parse(markup)) {
      EXPECT_FALSE(run.style.bold) << t;
      EXPECT_FALSE(run.style.italic) << t;
    }
  }
}

}  // namespace
}  // namespace ronda
