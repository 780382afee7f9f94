/*
 * Builds one line of text from an exception. describeCurrentException() rethrows the active
 * exception to sort it by type and hands CORBA ones to describe(), which adds the minor code and
 * completion status for system exceptions and a hint when a message exceeded the size limit.
 */
#include "ExceptionText.h"

#include <cxxabi.h>
#include <omniORB4/minorCode.h>

#include <cstdlib>
#include <exception>
#include <memory>
#include <typeinfo>

namespace RTC {
namespace detail {
namespace {

const char* completionText(CORBA::CompletionStatus status) {
  switch (status) {
    case CORBA::COMPLETED_YES:
      return "completed YES";
    case CORBA::COMPLETED_NO:
      return "completed NO";
    case CORBA::COMPLETED_MAYBE:
      return "completed MAYBE";
  }
  // Reached only by a value outside the three enumerators.
  return "completed ?";
}

// omniORB's minor codes for a GIOP message above -ORBgiopMaxMsgSize.
bool isMessageSizeLimit(const CORBA::SystemException& e) {
  if (CORBA::MARSHAL::_downcast(&e) == nullptr) return false;
  switch (e.minor()) {
    case omni::MARSHAL_MessageSizeExceedLimit:
    case omni::MARSHAL_MessageSizeExceedLimitOnClient:
    case omni::MARSHAL_MessageSizeExceedLimitOnServer:
      return true;
    default:
      return false;
  }
}

std::string typeName(const std::type_info& type) {
  int status = 0;
  // __cxa_demangle() returns a buffer from malloc(), hence std::free as the deleter. If demangling
  // fails, the raw type name is used.
  std::unique_ptr<char, void (*)(void*)> name(
      abi::__cxa_demangle(type.name(), nullptr, nullptr, &status), std::free);
  return status == 0 && name ? name.get() : type.name();
}

}  // namespace

std::string describe(const CORBA::Exception& e) {
  const CORBA::SystemException* system = CORBA::SystemException::_downcast(&e);
  if (system == nullptr) return e._name();
  std::string text = e._name();
  const char* minor = system->NP_minorString();
  text += " (";
  // With no symbolic name for the minor code, its number is shown.
  text += minor != nullptr ? minor : std::to_string(system->minor());
  text += ", ";
  text += completionText(system->completed());
  if (isMessageSizeLimit(*system)) {
    text += "; a GIOP message is larger than this process's limit of " +
            std::to_string(omniORB::giopMaxMsgSize()) + " bytes (-ORBgiopMaxMsgSize in corba.args)";
  }
  text += ")";
  return text;
}

std::string describeCurrentException() {
  try {
    // A bare throw with no exception being handled ends the process through std::terminate(), so
    // call this only while one is being handled.
    throw;
  } catch (const CORBA::Exception& e) {
    return describe(e);
  } catch (const std::exception& e) {
    return typeName(typeid(e)) + ": " + e.what();
  } catch (...) {
    return "unknown exception";
  }
}

}  // namespace detail
}  // namespace RTC
