/*
 * Checks one round of secrets: the text's length and alphabet, two fresh secrets that differ, and
 * a hash that matches only its own secret.
 */
#include "server/secret_token.h"

#include <string>

#include <gtest/gtest.h>

namespace server {

namespace TRANSIT_TEST_FILE {

TEST(SecretToken, Is43CharactersOfBase64UrlAndOnlyItsOwnHashMatches) {
  ASSERT_TRUE(StartSecrets());
  const std::string a = NewSecret(), b = NewSecret();
  EXPECT_EQ(a.size(), SecretTextLength);
  EXPECT_EQ(a.find_first_not_of("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_"),
            std::string::npos);
  EXPECT_NE(a, b);
  const std::string hash = SecretHash(a);
  EXPECT_EQ(hash.size(), SecretHashBytes);
  EXPECT_TRUE(SecretMatches(a, hash));
  EXPECT_FALSE(SecretMatches(b, hash));
  EXPECT_FALSE(SecretMatches("", hash));
  // A hash one byte short is refused by its length, before any comparison.
  EXPECT_FALSE(SecretMatches(a, hash.substr(1)));
}

}  // namespace TRANSIT_TEST_FILE

}  // namespace server
