/*
 * Parses the catalog texts the build embeds into one id-to-text map per language, looks texts up
 * with a fallback to the first catalog, and fills their {name} placeholders. Parsed() parses every
 * embedded file once, on the first call from any thread, and keeps the catalogs and the first
 * parse error. PageCatalogs and CheckPageCatalogs read that result. Misses is one counter shared
 * by all threads. Locale is separate for each thread: SetPageLocale installs it, and PageText and
 * PageHtml read its Language index to choose the catalog.
 */
#include "server/page_catalog.h"

#include <atomic>
#include <utility>

#include "campaign/common/xml_text.h"

namespace server {
namespace {

// The spaces on both sides are required, so "a=b" is not a line of a catalog.
constexpr std::string_view Separator = " = ";
constexpr std::string_view Spaces = " \t\r";

// This is only a count, so relaxed atomic order is enough.
std::atomic<long> Misses{0};
thread_local PageLocale Locale;

std::string_view Trimmed(std::string_view text) {
  const std::size_t first = text.find_first_not_of(Spaces);
  if (first == std::string_view::npos) return {};
  // Text that is all spaces gives an empty view.
  return text.substr(first, text.find_last_not_of(Spaces) - first + 1);
}

bool IsId(std::string_view id) {
  return !id.empty() &&
         id.find_first_not_of("abcdefghijklmnopqrstuvwxyz0123456789.-") == std::string_view::npos;
}

bool IsName(std::string_view name) {
  return !name.empty() && name.find_first_not_of("abcdefghijklmnopqrstuvwxyz0123456789_/-") ==
                              std::string_view::npos;
}

// The catalogs and what went wrong in parsing them, made once.
struct ParsedCatalogs {
  std::vector<LanguageCatalog> Catalogs;
  std::string Error;
};

// Each embedded file gives exactly one catalog, in the same order, so the catalogs' indices stay
// those of EmbeddedCatalogs. A file that fails to parse becomes an empty catalog under its own
// code, so all its texts fall back to English. Only the first file's error is kept.
ParsedCatalogs ParseEmbedded() {
  ParsedCatalogs parsed;
  for (std::size_t i = 0; i < EmbeddedCatalogCount; ++i) {
    const EmbeddedCatalog& embedded = EmbeddedCatalogs[i];
    LanguageCatalog catalog;
    std::string error;
    if (!ParseCatalog(embedded.Code, embedded.Text, catalog, error)) {
      if (parsed.Error.empty()) {
        parsed.Error = "server/languages/" + std::string(embedded.Code) + ".txt: line " + error;
      }
      catalog = LanguageCatalog{.Code = std::string(embedded.Code), .Texts = {}};
    }
    parsed.Catalogs.push_back(std::move(catalog));
  }
  return parsed;
}

const ParsedCatalogs& Parsed() {
  // A function-local static is initialised once, and that initialisation is safe across threads.
  static const ParsedCatalogs parsed = ParseEmbedded();
  return parsed;
}

}  // namespace

bool ParseCatalog(std::string_view code, std::string_view text, LanguageCatalog& catalog,
                  std::string& error) {
  // The catalog is reset first. After a failure it still holds the lines before the bad one, which
  // ParseEmbedded replaces.
  catalog = LanguageCatalog{.Code = std::string(code), .Texts = {}};
  int number = 0;
  while (!text.empty()) {
    const std::size_t end = text.find('\n');
    const std::string_view line = text.substr(0, end);
    // A last line without '\n' is consumed whole, which ends the loop.
    text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
    ++number;
    const std::string_view content = Trimmed(line);
    if (content.empty() || content.front() == '#') continue;
    // Only the first " = " splits the line, so "home.title = A = B" gives the id home.title and
    // the text "A = B".
    const std::size_t at = content.find(Separator);
    const std::string_view id = at == std::string_view::npos ? "" : Trimmed(content.substr(0, at));
    const std::string_view value =
        at == std::string_view::npos ? "" : Trimmed(content.substr(at + Separator.size()));
    if (!IsId(id) || value.empty()) {
      error = std::to_string(number) + ": not `id = text`";
      return false;
    }
    // emplace's second is false when the id is already in the map.
    if (!catalog.Texts.emplace(std::string(id), std::string(value)).second) {
      error = std::to_string(number) + ": " + std::string(id) + " is there twice";
      return false;
    }
  }
  return true;
}

const std::vector<LanguageCatalog>& PageCatalogs() { return Parsed().Catalogs; }

bool CheckPageCatalogs(std::string& error) {
  error = Parsed().Error;
  return error.empty();
}

// The view returned points into catalogs, or into id itself when neither catalog has the id. A
// language index out of range counts as a miss and falls back to English.
std::string_view CatalogText(const std::vector<LanguageCatalog>& catalogs, std::size_t language,
                             std::string_view id) {
  if (language < catalogs.size()) {
    const auto found = catalogs[language].Texts.find(id);
    if (found != catalogs[language].Texts.end()) return found->second;
  }
  Misses.fetch_add(1, std::memory_order_relaxed);
  if (!catalogs.empty()) {
    const auto english = catalogs.front().Texts.find(id);
    if (english != catalogs.front().Texts.end()) return english->second;
  }
  return id;
}

long CatalogMisses() { return Misses.load(std::memory_order_relaxed); }

std::vector<std::string> Placeholders(std::string_view text) {
  std::vector<std::string> names;
  // The search restarts one past each '{'. In "{{a}" the first name, "{a", is rejected and the
  // second, "a", is kept.
  for (std::size_t open = text.find('{'); open != std::string_view::npos;
       open = text.find('{', open + 1)) {
    const std::size_t close = text.find('}', open);
    if (close == std::string_view::npos) break;
    const std::string_view name = text.substr(open + 1, close - open - 1);
    if (IsName(name)) names.emplace_back(name);
  }
  return names;
}

// When two values share a name the later one is used, because the loop does not stop at a match.
// An unknown {name} is written literally, braces included, and escaped like the text around it.
// The first '{' that has no '}' after it ends the loop, and the rest is written literally.
// Example: "{n} of {n}" with n = "3" gives "3 of 3".
std::string FillText(std::string_view text, std::initializer_list<TextValue> values, bool escape) {
  std::string filled;
  const auto literal = [&](std::string_view piece) {
    filled += escape ? campaign::XmlEscaped(piece) : std::string(piece);
  };
  while (!text.empty()) {
    const std::size_t open = text.find('{');
    const std::size_t close = open == std::string_view::npos ? open : text.find('}', open);
    if (close == std::string_view::npos) break;
    const std::string_view name = text.substr(open + 1, close - open - 1);
    const TextValue* value = nullptr;
    for (const TextValue& v : values) {
      if (v.Name == name) value = &v;
    }
    literal(text.substr(0, value == nullptr ? close + 1 : open));
    if (value != nullptr) filled += value->Value;
    text.remove_prefix(close + 1);
  }
  literal(text);
  return filled;
}

// The previous locale is returned so that the caller can restore it.
PageLocale SetPageLocale(PageLocale locale) { return std::exchange(Locale, std::move(locale)); }

const PageLocale& CurrentPageLocale() { return Locale; }

std::string PageText(std::string_view id, std::initializer_list<TextValue> values) {
  return FillText(CatalogText(PageCatalogs(), Locale.Language, id), values, false);
}

std::string PageHtml(std::string_view id, std::initializer_list<TextValue> values) {
  return FillText(CatalogText(PageCatalogs(), Locale.Language, id), values, true);
}

}  // namespace server
