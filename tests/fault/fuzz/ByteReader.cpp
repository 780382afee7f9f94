/*
 * Turns octets into integers and doubles through one cursor, and turns values back into octets by
 * appending to a vector. Reader and writer share the selector ranges and the table of special
 * values, so a change to either must keep both directions in step. Integers and raw doubles are
 * built by shifts, which makes the encoding independent of host byte order.
 */
#include "ByteReader.h"

#include <cstring>
#include <limits>

namespace itinerix {
namespace fuzz {

namespace {

// Selectors 0..127: (s - 64) / 2; 128..191: kSpecial[s % 16]; 192..255: raw.
constexpr std::uint8_t kFirstSpecial = 128;
constexpr std::uint8_t kRawSelector = 192;

double special(std::uint8_t selector) {
  using L = std::numeric_limits<double>;
  // The order is part of the encoding: moving an entry changes what existing inputs decode to.
  // Selectors 128..143 reach each entry once, and 144..191 repeat them.
  static const double kSpecial[16] = {L::quiet_NaN(), -L::quiet_NaN(),
                                      L::infinity(),  -L::infinity(),
                                      L::max(),       -L::max(),
                                      L::min(),       L::denorm_min(),
                                      -0.0,           L::epsilon(),
                                      1e-300,         1e300,
                                      0.341,          0.1,
                                      2147483648.0,   -2147483649.0};
  return kSpecial[selector % 16];
}

std::uint64_t bitsOf(double v) {
  std::uint64_t b = 0;
  std::memcpy(&b, &v, sizeof b);
  return b;
}

}  // namespace

std::uint64_t ByteReader::bits(int octets) {
  std::uint64_t v = 0;
  for (int i = 0; i < octets; ++i) {
    // The offset stops at the size, so restSize() can't wrap below zero.
    const std::uint64_t octet = m_offset < m_size ? m_data[m_offset++] : 0;
    v |= octet << (8 * i);
  }
  return v;
}

std::uint8_t ByteReader::u8() { return static_cast<std::uint8_t>(bits(1)); }
std::uint16_t ByteReader::u16() { return static_cast<std::uint16_t>(bits(2)); }
std::uint32_t ByteReader::u32() { return static_cast<std::uint32_t>(bits(4)); }
std::int32_t ByteReader::i32() { return static_cast<std::int32_t>(u32()); }

double ByteReader::rawDouble() {
  const std::uint64_t b = bits(8);
  double v = 0;
  std::memcpy(&v, &b, sizeof v);
  return v;
}

double ByteReader::number() {
  // Exhausted input gives selector 0, which decodes to -32, not 0.
  const std::uint8_t selector = u8();
  if (selector < kFirstSpecial) return (selector - 64) * 0.5;
  if (selector < kRawSelector) return special(selector);
  return rawDouble();
}

void ByteWriter::u16(std::uint16_t v) {
  u8(static_cast<std::uint8_t>(v));
  u8(static_cast<std::uint8_t>(v >> 8));
}

void ByteWriter::u32(std::uint32_t v) {
  u16(static_cast<std::uint16_t>(v));
  u16(static_cast<std::uint16_t>(v >> 16));
}

void ByteWriter::rawDouble(double v) {
  const std::uint64_t b = bitsOf(v);
  for (int i = 0; i < 8; ++i) u8(static_cast<std::uint8_t>(b >> (8 * i)));
}

void ByteWriter::number(double v) {
  for (int s = 0; s < kFirstSpecial; ++s) {
    // Comparing bits keeps -0.0 apart from 0.0 and lets a NaN match: 1.5 becomes selector 67, 0.0
    // becomes 64, -0.0 becomes 136.
    if (bitsOf((s - 64) * 0.5) == bitsOf(v)) {
      u8(static_cast<std::uint8_t>(s));
      return;
    }
  }
  for (int s = kFirstSpecial; s < kFirstSpecial + 16; ++s) {
    if (bitsOf(special(static_cast<std::uint8_t>(s))) == bitsOf(v)) {
      u8(static_cast<std::uint8_t>(s));
      return;
    }
  }
  // Any other value takes nine octets.
  u8(kRawSelector);
  rawDouble(v);
}

void ByteWriter::bytes(const std::vector<std::uint8_t>& more) {
  m_bytes.insert(m_bytes.end(), more.begin(), more.end());
}

}  // namespace fuzz
}  // namespace itinerix
