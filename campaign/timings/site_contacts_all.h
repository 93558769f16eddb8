// Every site's contacts of a campaign at one scale: the evaluations that
// take most of a large campaign's time, shared among a few threads.
#ifndef CAMPAIGN_TIMINGS_SITE_CONTACTS_ALL_H_
#define CAMPAIGN_TIMINGS_SITE_CONTACTS_ALL_H_

#include <cstddef>
#include <vector>

#include "almanac/site_contacts.h"
#include "almanac/site_place.h"

namespace campaign {

// Below this many sites the contacts are computed on the calling thread
// alone: a thread's start costs more than a few hundred sites.
constexpr std::size_t SitesPerThread = 2048;
// The most threads that share the sites (the machine's own count, when
// fewer).
constexpr unsigned MostContactThreads = 4;

// AllSiteContacts: FastSiteContacts of each site at one scale.
// Given:    geometry, of the transit (almanac::MakeContactGeometry); sites;
//           scale, each site at that multiple of its geocentric vector.
// Returned: the contacts, one per site, in the order of sites.
// Notes:    Each site's contacts depend on that site alone, so that they
//           are the same to the bit however the sites are shared: one
//           thread for up to SitesPerThread sites, up to
//           MostContactThreads and the processors the machine reports,
//           each given a contiguous run of the sites; where a thread cannot
//           be started, the calling thread computes its run itself.
std::vector<almanac::SiteContacts> AllSiteContacts(const almanac::ContactGeometry& geometry,
                                                   const std::vector<almanac::Site>& sites,
                                                   double scale);

// ContactThreadsFor: how many threads AllSiteContacts shares sites among.
// Given:    sites, their count; processors, the machine's (0 when unknown).
// Returned: at least 1.
unsigned ContactThreadsFor(std::size_t sites, unsigned processors);

}  // namespace campaign

#endif  // CAMPAIGN_TIMINGS_SITE_CONTACTS_ALL_H_
