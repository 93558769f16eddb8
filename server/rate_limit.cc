/*
 * Limits each client address with a token bucket that holds up to PerMinute tokens and refills at
 * PerMinute/60 per second. A bucket stores its count as of Filled, and TakeToken brings it up to
 * date before taking. The map is kept in bounds by dropping buckets that have refilled to full.
 */
#include "server/rate_limit.h"

#include <algorithm>
#include <cmath>

namespace server {

namespace {

constexpr double SecondsPerMinute = 60.0;

// The tokens of a bucket at now.
double TokensAt(const TokenBucket& bucket, double capacity, double perSecond,
                std::chrono::steady_clock::time_point now) {
  // A now earlier than Filled is treated as no time passed.
  const double elapsed = std::chrono::duration<double>(now - bucket.Filled).count();
  return std::min(capacity, bucket.Tokens + std::max(0.0, elapsed) * perSecond);
}

void DropFullBuckets(RateLimit& limit, double capacity, double perSecond,
                     std::chrono::steady_clock::time_point now) {
  std::erase_if(limit.Buckets, [&](const auto& entry) {
    return TokensAt(entry.second, capacity, perSecond, now) >= capacity;
  });
}

}  // namespace

bool TakeToken(RateLimit& limit, const std::string& address,
               std::chrono::steady_clock::time_point now, long& retryAfter) {
  if (limit.PerMinute <= 0) return true;
  const double capacity = static_cast<double>(limit.PerMinute);
  const double perSecond = capacity / SecondsPerMinute;
  std::lock_guard<std::mutex> lock(limit.Lock);
  // If no bucket has refilled to full, none is dropped and the new address is added anyway.
  if (limit.Buckets.size() >= MaxRateBuckets) DropFullBuckets(limit, capacity, perSecond, now);
  TokenBucket& bucket =
      limit.Buckets.try_emplace(address, TokenBucket{capacity, now}).first->second;
  bucket.Tokens = TokensAt(bucket, capacity, perSecond, now);
  bucket.Filled = now;
  if (bucket.Tokens >= 1.0) {
    bucket.Tokens -= 1.0;
    return true;
  }
  // With PerMinute 3, the refill is 0.05 a second; 0.25 tokens gives (1 - 0.25) / 0.05 = 15
  // seconds. The result is at least 1.
  retryAfter = std::max(1L, static_cast<long>(std::ceil((1.0 - bucket.Tokens) / perSecond)));
  return false;
}

}  // namespace server
