// The decoding of a form's body and a URL's query (server/url_encoded)
// against a model: the text split at every '&' and its first '=', each
// piece decoded byte by byte; and every decoded value encoded again and
// decoded gives itself.  The transport hands the server the body as it came,
// so this is the parsing of a request that the server does itself.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "fuzz/check.h"
#include "server/url_encoded.h"

namespace {

bool IsHex(char c) {
  return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

int HexValue(char c) {
  if (c <= '9') return c - '0';
  return (c | 0x20) - 'a' + 10;
}

std::string ModelDecode(std::string_view text) {
  std::string out;
  std::size_t at = 0;
  while (at < text.size()) {
    if (text[at] == '%' && text.size() - at >= 3 && IsHex(text[at + 1]) && IsHex(text[at + 2])) {
      out += static_cast<char>(HexValue(text[at + 1]) * 16 + HexValue(text[at + 2]));
      at += 3;
    } else {
      out += text[at] == '+' ? ' ' : text[at];
      ++at;
    }
  }
  return out;
}

std::string Encoded(std::string_view bytes) {
  static constexpr char Hex[] = "0123456789ABCDEF";
  std::string out;
  for (const unsigned char c : bytes) {
    out += '%';
    out += Hex[c >> 4];
    out += Hex[c & 0xF];
  }
  return out;
}

std::vector<server::HttpField> Model(std::string_view text) {
  std::vector<server::HttpField> fields;
  std::string_view rest = text;
  while (true) {
    const std::size_t amp = rest.find('&');
    const std::string_view pair = rest.substr(0, amp);
    const std::size_t eq = pair.find('=');
    const std::string_view name = eq == std::string_view::npos ? pair : pair.substr(0, eq);
    if (!name.empty()) {
      fields.push_back({ModelDecode(name),
                        eq == std::string_view::npos ? "" : ModelDecode(pair.substr(eq + 1))});
    }
    if (amp == std::string_view::npos) break;
    rest.remove_prefix(amp + 1);
  }
  return fields;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  std::vector<server::HttpField> params;
  server::AppendUrlEncoded(text, params);
  const std::vector<server::HttpField> model = Model(text);
  Check(params.size() == model.size(), "the number of pairs differs from the model's", text);
  for (std::size_t i = 0; i < params.size(); ++i) {
    Check(params[i].Name == model[i].Name, "a name differs from the model's", text);
    Check(params[i].Value == model[i].Value, "a value differs from the model's", text);
    Check(!params[i].Name.empty(), "a pair without a name is kept", text);
    Check(server::DecodeUrlEncoded(Encoded(params[i].Value)) == params[i].Value,
          "a value encoded again does not decode to itself", text);
  }
  return 0;
}
