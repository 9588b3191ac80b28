#include "platform/soap/InvokableRegistry.h"
#include "platform/soap/RemotableRegistry.h"

#include <gtest/gtest.h>

#include <string>

using namespace soap;

namespace {

const MethodDecl ops[] = {{"averbaCTe", nullptr, 0, "WideString"}, {"execute", nullptr, 0, nullptr}};
const InterfaceInfo ITest{"ITest", "UTest", "{00000000-0000-0000-0000-000000000001}", ops, 2};
const InterfaceInfo IOther{"IOther", "UTest", "{00000000-0000-0000-0000-000000000002}", ops, 2};
const InterfaceInfo INoTable{"INoTable", "UTest", "{00000000-0000-0000-0000-000000000003}", nullptr, 0};

const MemberInfo membrosRetorno2[] = {{"Codigo", xoOptional}, {"Mensagem", xoOptional | xoNillable}};
const TypeInfo Retorno2{"Retorno2", "UTest", TypeKind::Class, nullptr, membrosRetorno2, 2};
const TypeInfo Retorno{"Retorno", "UTest", TypeKind::Class, &Retorno2};
const TypeInfo Avulsa{"Avulsa", "UTest", TypeKind::Class};
const TypeInfo ArrayOfX{"ArrayOfX", "UTest", TypeKind::Array};

} // namespace

TEST(InvokableRegistry, SecondRegistrationKeepsTheFirstNamespaceAndEncoding)
{
    TInvokableClassRegistry r;
    r.RegisterInterface(&ITest, "urn:first", "utf-8");
    r.RegisterInterface(&ITest, "urn:second", "ISO-8859-1");
    ASSERT_EQ(r.Count(), 1u);
    const InterfaceEntry* e = r.GetInterfaceEntry(&ITest);
    EXPECT_EQ(e->Namespace, "urn:first");
    EXPECT_EQ(e->WSDLEncoding, "utf-8");
    EXPECT_TRUE(e->HasNamespace);
    EXPECT_EQ(e->Name, "ITest");
    EXPECT_EQ(e->UnitName, "UTest");
}

TEST(InvokableRegistry, EmptyNamespaceIsDerivedFromModuleAndInterface)
{
    TInvokableClassRegistry r;
    r.RegisterInterface(&ITest);
    EXPECT_EQ(r.GetInterfaceEntry(&ITest)->Namespace, "urn:UTest-ITest");
    EXPECT_FALSE(r.GetInterfaceEntry(&ITest)->HasNamespace);
}

TEST(InvokableRegistry, InterfaceWithoutOperationTableIsRefused)
{
    TInvokableClassRegistry r;
    EXPECT_THROW(r.RegisterInterface(&INoTable, "urn:x"), ERemotableException);
    EXPECT_EQ(r.Count(), 0u);
}

TEST(InvokableRegistry, SoapActions)
{
    struct Case
    {
        const char* name;
        bool registerAction;
        const char* tmpl;
        const char* op;
        const char* expected;
    };
    const Case cases[] = {
        {"empty template gives an empty action", true, "", "execute", ""},
        {"no template: namespace, # and operation", false, "", "averbaCTe", "urn:ATMWebSvr#averbaCTe"},
        {"template with the marker", true, "urn:ATMWebSvr#%operationName%", "averbaCTe",
         "urn:ATMWebSvr#averbaCTe"},
        {"only the first marker is replaced", true, "a/%operationName%/%operationName%", "x",
         "a/x/%operationName%"},
        {"template without the marker", true, "urn:fixed", "execute", "urn:fixed"},
    };
    for (const Case& c : cases) {
        TInvokableClassRegistry r;
        r.RegisterInterface(&ITest, "urn:ATMWebSvr", "ISO-8859-1");
        if (c.registerAction) r.RegisterDefaultSOAPAction(&ITest, c.tmpl);
        EXPECT_EQ(r.GetActionURIOfInfo(&ITest, c.op), c.expected) << c.name;
    }
}

TEST(InvokableRegistry, RegistrationsForAnUnknownInterfaceAreDropped)
{
    TInvokableClassRegistry r;
    r.RegisterDefaultSOAPAction(&ITest, "x");
    r.RegisterInvokeOptions(&ITest, TInvokeOption::ioDocument);
    r.RegisterMethodInfo(&ITest, "execute", "", "[ReturnName=\"return\"]", 9);
    r.RegisterParamInfo(&ITest, "execute", "arg0", "", "", 8);
    EXPECT_EQ(r.Count(), 0u);
    r.RegisterInterface(&ITest, "urn:x");
    const InterfaceEntry* e = r.GetInterfaceEntry(&ITest);
    EXPECT_FALSE(e->HasDefaultSOAPAction);
    EXPECT_EQ(e->InvokeOptions, 0);
    EXPECT_TRUE(e->Methods.empty());
}

TEST(InvokableRegistry, InvokeOptionsAddOrReplace)
{
    TInvokableClassRegistry r;
    r.RegisterInterface(&ITest, "urn:x");
    r.RegisterInvokeOptions(&ITest, TInvokeOption::ioDocument);
    r.RegisterInvokeOptions(&ITest, TInvokeOption::ioLiteral);
    EXPECT_EQ(r.GetInterfaceEntry(&ITest)->InvokeOptions,
              invokeOptionBit(TInvokeOption::ioDocument) | invokeOptionBit(TInvokeOption::ioLiteral));
    r.RegisterInvokeOptions(&ITest, invokeOptionBit(TInvokeOption::ioSOAP12));
    EXPECT_EQ(r.GetInterfaceEntry(&ITest)->InvokeOptions, invokeOptionBit(TInvokeOption::ioSOAP12));
}

TEST(InvokableRegistry, MethodInfoReplacesAndIgnoresLetterCase)
{
    TInvokableClassRegistry r;
    r.RegisterInterface(&ITest, "urn:x");
    r.RegisterMethodInfo(&ITest, "execute", "", "[ReturnName=\"a\"]", 5);
    r.RegisterMethodInfo(&ITest, "EXECUTE", "ext", "[ReturnName=\"return\"]", 9);
    r.RegisterMethodInfo(&ITest, "notAnOperation", "", "", 1); // not compared with the operations
    const InterfaceEntry* e = r.GetInterfaceEntry(&ITest);
    ASSERT_EQ(e->Methods.size(), 2u);
    EXPECT_EQ(e->Methods[0].Name, "execute");
    EXPECT_EQ(e->Methods[0].ExtName, "ext");
    EXPECT_EQ(e->Methods[0].ReturnName, "[ReturnName=\"return\"]");
    EXPECT_EQ(e->Methods[0].XMLOptions, 9);
}

TEST(InvokableRegistry, ParamInfoAddsOptionsAndReplacesTexts)
{
    TInvokableClassRegistry r;
    r.RegisterInterface(&ITest, "urn:x");
    r.RegisterParamInfo(&ITest, "execute", "arg0", "a", "[Namespace=\"urn:a\"]", 4);
    r.RegisterParamInfo(&ITest, "Execute", "ARG0", "", "[ArrayItemName=\"fields\"]", 8);
    const MethodEntry* m = r.GetMethodEntry(&ITest, "execute");
    ASSERT_NE(m, nullptr);
    ASSERT_EQ(m->Params.size(), 1u);
    EXPECT_EQ(m->Params[0].XMLOptions, 12);
    EXPECT_EQ(m->Params[0].ExtName, "");
    EXPECT_EQ(m->Params[0].Namespace, "[ArrayItemName=\"fields\"]");
}

TEST(InvokableRegistry, InterfacesResolveByGuid)
{
    TInvokableClassRegistry r;
    r.RegisterInterface(&ITest, "urn:t");
    r.RegisterInterface(&IOther, "urn:o");
    EXPECT_EQ(r.GetInterfaceEntryByGUID(IOther.GUID)->Info, &IOther);
    EXPECT_EQ(r.GetNamespaceByGUID(ITest.GUID), "urn:t");
    EXPECT_EQ(r.GetInterfaceEntryByGUID("{unknown}"), nullptr);
}

TEST(RemotableRegistry, BuiltInsAreRegisteredFirst)
{
    TRemotableTypeRegistry r;
    bool scalar = false;
    EXPECT_EQ(r.URIToClass(XMLSchemaNameSpace, "dateTime", scalar), &xs::TXSDateTime);
    EXPECT_TRUE(scalar);
    EXPECT_EQ(r.URIToClass(XMLSchemaNameSpace, "decimal", scalar), &xs::TXSDecimal);
    EXPECT_TRUE(scalar);
    const struct
    {
        const char* xml;
        const TypeInfo* info;
    } simple[] = {{"string", &xs::string},   {"int", &xs::Integer},       {"long", &xs::Int64},
                  {"short", &xs::SmallInt},  {"unsignedByte", &xs::Byte}, {"double", &xs::Double},
                  {"boolean", &xs::Boolean}, {"anyType", &xs::Variant}};
    for (const auto& s : simple) {
        const TRemRegEntry* e = r.Find(XMLSchemaNameSpace, s.xml);
        ASSERT_NE(e, nullptr) << s.xml;
        EXPECT_EQ(e->Info, s.info) << s.xml;
        EXPECT_EQ(e->ClassType, nullptr) << s.xml;
    }
    // wide text is registered under "string" too, after the first
    ASSERT_NE(r.FirstEntryOf(&xs::WideString), nullptr);
    EXPECT_EQ(r.FirstEntryOf(&xs::WideString)->Name, "string");
}

TEST(RemotableRegistry, ClassRegisteredTwice)
{
    TRemotableTypeRegistry r;
    r.RegisterXSClass(&Avulsa, "urn:a", "Avulsa", "A1");
    r.RegisterXSClass(&Avulsa, "urn:b", "Avulsa", "A2");
    ASSERT_EQ(r.EntriesOf(&Avulsa).size(), 1u);
    EXPECT_EQ(r.FirstEntryOf(&Avulsa)->URI, "urn:a");
    EXPECT_EQ(r.FirstEntryOf(&Avulsa)->ExtName, "A1");
    r.RegisterXSClass(&Avulsa, "urn:b", "Outra");
    ASSERT_EQ(r.EntriesOf(&Avulsa).size(), 2u);
    std::string uri, name;
    r.ClassToURI(&Avulsa, uri, name);
    EXPECT_EQ(uri, "urn:a");
    EXPECT_EQ(name, "A1");
    bool scalar = true;
    EXPECT_EQ(r.URIToClass("urn:b", "Outra", scalar), &Avulsa);
    EXPECT_FALSE(scalar);
}

TEST(RemotableRegistry, EmptyNamesAreDerived)
{
    TRemotableTypeRegistry r;
    r.RegisterXSInfo(&ArrayOfX);
    EXPECT_EQ(r.FirstEntryOf(&ArrayOfX)->URI, "urn:UTest");
    EXPECT_EQ(r.FirstEntryOf(&ArrayOfX)->Name, "ArrayOfX");
    // a repeated registration without a name finds any entry of the type
    r.RegisterXSInfo(&ArrayOfX, "urn:other", "");
    EXPECT_EQ(r.EntriesOf(&ArrayOfX).size(), 1u);
}

TEST(RemotableRegistry, UnregisteredClassIsRegisteredWhenResolved)
{
    TRemotableTypeRegistry r;
    const std::size_t before = r.Count();
    std::string uri, name;
    r.ClassToURI(&Avulsa, uri, name);
    EXPECT_EQ(uri, "urn:UTest");
    EXPECT_EQ(name, "Avulsa");
    EXPECT_EQ(r.Count(), before + 1);
}

TEST(RemotableRegistry, TypeClassAnswersBeforeItsElementClass)
{
    TRemotableTypeRegistry r;
    r.RegisterXSClass(&Retorno2, "urn:s", "Retorno2", "Retorno");
    r.RegisterXSClass(&Retorno, "urn:s", "Retorno");
    bool scalar = true;
    EXPECT_EQ(r.URIToClass("urn:s", "Retorno", scalar), &Retorno2);
    EXPECT_EQ(r.URIToClass("urn:s", "Retorno2", scalar), nullptr); // the XML name is the external name
    EXPECT_EQ(r.URIToClass("urn:other", "Retorno", scalar), nullptr);
    EXPECT_EQ(r.Find("urn:s", "retorno"), nullptr); // exact comparison
}

TEST(RemotableRegistry, ItemNames)
{
    TRemotableTypeRegistry r;
    r.RegisterExternalPropName(&Retorno2, "Itens", "[ArrayItemName=\"lost\"]"); // before its class: dropped
    r.RegisterXSClass(&Retorno2, "urn:s", "Retorno2", "Retorno");
    EXPECT_EQ(r.GetExternalPropName(&Retorno2, "Itens"), "Itens");
    r.RegisterExternalPropName(&Retorno2, "Itens", "[ArrayItemName=\"first\"]");
    r.RegisterExternalPropName(&Retorno2, "Itens", "[ArrayItemName=\"second\"]");
    EXPECT_EQ(r.FirstEntryOf(&Retorno2)->PropNames.size(), 2u);
    EXPECT_EQ(r.GetExternalPropName(&Retorno2, "Itens"), "[ArrayItemName=\"first\"]");
    EXPECT_EQ(r.GetExternalPropName(&Retorno2, "itens"), "itens");
    // found through the parent for the element class, registered or not
    EXPECT_EQ(r.GetExternalPropName(&Retorno, "Itens"), "[ArrayItemName=\"first\"]");
    r.RegisterXSClass(&Retorno, "urn:s", "Retorno");
    EXPECT_EQ(r.GetExternalPropName(&Retorno, "Itens"), "[ArrayItemName=\"first\"]");
}

namespace {

int destroyed = 0;
std::string order;

class Filho : public TRemotable
{
public:
    explicit Filho(char c = '?') : tag(c) {}
    ~Filho() override
    {
        ++destroyed;
        order.push_back(tag);
    }
    char tag;
};

class Pai : public TRemotable
{
public:
    ~Pai() override { destroyMembers(Lista, Objeto); }
    ObjectArray<Filho> Lista;
    Owned<Filho> Objeto;
};

} // namespace

TEST(TypeDescriptions, MembersAreFoundByExactNameUpTheClassLine)
{
    ASSERT_NE(FindMember(&Retorno2, "Mensagem"), nullptr);
    EXPECT_EQ(FindMember(&Retorno2, "Mensagem")->XMLOptions, 5);
    // the element class declares nothing and answers with its type class's member
    EXPECT_EQ(FindMember(&Retorno, "Codigo"), &membrosRetorno2[0]);
    EXPECT_EQ(FindMember(&Retorno, "codigo"), nullptr);
    EXPECT_EQ(FindMember(&Avulsa, "Codigo"), nullptr);
    EXPECT_EQ(FindMember(nullptr, "Codigo"), nullptr);
}

TEST(OwnedMembers, ReplacingFreesTheOldObjectOnce)
{
    destroyed = 0;
    {
        Owned<Filho> o(new Filho);
        o = Owned<Filho>(new Filho);
        EXPECT_EQ(destroyed, 1);
        Owned<Filho>& same = o;
        o = std::move(same); // assigning a holder to itself keeps the object
        EXPECT_EQ(destroyed, 1);
        EXPECT_TRUE(o);
    }
    EXPECT_EQ(destroyed, 2);
}

TEST(OwnedMembers, ArraysFirstInIndexOrderThenObjectsSkippingEmptySlots)
{
    order.clear();
    {
        Pai p;
        ObjectArray<Filho> a;
        a.push_back(Owned<Filho>(new Filho('1')));
        a.push_back(Owned<Filho>());
        a.push_back(Owned<Filho>(new Filho('3')));
        p.Lista = std::move(a);
        p.Objeto = Owned<Filho>(new Filho('o'));
    }
    EXPECT_EQ(order, "13o");
}
