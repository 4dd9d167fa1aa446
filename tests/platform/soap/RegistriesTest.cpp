#include "platform/soap/Registries.h"
#include "platform/core/Exception.h"
#include "platform/soap/Census.h"
#include "platform/soap/XSBuiltIns.h"

#include <gtest/gtest.h>
#include <set>
#include <thread>

namespace {

using namespace nexar::soap;

const TypeInfo kService{TypeKind::Interface, "IService", "TestUnit"};
const TypeInfo kOther{TypeKind::Interface, "IOther", "TestUnit"};
const TypeInfo kRecord{TypeKind::Class, "Record2", "TestUnit"};
const TypeInfo kRecords{TypeKind::Array, "ArrayOfRecord", "TestUnit", &kRecord};
const TypeInfo kState{TypeKind::Enum, "State", "TestUnit"};
const TypeInfo kThreaded{TypeKind::Class, "Threaded", "ThreadUnit"};

const InterfaceEntry* find(const std::vector<InterfaceEntry>& entries, const TypeInfo& info) {
    for (const InterfaceEntry& e : entries)
        if (e.info == &info)
            return &e;
    return nullptr;
}

TEST(Registries, TheBuiltInSchemaTypesComeWithTheFirstUseOfEitherRegistry) {
    InvRegistry().interfaces();
    std::set<std::string> names;
    for (const TypeEntry& e : RemClassRegistry().types())
        if (e.kind == XSKind::BuiltIn) {
            EXPECT_EQ(e.nameSpace, kXMLSchemaNamespace);
            names.insert(e.name);
        }
    for (const char* name : {"string", "int", "long", "short", "unsignedByte", "boolean", "double",
                             "dateTime", "decimal"})
        EXPECT_TRUE(names.count(name)) << name;
    EXPECT_EQ(&InvRegistry(), &InvRegistry());
}

TEST(Registries, KeepEveryValueOfTheInterfaceCallsInTheirOrder) {
    InterfaceRegistry& r = InvRegistry();
    r.RegisterInterface(kService, "http://tempuri.org/", "utf-8", "", "");
    r.RegisterDefaultSOAPAction(kService, "");
    r.RegisterInvokeOptions(kService, ioDocument);
    r.RegisterMethodInfo(kService, "Find", "", "[ReturnName=\"FindResult\"]", 5);
    r.RegisterParamInfo(kService, "Find", "filter", "", "[Namespace=\"urn:x\"]", 4);
    r.RegisterParamInfo(kService, "Find", "FindResult", "", "", 4);
    r.RegisterInterface(kOther, "urn:other", "", "", "");

    const auto entries = r.interfaces();
    const InterfaceEntry* e = find(entries, kService);
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->nameSpace, "http://tempuri.org/");
    EXPECT_EQ(e->wsdlEncoding, "utf-8");
    EXPECT_TRUE(e->soapActionRegistered) << "an empty action is still a registered one";
    EXPECT_EQ(e->soapAction, "");
    EXPECT_TRUE(e->invokeOptionsRegistered);
    EXPECT_EQ(e->invokeOptions, ioDocument);
    ASSERT_EQ(e->methods.size(), 1u);
    EXPECT_EQ(e->methods[0].returnAttributes, "[ReturnName=\"FindResult\"]");
    EXPECT_EQ(e->methods[0].flags, 5);
    ASSERT_EQ(e->params.size(), 2u);
    EXPECT_EQ(e->params[0].paramName, "filter");
    EXPECT_EQ(e->params[0].attributes, "[Namespace=\"urn:x\"]");
    EXPECT_EQ(e->params[1].paramName, "FindResult");
    const InterfaceEntry* other = find(entries, kOther);
    ASSERT_NE(other, nullptr);
    EXPECT_FALSE(other->soapActionRegistered);
    EXPECT_FALSE(other->invokeOptionsRegistered);
    EXPECT_LT(e->lastCall, other->firstCall);
}

TEST(Registries, RefuseMetadataForAnInterfaceNotRegistered) {
    static const TypeInfo stranger{TypeKind::Interface, "IStranger", "TestUnit"};
    EXPECT_THROW(InvRegistry().RegisterMethodInfo(stranger, "Op", "", "", 5), nexar::Exception);
    EXPECT_THROW(InvRegistry().RegisterDefaultSOAPAction(stranger, "x"), nexar::Exception);
}

TEST(Registries, TellClassesArraysAndEnumerationsApart) {
    TypeRegistry& r = RemClassRegistry();
    const auto before = censusByUnit()["TestUnit"];
    r.RegisterXSClass(kRecord, "urn:t", "Record2", "Record");
    r.RegisterExternalPropName(kRecord, "Items", "[ArrayItemName=\"Item\"]");
    r.RegisterXSInfo(kRecords, "urn:t", "ArrayOfRecord", "");
    r.RegisterXSInfo(kState, "urn:t", "State", "");
    EXPECT_THROW(r.RegisterXSInfo(kRecord, "urn:t", "Record2", ""), nexar::Exception);

    const auto after = censusByUnit()["TestUnit"];
    EXPECT_EQ(after.classes - before.classes, 1u);
    EXPECT_EQ(after.arrays - before.arrays, 1u);
    EXPECT_EQ(after.enums - before.enums, 1u);
    EXPECT_EQ(after.propNames - before.propNames, 1u);
    const auto types = r.types();
    const auto it = std::find_if(types.begin(), types.end(),
                                 [](const TypeEntry& t) { return t.info == &kRecord; });
    ASSERT_NE(it, types.end());
    EXPECT_EQ(it->externalName, "Record");
    EXPECT_FALSE(it->scalar);
    EXPECT_EQ(it->multiRef, TObjectMultiRef::ocDefault);
}

TEST(Registries, GuardEachCallSoConcurrentAddsAreAllKept) {
    constexpr int kThreads = 4;
    constexpr int kCalls = 500;
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t)
        threads.emplace_back([] {
            for (int i = 0; i < kCalls; ++i) {
                RemClassRegistry().RegisterXSClass(kThreaded, "urn:t", "Threaded", "");
                RemClassRegistry().RegisterExternalPropName(kThreaded, "P", "");
            }
        });
    for (std::thread& t : threads)
        t.join();
    std::set<std::uint64_t> calls;
    for (const TypeEntry& e : RemClassRegistry().types())
        if (e.info == &kThreaded)
            calls.insert(e.call);
    for (const ExternalPropName& p : RemClassRegistry().externalPropNames())
        if (p.info == &kThreaded)
            calls.insert(p.call);
    EXPECT_EQ(calls.size(), 2u * kThreads * kCalls) << "every call kept, each with its own place";
}

} // namespace
