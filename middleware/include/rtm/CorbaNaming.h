// A client of the CORBA naming service that speaks in string names such as
// "host.host_cxt/Foo0.rtc": '/' separates the components, the last '.' in a
// component separates id from kind. Operations throw the CosNaming and
// CORBA exceptions of the underlying calls.
#ifndef RTM_CORBANAMING_H
#define RTM_CORBANAMING_H

#include <omniORB4/CORBA.h>

#include <omniORB4/Naming.hh>
#include <string>

namespace RTC {

class CorbaNaming {
 public:
  explicit CorbaNaming(CORBA::ORB_ptr orb);
  // Throws std::bad_alloc when the root context cannot be reached or narrowed.
  CorbaNaming(CORBA::ORB_ptr orb, const char* name_server);
  // The root context given directly.
  CorbaNaming(CORBA::ORB_ptr orb, CosNaming::NamingContext_ptr root);
  virtual ~CorbaNaming();

  // name_server: "host" or "host:port"; resolved as
  // corbaloc::<name_server>/NameService.
  void init(const char* name_server);
  bool isAlive();

  // Binding with force creates the missing intermediate contexts.
  void bind(const CosNaming::Name& name, CORBA::Object_ptr obj, bool force = true);
  void bindByString(const char* string_name, CORBA::Object_ptr obj, bool force = true);
  void rebind(const CosNaming::Name& name, CORBA::Object_ptr obj, bool force = true);
  void rebindByString(const char* string_name, CORBA::Object_ptr obj, bool force = true);
  // New references.
  CORBA::Object_ptr resolve(const CosNaming::Name& name);
  CORBA::Object_ptr resolve(const char* string_name);
  void unbind(const CosNaming::Name& name);
  void unbind(const char* string_name);
  // All bindings of the context string_name ("" for the root).
  void list(const char* string_name, CosNaming::BindingList_var& bl);
  void list(CosNaming::NamingContext_ptr name_cxt, CORBA::ULong how_many,
            CosNaming::BindingList_var& bl, CosNaming::BindingIterator_var& bi);
  // A new context bound under name; with force the missing parents are
  // created.
  CosNaming::NamingContext_ptr bindNewContext(const CosNaming::Name& name, bool force = true);

  CosNaming::Name toName(const char* string_name);
  char* toString(const CosNaming::Name& name);
  // Borrowed.
  CosNaming::NamingContext_ptr getRootContext();
  CORBA::ORB_ptr getORB();

 private:
  CorbaNaming(const CorbaNaming&);
  CorbaNaming& operator=(const CorbaNaming&);

  void createParents(const CosNaming::Name& name);

  CORBA::ORB_var m_varORB;
  CosNaming::NamingContext_var m_rootContext;
};

}  // namespace RTC

#endif  // RTM_CORBANAMING_H
