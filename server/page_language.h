// The language of a page: the user's choice, kept in a cookie, else the
// first of the browser's Accept-Language that the pages have, else
// English; and the links from every page to the same page in the other
// languages, which make the choice.
//
// The choice is kept in a cookie rather than in a parameter of every link
// and form: the pages' links and forms stay as each page writes them (none
// of them carries the language on), a site's private link opened again
// later opens in the language chosen, and a link given to another person
// opens in that person's own language.  The language links set it with
// ?lang=CODE, on the page they lead to.
#ifndef SERVER_PAGE_LANGUAGE_H_
#define SERVER_PAGE_LANGUAGE_H_

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "server/http_adapter.h"
#include "server/http_exchange.h"

namespace server {

// The parameter of a language link and the cookie that keeps the choice,
// for a year.
constexpr std::string_view LanguageParameter = "lang";
constexpr std::string_view LanguageCookie = "lang";
constexpr long LanguageCookieSeconds = 365L * 24 * 3600;

// AcceptedLanguage: the language an Accept-Language header asks for.
// Given:    header, its value; codes, the languages there are, English
//           first.
// Returned: the index in codes of the range of highest quality (the first
//           of equal ones) whose primary tag ("de" of "de-AT", any case) is
//           a code, "*" being the first code the header does not name;
//           0 when none is (a range of quality 0 is none).
// Notes:    A range or a quality that is not well formed is skipped.
std::size_t AcceptedLanguage(std::string_view header, const std::vector<std::string>& codes);

// LanguageOfCode: the index of the page catalog of a code, if there is one.
std::optional<std::size_t> LanguageOfCode(std::string_view code);

// RequestLanguage: the language of a request's page: its lang parameter,
// else its lang cookie, else its Accept-Language (each a code of the page
// catalogs; one that is not is passed over).
std::size_t RequestLanguage(const HttpRequest& request);

// PageAddress: where the language links of a request's page lead: for a
// GET its path and query without lang; for another method the page the
// form was on (the Referer, when it is of this host), else "/".
std::string PageAddress(const HttpRequest& request);

// InPageLanguage: handle with the page's locale set (RequestLanguage,
// PageAddress) for its run; a lang parameter of a language sets the
// cookie, and an HTML answer varies with Accept-Language and Cookie.
HttpHandler InPageLanguage(HttpHandler handle);

// LanguageLinks: HTML of the links to the page in each other language,
// each named in its own language (<a lang hreflang>), as the page's <nav
// id="languages">; LanguageLinksStyle, their style: at the right of the
// campaign's link, each a target a finger hits (44 px).
std::string LanguageLinks();
constexpr std::string_view LanguageLinksStyle =
    "#languages{float:right;margin:-.6em -.5em 0 1em}#languages a{display:inline-block;"
    "box-sizing:border-box;min-width:44px;min-height:44px;padding:.6em .5em;text-align:center}";

// PageLanguageCode: the code of the thread's page language, for <html lang>.
std::string_view PageLanguageCode();

}  // namespace server

#endif  // SERVER_PAGE_LANGUAGE_H_
