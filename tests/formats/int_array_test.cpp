/*
 * Pins the stored form of an integer array: a kind byte of 1, then four bytes for each value with
 * the lowest first, all in Base64. Encoded texts are compared literally, because stored data
 * depends on the exact bytes. The rejection tests fix the order of the decoder's checks, which is
 * Base64, then length, then kind, and the error reported for each.
 */
#include "engine/formats/int_array.h"

#include <gtest/gtest.h>

#include "engine/formats/base64.h"

namespace sky {
namespace {

TEST(IntArray, SpecExampleOneZeroOne) {
  std::vector<int32_t> v = {1, 0, 1};
  EXPECT_EQ(encodeIntArray(v), "AQEAAAAAAAAAAQAAAA==");
  auto bytes = base64Decode("AQEAAAAAAAAAAQAAAA==");
  ASSERT_TRUE(bytes);
  EXPECT_EQ(*bytes, (std::vector<uint8_t>{1, 1, 0, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0}));
  EXPECT_EQ(decodeIntArray("AQEAAAAAAAAAAQAAAA=="), v);
}

TEST(IntArray, FirstRunCharactersUnlocked) {
  std::vector<int32_t> v(30, 0);
  v[0] = 1;
  // One kind byte and 30 * 4 value bytes make 121, which is 41 Base64 groups or 164 characters.
  // The last group holds a single byte, hence the "==".
  std::string expected = "AQE" + std::string(159, 'A') + "==";
  ASSERT_EQ(expected.size(), 164u);
  std::string text = encodeIntArray(v);
  EXPECT_EQ(text, expected);
  EXPECT_EQ(base64Decode(text)->size(), 121u);
  // Starts on an error value, so the check for None proves that a successful decode sets it.
  IntArrayError error = IntArrayError::BadKind;
  EXPECT_EQ(decodeIntArray(expected, &error), v);
  EXPECT_EQ(error, IntArrayError::None);
}

TEST(IntArray, EmptyArrayIsTheSingleKindByte) {
  EXPECT_EQ(encodeIntArray({}), "AQ==");
  IntArrayError error = IntArrayError::BadKind;
  auto v = decodeIntArray("AQ==", &error);
  ASSERT_TRUE(v);
  EXPECT_TRUE(v->empty());
  EXPECT_EQ(error, IntArrayError::None);
}

TEST(IntArray, NegativeAndExtremeValuesRoundTrip) {
  std::vector<int32_t> v = {-1, INT32_MIN, INT32_MAX, 0x12345678, -2};
  std::string text = encodeIntArray(v);
  auto bytes = base64Decode(text);
  ASSERT_TRUE(bytes);
  // Value i starts at byte 1 + 4 * i: -1 fills bytes 1 to 4, and 0x12345678, at index 3, fills
  // bytes 13 to 16.
  EXPECT_EQ((*bytes)[1], 0xFF);
  EXPECT_EQ((*bytes)[4], 0xFF);
  EXPECT_EQ((*bytes)[13], 0x78);  // least significant byte first
  EXPECT_EQ((*bytes)[16], 0x12);
  EXPECT_EQ(decodeIntArray(text), v);
}

TEST(IntArray, RejectsWrongLength) {
  // A valid length is 1 + 4n. These have 0, 4, 6 and 2 bytes, and the kind byte is right wherever
  // there is one.
  for (std::vector<uint8_t> b : {std::vector<uint8_t>{}, {1, 0, 0, 0}, {1, 0, 0, 0, 0, 0}, {1, 0}}) {
    IntArrayError error = IntArrayError::None;
    EXPECT_FALSE(decodeIntArray(base64Encode(b), &error)) << b.size();
    EXPECT_EQ(error, IntArrayError::BadLength) << b.size();
  }
}

TEST(IntArray, RejectsWrongKind) {
  for (uint8_t kind : {0, 2, 255}) {
    std::vector<uint8_t> b = {kind, 1, 0, 0, 0};
    IntArrayError error = IntArrayError::None;
    EXPECT_FALSE(decodeIntArray(base64Encode(b), &error));
    EXPECT_EQ(error, IntArrayError::BadKind);
  }
  // Length is checked before kind, as the game reads a stored array.
  IntArrayError error = IntArrayError::None;
  EXPECT_FALSE(decodeIntArray(base64Encode(std::vector<uint8_t>{0, 0}), &error));
  EXPECT_EQ(error, IntArrayError::BadLength);
}

TEST(IntArray, RejectsBadBase64) {
  // "AR==" has proper length and padding but sets bits that belong to no byte, so it fails as
  // Base64 and gets no further.
  for (const char* bad : {"AQ=", "AQ", "A Q==", "AQ==AQ==", "*AAAAA==", "AR=="}) {
    IntArrayError error = IntArrayError::None;
    EXPECT_FALSE(decodeIntArray(bad, &error)) << bad;
    EXPECT_EQ(error, IntArrayError::BadBase64) << bad;
  }
}

}  // namespace
}  // namespace sky
