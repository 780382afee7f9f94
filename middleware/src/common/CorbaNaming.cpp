/*
 * Works on a CORBA naming service through one root context, which init() looks up from a corbaloc
 * address or the caller supplies. Names given as text are parsed by toName() before the
 * CosNaming::Name form runs. A binding call first tries the name as it stands; if that raises
 * NotFound and force is set, createParents() adds the contexts above it and the call is repeated
 * once. Binding, resolving and unbinding need a root, so the constructor that takes only an ORB
 * must be followed by init().
 */
#include "rtm/CorbaNaming.h"

#include <new>

namespace RTC {
namespace {

// A string component "id.kind": the last unescaped '.' separates.
CosNaming::NameComponent toComponent(const std::string& text) {
  std::string::size_type dot = std::string::npos;
  for (std::string::size_type i = 0; i < text.size(); ++i) {
    if (text[i] == '\\') {
      // Skips the character after a backslash, so in "a\.b.c" the first dot is passed over and the
      // second one separates.
      ++i;
    } else if (text[i] == '.') {
      dot = i;
    }
  }
  CosNaming::NameComponent component;
  component.id = CORBA::string_dup(text.substr(0, dot).c_str());
  // The temporary from substr() lives until the end of this full expression, so string_dup() still
  // copies valid text.
  component.kind = CORBA::string_dup(dot == std::string::npos ? "" : text.substr(dot + 1).c_str());
  return component;
}

CosNaming::Name prefix(const CosNaming::Name& name, CORBA::ULong length) {
  CosNaming::Name result;
  result.length(length);
  for (CORBA::ULong i = 0; i < length; ++i) result[i] = name[i];
  return result;
}

}  // namespace

CorbaNaming::CorbaNaming(CORBA::ORB_ptr orb) : m_varORB(CORBA::ORB::_duplicate(orb)) {}

CorbaNaming::CorbaNaming(CORBA::ORB_ptr orb, const char* name_server)
    : m_varORB(CORBA::ORB::_duplicate(orb)) {
  try {
    init(name_server);
  } catch (...) {
    // Whatever init() raises leaves the constructor as std::bad_alloc, so the cause is not passed
    // on.
    throw std::bad_alloc();
  }
  // _narrow() yields nil rather than an exception for an object that is not a naming context, so
  // init() can return normally without a usable root.
  if (CORBA::is_nil(m_rootContext)) throw std::bad_alloc();
}

CorbaNaming::CorbaNaming(CORBA::ORB_ptr orb, CosNaming::NamingContext_ptr root)
    : m_varORB(CORBA::ORB::_duplicate(orb)),
      m_rootContext(CosNaming::NamingContext::_duplicate(root)) {}

CorbaNaming::~CorbaNaming() = default;

void CorbaNaming::init(const char* name_server) {
  // "host:2809" becomes "corbaloc::host:2809/NameService".
  const std::string location =
      std::string("corbaloc::") + (name_server ? name_server : "") + "/NameService";
  CORBA::Object_var object = m_varORB->string_to_object(location.c_str());
  m_rootContext = CosNaming::NamingContext::_narrow(object);
}

bool CorbaNaming::isAlive() {
  try {
    // The nil test must come first, since _non_existent() is a call on the referenced object. An
    // exception from that call counts as not alive.
    return !CORBA::is_nil(m_rootContext) && !m_rootContext->_non_existent();
  } catch (...) {
    return false;
  }
}

void CorbaNaming::bind(const CosNaming::Name& name, CORBA::Object_ptr obj, bool force) {
  try {
    m_rootContext->bind(name, obj);
  } catch (const CosNaming::NamingContext::NotFound&) {
    // Without force the caller sees the original NotFound. Other exceptions, such as AlreadyBound
    // for a name in use, pass through in either case.
    if (!force) throw;
    createParents(name);
    m_rootContext->bind(name, obj);
  }
}

void CorbaNaming::bindByString(const char* string_name, CORBA::Object_ptr obj, bool force) {
  bind(toName(string_name), obj, force);
}

void CorbaNaming::rebind(const CosNaming::Name& name, CORBA::Object_ptr obj, bool force) {
  try {
    // Unlike bind(), this replaces an object already bound to the name, so it raises no
    // AlreadyBound for it.
    m_rootContext->rebind(name, obj);
  } catch (const CosNaming::NamingContext::NotFound&) {
    if (!force) throw;
    createParents(name);
    m_rootContext->rebind(name, obj);
  }
}

void CorbaNaming::rebindByString(const char* string_name, CORBA::Object_ptr obj, bool force) {
  rebind(toName(string_name), obj, force);
}

// The caller owns the returned reference and has to release it, for instance by holding it in a
// _var.
CORBA::Object_ptr CorbaNaming::resolve(const CosNaming::Name& name) {
  return m_rootContext->resolve(name);
}

CORBA::Object_ptr CorbaNaming::resolve(const char* string_name) {
  return resolve(toName(string_name));
}

void CorbaNaming::unbind(const CosNaming::Name& name) { m_rootContext->unbind(name); }

void CorbaNaming::unbind(const char* string_name) { unbind(toName(string_name)); }

void CorbaNaming::list(const char* string_name, CosNaming::BindingList_var& bl) {
  CosNaming::NamingContext_var context;
  if (string_name == nullptr || *string_name == '\0') {
    // context releases its reference at the end of the function, so it needs a duplicate here to
    // leave the root's own count intact.
    context = CosNaming::NamingContext::_duplicate(m_rootContext.in());
  } else {
    CORBA::Object_var object = resolve(string_name);
    context = CosNaming::NamingContext::_narrow(object);
    if (CORBA::is_nil(context)) throw CosNaming::NamingContext::NotFound();
  }
  CosNaming::BindingIterator_var iterator;
  list(context, 100, bl, iterator);
}

void CorbaNaming::list(CosNaming::NamingContext_ptr name_cxt, CORBA::ULong how_many,
                       CosNaming::BindingList_var& bl, CosNaming::BindingIterator_var& bi) {
  // how_many limits one reply, not the result: with 250 bindings and how_many 100, this call
  // brings at most 100 and the loop below fetches the others. A nil iterator means the first reply
  // held them all.
  name_cxt->list(how_many, bl.out(), bi.out());
  if (CORBA::is_nil(bi)) return;
  // Collect the rest so that callers see every binding.
  CosNaming::BindingList_var more;
  while (bi->next_n(how_many, more.out())) {
    const CORBA::ULong offset = bl->length();
    bl->length(offset + more->length());
    for (CORBA::ULong i = 0; i < more->length(); ++i) bl[offset + i] = more[i];
  }
  // The iterator is an object in the server; releasing the reference alone would not remove it
  // there.
  bi->destroy();
}

CosNaming::NamingContext_ptr CorbaNaming::bindNewContext(const CosNaming::Name& name, bool force) {
  try {
    return m_rootContext->bind_new_context(name);
  } catch (const CosNaming::NamingContext::NotFound&) {
    if (!force) throw;
    createParents(name);
    return m_rootContext->bind_new_context(name);
  }
}

// Every call goes to the root context with a compound name, so that a
// timeout set on the root reference covers all of them.
void CorbaNaming::createParents(const CosNaming::Name& name) {
  // Goes from the outermost context inwards, because each one needs its parent to exist. For a/b/c
  // it creates a, then a/b, and leaves the last component to the caller; a name of one component
  // creates nothing.
  for (CORBA::ULong length = 1; length < name.length(); ++length) {
    try {
      CosNaming::NamingContext_var created = m_rootContext->bind_new_context(prefix(name, length));
    } catch (const CosNaming::NamingContext::AlreadyBound&) {
      // An existing context (or object) stays as it is.
    }
  }
}

CosNaming::Name CorbaNaming::toName(const char* string_name) {
  CosNaming::Name name;
  const std::string text(string_name ? string_name : "");
  std::string::size_type begin = 0;
  // The bound includes text.size(), so that a trailing slash gives one last empty part. Empty
  // parts are dropped: "/a//b/" yields a and b, while null, "" and "/" leave no component and
  // raise InvalidName.
  while (begin <= text.size()) {
    const std::string::size_type slash = text.find('/', begin);
    const std::string part =
        text.substr(begin, slash == std::string::npos ? std::string::npos : slash - begin);
    if (!part.empty()) {
      const CORBA::ULong length = name.length();
      name.length(length + 1);
      name[length] = toComponent(part);
    }
    if (slash == std::string::npos) break;
    begin = slash + 1;
  }
  if (name.length() == 0) throw CosNaming::NamingContext::InvalidName();
  return name;
}

char* CorbaNaming::toString(const CosNaming::Name& name) {
  std::string text;
  for (CORBA::ULong i = 0; i < name.length(); ++i) {
    if (i != 0) text += '/';
    text += static_cast<const char*>(name[i].id);
    const std::string kind(name[i].kind);
    if (!kind.empty()) text += "." + kind;
  }
  return CORBA::string_dup(text.c_str());
}

// Returns the reference without duplicating it: it stays owned by this object, and a caller that
// keeps it longer must duplicate it.
CosNaming::NamingContext_ptr CorbaNaming::getRootContext() { return m_rootContext.in(); }

CORBA::ORB_ptr CorbaNaming::getORB() { return m_varORB.in(); }

}  // namespace RTC
