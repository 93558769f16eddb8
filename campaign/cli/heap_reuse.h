// The program's heap kept for reuse: a campaign's large tables (a row of
// each of 100,000 timings, in several copies as the fit goes) are made and
// freed again and again in one run.
#ifndef CAMPAIGN_CLI_HEAP_REUSE_H_
#define CAMPAIGN_CLI_HEAP_REUSE_H_

namespace campaign {

// KeepFreedMemory: has the allocator keep the memory freed for the next
// allocation rather than give it back to the system at once.
// Notes:    glibc's malloc maps each block of more than its threshold
//           (128 KiB at first) apart and unmaps it when freed, and gives
//           the heap's top back past its trim threshold: every table made
//           again then costs a page fault a page.  Both are raised (to
//           32 MiB, the most glibc takes, and to 1 GiB); the peak memory
//           stays that of the largest tables alive at once.  Called once,
//           before the input is read.
void KeepFreedMemory();

}  // namespace campaign

#endif  // CAMPAIGN_CLI_HEAP_REUSE_H_
