#pragma once
// Byte-level reading and writing of the room service's messages. Numbers are
// little-endian; strings and byte arrays carry a u32 length in front. A Reader
// never reads past its buffer: any short or oversized field marks it failed and
// every later read returns a zero value, so a decoder checks `ok()` once at the end.
#include <cstdint>
#include <map>
#include <string>
#include <variant>
#include <vector>

namespace ronda::wire {

using Bytes = std::vector<uint8_t>;

/// One argument of a remote call or one custom property.
using Value = std::variant<std::monostate, bool, int32_t, float, double, std::string, Bytes,
                           std::vector<int32_t>, std::vector<float>>;
using Props = std::map<std::string, Value>;

/// Largest string or array a decoder accepts (the message cap applies on top).
inline constexpr uint32_t kMaxFieldBytes = 4u << 20;
/// Deepest a value list may go (values do not nest; lists of values are one level).
inline constexpr uint32_t kMaxListItems = 4096;

class Writer {
 public:
  Writer() { out_.reserve(128); }  // most messages fit: no regrowth while writing them
  void U8(uint8_t v) { out_.push_back(v); }
  void U16(uint16_t v);
  void U32(uint32_t v);
  void I32(int32_t v) { U32(uint32_t(v)); }
  void F32(float v);
  void F64(double v);
  void Bool(bool v) { U8(v ? 1 : 0); }
  void Str(const std::string& s);
  void Blob(const Bytes& b);
  void Val(const Value& v);
  void Vals(const std::vector<Value>& v);
  void PropMap(const Props& p);
  void Strs(const std::vector<std::string>& v);

  const Bytes& bytes() const { return out_; }
  Bytes take() { return std::move(out_); }
  size_t size() const { return out_.size(); }
  uint8_t* data() { return out_.data(); }

 private:
  Bytes out_;
};

class Reader {
 public:
  Reader(const uint8_t* data, size_t size) : p_(data), end_(data + size) {}
  uint8_t U8();
  uint16_t U16();
  uint32_t U32();
  int32_t I32() { return int32_t(U32()); }
  float F32();
  double F64();
  bool Bool();
  std::string Str();
  Bytes Blob();
  Value Val();
  std::vector<Value> Vals();
  Props PropMap();
  std::vector<std::string> Strs();

  bool ok() const { return ok_; }
  bool atEnd() const { return p_ == end_; }
  size_t remaining() const { return size_t(end_ - p_); }
  void Fail() {
    ok_ = false;
    p_ = end_;
  }

 private:
  bool Need(size_t n);
  const uint8_t* p_;
  const uint8_t* end_;
  bool ok_ = true;
};

/// Approximate encoded size of a value (for payload limits before encoding).
size_t EncodedSize(const Value& v);

}  // namespace ronda::wire
