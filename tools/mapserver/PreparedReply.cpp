#include "PreparedReply.h"

#include <algorithm>
#include <cstdint>
#include <memory>

namespace itinerix {
namespace {

// A multiple of 8 below omniORB's direct-send cut-off of 16 KiB.
constexpr std::size_t kPiece = 8192;

}  // namespace

// Cleared memory: the alignment padding sent is zeros, not old heap octets.
PreparedReply::PreparedReply(const ZUV::TimedAreaInfo& map)
    : m_encoded(0, true), m_areaCount(map.data.length()) {
  map >>= m_encoded;
}

void PreparedReply::marshal(cdrStream& out) const {
  const bool aligned = reinterpret_cast<std::uintptr_t>(out.outPtr()) % 8 == 0;
  if (aligned && !out.marshal_byte_swap()) {
    // In pieces below the ORB's direct-send size, so that the reply goes out
    // in buffered fragments as a marshalled one does, and a reply above a
    // message limit fails the same way on both sides.
    const auto* octets = static_cast<const CORBA::Octet*>(m_encoded.bufPtr());
    for (std::size_t at = 0; at < size(); at += kPiece) {
      out.put_octet_array(octets + at, static_cast<int>(std::min(kPiece, size() - at)));
    }
    return;
  }
  const std::unique_ptr<ZUV::TimedAreaInfo> map(copy());
  *map >>= out;
}

ZUV::TimedAreaInfo* PreparedReply::copy() const {
  cdrMemoryStream in(m_encoded.bufPtr(), size());
  std::unique_ptr<ZUV::TimedAreaInfo> map(new ZUV::TimedAreaInfo);
  *map <<= in;
  return map.release();
}

}  // namespace itinerix
