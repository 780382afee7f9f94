// getAreaInfo with the reply read by an AreaReplyReader instead of into a
// fresh TimedAreaInfo: the generated stub's call with a call descriptor of
// our own.
#include <omniORB4/CORBA.h>
#include <omniORB4/callDescriptor.h>

#include "component/AreaReplyReader.h"

namespace itinerix {
namespace {

const char* const kNoUserExceptions[] = {nullptr};

class ReadAreaReply : public omniCallDescriptor {
 public:
  ReadAreaReply(AreaReplyReader& reader, PlannerCache& kept, std::vector<Area>& areas)
      : omniCallDescriptor(&callServant, "getAreaInfo", sizeof "getAreaInfo", 0,
                           kNoUserExceptions, 0, 0),
        m_reader(reader),
        m_kept(kept),
        m_areas(areas) {}

  void unmarshalReturnedValues(cdrStream& in) override {
    m_changed = m_reader.read(in, m_kept, m_areas);
  }

  bool changed() const { return m_changed; }

 private:
  // A servant in this process returns its reply as a value: it is read the
  // same way from its encoding.
  static void callServant(omniCallDescriptor* descriptor, omniServant* servant) {
    ReadAreaReply& call = *static_cast<ReadAreaReply*>(descriptor);
    auto* impl = static_cast<ZUV::_impl_AreaInfoService*>(
        servant->_ptrToInterface(ZUV::AreaInfoService::_PD_repoId));
    const ZUV::TimedAreaInfo_var reply = impl->getAreaInfo();
    cdrMemoryStream encoded;
    reply.in() >>= encoded;
    encoded.rewindInputPtr();
    call.unmarshalReturnedValues(encoded);
  }

  AreaReplyReader& m_reader;
  PlannerCache& m_kept;
  std::vector<Area>& m_areas;
  bool m_changed = false;
};

}  // namespace

bool AreaReplyReader::fetch(ZUV::AreaInfoService_ptr service, PlannerCache& kept,
                            std::vector<Area>& areas) {
  ReadAreaReply call(*this, kept, areas);
  service->_invoke(call);
  return call.changed();
}

}  // namespace itinerix
