// One map as the body of a getAreaInfo reply, encoded once when the map is
// set: every call sends these octets instead of copying and marshalling the
// map again, and calls in progress share them.
#ifndef ITINERIX_TOOLS_MAPSERVER_PREPAREDREPLY_H
#define ITINERIX_TOOLS_MAPSERVER_PREPAREDREPLY_H

#include <omniORB4/CORBA.h>

#include <cstddef>

#include "ZUV.hh"

namespace itinerix {

class PreparedReply {
 public:
  explicit PreparedReply(const ZUV::TimedAreaInfo& map);
  PreparedReply(const PreparedReply&) = delete;
  PreparedReply& operator=(const PreparedReply&) = delete;

  CORBA::ULong areaCount() const { return m_areaCount; }
  // Octets of the reply body; the GIOP header adds a few more.
  std::size_t size() const { return m_encoded.bufSize(); }

  // Writes the map to a reply stream: the prepared octets where the stream
  // stands at an 8-octet boundary in this machine's byte order (as GIOP 1.2
  // reply bodies do, so the octets are those the ORB would marshal), else
  // the map marshalled again.
  void marshal(cdrStream& out) const;
  // A copy of the map, for in-process callers; the caller owns it.
  ZUV::TimedAreaInfo* copy() const;

 private:
  cdrMemoryStream m_encoded;
  CORBA::ULong m_areaCount;
};

}  // namespace itinerix

#endif  // ITINERIX_TOOLS_MAPSERVER_PREPAREDREPLY_H
