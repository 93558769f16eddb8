// What every input of the campaign's readers must end in: a clean error of
// one line, or a full result, reduced in this process into memory files,
// whose CSV parses back and whose SVG is well-formed XML.
#ifndef FUZZ_CAMPAIGN_CHECK_H_
#define FUZZ_CAMPAIGN_CHECK_H_

#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include "campaign/positions/pair_run.h"
#include "campaign/positions/setup_values.h"
#include "campaign/positions/svg_picture.h"
#include "campaign/positions/text_report.h"
#include "campaign/tables/observation_table.h"
#include "fuzz/check.h"
#include "toolkit/csv_reader.h"
#include "toolkit/output_stream.h"
#include "toolkit/utf8_text.h"

// Beyond this many pairs a table is checked but not reduced: the run's cost
// grows with the square of the rows.
constexpr std::size_t MaxFuzzPairs = 2000;
// A message shows at most 60 bytes of a field, four times over when escaped.
constexpr std::size_t MaxMessageBytes = 400;

// One line, not empty, no control byte, short.
inline void CheckMessage(const std::string& error, std::string_view input) {
  Check(!error.empty(), "a failure has a message", input);
  Check(error.size() <= MaxMessageBytes, "the message is short", input);
  for (unsigned char c : error) Check(c >= 0x20 && c != 0x7F, "the message is one line", input);
}

inline bool IsXmlCharacter(char32_t c) {
  return c == 0x9 || c == 0xA || c == 0xD || (c >= 0x20 && c <= 0xD7FF) ||
         (c >= 0xE000 && c <= 0xFFFD) || (c >= 0x10000 && c <= 0x10FFFF);
}

// Well-formed for the XML this program writes: UTF-8 of XML characters, a
// declaration, tags that nest and close, attributes in quotes and no '<' or
// bare '&' outside the markup.
inline bool WellFormedXml(std::string_view xml) {
  for (std::size_t at = 0; at < xml.size();) {
    const toolkit::Utf8Character c = toolkit::DecodeUtf8(xml, at);
    if (c.Length == 0 || !IsXmlCharacter(c.Code)) return false;
    at += c.Length;
  }
  if (!xml.starts_with("<?xml ")) return false;
  std::size_t at = xml.find("?>");
  if (at == std::string_view::npos) return false;
  std::vector<std::string_view> open;
  bool rootClosed = false;
  for (at += 2; at < xml.size(); ++at) {
    if (xml[at] == '&') {
      const std::string_view rest = xml.substr(at);
      bool entity = false;
      for (std::string_view e : {"&amp;", "&lt;", "&gt;", "&quot;", "&apos;"}) {
        entity = entity || rest.starts_with(e);
      }
      if (!entity) return false;
      continue;
    }
    if (xml[at] != '<') continue;
    const std::size_t end = xml.find('>', at);
    if (end == std::string_view::npos || rootClosed) return false;
    std::string_view tag = xml.substr(at + 1, end - at - 1);
    at = end;
    if (tag.find('<') != std::string_view::npos) return false;
    std::size_t quotes = 0;
    for (char c : tag) quotes += c == '"';
    if (quotes % 2 != 0) return false;
    if (tag.starts_with('/')) {
      if (open.empty() || open.back() != tag.substr(1)) return false;
      open.pop_back();
      rootClosed = open.empty();
      continue;
    }
    const bool empty = tag.ends_with('/');
    const std::string_view name = tag.substr(0, tag.find_first_of(" /"));
    if (name.empty()) return false;
    if (!empty) open.push_back(name);
  }
  return open.empty() && rootClosed;
}

inline int MemoryFile(const char* name) {
  const int fd = memfd_create(name, MFD_CLOEXEC);
  if (fd < 0) {
    std::perror("memfd_create");
    std::abort();
  }
  return fd;
}

// Reduces the campaign as transit-campaign does, with --csv and --svg, and
// checks what it wrote.
inline void RunAndCheck(const campaign::ObservationTable& table,
                        const std::vector<campaign::InstantSetup>& setups, std::string_view input) {
  const std::size_t pairs = PairCount(table);
  if (pairs > MaxFuzzPairs) return;
  toolkit::OutputStream text{.Fd = MemoryFile("report"), .Buffer = {}, .Error = 0};
  toolkit::OutputStream csv{.Fd = MemoryFile("csv"), .Buffer = {}, .Error = 0};
  toolkit::OutputStream svg{.Fd = MemoryFile("svg"), .Buffer = {}, .Error = 0};
  campaign::PictureSamples picture = campaign::StartPictureSamples(pairs);
  campaign::CampaignOutputs outputs{.Text = &text, .Csv = &csv, .Picture = &picture};
  campaign::PairSums sums;
  StartPairs(table, sums);
  Check(RunCampaign(table, setups, outputs, sums), "the pairs are written", input);
  const campaign::CampaignSummary summary = Summarize(sums);
  WriteSummary(text,
               {.Pairs = pairs, .Times = table.Groups.size(), .Observers = table.Observers.size()},
               summary);
  WriteSvgPicture(svg, picture, summary, table);
  Check(toolkit::FlushOutput(text) && toolkit::FlushOutput(csv) && toolkit::FlushOutput(svg),
        "every write succeeds", input);

  toolkit::CsvTable back;
  std::string error;
  Check(toolkit::ParseCsv(Contents(csv.Fd), back, error), "the CSV parses back", input);
  Check(back.Records.size() == 1 + pairs, "the CSV holds the header and every pair", input);
  for (std::size_t i = 1; i < back.Records.size(); ++i) {
    const std::vector<std::string>& fields = back.Records[i].Fields;
    Check(fields.size() == 10, "every CSV row has its ten fields", input);
    for (std::size_t k : {1, 2}) {
      bool known = false;
      for (const std::string& name : table.Observers) known = known || name == fields[k];
      Check(known, "the CSV names the observers whole", input);
    }
  }
  Check(WellFormedXml(Contents(svg.Fd)), "the SVG is well-formed XML", input);
  for (int fd : {text.Fd, csv.Fd, svg.Fd}) close(fd);
}

#endif  // FUZZ_CAMPAIGN_CHECK_H_
