/*
 * Turns a check's English problem text into the page's language. It tries a fixed list of patterns
 * in order, each paired with a function that fills a catalog entry from the pattern's groups. The
 * list is built once, on first use, and FieldProblemText walks it for every problem: the first
 * pattern that matches the whole text decides, and text that matches none comes back unchanged.
 * Each pattern must agree word for word with the English the checks produce, or their problems
 * fall through untranslated.
 */
#include "server/field_problem_text.h"

#include <regex>
#include <vector>

#include "server/page_catalog.h"

namespace server {

namespace {

using Match = std::smatch;

// One kind of problem: its English, the values in its groups, and its
// text in the page's language.
struct ProblemKind {
  // Matched against the whole text with std::regex_match, so a pattern fits only a problem with
  // nothing before or after its words.
  std::regex English;
  // A plain function pointer, which each captureless lambda of the list converts to; it reads the
  // match's groups and passes them to PageText by name.
  std::string (*Text)(const Match&);
};

// The kinds the checks of a site and of an entry report (entry_fields,
// entry_submission, site_corrections and the campaign's readers).
const std::vector<ProblemKind>& Kinds() {
  // A function-local static, so the regexes are compiled once, on the first call, and C++11 makes
  // that first initialisation thread-safe. Because the whole text must match, a quoted value that
  // itself holds quotes still lands whole in the first group: the greedy (.*) runs up to the last
  // quote the fixed suffix can follow.
  static const std::vector<ProblemKind> kinds = {
      {std::regex(R"re(is not UTF-8 text)re"),
       [](const Match&) { return PageText("form.not-utf8"); }},
      {std::regex(R"re("(.*)" is longer than (\d+) characters)re"),
       [](const Match& m) {
         // For "abcdef" is longer than 5 characters, given is abcdef and n is 5, both kept as the
         // strings written.
         return PageText("form.too-long", {{"given", m[1].str()}, {"n", m[2].str()}});
       }},
      {std::regex(R"re("(.*)" is no name)re"),
       [](const Match& m) {
         return PageText("form.no-name", {{"given", m[1].str()}});
       }},
      {std::regex(R"re("(.*)" holds a line break or a control character)re"),
       [](const Match& m) {
         return PageText("form.control", {{"given", m[1].str()}});
       }},
      {std::regex(R"re("(.*)" is not a number)re"),
       [](const Match& m) {
         return PageText("form.no-number", {{"given", m[1].str()}});
       }},
      {std::regex(R"re("(.*)" is not a latitude from -90 to 90 degrees)re"),
       [](const Match& m) {
         return PageText("form.latitude-range", {{"given", m[1].str()}});
       }},
      {std::regex(R"re("(.*)" is not a longitude from -360 to 360 degrees)re"),
       [](const Match& m) {
         return PageText("form.longitude-range", {{"given", m[1].str()}});
       }},
      {std::regex(R"re("(.*)" is not a height from -500 to 20000 metres)re"),
       [](const Match& m) {
         return PageText("form.height-range", {{"given", m[1].str()}});
       }},
      {std::regex(R"re("(.*)" is not an uncertainty from 0\.01 to 3600 seconds)re"),
       [](const Match& m) {
         return PageText("form.uncertainty-range", {{"given", m[1].str()}});
       }},
      {std::regex(R"re("(.*)" is not a contact I, II, III, IV or 1 to 4)re"),
       [](const Match& m) {
         return PageText("form.no-contact", {{"given", m[1].str()}});
       }},
      {std::regex(R"re("(.*)" is not a time of day hh:mm:ss, with up to 6 decimals of a second)re"),
       [](const Match& m) {
         return PageText("form.no-time-decimals", {{"given", m[1].str()}});
       }},
      {std::regex(R"re("(.*)" is not a time of day hh:mm:ss)re"),
       [](const Match& m) {
         return PageText("form.no-time", {{"given", m[1].str()}});
       }},
      {std::regex(R"re("(.*)" is not a date YYYY-MM-DD)re"),
       [](const Match& m) {
         return PageText("form.no-date", {{"given", m[1].str()}});
       }},
      {std::regex(R"re("(.*)": not a date of the form YYYY-MM-DD)re"),
       [](const Match& m) {
         return PageText("form.no-date-form", {{"given", m[1].str()}});
       }},
      {std::regex(R"re(is not within the transit)re"),
       [](const Match&) { return PageText("form.not-in-transit"); }},
      {std::regex(R"re(a site's name is its identity and stays: .*)re"),
       [](const Match&) { return PageText("form.name-stays"); }},
      {std::regex(R"re(the name '(.*)' is taken by another site: .*)re"),
       [](const Match& m) {
         return PageText("form.name-taken", {{"name", m[1].str()}});
       }},
      {std::regex(R"re(the name '(.*)' is registered at another site: .*)re"),
       [](const Match& m) {
         return PageText("form.name-elsewhere", {{"name", m[1].str()}});
       }},
      {std::regex(R"re(observer '(.*)' has already entered this contact \(entry (\d+)\): .*)re"),
       [](const Match& m) {
         return PageText("form.contact-taken", {{"name", m[1].str()}, {"id", m[2].str()}});
       }},
      {std::regex(
           R"re(observer '(.*)' has already entered a position at this time \(entry (\d+)\): .*)re"),
       [](const Match& m) {
         return PageText("form.position-taken", {{"name", m[1].str()}, {"id", m[2].str()}});
       }},
      {std::regex(
           R"re(this site has 1 position in force in the minute (\d\d:\d\d) UT already, the most one site may give \((\d+) a minute\): .*)re"),
       [](const Match& m) {
         // Only the literal count 1 with the word position reaches this kind; any other count is
         // written with positions and matches the next kind.
         return PageText("form.minute-full-one", {{"minute", m[1].str()}, {"most", m[2].str()}});
       }},
      {std::regex(
           R"re(this site has (\d+) positions in force in the minute (\d\d:\d\d) UT already, the most one site may give \((\d+) a minute\): .*)re"),
       [](const Match& m) {
         return PageText("form.minute-full",
                         {{"count", m[1].str()}, {"minute", m[2].str()}, {"most", m[3].str()}});
       }},
      {std::regex(R"re(the entry is withdrawn)re"),
       [](const Match&) { return PageText("form.entry-withdrawn"); }},
      // The site page's own word when the store gives none.
      {std::regex(R"re(Not saved\.)re"), [](const Match&) { return PageText("site.not-saved"); }},
      {std::regex(R"re(the entry is rejected by the organiser)re"),
       [](const Match&) { return PageText("form.entry-rejected"); }},
  };
  return kinds;
}

}  // namespace

std::string FieldProblemText(const std::string& what) {
  Match match;
  for (const ProblemKind& kind : Kinds()) {
    // match is reused for each kind; on success its groups point into what, which outlives the
    // call to Text.
    if (std::regex_match(what, match, kind.English)) return kind.Text(match);
  }
  // Text of no known kind is shown in the checks' own English rather than dropped.
  return what;
}

}  // namespace server
