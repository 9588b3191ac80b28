#include "platform/vcl/Component.h"

#include <QMetaObject>

#include <cxxabi.h>

#include <atomic>
#include <cstdlib>
#include <typeinfo>

namespace vcl {

Exception::Exception(const QString& message) : std::runtime_error(message.toStdString()), message_(message)
{
}

EAbort::EAbort() : Exception(QStringLiteral("Operation aborted"))
{
}

void Abort()
{
    throw EAbort();
}

QString ExceptionMessage(const std::exception& e)
{
    if (auto* own = dynamic_cast<const Exception*>(&e)) return own->Message();
    return QString::fromUtf8(e.what());
}

TComponent::~TComponent()
{
    destroying_ = true;
    DestroyComponents();
    if (owner_) owner_->components_.removeOne(this);
}

QString TComponent::Name() const
{
    return self_ ? self_->objectName() : QString();
}

void TComponent::SetName(const QString& name)
{
    if (!self_ || self_->objectName() == name) return;
    if (owner_ && !name.isEmpty()) {
        TComponent* other = owner_->FindComponent(name);
        if (other && other != this)
            throw EComponentError(QStringLiteral("Já existe um componente com o nome %1").arg(name));
    }
    self_->setObjectName(name);
}

QString TComponent::ClassName() const
{
    // The dynamic type itself, so that a subclass is its own class with or without Q_OBJECT.
    const char* mangled = typeid(*this).name();
    int status = 0;
    char* demangled = abi::__cxa_demangle(mangled, nullptr, nullptr, &status);
    QString n = QString::fromLatin1(status == 0 && demangled ? demangled : mangled);
    std::free(demangled);
    int colon = int(n.lastIndexOf(QLatin1String("::")));
    return colon < 0 ? n : n.mid(colon + 2);
}

TComponent* TComponent::FindComponent(const QString& name) const
{
    if (name.isEmpty()) return nullptr;
    for (TComponent* c : components_)
        if (c->Name().compare(name, Qt::CaseInsensitive) == 0) return c;
    return nullptr;
}

void TComponent::InsertComponent(TComponent* component)
{
    if (!component || component->owner_ == this) return;
    if (component->owner_) component->owner_->RemoveComponent(component);
    component->owner_ = this;
    components_.append(component);
}

void TComponent::RemoveComponent(TComponent* component)
{
    if (!component || component->owner_ != this) return;
    components_.removeOne(component);
    component->owner_ = nullptr;
}

void TComponent::DestroyComponents()
{
    // Freeing one component may free others with it (a panel takes its buttons along), and each
    // leaves the list as it goes, so the list is read again after every step.
    while (!components_.isEmpty()) {
        TComponent* c = components_.takeLast();
        c->owner_ = nullptr;
        c->Free();
    }
}

namespace {
std::atomic<bool> exiting{false};
} // namespace

bool ProcessExiting() noexcept
{
    return exiting.load(std::memory_order_relaxed);
}

// Handlers registered with atexit run in the reverse order of their registration, interleaved with
// the destructors of static objects: the flag is raised before the destructor of every static object
// whose construction finished before the last registration.
void NoteExitOrder() noexcept
{
    std::atexit([] { exiting.store(true, std::memory_order_relaxed); });
}

void TComponent::Free()
{
    if (ProcessExiting()) return;
    if (!destroying_) {
        destroying_ = true;
        BeforeDestruction();
        DestroyComponents();
    }
    delete self_;
}

void TComponent::InitComponent(QObject* self, TComponent* owner, const QString& name)
{
    self_ = self;
    if (owner) owner->InsertComponent(this);
    if (!name.isEmpty()) SetName(name);
}

TComponent* ComponentOf(const QObject* object)
{
    return dynamic_cast<TComponent*>(const_cast<QObject*>(object));
}

TComponent* RootOwnerOf(QObject* object)
{
    for (QObject* o = object; o; o = o->parent())
        if (TComponent* c = ComponentOf(o); c && c->IsRootOwner()) return c;
    return nullptr;
}

TNonVisualComponent::TNonVisualComponent(TComponent* owner, const QString& name)
    : QObject(owner ? owner->Self() : nullptr)
{
    InitComponent(this, owner, name);
}

} // namespace vcl
