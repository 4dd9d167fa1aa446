#pragma once

#include <cstdint>

namespace nexar::soap {

// Run-time description of a type the SOAP runtime maps to XML: what the registries are handed
// and what a serializer would walk. Every instance is a constant of the unit that declares the
// type.
enum class TypeKind : std::uint8_t {
    Simple,    // a built-in value type (string, integers, Boolean, double, variant)
    Class,     // a data-contract class derived from TRemotable
    Array,     // a named dynamic array
    Enum,      // an enumeration whose value identifiers are the XML values
    Alias,     // a named string type
    Interface, // an invokable service interface
};

// How a published property is written and stored.
enum class MemberStyle : std::uint8_t {
    Optional, // value plus a "_Specified" flag; left out of the message until assigned
    Required, // one field, always stored
    Plain,    // one field of plain wide-string or integer type, no flag word
};

// Bits of a property's or parameter's flag word.
enum : int {
    IS_OPTN = 1,   // the element may be absent
    IS_UNBD = 2,   // the element may repeat
    IS_NLBL = 4,   // the element may be sent as nil
    IS_UNQL = 8,   // the element name carries no namespace
    IS_REF = 128,  // the element refers to a global element
    kNoFlags = -1, // the property carries no flag word at all
};

struct TypeInfo;

struct PropInfo {
    const char* name;
    const TypeInfo* type;
    int flags; // kNoFlags when the property has none
    MemberStyle style;
};

enum class ParamDirection : std::uint8_t { In, InOut, Out };

struct ParamInfo {
    const char* name;
    const TypeInfo* type;
    ParamDirection direction;
};

struct MethodInfo {
    const char* name;
    const ParamInfo* params;
    std::uint16_t paramCount;
    const TypeInfo* result; // null when the operation returns nothing
};

struct TypeInfo {
    TypeKind kind;
    const char* name;
    const char* unit; // the declaring unit; built-ins belong to "XSBuiltIns"
    // Class: the base class (null for direct descendants of TRemotable) and the declared
    // properties. Array: the item type. Alias: the aliased type.
    const TypeInfo* base = nullptr;
    const PropInfo* props = nullptr;
    std::uint16_t propCount = 0;
    // Enum: the value identifiers in order.
    const char* const* values = nullptr;
    std::uint16_t valueCount = 0;
    // Interface: identifier and operations in declaration order.
    const char* guid = nullptr;
    const MethodInfo* methods = nullptr;
    std::uint16_t methodCount = 0;
};

} // namespace nexar::soap
