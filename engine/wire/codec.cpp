/*
 * Turns tagged values, strings, lists and property maps into little-endian bytes and back. Writer
 * appends to one growing buffer, building the larger layouts from U8 and U32; Reader moves a
 * cursor over memory it does not own and mirrors each layout. Apart from a Value's tag nothing in
 * the bytes names a type, so a change to one side needs the same change on the other. Counts and
 * lengths are checked against the bytes left before space is allocated for them.
 */
#include "engine/wire/codec.h"

#include <cmath>
#include <cstring>

namespace ronda::wire {

namespace {
// These numbers go on the wire, so inserting or reordering tags changes how a peer reads a Value;
// a new one belongs at the end.
enum Tag : uint8_t { kNull, kBool, kInt, kFloat, kDouble, kString, kBytes, kIntArr, kFloatArr };
}

void Writer::U16(uint16_t v) {
  U8(uint8_t(v));
  U8(uint8_t(v >> 8));
}
void Writer::U32(uint32_t v) {
  for (int i = 0; i < 4; ++i) U8(uint8_t(v >> (8 * i)));
}
void Writer::F32(float v) {
  // Copies the bit pattern, so the exact float, NaN bits included, goes through U32's byte order.
  uint32_t u;
  std::memcpy(&u, &v, 4);
  U32(u);
}
void Writer::F64(double v) {
  uint64_t u;
  std::memcpy(&u, &v, 8);
  U32(uint32_t(u));
  U32(uint32_t(u >> 32));
}
void Writer::Str(const std::string& s) {
  U32(uint32_t(s.size()));
  out_.insert(out_.end(), s.begin(), s.end());
}
void Writer::Blob(const Bytes& b) {
  U32(uint32_t(b.size()));
  out_.insert(out_.end(), b.begin(), b.end());
}
void Writer::Val(const Value& v) {
  switch (v.index()) {
    case 0:
      U8(kNull);
      break;
    case 1:
      U8(kBool);
      Bool(std::get<bool>(v));
      break;
    case 2:
      U8(kInt);
      I32(std::get<int32_t>(v));
      break;
    case 3:
      U8(kFloat);
      F32(std::get<float>(v));
      break;
    case 4:
      U8(kDouble);
      F64(std::get<double>(v));
      break;
    case 5:
      U8(kString);
      Str(std::get<std::string>(v));
      break;
    case 6:
      U8(kBytes);
      Blob(std::get<Bytes>(v));
      break;
    case 7: {
      U8(kIntArr);
      auto& a = std::get<std::vector<int32_t>>(v);
      U32(uint32_t(a.size()));
      for (int32_t x : a) I32(x);
      break;
    }
    case 8: {
      U8(kFloatArr);
      auto& a = std::get<std::vector<float>>(v);
      U32(uint32_t(a.size()));
      for (float x : a) F32(x);
      break;
    }
  }
}
void Writer::Vals(const std::vector<Value>& v) {
  U32(uint32_t(v.size()));
  for (auto& x : v) Val(x);
}
void Writer::PropMap(const Props& p) {
  U32(uint32_t(p.size()));
  for (auto& [k, v] : p) {
    Str(k);
    Val(v);
  }
}
void Writer::Strs(const std::vector<std::string>& v) {
  U32(uint32_t(v.size()));
  for (auto& s : v) Str(s);
}

bool Reader::Need(size_t n) {
  // Compares the bytes left with n instead of forming p_ + n, which could point past the buffer.
  // The ok_ test matters for n = 0, which would otherwise succeed after a failure.
  if (!ok_ || size_t(end_ - p_) < n) {
    Fail();
    return false;
  }
  return true;
}
uint8_t Reader::U8() { return Need(1) ? *p_++ : 0; }
uint16_t Reader::U16() {
  if (!Need(2)) return 0;
  uint16_t v = uint16_t(p_[0] | (p_[1] << 8));
  p_ += 2;
  return v;
}
uint32_t Reader::U32() {
  if (!Need(4)) return 0;
  uint32_t v =
      uint32_t(p_[0]) | uint32_t(p_[1]) << 8 | uint32_t(p_[2]) << 16 | uint32_t(p_[3]) << 24;
  p_ += 4;
  return v;
}
float Reader::F32() {
  uint32_t u = U32();
  float v;
  std::memcpy(&v, &u, 4);
  return v;
}
double Reader::F64() {
  // Separate statements fix the order, low word first as Writer::F64 sends it; C++ does not order
  // the operands of |.
  uint64_t lo = U32();
  uint64_t hi = U32();
  uint64_t u = lo | hi << 32;
  double v;
  std::memcpy(&v, &u, 8);
  return v;
}
bool Reader::Bool() {
  uint8_t b = U8();
  if (b > 1) Fail();
  return b == 1;
}
std::string Reader::Str() {
  uint32_t n = U32();
  if (n > kMaxFieldBytes || !Need(n)) {
    // Needed even though Need() fails by itself, because a length over the cap skips that call.
    Fail();
    return {};
  }
  std::string s(reinterpret_cast<const char*>(p_), n);
  p_ += n;
  return s;
}
Bytes Reader::Blob() {
  uint32_t n = U32();
  if (n > kMaxFieldBytes || !Need(n)) {
    Fail();
    return {};
  }
  Bytes b(p_, p_ + n);
  p_ += n;
  return b;
}
Value Reader::Val() {
  switch (U8()) {
    case kNull:
      return std::monostate{};
    case kBool:
      return Bool();
    case kInt:
      return I32();
    case kFloat:
      return F32();
    case kDouble:
      return F64();
    case kString:
      return Str();
    case kBytes:
      return Blob();
    case kIntArr: {
      uint32_t n = U32();
      // Runs before the vector is sized: a count of 4096 must have 16384 bytes behind it.
      if (n > kMaxListItems || n * 4ull > remaining()) {
        Fail();
        return {};
      }
      std::vector<int32_t> a(n);
      for (auto& x : a) x = I32();
      return a;
    }
    case kFloatArr: {
      uint32_t n = U32();
      if (n > kMaxListItems || n * 4ull > remaining()) {
        Fail();
        return {};
      }
      std::vector<float> a(n);
      for (auto& x : a) x = F32();
      return a;
    }
    default:
      // An unknown tag gives no length to skip by, so the rest of the buffer cannot be read
      // either.
      Fail();
      return {};
  }
}
std::vector<Value> Reader::Vals() {
  uint32_t n = U32();
  // every value takes at least its tag byte
  if (n > kMaxListItems || n > remaining()) {
    Fail();
    return {};
  }
  std::vector<Value> v;
  v.reserve(n);
  // Stops at the first bad value, so a failed read can return a shorter list than n.
  for (uint32_t i = 0; i < n && ok_; ++i) v.push_back(Val());
  return v;
}
Props Reader::PropMap() {
  uint32_t n = U32();
  // An entry takes at least 5 bytes, 4 for the key's length and 1 for the value's tag, so 100
  // entries need 500.
  if (n > kMaxListItems || n * 5ull > remaining()) {
    Fail();
    return {};
  }
  Props p;
  for (uint32_t i = 0; i < n && ok_; ++i) {
    std::string k = Str();
    // The key was read in its own statement because it comes first on the wire. A repeated key
    // keeps its last value.
    p[k] = Val();
  }
  return p;
}
std::vector<std::string> Reader::Strs() {
  uint32_t n = U32();
  if (n > kMaxListItems || n * 4ull > remaining()) {
    Fail();
    return {};
  }
  std::vector<std::string> v;
  for (uint32_t i = 0; i < n && ok_; ++i) v.push_back(Str());
  return v;
}

size_t EncodedSize(const Value& v) {
  switch (v.index()) {
    // The 5 is the tag byte plus the u32 length or count, so "abc" gives 8.
    case 5:
      return 5 + std::get<std::string>(v).size();
    case 6:
      return 5 + std::get<Bytes>(v).size();
    case 7:
      return 5 + 4 * std::get<std::vector<int32_t>>(v).size();
    case 8:
      return 5 + 4 * std::get<std::vector<float>>(v).size();
    case 4:
      return 9;
    // Exact for int and float, 1 + 4 bytes; a bool really takes 2 and a null 1, so those are
    // rounded up.
    default:
      return 5;
  }
}

}  // namespace ronda::wire
