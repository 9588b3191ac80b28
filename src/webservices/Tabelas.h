#pragma once

// The shape of the generated registration tables (RegistroGerado.cpp): per module its type
// descriptors, its interfaces with their operation tables, and the registrations in the order the
// load makes them.

#include "platform/soap/Types.h"

#include <cstdint>

namespace ws::gerado {

enum class R : std::uint8_t
{
    Interface, // a: interface; s1 namespace, s2 encoding, s3 SOAP-action template; n 1 for document style
    Method,    // a: interface; s1 operation, s2 return name; n options
    Param,     // a: interface; s1 operation, s2 parameter, s3 namespace text; n options
    Class,     // a: type; s1 namespace, s2 name, s3 external name
    Info,      // a: type; s1 namespace, s2 name, s3 external name
    Prop,      // a: type; s1 member, s2 external name
};

struct Registro
{
    R op;
    int a;
    const char* s1;
    const char* s2;
    const char* s3;
    int n;
};

struct Modulo
{
    const char* nome;
    const ::soap::TypeInfo* tipos;
    int numTipos;
    const ::soap::InterfaceInfo* interfaces;
    int numInterfaces;
    const Registro* registros;
    int numRegistros;
};

// In load order.
extern const Modulo modulos[];
extern const int numModulos;

} // namespace ws::gerado
