#pragma once
// The plain class name of a type ("TimerManager" for ::TimerManager, "Foo" for DAdodaDuda::Foo),
// as singleton nodes are named after their component's class.
#include <string>
#include <typeinfo>

std::string PlainTypeName(const std::type_info& type);

template <class T>
std::string TypeNameOf() {
  return PlainTypeName(typeid(T));
}
