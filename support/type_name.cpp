/*
 * Demangles a type's runtime name and trims it to the bare class name, falling back to the mangled
 * name on failure.
 */
#include "support/type_name.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>

std::string PlainTypeName(const std::type_info& type) {
  int status = 0;
  // The demangler mallocs its result, so free releases it.
  std::unique_ptr<char, void (*)(void*)> demangled(abi::__cxa_demangle(type.name(), nullptr, nullptr, &status),
                                                   std::free);
  std::string name = status == 0 && demangled ? demangled.get() : type.name();
  // Drop template arguments, then the namespaces.
  if (size_t lt = name.find('<'); lt != std::string::npos) name.erase(lt);
  // Were arguments still present, ns::Foo<a::B> would be cut at its last :: and leave B>.
  if (size_t colon = name.rfind("::"); colon != std::string::npos) name.erase(0, colon + 2);
  return name;
}
