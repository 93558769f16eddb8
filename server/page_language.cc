/*
 * Chooses the language of each request's page and writes the links to the same page in the other
 * languages. RequestLanguage tries the lang parameter first, then each lang cookie, then
 * Accept-Language, which AcceptedLanguage ranks by quality. InPageLanguage wraps a route: it sets
 * the cookie for a valid lang parameter and installs the thread's PageLocale (language and
 * PageAddress) around the handler. It restores the old locale afterwards and adds Vary to HTML
 * answers. LanguageLinks and PageLanguageCode read that thread locale, so they reflect whatever
 * SetPageLocale last installed on the thread.
 */
#include "server/page_language.h"

#include <utility>

#include "campaign/common/xml_text.h"
#include "server/page_catalog.h"
#include "server/request_helpers.h"

namespace server {
namespace {

constexpr std::string_view Spaces = " \t";
// A quality has at most three decimals (RFC 9110, 12.4.2).
constexpr std::size_t QualityDecimals = 3;
// Qualities are kept in thousandths, so "1" is 1000 and "0.5" is 500.
constexpr int QualityScale = 1000;

std::string_view Trimmed(std::string_view text) {
  const std::size_t first = text.find_first_not_of(Spaces);
  if (first == std::string_view::npos) return {};
  return text.substr(first, text.find_last_not_of(Spaces) - first + 1);
}

std::string Lowercase(std::string_view text) {
  std::string lower(text);
  for (char& c : lower) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return lower;
}

bool IsAlpha(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// A language range: "*", or subtags of 1 to 8 letters (digits too after the
// first), joined by '-'.
bool IsRange(std::string_view range) {
  if (range == "*") return true;
  std::size_t length = 0;
  // range.find('-') < i allows digits only once a '-' has come before them. "de-AT-1996" passes,
  // "d1" fails, "de-" fails through the final length check, and "toolongtag" fails at its ninth
  // letter.
  for (std::size_t i = 0; i < range.size(); ++i) {
    const char c = range[i];
    if (c == '-') {
      if (length == 0) return false;
      length = 0;
    } else if (IsAlpha(c) || (IsDigit(c) && range.find('-') < i)) {
      if (++length > 8) return false;
    } else {
      return false;
    }
  }
  return length > 0;
}

// A quality "0", "0.5", "1.000" in thousandths, or -1 when it is not one.
int Quality(std::string_view q) {
  // Worked examples: "0.5" gives scale 100 and 500; "1.000" gives 1000; "1.5" is rejected because
  // after a 1 every decimal must be 0; "0.0001" is rejected as longer than five characters.
  if (q.empty() || (q[0] != '0' && q[0] != '1')) return -1;
  const int whole = q[0] - '0';
  int thousandths = 0;
  if (q.size() > 1) {
    if (q[1] != '.' || q.size() > 2 + QualityDecimals) return -1;
    int scale = QualityScale;
    for (const char c : q.substr(2)) {
      if (!IsDigit(c) || (whole == 1 && c != '0')) return -1;
      scale /= 10;
      thousandths += (c - '0') * scale;
    }
  }
  return whole * QualityScale + thousandths;
}

// One element of the header: its range and quality, or quality -1.
struct LanguageRange {
  // The range is validated before lowercasing, and IsAlpha accepts both cases, so "DE-at" passes.
  std::string Range;  // lower case
  int Quality = QualityScale;
};

LanguageRange ParseRange(std::string_view element) {
  const std::size_t semicolon = element.find(';');
  const std::string_view range = Trimmed(element.substr(0, semicolon));
  // A bad range gets -1. That can never beat best, which starts at 0, so the element is skipped.
  LanguageRange parsed{.Range = Lowercase(range), .Quality = IsRange(range) ? QualityScale : -1};
  std::string_view rest = semicolon == std::string_view::npos ? "" : element.substr(semicolon + 1);
  // Parameters other than q are ignored, and the name q is matched in any case. The loop stops
  // once a quality is -1.
  while (!rest.empty() && parsed.Quality >= 0) {
    const std::size_t next = rest.find(';');
    const std::string_view parameter = Trimmed(rest.substr(0, next));
    rest.remove_prefix(next == std::string_view::npos ? rest.size() : next + 1);
    if (parameter.size() >= 2 && Lowercase(parameter.substr(0, 2)) == "q=") {
      parsed.Quality = Quality(Trimmed(parameter.substr(2)));
    }
  }
  return parsed;
}

// "de-AT" gives "de"; a range without '-' is returned whole.
std::string PrimaryTag(std::string_view range) {
  return std::string(range.substr(0, range.find('-')));
}

// Each byte that is not a letter, a digit or in kept becomes %XX in upper-case hex, so " " becomes
// "%20". The bytes of a multibyte character are encoded one by one.
void AppendEncoded(std::string& out, std::string_view text, std::string_view kept) {
  static constexpr char Hex[] = "0123456789ABCDEF";
  for (const char c : text) {
    const auto byte = static_cast<unsigned char>(c);
    if (IsAlpha(c) || IsDigit(c) || kept.find(c) != std::string_view::npos) {
      out += c;
    } else {
      out += '%';
      out += Hex[byte >> 4];
      out += Hex[byte & 0xF];
    }
  }
}

// The path and query of a same-host Referer, or "".
std::string RefererAddress(const HttpRequest& request) {
  const std::string referer = HeaderValue(request, "Referer");
  const std::string host = HeaderValue(request, "Host");
  if (host.empty()) return "";
  for (const std::string_view scheme : {"http://", "https://"}) {
    const std::string origin = std::string(scheme) + host;
    if (referer.starts_with(origin + "/")) return referer.substr(origin.size());
  }
  return "";
}

// The address with lang=code added to its query.
std::string WithLanguage(const std::string& address, std::string_view code) {
  return address + (address.find('?') == std::string::npos ? "?" : "&") +
         std::string(LanguageParameter) + "=" + std::string(code);
}

// The names are appended to the first existing Vary header, matched in any case, so
// "Accept-Encoding" becomes "Accept-Encoding, Accept-Language, Cookie".
void AddVary(HttpResponse& res, std::string_view names) {
  for (HttpField& field : res.Headers) {
    if (Lowercase(field.Name) == "vary") {
      field.Value += ", " + std::string(names);
      return;
    }
  }
  AddHeader(res, "Vary", std::string(names));
}

}  // namespace

std::size_t AcceptedLanguage(std::string_view header, const std::vector<std::string>& codes) {
  std::vector<LanguageRange> ranges;
  while (!header.empty()) {
    const std::size_t comma = header.find(',');
    const std::string_view element = Trimmed(header.substr(0, comma));
    header.remove_prefix(comma == std::string_view::npos ? header.size() : comma + 1);
    // Empty elements are skipped, so ",,de," has the single range de.
    if (!element.empty()) ranges.push_back(ParseRange(element));
  }
  // The codes the header names, which "*" does not stand for: found once,
  // so that the time stays linear in the header however many "*" it holds.
  std::vector<bool> named(codes.size(), false);
  for (const LanguageRange& r : ranges) {
    for (std::size_t i = 0; i < codes.size(); ++i) {
      // A code is named even at quality 0, so for "de;q=0, *" the "*" does not stand for de.
      if (r.Range != "*" && PrimaryTag(r.Range) == codes[i]) named[i] = true;
    }
  }
  // A range wins only when its quality is above best, which starts at 0. Quality 0 and bad ranges
  // (-1) are never chosen, and of equal qualities the first stays: "de;q=0.8, en;q=0.8" gives de.
  std::size_t chosen = 0;
  int best = 0;
  for (const LanguageRange& r : ranges) {
    if (r.Quality <= best) continue;
    for (std::size_t i = 0; i < codes.size(); ++i) {
      // For "en;q=0, *;q=0.5", en is named, so "*" matches the first unnamed code, de, and the
      // result is 1.
      const bool match = r.Range == "*" ? !named[i] : PrimaryTag(r.Range) == codes[i];
      if (!match) continue;
      chosen = i;
      best = r.Quality;
      break;
    }
  }
  return chosen;
}

std::optional<std::size_t> LanguageOfCode(std::string_view code) {
  const std::vector<LanguageCatalog>& catalogs = PageCatalogs();
  for (std::size_t i = 0; i < catalogs.size(); ++i) {
    if (catalogs[i].Code == code) return i;
  }
  return std::nullopt;
}

std::size_t RequestLanguage(const HttpRequest& request) {
  if (const auto chosen = LanguageOfCode(ParamValue(request, LanguageParameter))) return *chosen;
  // The cookie values are tried in order, and the first that names a catalog wins: "lang=fr;
  // lang=en" gives en.
  for (const std::string& value : CookieValues(request, LanguageCookie)) {
    if (const auto kept = LanguageOfCode(value)) return *kept;
  }
  std::vector<std::string> codes;
  for (const LanguageCatalog& catalog : PageCatalogs()) codes.push_back(catalog.Code);
  return AcceptedLanguage(HeaderValue(request, "Accept-Language"), codes);
}

std::string PageAddress(const HttpRequest& request) {
  // Any method other than GET or HEAD takes the Referer, when it is of this host, else "/".
  if (request.Method != "GET" && request.Method != "HEAD") {
    const std::string referer = RefererAddress(request);
    return referer.empty() ? "/" : referer;
  }
  std::string address;
  // The path is Matches[0], or "/" when Matches is empty. The parameters are re-encoded without
  // lang: "/s t" with "a b" = "x&y=z" gives "/s%20t?a%20b=x%26y%3Dz".
  AppendEncoded(address, request.Matches.empty() ? "/" : request.Matches[0], "-._~/");
  char separator = '?';
  for (const HttpField& param : request.Params) {
    if (param.Name == LanguageParameter) continue;
    address += separator;
    AppendEncoded(address, param.Name, "-._~");
    address += '=';
    AppendEncoded(address, param.Value, "-._~");
    separator = '&';
  }
  return address;
}

HttpHandler InPageLanguage(HttpHandler handle) {
  return [handle = std::move(handle)](const HttpRequest& req, HttpResponse& res) {
    const std::string chosen = ParamValue(req, LanguageParameter);
    // The cookie is set only when lang names a catalog; "fr" sets nothing.
    if (LanguageOfCode(chosen)) {
      AddHeader(res, "Set-Cookie",
                std::string(LanguageCookie) + "=" + chosen + "; Path=/; Max-Age=" +
                    std::to_string(LanguageCookieSeconds) + "; HttpOnly; SameSite=Lax");
    }
    // The old locale is kept so that it can be put back after the handler, leaving the thread as
    // it was.
    const PageLocale before =
        SetPageLocale({.Language = RequestLanguage(req), .Address = PageAddress(req)});
    handle(req, res);
    SetPageLocale(before);
    // This check comes after the handler because the handler sets ContentType. Only HTML answers
    // get the Vary header.
    if (res.ContentType.starts_with("text/html")) AddVary(res, "Accept-Language, Cookie");
  };
}

std::string_view PageLanguageCode() {
  const std::vector<LanguageCatalog>& catalogs = PageCatalogs();
  const std::size_t language = CurrentPageLocale().Language;
  // An index out of range gives "en".
  return language < catalogs.size() ? std::string_view(catalogs[language].Code) : "en";
}

std::string LanguageLinks() {
  const std::vector<LanguageCatalog>& catalogs = PageCatalogs();
  const PageLocale& locale = CurrentPageLocale();
  std::string html = "<nav id=\"languages\" aria-label=\"" + PageHtml("frame.languages") + "\">";
  std::string_view separator;
  for (std::size_t i = 0; i < catalogs.size(); ++i) {
    // The page's own language gets no link. std::exchange makes the separator empty before the
    // first link and " " before each one after it.
    if (i == locale.Language) continue;
    const std::string code = campaign::XmlEscaped(catalogs[i].Code);
    // Each link is named by its target catalog's own language.name. CatalogText counts a miss when
    // that catalog lacks it.
    html += std::string(std::exchange(separator, " ")) + "<a href=\"" +
            campaign::XmlEscaped(WithLanguage(locale.Address, catalogs[i].Code)) +
            "\" hreflang=\"" + code + "\" lang=\"" + code + "\">" +
            campaign::XmlEscaped(CatalogText(catalogs, i, "language.name")) + "</a>";
  }
  return html + "</nav>";
}

}  // namespace server
