/*
 * Computes the contacts of every site across threads. Sites are cut into contiguous ranges, one
 * per thread, and each range writes only its own slots of a result vector sized up front, so no
 * two threads touch the same element. The calling thread computes the first range, plus any range
 * whose thread failed to start, then joins the rest before returning.
 */
#include "campaign/timings/site_contacts_all.h"

#include <pthread.h>

#include <algorithm>
#include <thread>

namespace campaign {

namespace {

// One thread's share: the contacts of Sites[Begin, End) into Contacts.
struct ContactRun {
  const almanac::ContactGeometry* Geometry = nullptr;
  const std::vector<almanac::Site>* Sites = nullptr;
  double Scale = 1.0;
  std::size_t Begin = 0, End = 0;
  // All pointers refer to the caller's data, which outlives every thread because all threads are
  // joined before AllSiteContacts returns.
  std::vector<almanac::SiteContacts>* Contacts = nullptr;
};

void ComputeRun(const ContactRun& run) {
  for (std::size_t i = run.Begin; i < run.End; ++i) {
    (*run.Contacts)[i] = almanac::FastSiteContacts(*run.Geometry, (*run.Sites)[i], run.Scale);
  }
}

void* ComputeRunThread(void* run) {
  ComputeRun(*static_cast<const ContactRun*>(run));
  return nullptr;
}

}  // namespace

// Gives one thread per SitesPerThread sites, at least one, capped by MostContactThreads and by
// processors. A processor count of 0 still yields 1.
unsigned ContactThreadsFor(std::size_t sites, unsigned processors) {
  const std::size_t wanted = std::max<std::size_t>(1, sites / SitesPerThread);
  const unsigned limit = std::max(1u, std::min(MostContactThreads, processors));
  return static_cast<unsigned>(std::min<std::size_t>(wanted, limit));
}

std::vector<almanac::SiteContacts> AllSiteContacts(const almanac::ContactGeometry& geometry,
                                                   const std::vector<almanac::Site>& sites,
                                                   double scale) {
  std::vector<almanac::SiteContacts> contacts(sites.size());
  const unsigned threads = ContactThreadsFor(sites.size(), std::thread::hardware_concurrency());
  // Ceiling division, with threads at least 1: for 10 sites on 3 threads the length is 4, giving
  // [0,4), [4,8) and [8,10).
  const std::size_t length = (sites.size() + threads - 1) / threads;
  std::vector<ContactRun> runs(threads);
  for (unsigned t = 0; t < threads; ++t) {
    // The clamp keeps late runs empty instead of past the end: 5 sites on 4 threads have length 2,
    // and the last run is [5,5).
    const std::size_t begin = std::min(sites.size(), t * length);
    runs[t] = {.Geometry = &geometry,
               .Sites = &sites,
               .Scale = scale,
               .Begin = begin,
               .End = std::min(sites.size(), begin + length),
               .Contacts = &contacts};
  }
  // The first run is the calling thread's own; a run whose thread cannot
  // be started is the calling thread's as well.
  std::vector<pthread_t> started(threads);
  std::vector<bool> running(threads, false);
  for (unsigned t = 1; t < threads; ++t) {
    // pthread_create returns 0 on success; a failed start leaves running false.
    running[t] = pthread_create(&started[t], nullptr, ComputeRunThread, &runs[t]) == 0;
  }
  for (unsigned t = 0; t < threads; ++t) {
    // running[0] is never set, so the first run always falls to the calling thread.
    if (!running[t]) ComputeRun(runs[t]);
  }
  for (unsigned t = 1; t < threads; ++t) {
    // Only threads that started are joined.
    if (running[t]) pthread_join(started[t], nullptr);
  }
  return contacts;
}

}  // namespace campaign
