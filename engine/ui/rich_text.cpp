/*
 * Turns markup into a flat list of runs (text, sprite or line break), each with the style in force
 * at that point. The parser reads left to right: an opening tag pushes a value or raises a depth,
 * and a closing tag undoes only its own kind, so tags may overlap without nesting. Each new run
 * takes a snapshot of that state. A '<' that starts no valid tag stays as visible text. Relative
 * lengths keep their unit until Resolve is given a base size.
 */
#include "engine/ui/rich_text.h"

#include <cctype>
#include <cmath>
#include <cstdlib>

namespace ronda {

// With a base of 40, 50 percent gives 20, 1.5 em gives 60 and an offset of -4 gives 36.
float RichLength::Resolve(float baseSize, float fallback) const {
  switch (unit) {
    case Unit::None:
      return fallback;
    case Unit::Pixels:
      return value;
    case Unit::Percent:
      return baseSize * value / 100.0f;
    case Unit::Em:
      return baseSize * value;
    case Unit::Offset:
      return baseSize + value;
  }
  return fallback;
}

namespace {

std::string Lower(std::string s) {
  // tolower is undefined for negative values other than EOF, which UTF-8 bytes can become where
  // char is signed.
  for (char& c : s) c = char(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

std::string Unquote(std::string v) {
  if (v.size() >= 2 && (v.front() == '"' || v.front() == '\'') && v.back() == v.front())
    return v.substr(1, v.size() - 2);
  return v;
}

// Far beyond any size, spacing or sprite index a text uses.
constexpr float kMaxNumber = 100000.0f;

bool ParseNumber(const std::string& s, float& out) {
  if (s.empty()) return false;
  char* end = nullptr;
  out = std::strtof(s.c_str(), &end);
  // Texts come from tables and players: inf, nan and huge values never reach layout.
  return end == s.c_str() + s.size() && std::isfinite(out) && std::fabs(out) <= kMaxNumber;
}

// "12", "12px", "50%", "1.5em", and for sizes "+4" / "-4".
bool ParseLength(std::string v, bool allowOffset, RichLength& out) {
  v = Lower(Unquote(v));
  if (v.empty()) return false;
  RichLength::Unit unit = RichLength::Unit::Pixels;
  // A percent or em suffix below overrides the offset, px does not: "+4px" is an offset of 4,
  // "+50%" is simply 50 percent.
  if (allowOffset && (v[0] == '+' || v[0] == '-')) unit = RichLength::Unit::Offset;
  if (v.size() > 1 && v.back() == '%') {
    unit = RichLength::Unit::Percent;
    v.pop_back();
  } else if (v.size() > 2 && v.compare(v.size() - 2, 2, "em") == 0) {
    unit = RichLength::Unit::Em;
    v.resize(v.size() - 2);
  } else if (v.size() > 2 && v.compare(v.size() - 2, 2, "px") == 0) {
    v.resize(v.size() - 2);
  }
  float n;
  if (!ParseNumber(v, n)) return false;
  out = {unit, n};
  return true;
}

bool ParseColor(const std::string& v, Color& out) { return Color::TryParseHtml(Unquote(v), out); }

// "name=value attr=value ..." into (name, value) pairs; the first pair is the tag.
struct Attr {
  std::string name, value;
  bool hasValue = false;
};
// Only a space separates pairs. Values keep their quotes for the caller to strip, and a quote left
// open runs to the end. Each round consumes at least one character, so a leading '=' cannot stall
// the loop.
std::vector<Attr> SplitTag(const std::string& body) {
  std::vector<Attr> out;
  size_t i = 0, n = body.size();
  while (i < n) {
    while (i < n && body[i] == ' ') ++i;
    if (i >= n) break;
    Attr a;
    size_t start = i;
    while (i < n && body[i] != '=' && body[i] != ' ') ++i;
    a.name = Lower(body.substr(start, i - start));
    if (i < n && body[i] == '=') {
      ++i;
      a.hasValue = true;
      size_t vs = i;
      if (i < n && (body[i] == '"' || body[i] == '\'')) {
        char q = body[i++];
        while (i < n && body[i] != q) ++i;
        if (i < n) ++i;
      } else {
        while (i < n && body[i] != ' ') ++i;
      }
      a.value = body.substr(vs, i - vs);
    }
    out.push_back(std::move(a));
  }
  return out;
}

// For one use: Run moves the runs out and does not reset open tags, so Parse makes a new Parser
// for each text.
class Parser {
 public:
  std::vector<RichRun> Run(const std::string& s) {
    size_t i = 0;
    // The first '>' after the current '<', kept between tags: searching anew at
    // every '<' made a text of unclosed '<' quadratic.
    size_t close = 0;
    bool closeKnown = false;
    while (i < s.size()) {
      char c = s[i];
      if (c == '<' && s.compare(i, 9, "<noparse>") == 0) {
        // everything up to </noparse> is plain text
        size_t end = s.find("</noparse>", i + 9);
        // An unclosed block takes the rest of the text. 9 and 10 are the lengths of the opening
        // and closing tags.
        AppendText(s.substr(i + 9, end == std::string::npos ? std::string::npos : end - i - 9));
        i = end == std::string::npos ? s.size() : end + 10;
        continue;
      }
      if (c == '<') {
        // The kept position goes stale once i has passed it; npos stays valid, as no later '>' can
        // turn up.
        if (!closeKnown || (close != std::string::npos && close <= i)) {
          close = s.find('>', i + 1);
          closeKnown = true;
        }
        // Another '<' before the '>' means this one opens no tag; it becomes text and the later
        // one gets its own try.
        size_t reopen = s.find('<', i + 1);
        if (close != std::string::npos && (reopen == std::string::npos || reopen > close) &&
            Tag(s.substr(i + 1, close - i - 1))) {
          i = close + 1;
          continue;
        }
        AppendText("<");
        ++i;
        continue;
      }
      if (c == '\n') {
        Break();
        ++i;
        continue;
      }
      // Dropped, so that a CR LF pair gives one break.
      if (c == '\r') {
        ++i;
        continue;
      }
      size_t next = s.find_first_of("<\n\r", i);
      if (next == std::string::npos) next = s.size();
      AppendText(s.substr(i, next - i));
      i = next;
    }
    return std::move(runs_);
  }

 private:
  RichStyle Current() const {
    RichStyle st;
    if (!colors_.empty()) {
      st.hasColor = true;
      st.color = colors_.back();
    }
    if (!sizes_.empty()) st.size = sizes_.back();
    if (!aligns_.empty()) st.align = aligns_.back();
    if (!lineHeights_.empty()) st.lineHeight = lineHeights_.back();
    st.bold = bold_ > 0;
    st.italic = italic_ > 0;
    st.underline = underline_ > 0;
    return st;
  }

  void AppendText(const std::string& t) {
    if (t.empty()) return;
    RichStyle st = Current();
    // Pieces with equal style join, so a lone '<', which arrives separately, does not split "a <
    // b" into three runs.
    if (!runs_.empty() && runs_.back().kind == RichRun::Kind::Text && runs_.back().style == st) {
      runs_.back().text += t;
      return;
    }
    RichRun r;
    r.text = t;
    r.style = st;
    runs_.push_back(std::move(r));
  }

  void Break() {
    RichRun r;
    r.kind = RichRun::Kind::LineBreak;
    // The style goes with the break, so a line without text still carries its size and line
    // height.
    r.style = Current();
    runs_.push_back(std::move(r));
  }

  template <class T>
  static bool Pop(std::vector<T>& v) {
    // A closing tag without an opener is still a tag: returning true keeps it out of the visible
    // text.
    if (!v.empty()) v.pop_back();
    return true;
  }
  static bool Dec(int& depth) {
    // If the depth went below zero, a stray closing tag would cancel the next opening one.
    if (depth > 0) --depth;
    return true;
  }

  // Applies a tag; false when it is not one we know, so it stays as text.
  bool Tag(const std::string& body) {
    if (body.empty()) return false;
    if (body[0] == '/') {
      std::string name = Lower(body.substr(1));
      if (name == "color") return Pop(colors_);
      if (name == "size") return Pop(sizes_);
      if (name == "align") return Pop(aligns_);
      if (name == "line-height") return Pop(lineHeights_);
      if (name == "b") return Dec(bold_);
      if (name == "i") return Dec(italic_);
      if (name == "u") return Dec(underline_);
      return false;
    }
    if (body[0] == '#') {  // <#RRGGBB>, shorthand for a colour
      Color c;
      if (!Color::TryParseHtml(body, c)) return false;
      // Shares the stack with the color tag, so a closing color tag ends it.
      colors_.push_back(c);
      return true;
    }
    std::vector<Attr> attrs = SplitTag(body);
    if (attrs.empty()) return false;
    const Attr& tag = attrs[0];
    if (tag.name == "br" || tag.name == "br/") {
      if (attrs.size() != 1 || tag.hasValue) return false;
      Break();
      return true;
    }
    if (tag.name == "sprite") return Sprite(attrs);
    if (!tag.hasValue) {
      // An extra word makes it ordinary text, which keeps "a <b or c> d" visible as written.
      if (attrs.size() != 1) return false;
      if (tag.name == "b") {
        ++bold_;
        return true;
      }
      if (tag.name == "i") {
        ++italic_;
        return true;
      }
      if (tag.name == "u") {
        ++underline_;
        return true;
      }
      return false;
    }
    if (attrs.size() != 1) return false;
    if (tag.name == "color") {
      Color c;
      if (!ParseColor(tag.value, c)) return false;
      colors_.push_back(c);
      return true;
    }
    if (tag.name == "size") {
      RichLength l;
      if (!ParseLength(tag.value, true, l)) return false;
      sizes_.push_back(l);
      return true;
    }
    if (tag.name == "line-height") {
      RichLength l;
      if (!ParseLength(tag.value, false, l)) return false;
      lineHeights_.push_back(l);
      return true;
    }
    if (tag.name == "align") {
      std::string v = Lower(Unquote(tag.value));
      RichAlign a;
      if (v == "left")
        a = RichAlign::Left;
      else if (v == "center")
        a = RichAlign::Center;
      else if (v == "right")
        a = RichAlign::Right;
      else if (v == "justified")
        a = RichAlign::Justified;
      else
        return false;
      aligns_.push_back(a);
      return true;
    }
    return false;
  }

  // <sprite=N>, <sprite=N color=#..>, <sprite index=N ...>.
  bool Sprite(const std::vector<Attr>& attrs) {
    // Built apart and added at the end, so a bad attribute leaves no half-made run behind.
    RichRun r;
    r.kind = RichRun::Kind::Sprite;
    r.style = Current();
    bool haveIndex = false;
    auto index = [&](const std::string& v) {
      float n;
      std::string u = Unquote(v);
      // Whole numbers from 0 on: 2 passes, 2.5 and -1 do not. The limit in ParseNumber keeps the
      // cast to int in range.
      if (!ParseNumber(u, n) || n < 0 || n != std::floor(n)) return false;
      r.spriteIndex = int(n);
      haveIndex = true;
      return true;
    };
    // An empty value is accepted, as the number can come from the index attribute; if both are
    // given, index wins.
    if (!attrs[0].value.empty() && !index(attrs[0].value)) return false;
    for (size_t k = 1; k < attrs.size(); ++k) {
      const Attr& a = attrs[k];
      if (!a.hasValue) return false;
      if (a.name == "index") {
        if (!index(a.value)) return false;
      } else if (a.name == "color") {
        if (!ParseColor(a.value, r.spriteColor)) return false;
        r.spriteHasColor = true;
      } else if (a.name != "tint") {
        // tint is accepted without effect, while an unknown attribute turns the whole tag into
        // text.
        return false;
      }
    }
    if (!haveIndex) return false;
    runs_.push_back(std::move(r));
    return true;
  }

  std::vector<RichRun> runs_;
  std::vector<Color> colors_;
  std::vector<RichLength> sizes_, lineHeights_;
  std::vector<RichAlign> aligns_;
  // These styles carry no value, so a depth does the work of a stack: after two opening b tags,
  // one closing tag leaves the text bold.
  int bold_ = 0, italic_ = 0, underline_ = 0;
};

}  // namespace

namespace RichText {

std::vector<RichRun> Parse(const std::string& markup) { return Parser().Run(markup); }

// Wraps each '<' by itself: around the whole text, a closing noparse tag inside it would end the
// block early. A '>' needs nothing, since a tag starts only at '<'.
std::string Escape(const std::string& text) {
  std::string out;
  out.reserve(text.size());
  for (char c : text) {
    if (c == '<')
      out += "<noparse><</noparse>";
    else
      out += c;
  }
  return out;
}

// Sprites leave nothing behind, and br tags come out as newlines.
std::string StripTags(const std::string& markup) {
  std::string out;
  for (const RichRun& r : Parse(markup)) {
    if (r.kind == RichRun::Kind::Text)
      out += r.text;
    else if (r.kind == RichRun::Kind::LineBreak)
      out += '\n';
  }
  return out;
}

}  // namespace RichText

}  // namespace ronda
