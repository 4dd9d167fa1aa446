#include "platform/soap/Registries.h"

#include "platform/core/Exception.h"
#include "platform/soap/XSBuiltIns.h"

#include <atomic>

namespace nexar::soap {

namespace {

std::size_t heapOf(const std::string& text) {
    return text.capacity() > 15 ? text.capacity() + 1 : 0;
}

template <typename... Texts> std::size_t heapOf(const Texts&... texts) {
    return (heapOf(texts) + ...);
}

// Orders the calls of both registries, so readers can tell what was registered first.
std::atomic<std::uint64_t> callCounter{0};

std::uint64_t nextCall() {
    return ++callCounter;
}

} // namespace

// Both registries come to life together, the built-in types registered first.
struct Registries {
    InterfaceRegistry interfaces;
    TypeRegistry types;
    Registries() { types.registerBuiltIns(); }
};

namespace {

Registries& registries() {
    static Registries instance;
    return instance;
}

} // namespace

InterfaceRegistry& InvRegistry() {
    return registries().interfaces;
}

TypeRegistry& RemClassRegistry() {
    return registries().types;
}

void InterfaceRegistry::RegisterInterface(const TypeInfo& info, std::string_view nameSpace,
                                          std::string_view wsdlEncoding,
                                          std::string_view documentation,
                                          std::string_view externalName) {
    std::lock_guard guard(lock_);
    InterfaceEntry entry;
    entry.info = &info;
    entry.nameSpace = nameSpace;
    entry.wsdlEncoding = wsdlEncoding;
    entry.documentation = documentation;
    entry.externalName = externalName;
    entry.firstCall = entry.lastCall = nextCall();
    entries_.push_back(std::move(entry));
}

InterfaceEntry& InterfaceRegistry::entryOf(const TypeInfo& info) {
    for (auto it = entries_.rbegin(); it != entries_.rend(); ++it)
        if (it->info == &info) {
            it->lastCall = nextCall();
            return *it;
        }
    throw Exception(QStringLiteral("Interface %1 of unit %2 is not registered")
                        .arg(QString::fromUtf8(info.name), QString::fromUtf8(info.unit)));
}

void InterfaceRegistry::RegisterDefaultSOAPAction(const TypeInfo& info, std::string_view action) {
    std::lock_guard guard(lock_);
    InterfaceEntry& entry = entryOf(info);
    entry.soapAction = action;
    entry.soapActionRegistered = true;
}

void InterfaceRegistry::RegisterInvokeOptions(const TypeInfo& info, TInvokeOptions options) {
    std::lock_guard guard(lock_);
    InterfaceEntry& entry = entryOf(info);
    entry.invokeOptions = options;
    entry.invokeOptionsRegistered = true;
}

void InterfaceRegistry::RegisterMethodInfo(const TypeInfo& info, std::string_view internalName,
                                           std::string_view externalName,
                                           std::string_view returnAttributes, int flags) {
    std::lock_guard guard(lock_);
    entryOf(info).methods.push_back({std::string(internalName), std::string(externalName),
                                     std::string(returnAttributes), flags});
}

void InterfaceRegistry::RegisterParamInfo(const TypeInfo& info, std::string_view methodName,
                                          std::string_view paramName, std::string_view externalName,
                                          std::string_view attributes, int flags) {
    std::lock_guard guard(lock_);
    entryOf(info).params.push_back({std::string(methodName), std::string(paramName),
                                    std::string(externalName), std::string(attributes), flags});
}

std::vector<InterfaceEntry> InterfaceRegistry::interfaces() const {
    std::lock_guard guard(lock_);
    return entries_;
}

std::size_t InterfaceRegistry::memoryUsed() const {
    std::lock_guard guard(lock_);
    std::size_t bytes = entries_.capacity() * sizeof(InterfaceEntry);
    for (const InterfaceEntry& e : entries_) {
        bytes += heapOf(e.nameSpace, e.wsdlEncoding, e.documentation, e.externalName, e.soapAction);
        bytes +=
            e.methods.capacity() * sizeof(MethodEntry) + e.params.capacity() * sizeof(ParamEntry);
        for (const MethodEntry& m : e.methods)
            bytes += heapOf(m.internalName, m.externalName, m.returnAttributes);
        for (const ParamEntry& p : e.params)
            bytes += heapOf(p.methodName, p.paramName, p.externalName, p.attributes);
    }
    return bytes;
}

void TypeRegistry::RegisterXSClass(const TypeInfo& info, std::string_view nameSpace,
                                   std::string_view name, std::string_view externalName,
                                   bool scalar, TObjectMultiRef multiRef) {
    std::lock_guard guard(lock_);
    entries_.push_back({XSKind::Class, &info, std::string(nameSpace), std::string(name),
                        std::string(externalName), scalar, multiRef, nextCall()});
}

void TypeRegistry::RegisterXSInfo(const TypeInfo& info, std::string_view nameSpace,
                                  std::string_view name, std::string_view externalName) {
    XSKind kind = XSKind::BuiltIn;
    switch (info.kind) {
    case TypeKind::Array:
        kind = XSKind::Array;
        break;
    case TypeKind::Enum:
        kind = XSKind::Enum;
        break;
    case TypeKind::Alias:
        kind = XSKind::Alias;
        break;
    case TypeKind::Simple:
        break;
    case TypeKind::Class:
    case TypeKind::Interface:
        throw Exception(QStringLiteral("%1 is registered as a class or an interface, not as XML "
                                       "type information")
                            .arg(QString::fromUtf8(info.name)));
    }
    std::lock_guard guard(lock_);
    entries_.push_back({kind, &info, std::string(nameSpace), std::string(name),
                        std::string(externalName), false, TObjectMultiRef::ocDefault, nextCall()});
}

void TypeRegistry::RegisterExternalPropName(const TypeInfo& info, std::string_view propName,
                                            std::string_view externalName) {
    std::lock_guard guard(lock_);
    propNames_.push_back({&info, std::string(propName), std::string(externalName), nextCall()});
}

std::vector<TypeEntry> TypeRegistry::types() const {
    std::lock_guard guard(lock_);
    return entries_;
}

std::vector<ExternalPropName> TypeRegistry::externalPropNames() const {
    std::lock_guard guard(lock_);
    return propNames_;
}

std::size_t TypeRegistry::memoryUsed() const {
    std::lock_guard guard(lock_);
    std::size_t bytes =
        entries_.capacity() * sizeof(TypeEntry) + propNames_.capacity() * sizeof(ExternalPropName);
    for (const TypeEntry& e : entries_)
        bytes += heapOf(e.nameSpace, e.name, e.externalName);
    for (const ExternalPropName& p : propNames_)
        bytes += heapOf(p.propName, p.externalName);
    return bytes;
}

void TypeRegistry::registerBuiltIns() {
    struct BuiltIn {
        const TypeInfo* info;
        const char* xmlName;
    };
    static const BuiltIn builtIns[] = {
        {&xs::UnicodeString, "string"}, {&xs::WideString, "string"}, {&xs::Byte, "unsignedByte"},
        {&xs::SmallInt, "short"},       {&xs::Integer, "int"},       {&xs::Int64, "long"},
        {&xs::Boolean, "boolean"},      {&xs::Double, "double"},     {&xs::Variant, "anyType"},
        {&xs::DateTime, "dateTime"},    {&xs::Decimal, "decimal"},
    };
    for (const BuiltIn& b : builtIns)
        entries_.push_back({XSKind::BuiltIn, b.info, std::string(kXMLSchemaNamespace), b.xmlName,
                            std::string(), false, TObjectMultiRef::ocDefault, nextCall()});
}

} // namespace nexar::soap
