/*
 * Turns a GameData record into an MS-NRBF byte stream and back, accepting just that one shape.
 * writeGameData emits the records in one order with constant ids. Reader is looser about order and
 * ids: its read() loop files each object under its id as it arrives, and resolve() follows the
 * references once the message end is reached, because a record may refer to one that comes later.
 * A mismatch throws Refused, which readGameData turns into an empty optional plus a reason, so a
 * caller gets a complete record or none.
 */
#include "engine/formats/nrbf.h"

#include <array>
#include <map>
#include <set>
#include <utility>

#include "engine/log/log.h"

namespace sky {
namespace {

// [MS-NRBF] 2.1.2.1 RecordTypeEnumeration (the ones this shape uses).
enum Record : uint8_t {
  kSerializedStreamHeader = 0,
  kSystemClassWithMembersAndTypes = 4,
  kClassWithMembersAndTypes = 5,
  kBinaryObjectString = 6,
  kMemberReference = 9,
  kObjectNull = 10,
  kMessageEnd = 11,
  kBinaryLibrary = 12,
  kObjectNullMultiple256 = 13,
  kObjectNullMultiple = 14,
  kArraySingleString = 17,
};
// 2.1.2.2 BinaryTypeEnumeration.
enum BinaryType : uint8_t {
  kPrimitive = 0,
  kString = 1,
  kObject = 2,
  kSystemClass = 3,
  kClass = 4,
  kObjectArray = 5,
  kStringArray = 6,
  kPrimitiveArray = 7,
};
// 2.1.2.3 PrimitiveTypeEnumeration (the two used here).
enum Primitive : uint8_t { kBoolean = 1, kInt32 = 8 };

constexpr int32_t kGameDataId = 1;
constexpr int32_t kLibraryId = 2;
constexpr int32_t kListId = 3;
constexpr int32_t kArrayId = 4;
constexpr int32_t kFirstStringId = 5;
// Bound on the number of objects in one stream (the record, the list, the array and its strings).
constexpr std::size_t kMaxObjects = kNrbfMaxArray + 16;

// Positions matter: the reader tests the index of a name in these arrays, and the writer's type
// bytes and values follow the same order.
constexpr std::array<std::string_view, 3> kGameDataMembers = {"isRated", "miniMoregames", "miniMoregamesVersion"};
constexpr std::array<std::string_view, 3> kListMembers = {"_items", "_size", "_version"};

// ---------------------------------------------------------------------------------------------
// Writer

class Out {
 public:
  void u8(uint8_t v) { bytes.push_back(v); }
  // Least significant byte first, going through unsigned so that the shifts work on the plain bit
  // pattern: 5 becomes 05 00 00 00 and -1 becomes FF FF FF FF.
  void i32(int32_t v) {
    uint32_t u = static_cast<uint32_t>(v);
    for (int s = 0; s < 32; s += 8) bytes.push_back(static_cast<uint8_t>(u >> s));
  }
  // LengthPrefixedString: the UTF-8 byte count as a 7-bit encoded integer, then the bytes.
  void str(std::string_view s) {
    std::size_t n = s.size();
    // Low seven bits go first and the top bit says that another byte follows: 300 is written as AC
    // 02. The do-while makes an empty string still write its length byte 00.
    do {
      uint8_t b = n & 0x7F;
      n >>= 7;
      if (n) b |= 0x80;
      bytes.push_back(b);
    } while (n);
    bytes.insert(bytes.end(), s.begin(), s.end());
  }
  std::vector<uint8_t> bytes;
};

// ---------------------------------------------------------------------------------------------
// Reader

struct Refused {
  std::string why;
};

[[noreturn]] void refuse(std::string why) { throw Refused{std::move(why)}; }

// Checks one character at a time: the lead byte gives the number of continuation bytes n and the
// first bits of cp. C0 and C1 are left out because they could start nothing but overlong forms,
// and F5 and up would lie beyond U+10FFFF.
bool validUtf8(std::string_view s) {
  std::size_t i = 0;
  while (i < s.size()) {
    uint8_t c = static_cast<uint8_t>(s[i]);
    std::size_t n;
    uint32_t cp;
    if (c < 0x80) {
      ++i;
      continue;
    } else if (c >= 0xC2 && c <= 0xDF) {
      n = 1;
      cp = c & 0x1F;
    } else if (c >= 0xE0 && c <= 0xEF) {
      n = 2;
      cp = c & 0x0F;
    } else if (c >= 0xF0 && c <= 0xF4) {
      n = 3;
      cp = c & 0x07;
    } else {
      return false;
    }
    if (s.size() - i - 1 < n) return false;
    for (std::size_t k = 1; k <= n; ++k) {
      uint8_t t = static_cast<uint8_t>(s[i + k]);
      if ((t & 0xC0) != 0x80) return false;
      cp = (cp << 6) | (t & 0x3F);
    }
    // The lead byte alone doesn't rule out overlong forms, surrogates or values past the Unicode
    // range. E0 80 80 decodes to 0, below 0x800, and F4 90 80 80 to 0x110000, so both are refused.
    if ((n == 2 && cp < 0x800) || (n == 3 && cp < 0x10000) || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF))
      return false;
    i += n + 1;
  }
  return true;
}

struct GameDataObj {
  bool isRated = false;
  int32_t listRef = 0;  // 0: null
  int32_t version = 0;
};
struct ListObj {
  int32_t itemsRef = 0;
  int32_t size = 0;
};
struct ArrayObj {
  std::vector<int32_t> elements;  // object ids, 0 for null
};

enum class Kind { GameData, List, Array, String };
const char* kindName(Kind k) {
  switch (k) {
    case Kind::GameData: return "the GameData record";
    case Kind::List: return "a string list";
    case Kind::Array: return "a string array";
    case Kind::String: return "a string";
  }
  return "?";
}

// Parses a single stream; the state gathered below isn't reset, so each stream needs a new Reader.
// It keeps a view of the bytes, which must outlive it.
class Reader {
 public:
  explicit Reader(std::span<const uint8_t> bytes) : in_(bytes) {}

  // Each handler starts just after the type byte and must leave pos_ at the next record's type
  // byte, since the loop has no other way to find record boundaries.
  GameDataRecord read() {
    if (in_.empty()) refuse("the stream is empty");
    if (in_.size() > kNrbfMaxStream) refuse(str("the stream is ", in_.size(), " bytes, more than the limit of ", kNrbfMaxStream));
    readHeader();
    for (;;) {
      std::size_t at = pos_;
      uint8_t type = u8("a record type");
      switch (type) {
        case kBinaryLibrary: readLibrary(); break;
        case kClassWithMembersAndTypes: readGameDataClass(); break;
        case kSystemClassWithMembersAndTypes: readListClass(); break;
        case kArraySingleString: readStringArray(); break;
        case kBinaryObjectString: readStringObject(); break;
        case kMessageEnd:
          if (pos_ != in_.size()) refuse(str(in_.size() - pos_, " bytes follow the message end"));
          return resolve();
        default: refuse(str("record type ", int{type}, " at offset ", at, " is not part of a GameData stream"));
      }
    }
  }

 private:
  // --- primitives, each checked against the bytes left ---
  void need(std::size_t n, const char* what) {
    // pos_ never exceeds the stream size, so the subtraction cannot wrap, and checking before
    // reading keeps it that way.
    if (in_.size() - pos_ < n) refuse(str("the stream ends inside ", what, " at offset ", pos_));
  }
  uint8_t u8(const char* what) {
    need(1, what);
    return in_[pos_++];
  }
  int32_t i32(const char* what) {
    need(4, what);
    uint32_t u = uint32_t{in_[pos_]} | (uint32_t{in_[pos_ + 1]} << 8) | (uint32_t{in_[pos_ + 2]} << 16) |
                 (uint32_t{in_[pos_ + 3]} << 24);
    pos_ += 4;
    return static_cast<int32_t>(u);
  }
  bool boolean(const char* what) {
    std::size_t at = pos_;
    uint8_t b = u8(what);
    if (b > 1) refuse(str(what, " at offset ", at, " is ", int{b}, ", not a Boolean"));
    return b == 1;
  }
  // Inverse of Out::str: collects seven bits per byte, lowest group first, so AC 02 gives 0x2C +
  // (2 << 7) = 300.
  std::string lps(const char* what) {
    std::size_t at = pos_;
    uint32_t length = 0;
    for (int k = 0;; ++k) {
      if (k == 5) refuse(str("the length of ", what, " at offset ", at, " is longer than 5 bytes"));
      uint8_t b = u8(what);
      length |= uint32_t{b & 0x7Fu} << (7 * k);
      // The fifth byte lands at bit 28, so a value above 7 would reach bit 31 or ask for yet
      // another byte. Lengths therefore stay below 2^31.
      if (k == 4 && b > 0x07) refuse(str("the length of ", what, " at offset ", at, " is beyond 2^31"));
      if (!(b & 0x80)) break;
    }
    if (length > kNrbfMaxString) refuse(str(what, " at offset ", at, " is ", length, " bytes, more than the limit of ", kNrbfMaxString));
    need(length, what);
    std::string s(reinterpret_cast<const char*>(in_.data() + pos_), length);
    pos_ += length;
    if (!validUtf8(s)) refuse(str(what, " at offset ", at, " is not valid UTF-8"));
    return s;
  }
  // Reads and registers an id for all kinds of object alike. Ids must be positive, which leaves 0
  // free to mean null in listRef and in array elements, and unique, because references name their
  // target by id alone.
  int32_t newObjectId(const char* what, Kind kind) {
    std::size_t at = pos_;
    int32_t id = i32(what);
    if (id <= 0) refuse(str(what, " at offset ", at, " is ", id, ", not a positive object id"));
    if (kinds_.count(id)) refuse(str("object id ", id, " at offset ", at, " is used twice"));
    if (kinds_.size() >= kMaxObjects) refuse(str("more than ", kMaxObjects, " objects"));
    kinds_[id] = kind;
    return id;
  }

  // --- records ---
  void readHeader() {
    if (u8("the header") != kSerializedStreamHeader) refuse("the stream does not start with a serialization header");
    rootId_ = i32("the header");
    i32("the header");  // HeaderId: -1 when there are no headers; headers would be a record we refuse
    int32_t major = i32("the header");
    int32_t minor = i32("the header");
    if (major != 1 || minor != 0) refuse(str("the format version is ", major, ".", minor, ", not 1.0"));
  }

  void readLibrary() {
    // 0 means that no library record has been read, which is why an id of 0 or less is refused
    // below.
    if (libraryId_) refuse("a second library record");
    std::size_t at = pos_;
    libraryId_ = i32("the library record");
    if (libraryId_ <= 0) refuse(str("the library id at offset ", at, " is ", libraryId_, ", not positive"));
    lps("the library name");
  }

  // Reads ClassInfo's member names and MemberTypeInfo, and checks them against the expected
  // members: names (any order, each once) with their binary type, primitive type or class name.
  // Returns, for each position in the stream, the index of the expected member.
  struct Member {
    std::string_view name;
    uint8_t binaryType;
    uint8_t primitive;  // for kPrimitive
    bool listClass;     // for kSystemClass: the List<string> type name
  };
  std::vector<std::size_t> readMembers(const char* owner, std::span<const Member> expected) {
    std::size_t at = pos_;
    int32_t count = i32("a member count");
    if (count != static_cast<int32_t>(expected.size()))
      refuse(str(owner, " has ", count, " members at offset ", at, ", not ", expected.size()));
    // order[k] is the expected index of the k-th member in the stream: _size, _items, _version
    // gives 1, 0, 2. The callers need it because values come in the same order as the names.
    std::vector<std::size_t> order;
    for (int32_t k = 0; k < count; ++k) {
      std::string name = lps("a member name");
      std::size_t idx = expected.size();
      for (std::size_t e = 0; e < expected.size(); ++e)
        if (expected[e].name == name) idx = e;
      if (idx == expected.size()) refuse(str(owner, " has an unexpected member \"", name, "\""));
      for (std::size_t o : order)
        if (o == idx) refuse(str(owner, " names the member \"", name, "\" twice"));
      order.push_back(idx);
    }
    std::vector<uint8_t> types;
    for (int32_t k = 0; k < count; ++k) {
      uint8_t t = u8("a member type");
      if (t > kPrimitiveArray) refuse(str(owner, "'s member \"", expected[order[k]].name, "\" has unknown type ", int{t}));
      if (t != expected[order[k]].binaryType)
        refuse(str(owner, "'s member \"", expected[order[k]].name, "\" has binary type ", int{t}, ", not ",
                   int{expected[order[k]].binaryType}));
      types.push_back(t);
    }
    // The stream gives the type bytes of all members first and their extra details afterwards, so
    // this needs a second pass over the same order.
    for (int32_t k = 0; k < count; ++k) {
      const Member& m = expected[order[k]];
      if (types[k] == kPrimitive) {
        uint8_t p = u8("a primitive type");
        if (p != m.primitive)
          refuse(str(owner, "'s member \"", m.name, "\" has primitive type ", int{p}, ", not ", int{m.primitive}));
      } else if (types[k] == kSystemClass) {
        std::string type = lps("a member's class name");
        if (m.listClass && type != kStringListType && !isStringListType(type))
          refuse(str(owner, "'s member \"", m.name, "\" is of class \"", type, "\", not a list of strings"));
      }
      // kStringArray carries no additional information.
    }
    return order;
  }

  static bool isStringListType(std::string_view type) {
    // Accept other mscorlib identities (version, key) of the same generic instance.
    constexpr std::string_view head = "System.Collections.Generic.List`1[[System.String, mscorlib";
    // After the head comes either the closing brackets or a comma and the rest of the identity, so
    // a name such as mscorlibX is refused. The first ']' must be the one that starts the final
    // pair, which rules out a second type argument.
    return type.size() >= head.size() + 2 && type.substr(0, head.size()) == head &&
           (type.size() == head.size() + 2 || type[head.size()] == ',') && type.substr(type.size() - 2) == "]]" &&
           type.find(']') == type.size() - 2;
  }

  // A member that holds a reference: MemberReference or ObjectNull. Returns the id, or 0.
  int32_t reference(const char* what, bool nullable) {
    std::size_t at = pos_;
    uint8_t type = u8(what);
    if (type == kObjectNull && nullable) return 0;
    if (type != kMemberReference)
      refuse(str(what, " at offset ", at, " is record type ", int{type}, ", not a reference", nullable ? " or null" : ""));
    std::size_t idAt = pos_;
    int32_t id = i32(what);
    if (id <= 0) refuse(str(what, " at offset ", idAt, " refers to ", id, ", not a positive object id"));
    return id;
  }

  void readGameDataClass() {
    if (gameData_) refuse("a second class record");
    std::size_t at = pos_;
    int32_t id = newObjectId("the GameData object id", Kind::GameData);
    std::string name = lps("the class name");
    if (name != "GameData") refuse(str("the class record at offset ", at, " is \"", name, "\", not GameData"));
    static constexpr Member members[] = {{kGameDataMembers[0], kPrimitive, kBoolean, false},
                                         {kGameDataMembers[1], kSystemClass, 0, true},
                                         {kGameDataMembers[2], kPrimitive, kInt32, false}};
    auto order = readMembers("GameData", members);
    std::size_t libAt = pos_;
    int32_t lib = i32("the class's library id");
    // The library record has to come before the class: with none read yet, libraryId_ is 0 and the
    // class is refused.
    if (!libraryId_ || lib != libraryId_)
      refuse(str("GameData's library id ", lib, " at offset ", libAt, " names no library record before it"));
    GameDataObj obj;
    // Values carry no names, so they are read in the order that readMembers found. With the order
    // 2, 0, 1 the four bytes of the version come first.
    for (std::size_t idx : order) {
      if (idx == 0) obj.isRated = boolean("isRated");
      if (idx == 1) obj.listRef = reference("miniMoregames", true);
      if (idx == 2) obj.version = i32("miniMoregamesVersion");
    }
    gameData_ = std::make_pair(id, obj);
  }

  void readListClass() {
    if (list_) refuse("a second system class record");
    std::size_t at = pos_;
    int32_t id = newObjectId("the list's object id", Kind::List);
    std::string name = lps("the system class name");
    if (name != kStringListType && !isStringListType(name))
      refuse(str("the system class record at offset ", at, " is \"", name, "\", not a list of strings"));
    static constexpr Member members[] = {{kListMembers[0], kStringArray, 0, false},
                                         {kListMembers[1], kPrimitive, kInt32, false},
                                         {kListMembers[2], kPrimitive, kInt32, false}};
    auto order = readMembers("the list", members);
    ListObj obj;
    for (std::size_t idx : order) {
      if (idx == 0) obj.itemsRef = reference("the list's _items", false);
      // Not compared with the array here, because the array may come later; resolve() does that.
      if (idx == 1) obj.size = i32("the list's _size");
      if (idx == 2) i32("the list's _version");  // counts changes; carries no meaning here
    }
    list_ = std::make_pair(id, obj);
  }

  void readStringArray() {
    if (array_) refuse("a second string array");
    int32_t id = newObjectId("the array's object id", Kind::Array);
    std::size_t at = pos_;
    int32_t length = i32("the array length");
    // Bounded before the reserve below, which would otherwise take its size straight from the
    // stream.
    if (length < 0 || static_cast<std::size_t>(length) > kNrbfMaxArray)
      refuse(str("the array length at offset ", at, " is ", length, ", outside 0..", kNrbfMaxArray));
    ArrayObj obj;
    obj.elements.reserve(static_cast<std::size_t>(length));
    while (obj.elements.size() < static_cast<std::size_t>(length)) {
      std::size_t left = static_cast<std::size_t>(length) - obj.elements.size();
      std::size_t elemAt = pos_;
      uint8_t type = u8("an array element");
      std::size_t nulls = 0;
      switch (type) {
        // The type byte is already consumed, as in read(), so an inline string is registered the
        // same way as a separate one and its id fills the slot.
        case kBinaryObjectString: obj.elements.push_back(readStringObject()); break;
        case kMemberReference: {
          int32_t ref = i32("an array element's reference");
          if (ref <= 0) refuse(str("the array element at offset ", elemAt, " refers to ", ref, ", not a positive object id"));
          obj.elements.push_back(ref);
          break;
        }
        case kObjectNull: nulls = 1; break;
        case kObjectNullMultiple256: nulls = u8("a null count"); break;
        case kObjectNullMultiple: {
          int32_t n = i32("a null count");
          // A negative count becomes one more than fits, so the range check below refuses it.
          nulls = n < 0 ? left + 1 : static_cast<std::size_t>(n);
          break;
        }
        default: refuse(str("the array element at offset ", elemAt, " is record type ", int{type}, ", not a string or null"));
      }
      if (type == kObjectNull || type == kObjectNullMultiple256 || type == kObjectNullMultiple) {
        // A run of 0 is refused as well. With length 4 and one string read, left is 3, so runs of
        // 1 to 3 pass and 4 does not.
        if (nulls == 0 || nulls > left)
          refuse(str("the run of nulls at offset ", elemAt, " does not fit the ", left, " array slots left"));
        obj.elements.insert(obj.elements.end(), nulls, 0);
      }
    }
    array_ = std::make_pair(id, std::move(obj));
  }

  int32_t readStringObject() {
    int32_t id = newObjectId("a string's object id", Kind::String);
    strings_[id] = lps("a string");
    return id;
  }

  // --- after the message end ---
  // Looks up a reference from an object on the current path; refuses missing targets, cycles and
  // targets of the wrong kind.
  void follow(int32_t id, Kind want, const char* from) {
    auto it = kinds_.find(id);
    if (it == kinds_.end()) refuse(str(from, " refers to object ", id, ", which the stream does not hold"));
    if (path_.count(id)) refuse(str(from, " refers back to object ", id, ": a reference cycle"));
    if (it->second != want) refuse(str(from, " refers to object ", id, ", which is ", kindName(it->second), ", not ", kindName(want)));
    // Marks the object as used for the final check in resolve(). Adding it to path_ is left to the
    // caller, because strings refer to nothing and need not join the path.
    reached_.insert(id);
  }

  GameDataRecord resolve() {
    if (!gameData_) refuse("the stream holds no GameData record");
    auto rootKind = kinds_.find(rootId_);
    if (rootKind == kinds_.end() || rootKind->second != Kind::GameData)
      refuse(str("the header's root object ", rootId_, " is not the GameData record"));
    GameDataRecord record;
    const auto& [gameId, game] = *gameData_;
    reached_.insert(gameId);
    path_.insert(gameId);
    record.isRated = game.isRated;
    record.miniMoregamesVersion = game.version;
    // A null list and an empty one stay distinct: no value here, an empty vector below.
    if (game.listRef == 0) {
      record.miniMoregames.reset();
    } else {
      follow(game.listRef, Kind::List, "miniMoregames");
      path_.insert(game.listRef);
      // follow() has shown that the id is a List, and one list at most is accepted, so list_ is
      // set and is that object. The same reasoning holds for array_ below.
      const ListObj& list = list_->second;
      follow(list.itemsRef, Kind::Array, "the list's _items");
      path_.insert(list.itemsRef);
      const ArrayObj& array = array_->second;
      if (list.size < 0 || static_cast<std::size_t>(list.size) > array.elements.size())
        refuse(str("the list's _size ", list.size, " is outside its ", array.elements.size(), " slots"));
      std::vector<std::string> items;
      items.reserve(static_cast<std::size_t>(list.size));
      // Walks the unused slots too. With _size 2 and 4 slots, slots 2 and 3 may be null; a string
      // there is still checked and marked as reached but left out of the result.
      for (std::size_t k = 0; k < array.elements.size(); ++k) {
        int32_t ref = array.elements[k];
        if (ref == 0) {
          if (k < static_cast<std::size_t>(list.size)) refuse(str("the list's element ", k, " is null"));
          continue;
        }
        // One string may fill several slots, since strings never enter path_ and a second visit
        // isn't taken for a cycle.
        follow(ref, Kind::String, "an array element");
        if (k < static_cast<std::size_t>(list.size)) items.push_back(strings_.at(ref));
      }
      record.miniMoregames = std::move(items);
    }
    // An object that nothing refers to means that the stream holds more than the record, such as a
    // list beside a null list reference.
    for (const auto& [id, kind] : kinds_)
      if (!reached_.count(id)) refuse(str("object ", id, " (", kindName(kind), ") is not part of the record"));
    return record;
  }

  std::span<const uint8_t> in_;
  std::size_t pos_ = 0;
  int32_t rootId_ = 0;
  int32_t libraryId_ = 0;
  std::map<int32_t, Kind> kinds_;
  std::optional<std::pair<int32_t, GameDataObj>> gameData_;
  std::optional<std::pair<int32_t, ListObj>> list_;
  std::optional<std::pair<int32_t, ArrayObj>> array_;
  std::map<int32_t, std::string> strings_;
  std::set<int32_t> reached_;
  std::set<int32_t> path_;
};

}  // namespace

// Follows the growth of a .NET list, which starts at 4 and doubles: 0 items give 0, 3 give 4, 5
// give 8 and 9 give 16.
std::size_t listCapacityFor(std::size_t count) {
  if (count == 0) return 0;
  std::size_t capacity = 4;
  while (capacity < count) capacity *= 2;
  return capacity;
}

// Record order is fixed: header, library, class, then the list and its array if there is a list,
// then the end. Item ids start at kFirstStringId.
std::vector<uint8_t> writeGameData(const GameDataRecord& record, std::string_view libraryName) {
  Out out;
  // SerializationHeaderRecord: root object 1, no headers (-1), format 1.0.
  out.u8(kSerializedStreamHeader);
  out.i32(kGameDataId);
  out.i32(-1);
  out.i32(1);
  out.i32(0);
  out.u8(kBinaryLibrary);
  out.i32(kLibraryId);
  out.str(libraryName);
  // ClassWithMembersAndTypes for GameData.
  out.u8(kClassWithMembersAndTypes);
  out.i32(kGameDataId);
  out.str("GameData");
  out.i32(static_cast<int32_t>(kGameDataMembers.size()));
  for (auto name : kGameDataMembers) out.str(name);
  // Type bytes for the three members come first, then one detail for each: Boolean, the list's
  // class name, Int32.
  out.u8(kPrimitive);
  out.u8(kSystemClass);
  out.u8(kPrimitive);
  out.u8(kBoolean);
  out.str(kStringListType);
  out.u8(kInt32);
  out.i32(kLibraryId);
  // Values in member order. The list is just a forward reference to id 3, because its own record
  // can't start until this one ends.
  out.u8(record.isRated ? 1 : 0);
  if (record.miniMoregames) {
    out.u8(kMemberReference);
    out.i32(kListId);
  } else {
    out.u8(kObjectNull);
  }
  out.i32(record.miniMoregamesVersion);
  if (record.miniMoregames) {
    const auto& items = *record.miniMoregames;
    // The list, referenced above, then its item array.
    out.u8(kSystemClassWithMembersAndTypes);
    out.i32(kListId);
    out.str(kStringListType);
    out.i32(static_cast<int32_t>(kListMembers.size()));
    for (auto name : kListMembers) out.str(name);
    out.u8(kStringArray);
    out.u8(kPrimitive);
    out.u8(kPrimitive);
    // Two details for three members: a string array type has none.
    out.u8(kInt32);
    out.u8(kInt32);
    out.u8(kMemberReference);
    out.i32(kArrayId);
    out.i32(static_cast<int32_t>(items.size()));
    out.i32(static_cast<int32_t>(items.size()));  // _version: one change per Add
    std::size_t capacity = listCapacityFor(items.size());
    out.u8(kArraySingleString);
    out.i32(kArrayId);
    // The array is as long as the capacity, not the item count, so the strings and nulls below
    // must add up to exactly this number.
    out.i32(static_cast<int32_t>(capacity));
    int32_t id = kFirstStringId;
    for (const auto& s : items) {
      out.u8(kBinaryObjectString);
      out.i32(id++);
      out.str(s);
    }
    // The trailing empty slots, as .NET writes a run of nulls.
    std::size_t nulls = capacity - items.size();
    // 5 items in 8 slots leave 3 nulls, written as one run with count 3. 4 items leave none and
    // nothing is written, as a run of 0 would be refused on reading.
    if (nulls == 1) {
      out.u8(kObjectNull);
    } else if (nulls > 1 && nulls < 256) {
      out.u8(kObjectNullMultiple256);
      out.u8(static_cast<uint8_t>(nulls));
    } else if (nulls >= 256) {
      out.u8(kObjectNullMultiple);
      out.i32(static_cast<int32_t>(nulls));
    }
  }
  out.u8(kMessageEnd);
  // A member isn't moved on return by itself, so this avoids copying the whole stream.
  return std::move(out.bytes);
}

std::optional<GameDataRecord> readGameData(std::span<const uint8_t> bytes, std::string* why) {
  try {
    GameDataRecord record = Reader(bytes).read();
    if (why) why->clear();
    return record;
  } catch (const Refused& r) {
    if (why) *why = r.why;
    return std::nullopt;
  }
}

}  // namespace sky
