#pragma once
// SHA-256 (FIPS 180-4) of bytes held in memory, for recognising a known file by its contents.

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace bx::platform {

using Sha256Digest = std::array<std::uint8_t, 32>;

Sha256Digest sha256(std::string_view bytes);

// The digest in lower-case hex, as sha256sum prints it.
std::string sha256_hex(std::string_view bytes);

}  // namespace bx::platform
