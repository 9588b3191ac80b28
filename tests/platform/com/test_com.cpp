// Automation objects: names decided at run time and refused when the server does not know them,
// values coerced to the property's kind, collections, and servers found by their ProgID.

#include "platform/com/Automation.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

// Exercises automation objects whose members are looked up by name at run time, through a small
// sample object with typed properties, a collection and a method. Its constructor registers the
// members, and the tests then reach them with Set, Get, Chama and Colecao, expecting EOleError for
// what is refused. The server registry outlives the objects made from it, so the last test takes
// its own entry out again.
class Conta : public com::TAutomationObject
{
public:
    Conta()
    {
        // The initial value also fixes the kind to which later assignments are converted: text,
        // integer, floating point or boolean.
        Propriedade(u"Agencia"_s, QString());
        Propriedade(u"Porta"_s, 0);
        Propriedade(u"Valor"_s, 0.0);
        Propriedade(u"Calcula"_s, false);
        // The final true makes the property read-only, so a later Set throws.
        Propriedade(u"Mascara"_s, u"9999"_s, true);
        // The factory runs on Add, not here. Each Conta has a collection of further Conta objects,
        // so making an item at once would recurse without end.
        Objeto(u"Documentos"_s, std::make_unique<com::TAutomationCollection>([] {
                   auto d = std::make_unique<Conta>();
                   return std::unique_ptr<com::TAutomationObject>(std::move(d));
               }));
        // Captures this, so the method is tied to this very object. It returns the number of
        // arguments, which lets a test see that they arrived.
        Metodo(u"Imprime"_s, [this](const QVariantList& a) {
            ++impressoes;
            return QVariant(a.size());
        });
    }
    int impressoes = 0;
};

TEST(Automation, PropertiesAndMethodsByName)
{
    Conta c;
    c.Set(u"agencia"_s, 1234);
    EXPECT_EQ(c.Get(u"AGENCIA"_s), QVariant(u"1234"_s))
        << "names without regard to case, a text kept as text";
    c.Set(u"Porta"_s, u"25"_s);
    EXPECT_EQ(c.Get(u"Porta"_s).typeId(), QMetaType::Int);
    EXPECT_EQ(c.Get(u"Porta"_s).toInt(), 25);
    c.Set(u"Valor"_s, 12.5);
    c.Set(u"Calcula"_s, 1);
    EXPECT_TRUE(c.Get(u"Calcula"_s).toBool());
    // Names appear as declared, although the first was set as "agencia". Mascara is missing
    // because an initial value does not count as an assignment.
    EXPECT_EQ(c.Atribuidas(), (QStringList{u"Agencia"_s, u"Porta"_s, u"Valor"_s, u"Calcula"_s}));
    EXPECT_EQ(c.Chama(u"imprime"_s, {1, 2}).toInt(), 2);
    EXPECT_EQ(c.impressoes, 1);

    const struct
    {
        const char* caso;
        std::function<void()> f;
    } recusas[] = {
        {"unknown property", [&] { c.Set(u"Agencai"_s, 1); }},
        {"unknown read", [&] { (void)c.Get(u"Nada"_s); }},
        {"read-only", [&] { c.Set(u"Mascara"_s, u"99"_s); }},
        {"not a number", [&] { c.Set(u"Valor"_s, u"doze"_s); }},
        {"unknown method", [&] { c.Chama(u"Envia"_s); }},
        {"unknown object", [&] { (void)c.Objeto(u"Padroes"_s); }},
        {"not a collection", [&] { (void)c.Colecao(u"Agencia"_s); }},
    };
    for (const auto& r : recusas)
        EXPECT_THROW(r.f(), com::EOleError) << r.caso;
    // A refused write must leave the old value in place: neither "99" nor "doze" got through.
    EXPECT_EQ(c.Get(u"Mascara"_s).toString(), u"9999"_s);
    EXPECT_EQ(c.Get(u"Valor"_s).toDouble(), 12.5);
}

TEST(Automation, CollectionsMakeTheirItems)
{
    Conta c;
    com::TAutomationCollection& docs = c.Colecao(u"Documentos"_s);
    docs.Add().Set(u"Agencia"_s, u"1"_s);
    docs.Add().Set(u"Agencia"_s, u"2"_s);
    ASSERT_EQ(docs.Count(), 2);
    // Items count from 0, so 1 is the second of two and 2 is already out of range.
    EXPECT_EQ(docs.Item(1).Get(u"Agencia"_s).toString(), u"2"_s);
    EXPECT_THROW(docs.Item(2), com::EOleError);
    docs.Chama(u"Clear"_s);
    EXPECT_EQ(docs.Count(), 0);
}

TEST(Automation, ServersByProgId)
{
    EXPECT_THROW(com::CreateOleObject(u"Teste.Conta"_s), com::EOleError);
    com::RegisterServer(u"Teste.Conta"_s, [] { return std::make_unique<Conta>(); });
    EXPECT_TRUE(com::ServerRegistered(u"teste.conta"_s));
    auto a = com::CreateOleObject(u"Teste.Conta"_s);
    auto b = com::CreateOleObject(u"Teste.Conta"_s);
    a->Set(u"Agencia"_s, u"1"_s);
    EXPECT_EQ(b->Get(u"Agencia"_s).toString(), QString()) << "each object its own";
    // An empty factory removes the server, which also lets the first check of this test hold if it
    // is repeated in the same process.
    com::RegisterServer(u"Teste.Conta"_s, {});
    EXPECT_THROW(com::CreateOleObject(u"Teste.Conta"_s), com::EOleError);
}

} // namespace
