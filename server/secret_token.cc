/*
 * Makes, hashes and checks the campaign's secrets with libsodium. StartSecrets must succeed before
 * the rest, NewSecret turns fresh random bytes into unpadded base64url text, and SecretMatches
 * hashes the given text again to compare it with a stored hash.
 */
#include "server/secret_token.h"

#include <array>

#include <sodium.h>

namespace server {

bool StartSecrets() { return sodium_init() >= 0; }

std::string NewSecret() {
  std::array<unsigned char, SecretBytes> bytes{};
  randombytes_buf(bytes.data(), bytes.size());
  std::array<char, SecretTextLength + 1> text{};
  // 32 bytes are 256 bits, or 42.67 groups of six, so 43 characters and the terminator fill the
  // 44-character buffer.
  sodium_bin2base64(text.data(), text.size(), bytes.data(), bytes.size(),
                    sodium_base64_VARIANT_URLSAFE_NO_PADDING);
  sodium_memzero(bytes.data(), bytes.size());
  return std::string(text.data(), SecretTextLength);
}

std::string SecretHash(std::string_view secret) {
  std::array<unsigned char, SecretHashBytes> hash{};
  crypto_generichash(hash.data(), hash.size(),
                     reinterpret_cast<const unsigned char*>(secret.data()), secret.size(), nullptr,
                     0);
  return std::string(reinterpret_cast<const char*>(hash.data()), hash.size());
}

bool SecretMatches(std::string_view secret, std::string_view hash) {
  // A hash of the wrong length is refused at once, before the fixed-length compare could read past
  // it.
  if (hash.size() != SecretHashBytes) return false;
  const std::string given = SecretHash(secret);
  return sodium_memcmp(given.data(), hash.data(), SecretHashBytes) == 0;
}

}  // namespace server
