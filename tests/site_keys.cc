/*
 * Posts test entries to the API with per-observer site keys. A site is registered once per
 * observer, and its key is remembered in SiteKeys. Members are pulled from flat JSON by plain text
 * search rather than parsing.
 */
#include "tests/site_keys.h"

std::string JsonMemberText(const std::string& json, const std::string& name) {
  const std::string key = "\"" + name + "\":";
  const std::size_t at = json.find(key);
  if (at == std::string::npos) return "";
  std::size_t start = json.find_first_not_of(" \t", at + key.size());
  if (start == std::string::npos) return "";
  // A bare value runs to the next comma or closing brace, so "height": 12} yields 12.
  if (json[start] != '"') return json.substr(start, json.find_first_of(",}", start) - start);
  std::size_t end = start + 1;
  while (end < json.size() && json[end] != '"') end += json[end] == '\\' ? 2 : 1;
  return json.substr(start, end + 1 - start);
}

HttpAnswer RegisterSite(int port, const std::string& siteJson, std::string& key) {
  const HttpAnswer answer = PostJson(port, "/api/sites", siteJson);
  key.clear();
  if (answer.Status != 201) return answer;
  const std::string written = JsonMemberText(answer.Body, "key");
  // Strips the surrounding quotes of the string member.
  if (written.size() >= 2) key = written.substr(1, written.size() - 2);
  return answer;
}

HttpAnswer PostWithSite(int port, SiteKeys& keys, const std::string& entryJson) {
  const std::string observer = JsonMemberText(entryJson, "observer");
  auto known = keys.ByObserver.find(observer);
  if (known == keys.ByObserver.end()) {
    std::string site;
    for (const char* name : {"observer", "latitude", "longitude", "height"}) {
      const std::string value = JsonMemberText(entryJson, name);
      if (value.empty()) continue;
      // Members absent from the entry are left out, e.g. {"observer": "A", "latitude": 48.1}.
      site += std::string(site.empty() ? "{" : ", ") + "\"" + name + "\": " + value;
    }
    std::string key;
    const HttpAnswer registered = RegisterSite(port, site + "}", key);
    // Nothing is stored on failure, so the observer's next entry registers again.
    if (key.empty()) return registered;
    known = keys.ByObserver.emplace(observer, key).first;
  }
  return PostJson(port, "/api/entries", entryJson, {{"Authorization", "Bearer " + known->second}});
}
