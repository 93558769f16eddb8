// The sites a test or a benchmark registers through transit-server's API,
// one per observer, and their keys: each entry posted with its site's key,
// as a client of the API does.
#ifndef TESTS_SITE_KEYS_H_
#define TESTS_SITE_KEYS_H_

#include <map>
#include <string>

#include "tests/http_client.h"

// The key of each observer's site, by the observer's member as written in
// the entries' JSON.
struct SiteKeys {
  std::map<std::string, std::string> ByObserver;
};

// JsonMemberText: a member of a flat JSON object as written: a string with
// its quotes and escapes, or a number; "" when there is no such member.
std::string JsonMemberText(const std::string& json, const std::string& name);

// RegisterSite: POST /api/sites of a site's JSON body.
// Returned: the answer; key, its "key" member ("" unless 201).
HttpAnswer RegisterSite(int port, const std::string& siteJson, std::string& key);

// PostWithSite: an entry's JSON posted to /api/entries with the key of its
// observer's site (Authorization: Bearer KEY), that site registered first
// from the entry's observer, latitude, longitude and height when the
// observer has no key yet.
// Returned: the entry's answer, or the registration's when it failed.
HttpAnswer PostWithSite(int port, SiteKeys& keys, const std::string& entryJson);

#endif  // TESTS_SITE_KEYS_H_
