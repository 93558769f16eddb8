// The texts of the pages, one catalog per language (server/languages/
// CODE.txt, embedded in the program when it is built), looked up by id in
// the language of the page being made.  English is the first catalog and
// complete; a text another catalog lacks is shown in English and counted.
//
// The language of a page is the thread's: a request is answered, and its
// page made, on one thread, so that the routes set the language once per
// request (page_language.h) and each text of a page, however deep in the
// code that makes it, asks PageText("id") without a language carried to it.
#ifndef SERVER_PAGE_CATALOG_H_
#define SERVER_PAGE_CATALOG_H_

#include <cstddef>
#include <initializer_list>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace server {

// A catalog file as the build embeds it: its language's code ("de", from
// the file's name) and its text.
struct EmbeddedCatalog {
  std::string_view Code;
  std::string_view Text;
};
// Made at build time by server/embed_catalogs.cmake, English first.
extern const EmbeddedCatalog EmbeddedCatalogs[];
extern const std::size_t EmbeddedCatalogCount;

// One language's texts by id.
struct LanguageCatalog {
  std::string Code;
  std::map<std::string, std::string, std::less<>> Texts;
};

// ParseCatalog: the texts of one catalog file.
// Given:    code, the language's; text, lines of `id = text`, blank lines
//           and lines whose first mark is '#' skipped.
// Returned: true and catalog; false and error ("LINE: why") at the first
//           line that is not an id (small letters, digits, '.' and '-'),
//           " = " and a text, or that repeats an id.
// Notes:    Spaces around the id and at the ends of the text are dropped.
bool ParseCatalog(std::string_view code, std::string_view text, LanguageCatalog& catalog,
                  std::string& error);

// PageCatalogs: the program's catalogs, English first, parsed on the first
// call.
// Notes:    CheckPageCatalogs, called before serving, says whether each
//           parsed; a catalog that does not is left empty (all English).
const std::vector<LanguageCatalog>& PageCatalogs();
bool CheckPageCatalogs(std::string& error);

// CatalogText: the text of id in language (an index of catalogs).
// Returned: the language's text; else English's, and CatalogMisses counts
//           one more; else the id itself, also counted.
std::string_view CatalogText(const std::vector<LanguageCatalog>& catalogs, std::size_t language,
                             std::string_view id);

// CatalogMisses: how many look-ups found no text in their language, since
// the program started.
long CatalogMisses();

// Placeholders: the {names} of a text, in their order.
std::vector<std::string> Placeholders(std::string_view text);

// A value of a text's {name}.
struct TextValue {
  std::string_view Name;
  std::string Value;
};

// FillText: text with each {name} replaced by its value (a name without a
// value is kept as it is written).
// Given:    escape, whether the text outside the placeholders is escaped
//           for HTML (the values are then HTML as given).
std::string FillText(std::string_view text, std::initializer_list<TextValue> values, bool escape);

// The page being made on this thread: its language (an index of
// PageCatalogs, 0 English) and its own address, path and query, which the
// links to the other languages lead to.
struct PageLocale {
  std::size_t Language = 0;
  std::string Address = "/";
};

// SetPageLocale: the locale of the pages made on this thread from now on.
// Returned: the one it replaces.
PageLocale SetPageLocale(PageLocale locale);
const PageLocale& CurrentPageLocale();

// PageText: the text of id in the page's language, its {names} filled,
//           plain (to be escaped where it is written).
// PageHtml: the same as HTML: the text escaped, the values as given
//           ({a} and {/a} the tags of a link).
std::string PageText(std::string_view id, std::initializer_list<TextValue> values = {});
std::string PageHtml(std::string_view id, std::initializer_list<TextValue> values = {});

}  // namespace server

#endif  // SERVER_PAGE_CATALOG_H_
