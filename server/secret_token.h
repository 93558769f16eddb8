// The secrets of a campaign: the organiser's token and each entry's and
// site's private key, 256 random bits written in base64url, of which only a
// BLAKE2b hash is stored.
#ifndef SERVER_SECRET_TOKEN_H_
#define SERVER_SECRET_TOKEN_H_

#include <cstddef>
#include <string>
#include <string_view>

namespace server {

// The random bytes of a secret and the characters of its text.
constexpr std::size_t SecretBytes = 32;
constexpr std::size_t SecretTextLength = 43;
// The bytes of a secret's hash.
constexpr std::size_t SecretHashBytes = 32;

// StartSecrets: readies libsodium, once, before any other routine here.
// Returned: false when the library cannot start (no random source).
bool StartSecrets();

// NewSecret: a fresh secret.
// Returned: SecretTextLength characters of base64url without padding, from
//           SecretBytes of libsodium's randombytes_buf.
std::string NewSecret();

// SecretHash: the hash that is stored in the place of a secret.
// Given:    secret, as the user gave it (any bytes).
// Returned: SecretHashBytes bytes, the plain BLAKE2b hash of the text.
// Notes:    A hash of 256 random bits needs no salt or slow hash: nobody can
//           guess such a secret, and the hash alone does not give it.
std::string SecretHash(std::string_view secret);

// SecretMatches: whether secret is the one of hash, compared in constant time.
bool SecretMatches(std::string_view secret, std::string_view hash);

}  // namespace server

#endif  // SERVER_SECRET_TOKEN_H_
