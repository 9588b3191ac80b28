/*
 * Keeps the properties, child objects and methods of an object in maps keyed by the lower-cased
 * name, and throws EOleError when a name is not found. A derived server fills the maps through the
 * protected members; clients then reach them through Get, Set, Objeto, Colecao and Chama.
 * Collections own the items their factory makes. A registry shared by the whole process, guarded
 * by a mutex, maps each ProgID to the factory that CreateOleObject calls.
 */
#include "platform/com/Automation.h"

#include <QMutex>

namespace com {

namespace {

QString chave(const QString& nome)
{
    return nome.toLower();
}

// The value converted to the property's kind, as an automation server coerces what it is given.
QVariant convertido(const QString& nome, const QVariant& atual, const QVariant& valor)
{
    // The kind comes from the value held now, and each branch returns that same kind, so a text,
    // Boolean or int property keeps its kind through later calls of Set.
    const int tipo = atual.typeId();
    if (tipo == QMetaType::QString) return valor.isNull() ? QString() : valor.toString();
    if (tipo == QMetaType::Bool) {
        if (valor.typeId() == QMetaType::Bool) return valor;
        bool ok = false;
        const double d = valor.toDouble(&ok);
        if (!ok) throw EOleError(QStringLiteral("Tipo incompatível na propriedade %1").arg(nome));
        // A number other than zero is true, so 2 gives true; a text such as "true" is no number
        // and was refused above.
        return d != 0;
    }
    bool ok = false;
    const double d = valor.toDouble(&ok);
    if (!ok) throw EOleError(QStringLiteral("Tipo incompatível na propriedade %1").arg(nome));
    // The fraction is cut off, not rounded: 2.9 becomes 2.
    if (tipo == QMetaType::Int) return int(d);
    return d;
}

struct Registro
{
    QMutex mutex;
    std::map<QString, TFabricaServidor> servidores;
};

Registro& registro()
{
    // Made on first use, so that a server registered while other static objects are being built
    // finds it ready.
    static Registro r;
    return r;
}

} // namespace

TAutomationObject::~TAutomationObject() = default;

void TAutomationObject::Propriedade(const QString& nome, const QVariant& inicial, bool somenteLeitura)
{
    // The spelling given here is kept beside the lower-cased key, for messages and for
    // atribuidas_.
    propriedades_[chave(nome)] = {nome, inicial, somenteLeitura};
}

void TAutomationObject::Objeto(const QString& nome, std::unique_ptr<TAutomationObject> objeto)
{
    objetos_[chave(nome)] = std::move(objeto);
}

void TAutomationObject::Metodo(const QString& nome, TMetodo metodo)
{
    metodos_[chave(nome)] = std::move(metodo);
}

const TAutomationObject::TPropriedade& TAutomationObject::propriedade(const QString& nome) const
{
    const auto p = propriedades_.find(chave(nome));
    if (p == propriedades_.end()) throw EOleError(QStringLiteral("Nome desconhecido: %1").arg(nome));
    return p->second;
}

QVariant TAutomationObject::Get(const QString& nome) const
{
    return propriedade(nome).valor;
}

void TAutomationObject::Set(const QString& nome, const QVariant& valor)
{
    const TPropriedade& p = propriedade(nome);
    if (p.somenteLeitura) throw EOleError(QStringLiteral("A propriedade %1 é somente leitura").arg(p.nome));
    // convertido may throw; the property then keeps its former value and is not listed as set.
    propriedades_[chave(nome)].valor = convertido(p.nome, p.valor, valor);
    // The declared spelling is listed, so setting the same property in two spellings leaves one
    // entry.
    if (!atribuidas_.contains(p.nome)) atribuidas_ << p.nome;
}

TAutomationObject& TAutomationObject::Objeto(const QString& nome)
{
    const auto o = objetos_.find(chave(nome));
    if (o == objetos_.end()) throw EOleError(QStringLiteral("Nome desconhecido: %1").arg(nome));
    return *o->second;
}

const TAutomationObject& TAutomationObject::Objeto(const QString& nome) const
{
    return const_cast<TAutomationObject*>(this)->Objeto(nome);
}

TAutomationCollection& TAutomationObject::Colecao(const QString& nome)
{
    // An unknown name is already refused by Objeto; a null pointer here means that the object
    // exists but is no collection.
    auto* c = dynamic_cast<TAutomationCollection*>(&Objeto(nome));
    if (!c) throw EOleError(QStringLiteral("%1 não é uma coleção").arg(nome));
    return *c;
}

const TAutomationCollection& TAutomationObject::Colecao(const QString& nome) const
{
    return const_cast<TAutomationObject*>(this)->Colecao(nome);
}

QVariant TAutomationObject::Chama(const QString& metodo, const QVariantList& argumentos)
{
    const auto m = metodos_.find(chave(metodo));
    if (m == metodos_.end()) throw EOleError(QStringLiteral("Nome desconhecido: %1").arg(metodo));
    return m->second(argumentos);
}

TAutomationCollection::TAutomationCollection(TFabricaItem fabrica) : fabrica_(std::move(fabrica))
{
    // Makes Clear callable by name too. The lambda holds this, which stays right because these
    // objects cannot be copied.
    Metodo(QStringLiteral("Clear"), [this](const QVariantList&) {
        Clear();
        return QVariant();
    });
}

void TAutomationCollection::Clear()
{
    // Destroys the items, so references obtained from Add or Item must not be used afterwards.
    itens_.clear();
}

TAutomationObject& TAutomationCollection::Add()
{
    // The vector holds pointers, so when it grows the items stay where they are and earlier
    // references remain valid.
    itens_.push_back(fabrica_());
    return *itens_.back();
}

TAutomationObject& TAutomationCollection::Item(int indice)
{
    if (indice < 0 || indice >= Count())
        throw EOleError(QStringLiteral("Índice fora dos limites: %1").arg(indice));
    return *itens_[std::size_t(indice)];
}

const TAutomationObject& TAutomationCollection::Item(int indice) const
{
    return const_cast<TAutomationCollection*>(this)->Item(indice);
}

void RegisterServer(const QString& progId, TFabricaServidor fabrica)
{
    Registro& r = registro();
    QMutexLocker l(&r.mutex);
    if (fabrica)
        r.servidores[chave(progId)] = std::move(fabrica);
    else
        r.servidores.erase(chave(progId));
}

bool ServerRegistered(const QString& progId)
{
    Registro& r = registro();
    QMutexLocker l(&r.mutex);
    return r.servidores.count(chave(progId)) > 0;
}

std::unique_ptr<TAutomationObject> CreateOleObject(const QString& progId)
{
    // The factory is copied under the lock and called after it is released: a factory that itself
    // registers or creates a server would otherwise block on the same mutex.
    TFabricaServidor fabrica;
    {
        Registro& r = registro();
        QMutexLocker l(&r.mutex);
        const auto s = r.servidores.find(chave(progId));
        if (s != r.servidores.end()) fabrica = s->second;
    }
    if (!fabrica) throw EOleError(QStringLiteral("Classe não registrada: %1").arg(progId));
    return fabrica();
}

} // namespace com
