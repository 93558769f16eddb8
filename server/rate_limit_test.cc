/*
 * Checks a full burst, separate buckets for each address, refill timing and the retry seconds, and
 * that PerMinute 0 bypasses the buckets.
 */
#include "server/rate_limit.h"

#include <gtest/gtest.h>

namespace server {

namespace TRANSIT_TEST_FILE {

using Clock = std::chrono::steady_clock;

TEST(RateLimit, TakesABurstThenOneTokenAtTheRate) {
  RateLimit limit;
  limit.PerMinute = 3;  // a token each 20 s
  const Clock::time_point start{};
  long retry = 0;
  for (int i = 0; i < 3; ++i) EXPECT_TRUE(TakeToken(limit, "10.0.0.1", start, retry)) << i;
  EXPECT_FALSE(TakeToken(limit, "10.0.0.1", start, retry));
  // Three takes at start leave 0 tokens, so a whole token is 1 / 0.05 = 20 seconds away.
  EXPECT_EQ(retry, 20);
  EXPECT_TRUE(TakeToken(limit, "10.0.0.2", start, retry));  // another address, its own bucket
  // After 15 seconds there are 0.75 tokens, so ceil(0.25 / 0.05) gives 5.
  EXPECT_FALSE(TakeToken(limit, "10.0.0.1", start + std::chrono::seconds(15), retry));
  EXPECT_EQ(retry, 5);
  // Five more seconds add the missing 0.25, and the token taken leaves 0 for the next call at the
  // same instant.
  EXPECT_TRUE(TakeToken(limit, "10.0.0.1", start + std::chrono::seconds(20), retry));
  EXPECT_FALSE(TakeToken(limit, "10.0.0.1", start + std::chrono::seconds(20), retry));
}

TEST(RateLimit, NoLimitAtZero) {
  RateLimit limit;
  long retry = 0;
  for (int i = 0; i < 1000; ++i) EXPECT_TRUE(TakeToken(limit, "10.0.0.1", Clock::now(), retry));
  // The early return comes before the map is touched, so no bucket is created.
  EXPECT_TRUE(limit.Buckets.empty());
}

}  // namespace TRANSIT_TEST_FILE

}  // namespace server
