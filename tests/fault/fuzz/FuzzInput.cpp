/*
 * Splits a fuzz input into mode, cycle parameters and map, obtains a reply from the map octets and
 * runs a planning cycle over it. The reply is either built by the structural reader or
 * unmarshalled by omniORB, and in the second case the component's own reader is checked on the
 * same octets. A body the ORB rejects ends the run before planning, but findings about the reader
 * are still reported. The encoding functions do the reverse and put the same header in front of a
 * body.
 */
#include "FuzzInput.h"

#include <omniORB4/CORBA.h>

#include <cstring>
#include <utility>

#include "ByteReader.h"
#include "PlanningCycle.h"
#include "ReplyReaderCheck.h"
#include "StructuralMap.h"

namespace itinerix {
namespace fuzz {

namespace {

// omniORB aligns relative to the buffer's address: give the body an address
// that is a multiple of 8, as a received GIOP body has.
class AlignedCopy {
 public:
  // Dividing and adding one always leaves room and never gives an empty vector: 12 octets take two
  // words, 16 take three. The size test keeps memcpy away from a pointer that may be null for an
  // empty body.
  AlignedCopy(const std::uint8_t* data, std::size_t size) : m_words(size / 8 + 1) {
    if (size) std::memcpy(m_words.data(), data, size);
  }
  void* data() { return m_words.data(); }

 private:
  std::vector<std::uint64_t> m_words;
};

// Decodes with the ORB's unmarshalling, and checks the component's own
// reader against it on the same octets.
bool decodeReply(const std::uint8_t* data, std::size_t size, bool bigEndian,
                 ZUV::TimedAreaInfo& reply, std::string& rejection,
                 std::vector<std::string>& violations) {
  AlignedCopy body(data, size);
  // The stream reads from the copy's memory in place, so body has to outlive it.
  cdrMemoryStream stream(body.data(), size);
  // The argument states whether the data is little-endian, not whether to swap, hence the
  // negation; encodeReply sets it the same way.
  stream.setByteSwapFlag(!bigEndian);
  bool decoded = true;
  try {
    reply <<= stream;
  } catch (const CORBA::SystemException& e) {
    rejection =
        std::string(e._name()) + " (" + (e.NP_minorString() ? e.NP_minorString() : "?") + ")";
    decoded = false;
  }
  // Runs after a rejection too; the null pointer then tells the check that there is no decoded
  // reply to compare with.
  violations = checkReplyReader(stream, decoded ? &reply : nullptr);
  return decoded;
}

}  // namespace

FuzzOutcome runFuzzInput(const std::uint8_t* data, std::size_t size) {
  FuzzOutcome outcome;
  ByteReader in(data, size);
  const std::uint8_t mode = in.u8();
  const CycleParams params = readCycleParams(in);
  ZUV::TimedAreaInfo reply;
  std::vector<std::string> readerViolations;
  // The structural bit wins: when it is set, the byte-order bit has no effect and readerViolations
  // stays empty.
  if (mode & kStructural) {
    reply = readStructuralMap(in);
  } else if (!decodeReply(in.rest(), in.restSize(), (mode & kBigEndian) != 0, reply,
                          outcome.rejection, readerViolations)) {
    outcome.report.violations = std::move(readerViolations);
    return outcome;
  }
  outcome.decoded = true;
  outcome.report = runPlanningCycle(reply, params);
  // Appended after planning because the assignment above replaces the whole report.
  outcome.report.violations.insert(outcome.report.violations.end(), readerViolations.begin(),
                                   readerViolations.end());
  return outcome;
}

std::vector<std::uint8_t> encodeReply(const ZUV::TimedAreaInfo& reply, bool bigEndian) {
  cdrMemoryStream stream;
  // Set before marshalling, since it governs how the values are written.
  stream.setByteSwapFlag(!bigEndian);
  reply >>= stream;
  // Copied out because the buffer belongs to the stream and goes away with it.
  const auto* begin = static_cast<const std::uint8_t*>(stream.bufPtr());
  return std::vector<std::uint8_t>(begin, begin + stream.bufSize());
}

std::vector<std::uint8_t> rawCdrInput(const CycleParams& params,
                                      const std::vector<std::uint8_t>& body, bool bigEndian) {
  ByteWriter out;
  out.u8(bigEndian ? kBigEndian : 0);
  writeCycleParams(out, params);
  out.bytes(body);
  return out.data();
}

std::vector<std::uint8_t> cdrInput(const CycleParams& params, const ZUV::TimedAreaInfo& reply,
                                   bool bigEndian) {
  return rawCdrInput(params, encodeReply(reply, bigEndian), bigEndian);
}

std::vector<std::uint8_t> structuralInput(const CycleParams& params,
                                          const std::vector<std::uint8_t>& mapOctets) {
  ByteWriter out;
  out.u8(kStructural);
  writeCycleParams(out, params);
  out.bytes(mapOctets);
  return out.data();
}

}  // namespace fuzz
}  // namespace itinerix
