#ifndef ITINERIX_TESTS_FAULT_FUZZ_BYTEREADER_H
#define ITINERIX_TESTS_FAULT_FUZZ_BYTEREADER_H

#include <cstddef>
#include <cstdint>
#include <vector>

namespace itinerix {
namespace fuzz {

// Reads little-endian values from fuzzer bytes. Past the end every read gives
// zero bytes, so any input, however short, decodes to something.
class ByteReader {
 public:
  ByteReader(const std::uint8_t* data, std::size_t size) : m_data(data), m_size(size) {}

  std::uint8_t u8();
  std::uint16_t u16();
  std::uint32_t u32();
  std::int32_t i32();
  // Any bit pattern, NaN payloads included.
  double rawDouble();
  // A coordinate or parameter: one selector octet picks a half-unit grid
  // value, a special value (NaN, infinities, extremes, signed zero) or the
  // next eight octets as a raw double.
  double number();

  const std::uint8_t* rest() const { return m_data + m_offset; }
  std::size_t restSize() const { return m_size - m_offset; }

 private:
  std::uint64_t bits(int octets);

  const std::uint8_t* m_data;
  std::size_t m_size;
  std::size_t m_offset = 0;
};

// The inverse of ByteReader, for building seeds and hand-made inputs.
class ByteWriter {
 public:
  void u8(std::uint8_t v) { m_bytes.push_back(v); }
  void u16(std::uint16_t v);
  void u32(std::uint32_t v);
  void i32(std::int32_t v) { u32(static_cast<std::uint32_t>(v)); }
  void rawDouble(double v);
  // Shortest encoding that ByteReader::number() reads back bit for bit.
  void number(double v);
  void bytes(const std::vector<std::uint8_t>& more);

  const std::vector<std::uint8_t>& data() const { return m_bytes; }

 private:
  std::vector<std::uint8_t> m_bytes;
};

}  // namespace fuzz
}  // namespace itinerix

#endif  // ITINERIX_TESTS_FAULT_FUZZ_BYTEREADER_H
