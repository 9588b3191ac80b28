#pragma once
// Components: named objects owned by a form (or a data module, or the application) that frees them
// with itself, enumerated in the order of their creation. Controls are owned by their form whatever
// panel they sit on, so a form's component list is flat, as screens walk it.
//
// TComponent is a mixin beside the Qt class of each component; Self() is that Qt object, and its
// objectName is the component's name.

#include <QList>
#include <QObject>
#include <QString>

#include <functional>
#include <stdexcept>

namespace vcl {

// The exception type that screens raise with a user message.
class Exception : public std::runtime_error
{
public:
    explicit Exception(const QString& message);
    const QString& Message() const { return message_; }

private:
    QString message_;
};

// The silent abort: it ends the action in progress and nobody is told.
class EAbort : public Exception
{
public:
    EAbort();
};

class EInvalidOperation : public Exception
{
public:
    using Exception::Exception;
};

class EConvertError : public Exception
{
public:
    using Exception::Exception;
};

class EComponentError : public Exception
{
public:
    using Exception::Exception;
};

[[noreturn]] void Abort();

// The user text of any exception (UTF-8 for the standard ones).
QString ExceptionMessage(const std::exception& e);

using TNotifyEvent = std::function<void(QObject* Sender)>;

// Binds a handler method as an event: OnClick = Method(this, &TF_X::B_SairClick).
template <class C> TNotifyEvent Method(C* object, void (C::*handler)(QObject*))
{
    return [object, handler](QObject* sender) { (object->*handler)(sender); };
}

class TComponent
{
public:
    TComponent(const TComponent&) = delete;
    TComponent& operator=(const TComponent&) = delete;
    virtual ~TComponent();

    // The Qt object of the component; null only for the application.
    QObject* Self() const { return self_; }
    QString Name() const;
    // A name is unique among the components of one owner; a clash raises EComponentError.
    void SetName(const QString& name);
    // The class name without namespace ("TSpeedButton"): the most derived class.
    QString ClassName() const;

    TComponent* Owner() const { return owner_; }
    int ComponentCount() const { return int(components_.size()); }
    TComponent* Components(int index) const { return components_.at(index); }
    const QList<TComponent*>& ComponentList() const { return components_; }
    TComponent* FindComponent(const QString& name) const; // case-insensitive, owned components only
    template <class T> T* Find(const QString& name) const { return dynamic_cast<T*>(FindComponent(name)); }
    void InsertComponent(TComponent* component);
    void RemoveComponent(TComponent* component);
    void DestroyComponents(); // frees the owned components, the last created first

    // Frees the component: its destruction handler first, then what it owns, then itself.
    void Free();

    int Tag = 0;

    // Texts that translations replace; components without them ignore them.
    virtual QString Caption() const { return {}; }
    virtual void SetCaption(const QString&) {}
    virtual QString Hint() const { return {}; }
    virtual void SetHint(const QString&) {}

    // Called once the most derived constructor has run (forms run their creation handler here).
    virtual void AfterConstruction() {}
    // Forms, frames and data modules own the components created under them.
    virtual bool IsRootOwner() const { return false; }

protected:
    TComponent() = default;
    // Every concrete component calls this from its constructor.
    void InitComponent(QObject* self, TComponent* owner, const QString& name);
    // What runs before the owned components are freed (forms run their destruction handler).
    virtual void BeforeDestruction() {}
    bool Destroying() const { return destroying_; }
    void MarkDestroying() { destroying_ = true; }

public:
    // True while the component or one of its owners is being freed: no handler runs then.
    bool InDestruction() const { return destroying_ || (owner_ && owner_->InDestruction()); }

private:
    QObject* self_ = nullptr;
    TComponent* owner_ = nullptr;
    QList<TComponent*> components_;
    bool destroying_ = false;
};

// Clears the variable, then frees what it held: nothing reaches a component through its variable
// while it is being freed.
template <class T> void FreeAndNil(T*& ref)
{
    T* c = ref;
    ref = nullptr;
    if (c) c->Free();
}

// Whether the program is ending (exit() or the end of main has begun running its static
// destructors). From then on Free() does nothing: a form freed by a static object of the program or
// by an unloaded plug-in would reach Qt's own static objects, some of which may already be gone,
// and the process ends anyway. Forms note the point where the ending starts to count (as they are
// made and first shown), so that it comes before every static object made earlier.
bool ProcessExiting() noexcept;
void NoteExitOrder() noexcept;

// The component of a Qt object, when it is one.
TComponent* ComponentOf(const QObject* object);

// The nearest component up the Qt parent chain that owns the components created under it: a form,
// a frame or a data module. Controls and menus created under a widget take it as their owner.
TComponent* RootOwnerOf(QObject* object);

// A plain non-visual component (menus, image lists, timers, dialogs, translations).
class TNonVisualComponent : public QObject, public TComponent
{
    Q_OBJECT
public:
    // The owner is also the Qt parent when it is a Qt object.
    TNonVisualComponent(TComponent* owner, const QString& name);
};

} // namespace vcl
