// The rate limit of submissions: a bucket of tokens per client address,
// refilled at the rate allowed, one token taken by each submission.
#ifndef SERVER_RATE_LIMIT_H_
#define SERVER_RATE_LIMIT_H_

#include <chrono>
#include <mutex>
#include <string>
#include <unordered_map>

namespace server {

struct TokenBucket {
  double Tokens = 0.0;
  std::chrono::steady_clock::time_point Filled;
};

struct RateLimit {
  long PerMinute = 0;  // 0: no limit; also the size of a burst
  std::mutex Lock;     // guards Buckets
  std::unordered_map<std::string, TokenBucket> Buckets;
};

// The most addresses kept: past it, the buckets that have filled up again
// are dropped (a full bucket is the same as none).
constexpr std::size_t MaxRateBuckets = 100000;

// TakeToken: whether a submission from address may go ahead at now.
// Returned: true, a token taken; else false and retryAfter, the whole
//           seconds until a token is there.
bool TakeToken(RateLimit& limit, const std::string& address,
               std::chrono::steady_clock::time_point now, long& retryAfter);

}  // namespace server

#endif  // SERVER_RATE_LIMIT_H_
