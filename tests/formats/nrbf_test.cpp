#include "engine/formats/nrbf.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <random>

namespace sky {
namespace {

using Bytes = std::vector<uint8_t>;

constexpr std::string_view kForeignLibrary = "Vendor.Plugin, Version=2.3.4.5, Culture=neutral, PublicKeyToken=null";

Bytes fixture(const char* name) {
  std::ifstream in(std::string(SKY_FIXTURES_DIR) + "/gamedata/" + name, std::ios::binary);
  EXPECT_TRUE(in) << name;
  return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

GameDataRecord abc() { return {true, std::vector<std::string>{"a", "bc"}, 3}; }

Bytes le(int32_t v) {
  uint32_t u = static_cast<uint32_t>(v);
  return {static_cast<uint8_t>(u), static_cast<uint8_t>(u >> 8), static_cast<uint8_t>(u >> 16),
          static_cast<uint8_t>(u >> 24)};
}
Bytes cat(std::initializer_list<Bytes> parts) {
  Bytes out;
  for (const auto& p : parts) out.insert(out.end(), p.begin(), p.end());
  return out;
}
// Replaces the one occurrence of `from` (which must occur exactly once) by `to`.
Bytes replaceOnce(Bytes data, const Bytes& from, const Bytes& to) {
  auto it = std::search(data.begin(), data.end(), from.begin(), from.end());
  EXPECT_NE(it, data.end()) << "pattern not found";
  if (it == data.end()) return data;
  EXPECT_EQ(std::search(it + 1, data.end(), from.begin(), from.end()), data.end()) << "pattern not unique";
  std::size_t at = static_cast<std::size_t>(it - data.begin());
  data.erase(data.begin() + static_cast<std::ptrdiff_t>(at), data.begin() + static_cast<std::ptrdiff_t>(at + from.size()));
  data.insert(data.begin() + static_cast<std::ptrdiff_t>(at), to.begin(), to.end());
  return data;
}
// Inserts bytes just before the final message-end record.
Bytes beforeEnd(Bytes data, const Bytes& extra) {
  data.insert(data.end() - 1, extra.begin(), extra.end());
  return data;
}

std::string refusal(const Bytes& data) {
  std::string why;
  auto r = readGameData(data, &why);
  EXPECT_FALSE(r) << "accepted unexpectedly";
  EXPECT_FALSE(why.empty());
  return why;
}

// The byte patterns inside a_bc's stream (see README and writeGameData).
const Bytes kListMember = {0x09, 3, 0, 0, 0};               // GameData.miniMoregames -> 3
const Bytes kItemsAndCounts = cat({{0x09}, le(4), le(2), le(2)});  // _items -> 4, _size 2, _version 2
const Bytes kStringA = cat({{0x06}, le(5), {1, 'a'}});
const Bytes kStringBc = cat({{0x06}, le(6), {2, 'b', 'c'}});

TEST(Nrbf, ReadsTheFixtures) {
  std::string why;
  auto empty = readGameData(fixture("gamedata_empty.bin"), &why);
  ASSERT_TRUE(empty) << why;
  EXPECT_EQ(*empty, GameDataRecord{});
  EXPECT_FALSE(empty->isRated);
  ASSERT_TRUE(empty->miniMoregames);
  EXPECT_TRUE(empty->miniMoregames->empty());
  EXPECT_EQ(empty->miniMoregamesVersion, 0);

  auto ab = readGameData(fixture("gamedata_a_bc_v3.bin"), &why);
  ASSERT_TRUE(ab) << why;
  EXPECT_EQ(*ab, abc());

  auto nullList = readGameData(fixture("gamedata_nulllist_v7.bin"), &why);
  ASSERT_TRUE(nullList) << why;
  EXPECT_FALSE(nullList->isRated);
  EXPECT_FALSE(nullList->miniMoregames.has_value());
  EXPECT_EQ(nullList->miniMoregamesVersion, 7);

  auto foreign = readGameData(fixture("gamedata_foreign_lib.bin"), &why);
  ASSERT_TRUE(foreign) << why;
  EXPECT_EQ(*foreign, abc());
}

TEST(Nrbf, WriterEqualsTheFixtures) {
  EXPECT_EQ(writeGameData(GameDataRecord{}), fixture("gamedata_empty.bin"));
  EXPECT_EQ(writeGameData(abc()), fixture("gamedata_a_bc_v3.bin"));
  EXPECT_EQ(writeGameData({false, std::nullopt, 7}), fixture("gamedata_nulllist_v7.bin"));
  EXPECT_EQ(writeGameData(abc(), kForeignLibrary), fixture("gamedata_foreign_lib.bin"));
}

TEST(Nrbf, CapacityFollowsDotNetListGrowth) {
  EXPECT_EQ(listCapacityFor(0), 0u);
  for (std::size_t n = 1; n <= 4; ++n) EXPECT_EQ(listCapacityFor(n), 4u);
  EXPECT_EQ(listCapacityFor(5), 8u);
  EXPECT_EQ(listCapacityFor(8), 8u);
  EXPECT_EQ(listCapacityFor(9), 16u);
  EXPECT_EQ(listCapacityFor(4096), 4096u);
}

TEST(Nrbf, RoundTrips) {
  std::vector<GameDataRecord> records = {
      {},
      {true, std::nullopt, -5},
      {false, std::vector<std::string>{""}, INT32_MIN},
      {true, std::vector<std::string>{"x", "y", "z", "w"}, INT32_MAX},
      {true, std::vector<std::string>{"1", "2", "3", "4", "5"}, 1},
      {false, std::vector<std::string>{"héllo", "日本語", "🙂", std::string(4096, 'q')}, 2},
  };
  for (std::size_t n : {1, 3, 7, 16, 17, 255, 256, 257, 300, 513, 1000, 4096}) {
    GameDataRecord r;
    r.miniMoregames.emplace();
    for (std::size_t k = 0; k < n; ++k) r.miniMoregames->push_back("g" + std::to_string(k));
    records.push_back(r);
  }
  for (const auto& r : records) {
    std::string why;
    auto bytes = writeGameData(r);
    auto back = readGameData(bytes, &why);
    ASSERT_TRUE(back) << why << " (" << (r.miniMoregames ? r.miniMoregames->size() : 0) << " strings)";
    EXPECT_EQ(*back, r);
  }
}

TEST(Nrbf, NullRunsUseTheDotNetRecords) {
  // 5 strings -> 8 slots: a run of 3 nulls as ObjectNullMultiple256.
  GameDataRecord five{false, std::vector<std::string>{"a", "b", "c", "d", "e"}, 0};
  Bytes w = writeGameData(five);
  EXPECT_EQ(w[w.size() - 3], 0x0D);
  EXPECT_EQ(w[w.size() - 2], 3);
  // 3 strings -> 4 slots: one null as ObjectNull.
  GameDataRecord three{false, std::vector<std::string>{"a", "b", "c"}, 0};
  w = writeGameData(three);
  EXPECT_EQ(w[w.size() - 2], 0x0A);
  // 600 strings -> 1024 slots: 424 nulls as ObjectNullMultiple with a 32-bit count.
  GameDataRecord many{false, std::vector<std::string>(600, "s"), 0};
  w = writeGameData(many);
  EXPECT_EQ(w[w.size() - 6], 0x0E);
  EXPECT_EQ(Bytes(w.end() - 5, w.end() - 1), le(424));
}

TEST(Nrbf, AcceptsAnInternedStringReference) {
  // .NET writes a second use of the same string instance as a reference to the first.
  Bytes data = replaceOnce(writeGameData(abc()), kStringBc, cat({{0x09}, le(5)}));
  std::string why;
  auto r = readGameData(data, &why);
  ASSERT_TRUE(r) << why;
  EXPECT_EQ(*r->miniMoregames, (std::vector<std::string>{"a", "a"}));
}

TEST(Nrbf, ResolvesReferencesAfterTheWholeStream) {
  // The second element refers to a string whose record only follows the array.
  Bytes data = replaceOnce(writeGameData(abc()), kStringBc, cat({{0x09}, le(7)}));
  data = beforeEnd(data, cat({{0x06}, le(7), {1, 'z'}}));
  std::string why;
  auto r = readGameData(data, &why);
  ASSERT_TRUE(r) << why;
  EXPECT_EQ(*r->miniMoregames, (std::vector<std::string>{"a", "z"}));
}

TEST(Nrbf, AcceptsArraysAtTheLimit) {
  // An empty list whose array has 4096 slots, all null.
  Bytes data = replaceOnce(writeGameData(GameDataRecord{}), cat({{0x11}, le(4), le(0)}),
                           cat({{0x11}, le(4), le(4096), {0x0E}, le(4096)}));
  std::string why;
  auto r = readGameData(data, &why);
  ASSERT_TRUE(r) << why;
  EXPECT_TRUE(r->miniMoregames->empty());
}

TEST(Nrbf, RefusesEmptyAndTruncatedStreams) {
  EXPECT_NE(refusal({}).find("empty"), std::string::npos);
  for (const char* name : {"gamedata_empty.bin", "gamedata_a_bc_v3.bin", "gamedata_nulllist_v7.bin",
                           "gamedata_foreign_lib.bin"}) {
    Bytes whole = fixture(name);
    for (std::size_t n = 0; n < whole.size(); ++n) {
      Bytes prefix(whole.begin(), whole.begin() + static_cast<std::ptrdiff_t>(n));
      std::string why;
      EXPECT_FALSE(readGameData(prefix, &why)) << name << " cut at " << n;
      EXPECT_FALSE(why.empty());
    }
  }
}

TEST(Nrbf, RefusesGarbage) {
  std::mt19937 rng(1234);
  for (int round = 0; round < 200; ++round) {
    Bytes junk(static_cast<std::size_t>(rng() % 600));
    for (auto& b : junk) b = static_cast<uint8_t>(rng());
    EXPECT_FALSE(readGameData(junk, nullptr));
  }
  Bytes text(std::string_view("{\"isRated\":false}").begin(), std::string_view("{\"isRated\":false}").end());
  EXPECT_FALSE(readGameData(text, nullptr));
}

TEST(Nrbf, FlippedBytesNeverCrash) {
  Bytes whole = fixture("gamedata_a_bc_v3.bin");
  int refused = 0;
  for (std::size_t i = 0; i < whole.size(); ++i) {
    for (uint8_t mask : {0x01, 0x80, 0xFF}) {
      Bytes data = whole;
      data[i] ^= mask;
      std::string why;
      auto r = readGameData(data, &why);
      if (!r) {
        ++refused;
        EXPECT_FALSE(why.empty());
      } else {
        // Only a value byte can change without breaking the shape; the result is a valid record.
        EXPECT_EQ(readGameData(writeGameData(*r)), r);
      }
    }
  }
  EXPECT_GT(refused, static_cast<int>(whole.size()) * 2);
  // Every structural byte matters: flipping a record type is always refused.
  for (std::size_t at : {std::size_t{0}, std::size_t{0x11}, whole.size() - 1}) {
    Bytes data = whole;
    data[at] ^= 0xFF;
    EXPECT_FALSE(readGameData(data, nullptr)) << at;
  }
}

TEST(Nrbf, RefusesOversizeLengths) {
  // A string length prefix beyond the cap (5000) and beyond the stream (2^31 - 1).
  Bytes big = replaceOnce(writeGameData(abc()), kStringA, cat({{0x06}, le(5), {0x88, 0x27}, {'a'}}));
  EXPECT_NE(refusal(big).find("limit"), std::string::npos);
  Bytes huge = replaceOnce(writeGameData(abc()), kStringA, cat({{0x06}, le(5), {0xFF, 0xFF, 0xFF, 0xFF, 0x07}}));
  EXPECT_NE(refusal(huge).find("limit"), std::string::npos);
  Bytes tooLong = replaceOnce(writeGameData(abc()), kStringA, cat({{0x06}, le(5), {0xFF, 0xFF, 0xFF, 0xFF, 0x0F}}));
  refusal(tooLong);
  Bytes sixBytes = replaceOnce(writeGameData(abc()), kStringA, cat({{0x06}, le(5), {0x80, 0x80, 0x80, 0x80, 0x80, 0x00}}));
  refusal(sixBytes);
  // A string just within the cap but longer than the bytes left.
  Bytes shortOfBytes = replaceOnce(writeGameData(abc()), kStringA, cat({{0x06}, le(5), {0x80, 0x20}, {'a'}}));
  EXPECT_NE(refusal(shortOfBytes).find("ends inside"), std::string::npos);
  // Array lengths beyond the cap, and negative.
  Bytes wide = replaceOnce(writeGameData(abc()), cat({{0x11}, le(4), le(4)}), cat({{0x11}, le(4), le(4097)}));
  refusal(wide);
  Bytes negative = replaceOnce(writeGameData(abc()), cat({{0x11}, le(4), le(4)}), cat({{0x11}, le(4), le(-1)}));
  refusal(negative);
  Bytes maxed = replaceOnce(writeGameData(abc()), cat({{0x11}, le(4), le(4)}), cat({{0x11}, le(4), le(INT32_MAX)}));
  refusal(maxed);
  // A run of nulls longer than the slots left.
  Bytes nulls = replaceOnce(writeGameData(abc()), {0x0D, 0x02, 0x0B}, {0x0D, 0x03, 0x0B});
  refusal(nulls);
  Bytes nulls32 = replaceOnce(writeGameData(abc()), {0x0D, 0x02, 0x0B}, cat({{0x0E}, le(INT32_MAX), {0x0B}}));
  refusal(nulls32);
  // A whole stream over 1 MiB.
  Bytes padded = writeGameData(abc());
  padded.resize(kNrbfMaxStream + 1, 0);
  EXPECT_NE(refusal(padded).find("limit"), std::string::npos);
}

TEST(Nrbf, RefusesOtherShapes) {
  const Bytes base = writeGameData(abc());
  std::string why;
  ASSERT_TRUE(readGameData(base, &why)) << why;

  // Unknown record type (BinaryArray, 7) and trailing bytes.
  EXPECT_NE(refusal(beforeEnd(base, {0x07})).find("record type 7"), std::string::npos);
  Bytes trailing = base;
  trailing.push_back(0);
  EXPECT_NE(refusal(trailing).find("follow the message end"), std::string::npos);
  // Duplicate object id: the second string reuses id 5.
  EXPECT_NE(refusal(replaceOnce(base, kStringBc, cat({{0x06}, le(5), {2, 'b', 'c'}}))).find("twice"), std::string::npos);
  // References to missing objects.
  EXPECT_NE(refusal(replaceOnce(base, kListMember, cat({{0x09}, le(99)}))).find("does not hold"), std::string::npos);
  EXPECT_NE(refusal(replaceOnce(base, kStringBc, cat({{0x09}, le(42)}))).find("does not hold"), std::string::npos);
  // Cycles: the record refers to itself, the list's items refer to the list.
  EXPECT_NE(refusal(replaceOnce(base, kListMember, cat({{0x09}, le(1)}))).find("cycle"), std::string::npos);
  EXPECT_NE(refusal(replaceOnce(base, kItemsAndCounts, cat({{0x09}, le(3), le(2), le(2)}))).find("cycle"),
            std::string::npos);
  EXPECT_NE(refusal(replaceOnce(base, kStringBc, cat({{0x09}, le(4)}))).find("cycle"), std::string::npos);
  // A reference to an object of the wrong kind.
  EXPECT_NE(refusal(replaceOnce(base, kListMember, cat({{0x09}, le(5)}))).find("not a string list"), std::string::npos);
  // An object that is not part of the record.
  EXPECT_NE(refusal(beforeEnd(base, cat({{0x06}, le(9), {1, 'x'}}))).find("not part of the record"), std::string::npos);
  // _size beyond the slots, or covering a null slot.
  refusal(replaceOnce(base, kItemsAndCounts, cat({{0x09}, le(4), le(5), le(2)})));
  refusal(replaceOnce(base, kItemsAndCounts, cat({{0x09}, le(4), le(-1), le(2)})));
  EXPECT_NE(refusal(replaceOnce(base, kItemsAndCounts, cat({{0x09}, le(4), le(3), le(2)}))).find("null"),
            std::string::npos);
  // The list's items may not be null.
  refusal(replaceOnce(base, kItemsAndCounts, cat({{0x0A}, le(2), le(2)})));
  // Another class name, another member name or type.
  Bytes other = base;
  std::replace(other.begin(), other.end(), uint8_t{'G'}, uint8_t{'H'});  // GameData -> HameData, GameDataLib too
  refusal(other);
  refusal(replaceOnce(base, {7, 'i', 's', 'R', 'a', 't', 'e', 'd'}, {7, 'i', 's', 'R', 'a', 't', 'e', 'x'}));
  refusal(replaceOnce(base, {0x00, 0x03, 0x00, 0x01}, {0x00, 0x03, 0x00, 0x02}));  // isRated as Byte
  refusal(replaceOnce(base, {0x00, 0x03, 0x00, 0x01}, {0x01, 0x03, 0x00}));       // isRated as String
  // A Boolean that is neither 0 nor 1.
  refusal(replaceOnce(base, cat({{0x01}, kListMember}), cat({{0x02}, kListMember})));
  // Invalid UTF-8 in a string.
  refusal(replaceOnce(base, kStringA, cat({{0x06}, le(5), {1, 0xC3}})));
  refusal(replaceOnce(base, kStringBc, cat({{0x06}, le(6), {2, 0xC0, 0xAF}})));  // overlong "/"
  // A second library record; a header naming another root; another format version.
  refusal(beforeEnd(base, cat({{0x0C}, le(8), {1, 'L'}})));
  refusal(replaceOnce(base, {0x00, 0x01, 0x00, 0x00, 0x00, 0xFF}, {0x00, 0x03, 0x00, 0x00, 0x00, 0xFF}));
  refusal(replaceOnce(base, {0xFF, 0xFF, 0xFF, 0xFF, 0x01, 0x00, 0x00, 0x00, 0x00}, {0xFF, 0xFF, 0xFF, 0xFF, 0x02, 0x00, 0x00, 0x00, 0x00}));
  // No message end.
  refusal(Bytes(base.begin(), base.end() - 1));
  // A non-positive object id.
  refusal(replaceOnce(base, kStringA, cat({{0x06}, le(0), {1, 'a'}})));
  refusal(replaceOnce(base, kStringA, cat({{0x06}, le(-5), {1, 'a'}})));
}

TEST(Nrbf, AcceptsAnyLibraryName) {
  for (std::string_view lib : {std::string_view(""), std::string_view("X"), kForeignLibrary}) {
    std::string why;
    auto r = readGameData(writeGameData(abc(), lib), &why);
    ASSERT_TRUE(r) << why;
    EXPECT_EQ(*r, abc());
  }
}

// Random mutations of the fixtures (seeded): the reader never crashes, and whatever it accepts is
// a record that writes and reads back to itself.
TEST(Nrbf, RandomMutationsNeverCrash) {
  std::vector<Bytes> seeds = {fixture("gamedata_empty.bin"), fixture("gamedata_a_bc_v3.bin"),
                              fixture("gamedata_nulllist_v7.bin"), fixture("gamedata_foreign_lib.bin"),
                              writeGameData({true, std::vector<std::string>(9, "zz"), 1})};
  std::mt19937 rng(20240601);
  int accepted = 0;
  for (int round = 0; round < 30000; ++round) {
    Bytes data = seeds[rng() % seeds.size()];
    int edits = 1 + static_cast<int>(rng() % 4);
    for (int e = 0; e < edits && !data.empty(); ++e) {
      std::size_t at = rng() % data.size();
      switch (rng() % 6) {
        case 0: data[at] = static_cast<uint8_t>(rng()); break;
        case 1: data[at] ^= static_cast<uint8_t>(1u << (rng() % 8)); break;
        case 2: data.erase(data.begin() + static_cast<std::ptrdiff_t>(at)); break;
        case 3: data.insert(data.begin() + static_cast<std::ptrdiff_t>(at), static_cast<uint8_t>(rng())); break;
        case 4: data.resize(at); break;
        case 5: {  // an interesting value into a 32-bit field
          static const int32_t values[] = {0, 1, -1, 3, 4, 5, 4096, 4097, INT32_MAX, INT32_MIN};
          Bytes v = le(values[rng() % std::size(values)]);
          for (std::size_t k = 0; k < 4 && at + k < data.size(); ++k) data[at + k] = v[k];
          break;
        }
      }
    }
    std::string why;
    auto r = readGameData(data, &why);
    if (r) {
      ++accepted;
      EXPECT_EQ(readGameData(writeGameData(*r)), r);
    } else {
      EXPECT_FALSE(why.empty());
    }
  }
  EXPECT_LT(accepted, 30000);
}

}  // namespace
}  // namespace sky
