/*
 * Converts a PlayerData to and from .NET's binary serialisation stream and loads or saves that
 * stream as a file. The writer emits a fixed sequence of records through Out, where objects point
 * at each other by id, so each reference must match the record it names. The reader works in two
 * phases: Parser first collects the records as a flat list of objects, checking class layouts
 * against rule tables, then follows the ids from the root and fills the result. Saving encodes,
 * decodes and compares before it touches the file, so a change to the layout has to be made on
 * both sides.
 */
#include "game/core/nrbf.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <memory>
#include <optional>
#include <unordered_map>
#include <unordered_set>

#include "engine/core/assert.h"
#include "engine/storage/atomic_file.h"

namespace ronda::nrbf {
namespace {

// Record types of the format.
enum Rec : uint8_t {
  kHeader = 0x00,
  kClassWithId = 0x01,
  kSystemClassWithMembersAndTypes = 0x04,
  kClassWithMembersAndTypes = 0x05,
  kObjectString = 0x06,
  kBinaryArray = 0x07,
  kMemberReference = 0x09,
  kObjectNull = 0x0A,
  kMessageEnd = 0x0B,
  kLibrary = 0x0C,
  kObjectNullMultiple256 = 0x0D,
  kObjectNullMultiple = 0x0E,
  kArraySinglePrimitive = 0x0F,
};
// Member type kinds.
enum BinType : uint8_t { kPrimitive = 0, kString = 1, kSystemClass = 3, kPrimitiveArray = 7 };
// The one primitive type code in use: class members and array elements alike must be Int32, and
// the reader refuses other codes.
constexpr uint8_t kInt32 = 8;

// The limits keep a damaged length field from causing a huge allocation. They apply separately:
// five full arrays of 65536 Int32 take 1310720 bytes, more than the 1048576 the whole stream may
// have.
constexpr size_t kMaxStream = 1 << 20;  // a save is ~3 KB
constexpr size_t kMaxString = 1 << 16;
constexpr int32_t kMaxElements = 1 << 16;

// The reader compares only the text before the first comma, so another version of the same
// assembly is accepted.
constexpr const char* kAssembly =
    "Assembly-CSharp, Version=0.0.0.0, Culture=neutral, PublicKeyToken=null";
// Adjacent string literals join at compile time, so these macros build the nested generic type
// names below from a single library string.
#define RONDA_MSCORLIB "mscorlib, Version=4.0.0.0, Culture=neutral, PublicKeyToken=b77a5c561934e089"
#define RONDA_INT32 "[System.Int32, " RONDA_MSCORLIB "]"
#define RONDA_INT32_ARRAY "[System.Int32[], " RONDA_MSCORLIB "]"
constexpr const char* kDictionary =
    "System.Collections.Generic.Dictionary`2[" RONDA_INT32 "," RONDA_INT32_ARRAY "]";
constexpr const char* kComparer =
    "System.Collections.Generic.GenericEqualityComparer`1[" RONDA_INT32 "]";
constexpr const char* kPair =
    "System.Collections.Generic.KeyValuePair`2[" RONDA_INT32 "," RONDA_INT32_ARRAY "]";
constexpr const char* kPairArray =
    "System.Collections.Generic.KeyValuePair`2[" RONDA_INT32 "," RONDA_INT32_ARRAY "][]";
#undef RONDA_INT32_ARRAY
#undef RONDA_INT32
#undef RONDA_MSCORLIB

// ---------------------------------------------------------------------------
// Writing

class Out {
 public:
  void U8(uint8_t v) { b_ += char(v); }
  // Writes the low byte first whatever the host's byte order; -2 becomes FE FF FF FF. Going
  // through uint32_t keeps the shifts free of sign extension.
  void I32(int32_t v) {
    uint32_t u = uint32_t(v);
    for (int i = 0; i < 4; ++i) b_ += char((u >> (8 * i)) & 0xFF);
  }
  // The length prefix holds seven bits per byte, lowest group first, with the top bit set while
  // more follow. A length of 300 is written as AC 02: 300 & 0x7F is 0x2C, plus 0x80, then 300 >> 7
  // is 2. The do-while gives an empty string its single zero byte.
  void Str(std::string_view s) {
    uint32_t n = uint32_t(s.size());
    do {
      uint8_t byte = n & 0x7F;
      n >>= 7;
      if (n) byte |= 0x80;
      U8(byte);
    } while (n);
    b_.append(s);
  }
  std::string& bytes() { return b_; }

 private:
  std::string b_;
};

// ---------------------------------------------------------------------------
// Reading

class In {
 public:
  // Holds only a view, so the caller's bytes must outlive the reader.
  explicit In(std::string_view b) : b_(b) {}
  bool U8(uint8_t& v) {
    if (p_ >= b_.size()) return false;
    v = uint8_t(b_[p_++]);
    return true;
  }
  bool I32(int32_t& v) {
    // The position never passes the end, because each read checks before it advances; this
    // unsigned subtraction therefore cannot wrap.
    if (b_.size() - p_ < 4) return false;
    uint32_t u = 0;
    for (int i = 0; i < 4; ++i) u |= uint32_t(uint8_t(b_[p_ + i])) << (8 * i);
    p_ += 4;
    v = int32_t(u);
    return true;
  }
  bool Str(std::string& s) {
    uint32_t n = 0;
    for (int i = 0;; ++i) {
      uint8_t byte;
      // A 32-bit length needs at most five groups of seven bits, so a sixth byte is refused before
      // the shift could reach 35.
      if (i == 5 || !U8(byte)) return false;
      n |= uint32_t(byte & 0x7F) << (7 * i);
      if (!(byte & 0x80)) break;
    }
    // Tested before the remaining size, so that an over-long text is reported as such and not as a
    // truncated file.
    if (n > kMaxString) {
      tooLong_ = true;
      return false;
    }
    if (n > b_.size() - p_) return false;
    s.assign(b_.substr(p_, n));
    p_ += n;
    return true;
  }
  size_t remaining() const { return b_.size() - p_; }
  /// The reason for a failed Str: over-long text is not a truncated file.
  std::string Why(const char* truncated) const {
    return tooLong_ ? "text longer than " + std::to_string(kMaxString) + " bytes" : truncated;
  }

 private:
  std::string_view b_;
  size_t p_ = 0;
  bool tooLong_ = false;
};

// The classes this graph may hold.
enum class Kind { PlayerData, Dictionary, Comparer, Pair };

// The layout of one class as the stream declared it. Several objects can share it: the first pair
// carries the names and later pairs only refer back to them.
struct ClassMeta {
  Kind kind;
  std::vector<std::string> members;  // member names in stream order
};

// One member or array element as read, before references are followed. Inline holds a position in
// the object list and not a pointer, since that list still grows while records are read.
struct Value {
  enum Type { Int, Ref, Null, Inline } type = Null;
  int32_t number = 0;  // Int: the value; Ref: the id; Inline: object index
};

// One object of the stream. The type decides which fields count: text for String, ints for
// IntArray, meta with values for Class, and values alone for PairArray.
struct Obj {
  enum Type { String, IntArray, Class, PairArray } type = String;
  int32_t id = 0;
  std::string text;
  std::vector<int32_t> ints;
  const ClassMeta* meta = nullptr;
  std::vector<Value> values;  // class members in meta order, or array elements
};

// Drops ", Version=...", ", Culture=..." and ", PublicKeyToken=..." so names
// from another runtime version of the same library still match.
std::string StripVersions(std::string_view name) {
  static constexpr std::string_view kParts[] = {", Version=", ", Culture=", ", PublicKeyToken="};
  std::string out;
  out.reserve(name.size());
  size_t i = 0;
  while (i < name.size()) {
    size_t comma = name.find(',', i);
    if (comma == std::string_view::npos) comma = name.size();
    out.append(name.substr(i, comma - i));
    i = comma;
    if (i == name.size()) break;
    bool cut = false;
    for (std::string_view part : kParts)
      if (name.substr(i, part.size()) == part) {
        // Skips the value up to the next ',' or ']'. That character stays unread, so a following
        // ", Culture=" is matched on the next round and a closing bracket is kept.
        i += part.size();
        while (i < name.size() && name[i] != ',' && name[i] != ']') ++i;
        cut = true;
        break;
      }
    // An ordinary comma, such as the one between two type arguments, is copied. Stepping past it
    // is also what keeps the loop moving.
    if (!cut) out += name[i++];
  }
  return out;
}

// The exact comparison comes first and spares the two stripped copies in the usual case of
// identical names.
bool SameType(std::string_view a, std::string_view b) {
  return a == b || StripVersions(a) == StripVersions(b);
}

// Parses one stream and is then spent: ids, objects and the error text build up in its fields, so
// each stream needs a fresh instance.
class Parser {
 public:
  explicit Parser(std::string_view bytes) : in_(bytes) {}

  // Runs the phases in order: header, records up to the end record, then Build. References can
  // only be followed after the last record, because an object may be named before it appears. On
  // failure `out` keeps its old content.
  bool Parse(PlayerData& out) {
    uint8_t rec;
    if (!in_.U8(rec) || rec != kHeader) return Fail("not a binary serialisation stream");
    int32_t rootId, headerId, major, minor;
    if (!in_.I32(rootId) || !in_.I32(headerId) || !in_.I32(major) || !in_.I32(minor))
      return Fail("truncated stream header");
    if (major != 1 || minor != 0) return Fail("unsupported stream version");
    if (rootId <= 0) return Fail("bad root id");
    for (;;) {
      if (!in_.U8(rec)) return Fail("stream ends before its end record");
      if (rec == kMessageEnd) break;
      if (!TopRecord(rec)) return false;
    }
    // The end record has to be the last byte; trailing data means the stream is not what its
    // records say.
    if (in_.remaining() != 0) return Fail("bytes after the end record");
    return Build(rootId, out);
  }

  const std::string& error() const { return error_; }

 private:
  // Returns false so callers can write `return Fail(...)`. The first reason is kept, so the
  // innermost and most exact message survives when outer callers fail too.
  bool Fail(std::string why) {
    if (error_.empty()) error_ = std::move(why);
    return false;
  }

  // Libraries and objects share one id space, so a library 2 and an object 2 in the same stream
  // collide. Negative ids are allowed, as the dictionary pairs use them.
  bool NewId(int32_t id) {
    if (id == 0) return Fail("object id 0");
    if (!ids_.insert(id).second) return Fail("duplicate object id " + std::to_string(id));
    return true;
  }

  // Expects an id already accepted by NewId; a repeated one would redirect the index to the newer
  // object. The returned position stays valid as the list grows, which a pointer would not.
  int AddObj(Obj obj) {
    index_[obj.id] = objs_.size();
    objs_.push_back(std::move(obj));
    return int(objs_.size() - 1);
  }

  // Handles the records that may stand on their own between the header and the end. Nulls and
  // references are legal only as member values or elements, so here they fall into the default
  // case.
  bool TopRecord(uint8_t rec) {
    switch (rec) {
      case kLibrary: {
        int32_t id;
        std::string name;
        if (!in_.I32(id) || !in_.Str(name)) return Fail(in_.Why("truncated library record"));
        if (!NewId(id)) return false;
        libraries_[id] = name;
        return true;
      }
      case kClassWithMembersAndTypes:
      case kSystemClassWithMembersAndTypes:
      case kClassWithId: {
        int index;
        return ClassRecord(rec, index);
      }
      case kArraySinglePrimitive:
        return IntArrayRecord();
      case kBinaryArray:
        return PairArrayRecord();
      case kObjectString: {
        int index;
        return StringRecord(index);
      }
      default:
        return Fail("unexpected record type " + std::to_string(rec));
    }
  }

  // Serves both a string standing alone and one written in place as a member value; `index` tells
  // the latter caller where the object went.
  bool StringRecord(int& index) {
    int32_t id;
    Obj o;
    if (!in_.I32(id) || !in_.Str(o.text)) return Fail(in_.Why("truncated string"));
    if (!NewId(id)) return false;
    o.type = Obj::String;
    o.id = id;
    index = AddObj(std::move(o));
    return true;
  }

  bool IntArrayRecord() {
    int32_t id, length;
    uint8_t prim;
    if (!in_.I32(id) || !in_.I32(length) || !in_.U8(prim)) return Fail("truncated array");
    if (!NewId(id)) return false;
    if (prim != kInt32) return Fail("array of an unexpected element type");
    if (length < 0 || length > kMaxElements)
      return Fail("bad array length " + std::to_string(length));
    // With the byte count checked up front, memory is reserved only for data that is really there,
    // and the I32 calls below cannot run out, which is why their results are ignored.
    if (size_t(length) * 4 > in_.remaining()) return Fail("truncated array");
    Obj o;
    o.type = Obj::IntArray;
    o.id = id;
    o.ints.resize(size_t(length));
    for (int32_t& v : o.ints) in_.I32(v);
    AddObj(std::move(o));
    return true;
  }

  // Reads the dictionary's pair array, whose elements are either pairs written in place or
  // references. Whether an element really is a pair is left to Build, since a referenced one may
  // not have been read yet.
  bool PairArrayRecord() {
    int32_t id, rank, length;
    uint8_t arrayType, elementType;
    std::string elementName;
    if (!in_.I32(id) || !in_.U8(arrayType) || !in_.I32(rank)) return Fail("truncated array");
    if (!NewId(id)) return false;
    if (arrayType != 0 || rank != 1) return Fail("unexpected array shape");
    if (!in_.I32(length) || !in_.U8(elementType)) return Fail("truncated array");
    if (elementType != kSystemClass) return Fail("array of an unexpected element type");
    if (!in_.Str(elementName)) return Fail(in_.Why("truncated array"));
    if (!SameType(elementName, kPair)) return Fail("array of an unexpected element type");
    // An element takes at least 5 bytes (a reference).
    if (length < 0 || length > kMaxElements)
      return Fail("bad array length " + std::to_string(length));
    // A reference is one record byte plus a four-byte id. A claimed length of 1000 thus needs at
    // least 5000 more bytes, or it is refused before anything is reserved.
    if (size_t(length) * 5 > in_.remaining()) return Fail("truncated array");
    Obj o;
    o.type = Obj::PairArray;
    o.id = id;
    o.values.reserve(size_t(length));
    // Each element adds exactly one value, so the vector's size doubles as the loop counter. Null
    // elements and runs of nulls are refused.
    while (int32_t(o.values.size()) < length) {
      uint8_t rec;
      if (!in_.U8(rec)) return Fail("truncated array");
      Value v;
      if (rec == kSystemClassWithMembersAndTypes || rec == kClassWithId) {
        int index;
        if (!ClassRecord(rec, index)) return false;
        v.type = Value::Inline;
        v.number = index;
      } else if (rec == kMemberReference) {
        v.type = Value::Ref;
        if (!in_.I32(v.number)) return Fail("truncated reference");
      } else {
        return Fail("unexpected array element");
      }
      o.values.push_back(v);
    }
    AddObj(std::move(o));
    return true;
  }

  // Reads class metadata (or finds it for ClassWithId) and the member values.
  bool ClassRecord(uint8_t rec, int& index) {
    int32_t id;
    if (!in_.I32(id)) return Fail("truncated class record");
    if (!NewId(id)) return false;
    const ClassMeta* meta = nullptr;
    // This form carries no layout of its own but the id of an earlier object whose class it
    // shares; that object must already have been read.
    if (rec == kClassWithId) {
      int32_t metaId;
      if (!in_.I32(metaId)) return Fail("truncated class record");
      auto it = metas_.find(metaId);
      if (it == metas_.end()) return Fail("class record refers to unknown metadata");
      meta = it->second.get();
    } else {
      auto m = ReadMeta(rec == kClassWithMembersAndTypes);
      if (!m) return false;
      meta = m.get();
      // The metadata is owned here and objects keep a bare pointer to it. The pointer stays good
      // because moving the unique_ptr or growing the map does not move the ClassMeta itself.
      metas_[id] = std::move(m);
    }
    Obj o;
    o.type = Obj::Class;
    o.id = id;
    o.meta = meta;
    // Values follow in the order the stream declared its members, not in the order of the rule
    // table, so each value is stored beside its name's position.
    for (const std::string& member : meta->members) {
      Value v;
      if (!MemberValue(*meta, member, v)) return false;
      o.values.push_back(v);
    }
    index = AddObj(std::move(o));
    return true;
  }

  // What a class must declare for one member. className matters only for system-class members, and
  // an optional member may be absent from the stream.
  struct MemberRule {
    const char* name;
    uint8_t type;
    const char* className;  // for system-class members
    bool optional;
  };

  // The tables are function-local statics, so references and pointers into them stay valid for the
  // whole run; ReadMeta and RuleFor rely on that.
  static const std::vector<MemberRule>& RulesOf(Kind k) {
    static const std::vector<MemberRule> player = {
        {"name", kString, nullptr, false},
        {"money", kPrimitive, nullptr, false},
        {"rank", kPrimitive, nullptr, false},
        {"point", kPrimitive, nullptr, false},
        {"carUnlocks", kPrimitiveArray, nullptr, false},
        {"liveryUnlocks", kSystemClass, kDictionary, false}};
    static const std::vector<MemberRule> dictionary = {
        {"Version", kPrimitive, nullptr, false},
        {"Comparer", kSystemClass, kComparer, false},
        {"HashSize", kPrimitive, nullptr, false},
        {"KeyValuePairs", kSystemClass, kPairArray, true}};
    // The comparer has no members, so its record must declare a count of 0 and no member value is
    // ever looked up for it.
    static const std::vector<MemberRule> comparer = {};
    static const std::vector<MemberRule> pair = {{"key", kPrimitive, nullptr, false},
                                                 {"value", kPrimitiveArray, nullptr, false}};
    switch (k) {
      case Kind::PlayerData:
        return player;
      case Kind::Dictionary:
        return dictionary;
      case Kind::Comparer:
        return comparer;
      case Kind::Pair:
        return pair;
    }
    return comparer;
  }

  // Reads a class layout in stream order: name, member count, all names, all type bytes, the extra
  // type data, then the library id for a user class. Failures use the comma operator: Fail records
  // the reason and the function returns null.
  std::unique_ptr<ClassMeta> ReadMeta(bool withLibrary) {
    std::string className;
    int32_t count;
    if (!in_.Str(className) || !in_.I32(count))
      return Fail(in_.Why("truncated class record")), nullptr;
    auto meta = std::make_unique<ClassMeta>();
    if (withLibrary && className == "PlayerData")
      meta->kind = Kind::PlayerData;
    else if (!withLibrary && SameType(className, kDictionary))
      meta->kind = Kind::Dictionary;
    else if (!withLibrary && SameType(className, kComparer))
      meta->kind = Kind::Comparer;
    else if (!withLibrary && SameType(className, kPair))
      meta->kind = Kind::Pair;
    else
      return Fail("not a PlayerData save (holds " +
                  className.substr(0, std::min<size_t>(className.find('['), 80)) + ")"),
             nullptr;

    // A count above the table's size is refused at once, which also bounds the loop that reads the
    // names.
    const std::vector<MemberRule>& rules = RulesOf(meta->kind);
    if (count < 0 || size_t(count) > rules.size())
      return Fail("unexpected members in " + className), nullptr;
    for (int32_t i = 0; i < count; ++i) {
      std::string member;
      if (!in_.Str(member)) return Fail(in_.Why("truncated class record")), nullptr;
      meta->members.push_back(std::move(member));
    }
    // Every member of the class exactly once (optional ones at most once).
    std::vector<const MemberRule*> order;
    // Pairs each declared name with its rule, in stream order. A name seen before resets `found`,
    // so a second "HashSize" is refused just like an unknown name.
    for (const std::string& m : meta->members) {
      const MemberRule* found = nullptr;
      for (const MemberRule& s : rules)
        if (m == s.name) found = &s;
      for (const MemberRule* seen : order)
        if (seen == found) found = nullptr;
      if (!found) return Fail("unexpected member \"" + m.substr(0, 40) + "\""), nullptr;
      order.push_back(found);
    }
    for (const MemberRule& s : rules) {
      bool present = false;
      for (const MemberRule* o : order) present = present || o == &s;
      if (!present && !s.optional)
        return Fail(std::string("missing member \"") + s.name + "\""), nullptr;
    }
    // All type bytes come before any extra type data, so this loop and the next cannot be merged
    // without losing the stream position.
    for (const MemberRule* s : order) {
      uint8_t type;
      if (!in_.U8(type)) return Fail("truncated class record"), nullptr;
      if (type != s->type)
        return Fail(std::string("member \"") + s->name + "\" has an unexpected type"), nullptr;
    }
    // Only some types have extra data: a primitive or primitive array has an element code, a
    // system class has a class name, and a string has nothing. For the player that is four codes
    // and one name.
    for (const MemberRule* s : order) {
      if (s->type == kPrimitive || s->type == kPrimitiveArray) {
        uint8_t prim;
        if (!in_.U8(prim)) return Fail("truncated class record"), nullptr;
        if (prim != kInt32)
          return Fail(std::string("member \"") + s->name + "\" is not an Int32"), nullptr;
      } else if (s->type == kSystemClass) {
        std::string name;
        if (!in_.Str(name)) return Fail(in_.Why("truncated class record")), nullptr;
        if (!SameType(name, s->className))
          return Fail(std::string("member \"") + s->name + "\" has an unexpected class"), nullptr;
      }
    }
    // The library record must have come earlier, because its name is looked up at once.
    if (withLibrary) {
      int32_t libraryId;
      if (!in_.I32(libraryId)) return Fail("truncated class record"), nullptr;
      auto lib = libraries_.find(libraryId);
      if (lib == libraries_.end()) return Fail("class refers to an unknown library"), nullptr;
      if (lib->second.substr(0, lib->second.find(',')) != "Assembly-CSharp")
        return Fail("PlayerData of another library"), nullptr;
    }
    return meta;
  }

  const MemberRule& RuleFor(const ClassMeta& meta, const std::string& member) {
    for (const MemberRule& s : RulesOf(meta.kind))
      if (member == s.name) return s;
    return RulesOf(meta.kind).front();  // unreachable: members were checked
  }

  // Int32 members are four bare bytes, while the others start with a record byte. Arrays and
  // classes are accepted only as references, so class records cannot nest in each other through
  // their members.
  bool MemberValue(const ClassMeta& meta, const std::string& member, Value& v) {
    const MemberRule& rule = RuleFor(meta, member);
    if (rule.type == kPrimitive) {
      v.type = Value::Int;
      return in_.I32(v.number) || Fail("truncated member value");
    }
    uint8_t rec;
    if (!in_.U8(rec)) return Fail("truncated member value");
    if (rec == kObjectNull) {
      v.type = Value::Null;
      return true;
    }
    if (rec == kMemberReference) {
      // Only the id is kept. Its target may come later in the stream, as the player's references
      // to objects 4 and 5 do, so it is looked up in Build.
      v.type = Value::Ref;
      return in_.I32(v.number) || Fail("truncated reference");
    }
    if (rec == kObjectString && rule.type == kString) {
      int index;
      if (!StringRecord(index)) return false;
      v.type = Value::Inline;
      v.number = index;
      return true;
    }
    return Fail(std::string("unexpected value of member \"") + rule.name + "\"");
  }

  // Follows a value to its object (inline or by reference); none for null.
  bool Resolve(const Value& v, Obj::Type type, const Obj*& out, const char* what) {
    // A null value succeeds with a null `out`; each caller decides whether null is acceptable.
    out = nullptr;
    if (v.type == Value::Null) return true;
    if (v.type == Value::Inline)
      out = &objs_[size_t(v.number)];
    else if (v.type == Value::Ref) {
      auto it = index_.find(v.number);
      if (it == index_.end()) return Fail(std::string(what) + " refers to a missing object");
      out = &objs_[it->second];
    } else {
      return Fail(std::string("bad value for ") + what);
    }
    if (out->type != type) return Fail(std::string(what) + " refers to the wrong kind of object");
    // Marks the object as reached, for the leftover check at the end of Build. An object may be
    // reached more than once.
    used_.insert(out);
    return true;
  }

  // Null when the class did not declare the member. ReadMeta insists on the required ones, so
  // callers that have checked the class kind dereference the result directly; only the optional
  // "KeyValuePairs" needs a test.
  const Value* Member(const Obj& o, const char* name) {
    for (size_t i = 0; i < o.meta->members.size(); ++i)
      if (o.meta->members[i] == name) return &o.values[i];
    return nullptr;
  }

  // Turns the collected objects into a PlayerData, starting at the root. The object list no longer
  // grows here, so plain pointers into it can be held and compared.
  bool Build(int32_t rootId, PlayerData& out) {
    auto it = index_.find(rootId);
    if (it == index_.end()) return Fail("root object missing");
    const Obj& root = objs_[it->second];
    if (root.type != Obj::Class || root.meta->kind != Kind::PlayerData)
      return Fail("root is not a PlayerData");
    used_.insert(&root);

    // Filled in a local and moved out at the very end, so a failure halfway leaves the caller's
    // data as it was.
    PlayerData data;
    const Obj* o;
    if (!Resolve(*Member(root, "name"), Obj::String, o, "name")) return false;
    data.name = o ? o->text : std::string();
    data.money = Member(root, "money")->number;
    data.rank = Member(root, "rank")->number;
    data.point = Member(root, "point")->number;
    if (!Resolve(*Member(root, "carUnlocks"), Obj::IntArray, o, "carUnlocks")) return false;
    // Cleared first so that a null array gives an empty list, whatever a default PlayerData holds;
    // the liveries below are handled the same way.
    data.carUnlocks.clear();
    if (o) data.carUnlocks = o->ints;

    data.liveryUnlocks.clear();
    const Obj* dict;
    if (!Resolve(*Member(root, "liveryUnlocks"), Obj::Class, dict, "liveryUnlocks")) return false;
    if (dict) {
      if (dict->meta->kind != Kind::Dictionary) return Fail("liveryUnlocks is not a dictionary");
      if (!Resolve(*Member(*dict, "Comparer"), Obj::Class, o, "Comparer")) return false;
      if (!o || o->meta->kind != Kind::Comparer) return Fail("dictionary without its comparer");
      int32_t hashSize = Member(*dict, "HashSize")->number;
      if (hashSize < 0) return Fail("bad dictionary size");
      // Buckets and pairs come together: a dictionary that was never added to
      // has neither, any other has at least one bucket per pair.
      const Value* pairsValue = Member(*dict, "KeyValuePairs");
      // An absent member and one present with a null value both count as having no pairs.
      const bool hasPairs = pairsValue && pairsValue->type != Value::Null;
      if (hashSize == 0 && hasPairs) return Fail("dictionary has pairs but no buckets");
      if (hashSize > 0) {
        const Obj* pairs = nullptr;
        if (!pairsValue || !Resolve(*pairsValue, Obj::PairArray, pairs, "KeyValuePairs"))
          return false;
        if (!pairs) return Fail("dictionary without its pairs");
        // Four pairs with a HashSize of 3 are refused. The writer gives 7 for four, so its own
        // output passes.
        if (pairs->values.size() > size_t(hashSize))
          return Fail("dictionary holds " + std::to_string(pairs->values.size()) + " pairs in " +
                      std::to_string(hashSize) + " buckets");
        for (const Value& element : pairs->values) {
          const Obj* pair;
          if (!Resolve(element, Obj::Class, pair, "pair")) return false;
          if (!pair || pair->meta->kind != Kind::Pair) return Fail("bad dictionary pair");
          int32_t key = Member(*pair, "key")->number;
          const Obj* value;
          if (!Resolve(*Member(*pair, "value"), Obj::IntArray, value, "pair value")) return false;
          // A null array becomes an empty list under its key. emplace does not overwrite, so a
          // repeated key shows up as a failed insertion.
          if (!data.liveryUnlocks.emplace(key, value ? value->ints : std::vector<int>{}).second)
            return Fail("duplicate dictionary key " + std::to_string(key));
        }
      }
    }
    // Every record must belong to the player: one left over means the counts
    // and the records disagree (a cut pair array, a stray record).
    for (const Obj& o : objs_)
      if (!used_.count(&o))
        return Fail("record " + std::to_string(o.id) + " is not part of the save");
    out = std::move(data);
    return true;
  }

  In in_;
  std::string error_;
  // Ids of libraries and objects together, used only to catch duplicates.
  std::unordered_set<int32_t> ids_;
  std::unordered_map<int32_t, std::string> libraries_;
  // Owns the layouts, keyed by the id of the object that declared each one.
  std::unordered_map<int32_t, std::unique_ptr<ClassMeta>> metas_;
  std::unordered_map<int32_t, size_t> index_;
  std::vector<Obj> objs_;
  // Points into objs_, so it is filled only once all records have been read.
  std::unordered_set<const Obj*> used_;
};

// The platform's hash-table sizes: the first prime of its table at least `min`.
int GetPrime(int min) {
  static const int kPrimes[] = {
      3,       7,       11,      17,      23,      29,      37,      47,      59,
      71,      89,      107,     131,     163,     197,     239,     293,     353,
      431,     521,     631,     761,     919,     1103,    1327,    1597,    1931,
      2333,    2801,    3371,    4049,    4861,    5839,    7013,    8419,    10103,
      12143,   14591,   17519,   21023,   25229,   30293,   36353,   43627,   52361,
      62851,   75431,   90523,   108631,  130363,  156437,  187751,  225307,  270371,
      324449,  389357,  467237,  560689,  672827,  807403,  968897,  1162687, 1395263,
      1674319, 2009191, 2411033, 2893249, 3471899, 4166287, 4999559, 5999471, 7199369};
  for (int p : kPrimes)
    if (p >= min) return p;
  // Tries odd divisors only, which is enough because the search below starts odd and moves in
  // steps of two. The 64-bit product keeps d * d from overflowing near INT32_MAX.
  auto isPrime = [](int n) {
    for (int d = 3; int64_t(d) * d <= n; d += 2)
      if (n % d == 0) return false;
    return true;
  };
  // Used when `min` is beyond the table. `min | 1` makes the start odd, and primes one above a
  // multiple of 101 are passed over.
  for (int n = min | 1; n < INT32_MAX; n += 2)
    if (isPrime(n) && (n - 1) % 101 != 0) return n;
  return min;
}

}  // namespace

// The bucket count after adding `count` entries one by one to an empty dictionary: it starts at 3
// and, when full, moves to the first listed prime at or above twice the size. Three entries give
// 3, four give 7 (from 6), eight give 17 (from 14).
int DictionaryHashSize(int count) {
  if (count <= 0) return 0;
  int size = GetPrime(0);
  while (size < count) size = GetPrime(2 * size);
  return size;
}

// Applies no limits and narrows sizes to 32 bits, so EncodePlayerData checks the sizes before
// calling it. The order of the calls is the file layout.
std::string WritePlayerData(const PlayerData& data) {
  Out out;
  out.U8(kHeader);
  out.I32(1);   // root id
  out.I32(-1);  // header id
  // Format version 1.0, the only one Parse accepts.
  out.I32(1);
  out.I32(0);

  out.U8(kLibrary);
  out.I32(2);
  out.Str(kAssembly);

  // Ids follow the serialiser's order of first sight: the player 1, the library 2,
  // the name 3, the vehicles 4, the dictionary 5, its comparer 6 and pair array 7,
  // then each pair (a value type, negative id) and its livery array in turn.
  out.U8(kClassWithMembersAndTypes);
  out.I32(1);
  out.Str("PlayerData");
  out.I32(6);
  for (const char* m : {"name", "money", "rank", "point", "carUnlocks", "liveryUnlocks"})
    out.Str(m);
  for (uint8_t t : {kString, kPrimitive, kPrimitive, kPrimitive, kPrimitiveArray, kSystemClass})
    out.U8(t);
  // One code each for money, rank, point and the elements of carUnlocks; the name takes none. The
  // class name of liveryUnlocks follows, then the library id.
  for (int i = 0; i < 4; ++i) out.U8(kInt32);
  out.Str(kDictionary);
  out.I32(2);

  // Member values in the declared order. Only the name is written in place; the vehicles and the
  // dictionary are references to records further down.
  out.U8(kObjectString);
  out.I32(3);
  out.Str(data.name);
  out.I32(data.money);
  out.I32(data.rank);
  out.I32(data.point);
  out.U8(kMemberReference);
  out.I32(4);
  out.U8(kMemberReference);
  out.I32(5);

  out.U8(kArraySinglePrimitive);
  out.I32(4);
  out.I32(int32_t(data.carUnlocks.size()));
  out.U8(kInt32);
  for (int v : data.carUnlocks) out.I32(v);

  // A dictionary that was never added to has no buckets and no pair member.
  const int count = int(data.liveryUnlocks.size());
  const bool hasPairs = count > 0;
  out.U8(kSystemClassWithMembersAndTypes);
  out.I32(5);
  out.Str(kDictionary);
  // The count must agree with the conditional name, type, class name and value below; all of them
  // depend on hasPairs.
  out.I32(hasPairs ? 4 : 3);
  out.Str("Version");
  out.Str("Comparer");
  out.Str("HashSize");
  if (hasPairs) out.Str("KeyValuePairs");
  out.U8(kPrimitive);
  out.U8(kSystemClass);
  out.U8(kPrimitive);
  if (hasPairs) out.U8(kSystemClass);
  // The extra type data in member order: Version is Int32, Comparer has its class name, HashSize
  // is Int32, and the pair array has its class name.
  out.U8(kInt32);
  out.Str(kComparer);
  out.U8(kInt32);
  if (hasPairs) out.Str(kPairArray);
  out.I32(count);  // version: one per add into a fresh dictionary
  out.U8(kMemberReference);
  out.I32(6);
  out.I32(DictionaryHashSize(count));
  if (hasPairs) {
    out.U8(kMemberReference);
    out.I32(7);
  }

  out.U8(kSystemClassWithMembersAndTypes);
  out.I32(6);
  out.Str(kComparer);
  out.I32(0);

  if (hasPairs) {
    out.U8(kBinaryArray);
    out.I32(7);
    out.U8(0);  // single-dimensional
    out.I32(1);
    out.I32(count);
    out.U8(kSystemClass);
    out.Str(kPair);
    // `next` advances by two per pair. The first pair is -8 and refers to array 9, the second is
    // -10 and refers to array 11.
    int32_t next = 8;
    for (const auto& [key, liveries] : data.liveryUnlocks) {
      int32_t pairId = -next;
      // Only the first pair spells out the class; later ones name -8 as the source of their
      // layout.
      if (next == 8) {
        out.U8(kSystemClassWithMembersAndTypes);
        out.I32(pairId);
        out.Str(kPair);
        out.I32(2);
        out.Str("key");
        out.Str("value");
        out.U8(kPrimitive);
        out.U8(kPrimitiveArray);
        out.U8(kInt32);
        out.U8(kInt32);
      } else {
        out.U8(kClassWithId);
        out.I32(pairId);
        out.I32(-8);
      }
      out.I32(key);
      out.U8(kMemberReference);
      out.I32(next + 1);
      next += 2;
    }
    // Goes through the same unchanged map again, so the order repeats and ids 9, 11 and so on land
    // on the arrays the pairs refer to.
    next = 9;
    for (const auto& [key, liveries] : data.liveryUnlocks) {
      out.U8(kArraySinglePrimitive);
      out.I32(next);
      out.I32(int32_t(liveries.size()));
      out.U8(kInt32);
      for (int v : liveries) out.I32(v);
      next += 2;
    }
  }
  out.U8(kMessageEnd);
  // bytes() returns a reference, so without the move the whole buffer would be copied.
  return std::move(out.bytes());
}

// On failure `out` is unchanged and `error`, which may be null, receives the reason; on success
// `error` is not written.
bool ReadPlayerData(std::string_view bytes, PlayerData& out, std::string* error) {
  if (bytes.size() > kMaxStream) {
    if (error) *error = "file too large for a save";
    return false;
  }
  Parser parser(bytes);
  if (parser.Parse(out)) return true;
  RONDA_ASSERT(!parser.error().empty(), "save refused without a reason");
  if (error) *error = parser.error().empty() ? "unreadable save" : parser.error();
  return false;
}

// Separates a missing file from one that could not be read and from one whose content is no save,
// so the caller can react differently. `status` and `error` may be null, and `out` changes only on
// success.
bool LoadPlayerDataFile(const std::string& path, PlayerData& out, std::string* error,
                        LoadStatus* status) {
  std::string bytes, why;
  auto set = [&](LoadStatus s) {
    if (status) *status = s;
  };
  switch (ReadFileBounded(path, bytes, kMaxStream, &why)) {
    case ReadStatus::Ok:
      break;
    case ReadStatus::Missing:
      set(LoadStatus::Missing);
      if (error) *error = why;
      return false;
    case ReadStatus::Failed:
      set(LoadStatus::ReadFailed);
      if (error) *error = why;
      return false;
    // These are grouped with content the parser refuses: something is at the path, but it cannot
    // be a save.
    case ReadStatus::NotAFile:
    case ReadStatus::TooLarge:
      set(LoadStatus::Unreadable);
      if (error) *error = why;
      return false;
  }
  if (!ReadPlayerData(bytes, out, error)) {
    set(LoadStatus::Unreadable);
    return false;
  }
  set(LoadStatus::Ok);
  return true;
}

// Produces bytes only after they have been read back and found equal; on failure `bytes` stays as
// it was.
bool EncodePlayerData(const PlayerData& data, std::string& bytes, std::string* error) {
  auto fail = [&](std::string why) {
    if (error) *error = std::move(why);
    return false;
  };
  // The checks before writing give clearer messages than the reader would, and keep the counts
  // well inside the 32-bit fields the writer uses.
  if (data.name.size() > kMaxString)
    return fail("name longer than " + std::to_string(kMaxString) + " bytes");
  if (data.carUnlocks.size() > size_t(kMaxElements))
    return fail("more than " + std::to_string(kMaxElements) + " car entries");
  if (data.liveryUnlocks.size() > size_t(kMaxElements))
    return fail("more than " + std::to_string(kMaxElements) + " livery entries");
  for (const auto& [vehicle, liveries] : data.liveryUnlocks)
    if (liveries.size() > size_t(kMaxElements))
      return fail("more than " + std::to_string(kMaxElements) + " liveries for vehicle " +
                  std::to_string(vehicle));
  std::string out = WritePlayerData(data);
  // The reader is the judge: what it would refuse (size limits included) is
  // never written, so a save the game made always loads again.
  PlayerData back;
  std::string why;
  if (!ReadPlayerData(out, back, &why)) return fail("the save would not read back: " + why);
  // Reading without an error is not enough: this also catches a value that came back changed or
  // lost.
  if (!(back == data)) return fail("the save would not read back the same");
  bytes = std::move(out);
  return true;
}

// The file is written only if encoding succeeded, so data that cannot be encoded never replaces an
// existing save.
bool SavePlayerDataFile(const std::string& path, const PlayerData& data, std::string* error) {
  std::string bytes;
  return EncodePlayerData(data, bytes, error) && WriteFileAtomic(path, bytes, error);
}

}  // namespace ronda::nrbf
