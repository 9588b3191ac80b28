#pragma once
// Automation objects as their clients see them: properties read and written by name, objects held
// by properties, collections, methods called by name, all decided at run time. A server names what
// its objects have; any other name is refused, as an automation server refuses it. Names are
// matched without regard to case. Servers are registered by their ProgID; a client creates an
// object of a registered server with CreateOleObject.

#include <QString>
#include <QStringList>
#include <QVariant>

#include <functional>
#include <map>
#include <memory>
#include <stdexcept>
#include <vector>

namespace com {

// What an automation server or the registry refuses: an unknown class, property or method, a value
// it does not take, or an error of the server's own work.
class EOleError : public std::runtime_error
{
public:
    explicit EOleError(const QString& m) : std::runtime_error(m.toStdString()) {}
};

class TAutomationCollection;

class TAutomationObject
{
public:
    using TMetodo = std::function<QVariant(const QVariantList&)>;

    TAutomationObject() = default;
    TAutomationObject(const TAutomationObject&) = delete;
    TAutomationObject& operator=(const TAutomationObject&) = delete;
    virtual ~TAutomationObject();

    QVariant Get(const QString& nome) const;
    // A value the property does not take (a text that is no number for a number) is refused.
    void Set(const QString& nome, const QVariant& valor);
    TAutomationObject& Objeto(const QString& nome);
    const TAutomationObject& Objeto(const QString& nome) const;
    TAutomationCollection& Colecao(const QString& nome);
    const TAutomationCollection& Colecao(const QString& nome) const;
    QVariant Chama(const QString& metodo, const QVariantList& argumentos = {});

    // The properties a client set since the object was made, in the order first set.
    const QStringList& Atribuidas() const { return atribuidas_; }

protected:
    // The property's kind is that of its initial value: a number (double or int), a Boolean or a text.
    void Propriedade(const QString& nome, const QVariant& inicial, bool somenteLeitura = false);
    void Objeto(const QString& nome, std::unique_ptr<TAutomationObject> objeto);
    void Metodo(const QString& nome, TMetodo metodo);

private:
    struct TPropriedade
    {
        QString nome;
        QVariant valor;
        bool somenteLeitura = false;
    };
    const TPropriedade& propriedade(const QString& nome) const;

    std::map<QString, TPropriedade> propriedades_;
    std::map<QString, std::unique_ptr<TAutomationObject>> objetos_;
    std::map<QString, TMetodo> metodos_;
    QStringList atribuidas_;
};

// A collection of objects made by the server: Clear empties it, Add makes one more item and gives it.
class TAutomationCollection : public TAutomationObject
{
public:
    using TFabricaItem = std::function<std::unique_ptr<TAutomationObject>()>;
    explicit TAutomationCollection(TFabricaItem fabrica);

    void Clear();
    TAutomationObject& Add();
    int Count() const { return int(itens_.size()); }
    TAutomationObject& Item(int indice);
    const TAutomationObject& Item(int indice) const;

private:
    TFabricaItem fabrica_;
    std::vector<std::unique_ptr<TAutomationObject>> itens_;
};

using TFabricaServidor = std::function<std::unique_ptr<TAutomationObject>()>;

// Registers (or replaces) the server of a ProgID; an empty factory removes it.
void RegisterServer(const QString& progId, TFabricaServidor fabrica);
bool ServerRegistered(const QString& progId);
// A new object of the ProgID's server; "Classe não registrada" when there is none.
std::unique_ptr<TAutomationObject> CreateOleObject(const QString& progId);

} // namespace com
