#include "server/content_coding.h"

#include <zlib.h>

#include <string>

#include <gtest/gtest.h>

namespace server {
namespace TRANSIT_TEST_FILE {

// The text a gzip member holds, inflated by zlib with the gzip wrapper
// checked (its CRC-32 and length).
std::string Gunzip(const std::string& member) {
  z_stream stream{};
  if (inflateInit2(&stream, 15 + 16) != Z_OK) return "inflateInit2 failed";
  std::string out(1 << 20, '\0');
  stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(member.data()));
  stream.avail_in = static_cast<uInt>(member.size());
  stream.next_out = reinterpret_cast<Bytef*>(out.data());
  stream.avail_out = static_cast<uInt>(out.size());
  const int status = inflate(&stream, Z_FINISH);
  out.resize(stream.total_out);
  inflateEnd(&stream);
  return status == Z_STREAM_END ? out : "inflate failed";
}

HttpRequest Accepting(const std::string& codings) {
  HttpRequest request;
  request.Headers.push_back({"accept-encoding", codings});
  return request;
}

// A page compresses to a gzip member (magic bytes 1f 8b, deflate) that
// inflates to the very text; a short body is kept plain only.
TEST(ContentCoding, GzipMemberInflatesToTheText) {
  std::string page;
  for (int i = 0; i < 500; ++i)
    page += "<tr><td>" + std::to_string(i) + "</td><td>used</td></tr>\n";
  const CodedBody body = CodeBody(page);
  ASSERT_GE(body.Gzip.size(), 10u);
  EXPECT_EQ(static_cast<unsigned char>(body.Gzip[0]), 0x1f);
  EXPECT_EQ(static_cast<unsigned char>(body.Gzip[1]), 0x8b);
  EXPECT_EQ(body.Gzip[2], 8);  // deflate
  EXPECT_LT(body.Gzip.size(), page.size() / 4);
  EXPECT_EQ(Gunzip(body.Gzip), page);
  EXPECT_EQ(CodeBody("{\"entries\": []}\n").Gzip, "");
}

// Accept-Encoding read as RFC 9110 has it: codings without case, q = 0
// refuses, "*" stands for gzip when gzip is not named.
TEST(ContentCoding, AcceptEncodingDecides) {
  const struct {
    const char* Header;
    bool Gzip;
  } cases[] = {
      {"gzip", true},
      {"gzip, deflate, br", true},
      {"br;q=1.0, GZIP;q=0.5", true},
      {"x-gzip", true},
      {"deflate", false},
      {"gzip;q=0", false},
      {"gzip; q=0.000", false},
      {"*", true},
      {"*;q=0", false},
      {"*, gzip;q=0", false},
      {"identity", false},
      {"", false},
  };
  for (const auto& c : cases) EXPECT_EQ(AcceptsGzip(Accepting(c.Header)), c.Gzip) << c.Header;
  EXPECT_FALSE(AcceptsGzip(HttpRequest{}));
}

// The answer names its coding and varies by Accept-Encoding either way.
TEST(ContentCoding, AnswerCarriesItsCoding) {
  const CodedBody body{.Plain = "plain", .Gzip = "zipped"};
  HttpResponse zipped;
  SetCodedBody(Accepting("gzip"), zipped, body, "text/html");
  EXPECT_EQ(zipped.Body, "zipped");
  EXPECT_EQ(zipped.ContentType, "text/html");
  ASSERT_EQ(zipped.Headers.size(), 2u);
  EXPECT_EQ(zipped.Headers[0].Name, "Vary");
  EXPECT_EQ(zipped.Headers[1].Name + ": " + zipped.Headers[1].Value, "Content-Encoding: gzip");
  HttpResponse plain;
  SetCodedBody(Accepting("identity"), plain, body, "text/html");
  EXPECT_EQ(plain.Body, "plain");
  ASSERT_EQ(plain.Headers.size(), 1u);
  EXPECT_EQ(plain.Headers[0].Name + ": " + plain.Headers[0].Value, "Vary: Accept-Encoding");
}

}  // namespace TRANSIT_TEST_FILE
}  // namespace server
