#pragma once

#include "platform/soap/TypeInfo.h"

#include <cstdint>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace nexar::soap {

// Invoke options of an interface; none leaves the runtime's default, RPC style.
enum TInvokeOption : std::uint8_t { ioDefault = 0, ioDocument = 1, ioLiteral = 2 };
using TInvokeOptions = std::uint8_t;

// Multi-reference option of a data-contract class.
enum class TObjectMultiRef : std::uint8_t { ocDefault, ocMultiRef, ocNoMultiRef };

struct MethodEntry {
    std::string internalName;
    std::string externalName;
    std::string returnAttributes;
    int flags;
};

struct ParamEntry {
    std::string methodName;
    std::string paramName;
    std::string externalName;
    std::string attributes;
    int flags;
};

struct InterfaceEntry {
    const TypeInfo* info = nullptr;
    std::string nameSpace;
    std::string wsdlEncoding;
    std::string documentation;
    std::string externalName;
    std::string soapAction;
    bool soapActionRegistered = false;
    TInvokeOptions invokeOptions = ioDefault;
    bool invokeOptionsRegistered = false;
    std::vector<MethodEntry> methods;
    std::vector<ParamEntry> params;
    // Place of the interface's first and latest call among all registry calls of the process.
    std::uint64_t firstCall = 0;
    std::uint64_t lastCall = 0;
};

// The service interfaces the process knows: created with the type registry on first use of
// either, each call under the registry's own lock. Entries are only ever added.
class InterfaceRegistry {
public:
    void RegisterInterface(const TypeInfo& info, std::string_view nameSpace,
                           std::string_view wsdlEncoding, std::string_view documentation,
                           std::string_view externalName);
    void RegisterDefaultSOAPAction(const TypeInfo& info, std::string_view action);
    void RegisterInvokeOptions(const TypeInfo& info, TInvokeOptions options);
    void RegisterMethodInfo(const TypeInfo& info, std::string_view internalName,
                            std::string_view externalName, std::string_view returnAttributes,
                            int flags);
    void RegisterParamInfo(const TypeInfo& info, std::string_view methodName,
                           std::string_view paramName, std::string_view externalName,
                           std::string_view attributes, int flags);

    // Read access for tests and diagnostics: a copy taken under the lock.
    std::vector<InterfaceEntry> interfaces() const;
    std::size_t memoryUsed() const;

private:
    // Raises Exception when the interface has not been registered.
    InterfaceEntry& entryOf(const TypeInfo& info);

    mutable std::mutex lock_;
    std::vector<InterfaceEntry> entries_;
};

enum class XSKind : std::uint8_t { BuiltIn, Class, Array, Enum, Alias };

struct TypeEntry {
    XSKind kind;
    const TypeInfo* info;
    std::string nameSpace;
    std::string name;
    std::string externalName;
    bool scalar = false;
    TObjectMultiRef multiRef = TObjectMultiRef::ocDefault;
    std::uint64_t call = 0; // place among all registry calls of the process
};

struct ExternalPropName {
    const TypeInfo* info;
    std::string propName;
    std::string externalName;
    std::uint64_t call = 0;
};

// The XML-mapped types the process knows, with the built-in XML schema types from the start.
class TypeRegistry {
public:
    void RegisterXSClass(const TypeInfo& info, std::string_view nameSpace, std::string_view name,
                         std::string_view externalName, bool scalar = false,
                         TObjectMultiRef multiRef = TObjectMultiRef::ocDefault);
    // Arrays, enumerations and string aliases.
    void RegisterXSInfo(const TypeInfo& info, std::string_view nameSpace, std::string_view name,
                        std::string_view externalName);
    void RegisterExternalPropName(const TypeInfo& info, std::string_view propName,
                                  std::string_view externalName);

    std::vector<TypeEntry> types() const;
    std::vector<ExternalPropName> externalPropNames() const;
    std::size_t memoryUsed() const;

private:
    friend struct Registries;
    void registerBuiltIns();

    mutable std::mutex lock_;
    std::vector<TypeEntry> entries_;
    std::vector<ExternalPropName> propNames_;
};

// The XML schema namespace of the built-in types.
inline constexpr std::string_view kXMLSchemaNamespace = "http://www.w3.org/2001/XMLSchema";

InterfaceRegistry& InvRegistry();
TypeRegistry& RemClassRegistry();

} // namespace nexar::soap
