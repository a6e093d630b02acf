/*
 * Checks form encoding and decoding between UTF-8 text and the gateway's single-byte code page.
 * Encoding converts to Windows-1252 first and then escapes all but ASCII letters, digits and the
 * blank, which becomes a plus. Decoding yields code page bytes and is lenient about malformed
 * escapes.
 */
#include "gateway/url_encode.h"

#include <gtest/gtest.h>

#include <string>

#include "base/cp1252.h"

namespace vlrs {
namespace {

struct EncodeCase {
  std::string text;
  std::string encoded;
};

class UrlEncodeTable : public ::testing::TestWithParam<EncodeCase> {};

TEST_P(UrlEncodeTable, EncodesAsTheGatewayReadsIt) {
  EXPECT_EQ(UrlEncode(GetParam().text), GetParam().encoded);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, UrlEncodeTable,
    ::testing::Values(EncodeCase{"a b&c-_.~", "a+b%26c%2D%5F%2E%7E"},  // no character is spared
                      EncodeCase{"", ""}, EncodeCase{"AZaz09", "AZaz09"}, EncodeCase{"\r", "%0D"},
                      EncodeCase{"\n", "%0A"}, EncodeCase{"\t", "%09"},
                      EncodeCase{std::string(1, '\0'), "%00"}, EncodeCase{"\x0F\x10", "%0F%10"},
                      EncodeCase{"%+=", "%25%2B%3D"}, EncodeCase{"\x7F", "%7F"},
                      EncodeCase{"\u00E9", "%E9"},  // é is one byte of the code page
                      EncodeCase{"\u20AC", "%80"},  // € sits in the 0x80..0x9F block
                      EncodeCase{"\u00FF", "%FF"},
                      EncodeCase{"\u03A9", "%3F"}));  // Ω has no byte: it travels as "?"

TEST(UrlDecode, InvertsEncodeForEveryByte) {
  std::string bytes;
  for (int b = 0; b < 256; ++b) bytes.push_back(static_cast<char>(b));
  // UrlEncode takes UTF-8, so the bytes are first read as Windows-1252, while UrlDecode gives the
  // code page bytes back. All 256 values must survive, the zero byte included.
  EXPECT_EQ(UrlDecode(UrlEncode(Cp1252ToUtf8(bytes))), bytes);
}

TEST(UrlDecode, ReadsFormsOtherClientsWrite) {
  EXPECT_EQ(UrlDecode("a+b"), "a b");
  EXPECT_EQ(UrlDecode("%e9%C3"), "\xE9\xC3");
  EXPECT_EQ(UrlDecode("caf%E9"), "caf\xE9");
}

TEST(UrlDecode, LeavesBrokenEscapesAsTheyStand) {
  EXPECT_EQ(UrlDecode("100%"), "100%");
  EXPECT_EQ(UrlDecode("%4"), "%4");
  // Only the broken percent sign is passed over. In "%%41" the first sign is kept and the second
  // still starts the escape for A.
  EXPECT_EQ(UrlDecode("%zz%41"), "%zzA");
  EXPECT_EQ(UrlDecode("%%41"), "%A");
}

}  // namespace
}  // namespace vlrs
