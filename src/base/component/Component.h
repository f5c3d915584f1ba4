#pragma once

#include "base/Errors.h"
#include "base/component/Observer.h"

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace tarn {

class TComponentClass;
class TSerializationProcess;

struct EComponentError : EError {
    using EError::EError;
};

struct EComponentNotFound : EError {
    using EError::EError;
};

/// Opens the declaration of every component class, and leaves the access public. StaticClass() is defined in the
/// class's source file by its table of properties: see base/component/Property.h.
#define TARN_COMPONENT                                                                                                 \
public:                                                                                                                \
    static const ::tarn::TComponentClass& StaticClass();                                                               \
    const ::tarn::TComponentClass& Class() const override                                                              \
    {                                                                                                                  \
        return StaticClass();                                                                                          \
    }

/// Base of everything that can be saved in a design, loaded from one and shown in the inspector.
///
/// A component either has an owner, which made it with Create() and destroys it with itself, or is an ordinary value.
/// Whoever merely refers to one holds a TObserver. Main thread only.
class TTarnComponent {
public:
    TTarnComponent();
    TTarnComponent(const TTarnComponent&) = delete;
    TTarnComponent& operator=(const TTarnComponent&) = delete;
    virtual ~TTarnComponent();

    static const TComponentClass& StaticClass();
    virtual const TComponentClass& Class() const { return StaticClass(); }
    std::string_view ClassName() const;

    /// Empty, or an identifier that is unique, ignoring case, among the components of the owner.
    const std::string& Name() const { return FName; }
    /// Raises EComponentError. A displayed text that was the old name follows the new one, except while loading.
    void SetName(std::string name);

    TTarnComponent* Owner() const { return FOwner; }

    /// Makes a component that this one owns.
    template <class T, class... TArgs>
    T& Create(TArgs&&... args)
    {
        return Adopt(std::make_unique<T>(std::forward<TArgs>(args)...));
    }

    /// Makes a sub-component that this one owns.
    template <class T, class... TArgs>
    T& CreateSubComponent(std::string name, TArgs&&... args)
    {
        T& made = Create<T>(std::forward<TArgs>(args)...);
        made.SetName(std::move(name));
        made.SetSubComponent();
        return made;
    }

    /// Raises EComponentError when the component's name is taken.
    template <class T>
    T& Adopt(std::unique_ptr<T> component)
    {
        T& adopted = *component;
        AddOwned(std::move(component));
        return adopted;
    }

    /// Has the owner destroy this component now. A component without an owner is not ours to destroy, and stays.
    void Free();

    /// In the order of their making.
    std::vector<TTarnComponent*> Components() const;

    /// The owned component of that name, ignoring case.
    TTarnComponent* FindComponent(std::string_view name) const;

    /// Raises EComponentNotFound when there is none of that name and class.
    template <class T = TTarnComponent>
    T& FindRequiredComponent(std::string_view name) const
    {
        if (T* component = dynamic_cast<T*>(FindComponent(name)))
            return *component;
        throw EComponentNotFound("Cannot find component named \"{}\"", name);
    }

    /// A sub-component is a lifelong part of another component, and is saved inside it, without a name.
    bool IsSubComponent() const { return FIsSubComponent; }
    void SetSubComponent() { FIsSubComponent = true; }

    /// A transient component is never saved.
    bool IsTransient() const { return FIsTransient; }
    void SetTransient() { FIsTransient = true; }

    /// Whether the lists of a design hold this component.
    bool IsSavedInLists() const { return !FIsSubComponent && !FIsTransient; }

    bool IsDestroying() const { return FIsDestroying; }

    /// The reader of designs calls these two around reading the component.
    void InternalLoading() { FIsLoading = true; }
    void InternalLoaded();
    bool IsLoading() const { return FIsLoading; }

    /// The name that the design gave the component, when the reader had to change it.
    std::string InternalOriginalName;

    /// Components such as fonts and sounds that are saved with this one. It does not own them, and one that is
    /// destroyed leaves the list. An index outside it raises EListError.
    size_t NonVisualComponentsCount() const;
    TTarnComponent& NonVisualComponent(size_t index) const;
    std::vector<TTarnComponent*> NonVisualComponents() const;
    void AddNonVisualComponent(TTarnComponent& component);
    void InsertNonVisualComponent(size_t index, TTarnComponent& component);
    void RemoveNonVisualComponent(TTarnComponent& component);

    /// The caption or text that the component displays, if it has one.
    virtual std::string GetInternalText() const { return {}; }
    virtual void SetInternalText(const std::string&) {}

    /// Given a property's name and its text, returns the text to use.
    using TTranslatePropertyEvent =
        std::function<std::string(TTarnComponent& sender, std::string_view propertyName, const std::string& text)>;

    /// Passes every translatable text through `translate`.
    virtual void TranslateProperties(const TTranslatePropertyEvent&) {}

    /// Reads or writes what the published properties do not cover. An override calls the inherited one too.
    virtual void CustomSerialization(TSerializationProcess& process);

    /// Add lines for a visual editor to show.
    virtual void DesignerInfo(std::vector<std::string>&) const {}
    virtual void DesignerWarnings(std::vector<std::string>&) const {}

protected:
    /// Called when the reader of a design has read all of this component.
    virtual void Loaded() {}

    /// Tells the observers that this component is going. A destructor calls it first when their handlers need the
    /// whole object; otherwise it happens by itself.
    void BeginDestruction();

    /// A destructor calls this when the owned components need the whole object while they go.
    void DestroyComponents();

private:
    friend TFreeNotificationObserver;
    struct TLists;

    TLists& Lists();
    void AddOwned(std::unique_ptr<TTarnComponent> component);
    void DestroyOwned(TTarnComponent& component);
    void RequireFreeName(std::string_view name, const TTarnComponent& claimant) const;

    std::string FName;
    TTarnComponent* FOwner = nullptr;
    /// Index in the owner's list.
    size_t FPlaceInOwner = 0;
    TFreeNotificationObserver* FFirstObserver = nullptr;
    /// Made on first use: most components own nothing.
    std::unique_ptr<TLists> FLists;
    bool FIsSubComponent = false;
    bool FIsTransient = false;
    bool FIsLoading = false;
    bool FIsDestroying = false;
};

/// Called with the component that something happened to.
using TNotifyEvent = TDelegate<void(TTarnComponent& sender)>;

/// A component that stands for one value, such as a vector or a colour, in designs and in the inspector.
class TTarnValueComponent : public TTarnComponent {
public:
    /// Whether the value differs from its default, and so has to be saved.
    virtual bool ValueIsStreamed() const = 0;
    virtual std::string ToString() const = 0;
};

} // namespace tarn
