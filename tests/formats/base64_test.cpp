/*
 * Pins the Base64 codec to the standard alphabet with strict decoding. Encoding is compared with
 * known texts and then decoded back, and random data covers the lengths that leave one, two or no
 * spare bytes. The rejection tests make sure that each byte sequence has just one accepted text,
 * so near misses in alphabet, padding, length or spare bits yield no value.
 */
#include "engine/formats/base64.h"

#include <gtest/gtest.h>

#include <random>

namespace sky {
namespace {

std::vector<uint8_t> bytesOf(std::string_view s) { return {s.begin(), s.end()}; }

TEST(Base64, Rfc4648Vectors) {
  const std::pair<const char*, const char*> vectors[] = {
      {"", ""},         {"f", "Zg=="},         {"fo", "Zm8="},        {"foo", "Zm9v"},
      {"foob", "Zm9vYg=="}, {"fooba", "Zm9vYmE="}, {"foobar", "Zm9vYmFy"},
  };
  for (auto [plain, text] : vectors) {
    EXPECT_EQ(base64Encode(bytesOf(plain)), text);
    auto back = base64Decode(text);
    ASSERT_TRUE(back) << text;
    EXPECT_EQ(*back, bytesOf(plain));
  }
}

TEST(Base64, UsesPlusAndSlash) {
  // In groups of six bits these bytes read 62, 63, 62, 63, the two last places of the alphabet.
  std::vector<uint8_t> b = {0xFB, 0xFF, 0xBF};
  EXPECT_EQ(base64Encode(b), "+/+/");
  EXPECT_EQ(*base64Decode("+/+/"), b);
}

TEST(Base64, RoundTripsEveryLength) {
  std::mt19937 rng(7);
  for (std::size_t n = 0; n < 300; ++n) {
    std::vector<uint8_t> b(n);
    for (auto& x : b) x = static_cast<uint8_t>(rng());
    std::string text = base64Encode(b);
    // Every started group of three bytes takes four characters: 4 bytes give (4 + 2) / 3 * 4 = 8.
    EXPECT_EQ(text.size(), (n + 2) / 3 * 4);
    auto back = base64Decode(text);
    ASSERT_TRUE(back);
    EXPECT_EQ(*back, b);
  }
}

TEST(Base64, RejectsBadCharacters) {
  for (const char* bad : {"Zm9-", "Zm9_", "Zm 9", "Zm9\n", "Zm\x80v"}) {
    EXPECT_FALSE(base64Decode(bad)) << bad;
  }
  // The explicit length keeps the NUL as a fourth character; a plain C string would end after
  // three and fail for its length instead.
  EXPECT_FALSE(base64Decode(std::string_view("Zm9\0", 4)));
}

TEST(Base64, RejectsBadPadding) {
  for (const char* bad : {"Zg=", "Zg", "Z===", "====", "=Zg=", "Zg==Zg==", "Z=g=", "Zm8=Zm9v", "Zg=A"}) {
    EXPECT_FALSE(base64Decode(bad)) << bad;
  }
}

TEST(Base64, RejectsWrongLength) {
  for (const char* bad : {"Z", "Zm", "Zm9", "Zm9vY", "Zm9vYmF"}) EXPECT_FALSE(base64Decode(bad)) << bad;
}

TEST(Base64, RejectsNonCanonicalTrailingBits) {
  EXPECT_TRUE(base64Decode("Zg=="));
  EXPECT_FALSE(base64Decode("Zh=="));  // the low 4 bits of 'h' fall into no byte
  EXPECT_TRUE(base64Decode("Zm8="));
  EXPECT_FALSE(base64Decode("Zm9="));
}

TEST(Base64, RejectsOversizeInput) {
  // Four extra characters keep the length a multiple of four, so size is the only ground for
  // refusal.
  std::string big(kBase64MaxText + 4, 'A');
  EXPECT_FALSE(base64Decode(big));
  std::string limit(kBase64MaxText, 'A');
  auto ok = base64Decode(limit);
  ASSERT_TRUE(ok);
  EXPECT_EQ(ok->size(), kBase64MaxText / 4 * 3);
}

}  // namespace
}  // namespace sky
