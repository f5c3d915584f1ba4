#pragma once

#include <type_traits>
#include <utility>

namespace tarn {

/// What makes two delegates equal, whatever their signature.
struct TDelegateKey {
    void* Object = nullptr;
    void (*Function)() = nullptr;

    bool operator==(const TDelegateKey&) const = default;
};

template <class TSignature>
class TDelegate;

/// A callback that can be compared: a plain function, or a method with its object (see Bind). It owns nothing, so it
/// must be withdrawn before the object goes.
template <class TResult, class... TArgs>
class TDelegate<TResult(TArgs...)> {
public:
    using TFunction = TResult (*)(TArgs...);
    using TMethodCall = TResult (*)(void* object, TArgs...);

    TDelegate() = default;
    explicit TDelegate(TDelegateKey key) : FKey(key) {}
    TDelegate(void* object, TMethodCall call) : FKey{object, reinterpret_cast<void (*)()>(call)} {}

    /// From a function, a lambda without captures or nullptr.
    template <class TCallable>
    TDelegate(TCallable function) requires std::is_convertible_v<TCallable, TFunction>
        : FKey{nullptr, reinterpret_cast<void (*)()>(static_cast<TFunction>(function))}
    {}

    TResult operator()(TArgs... args) const
    {
        if (FKey.Object)
            return reinterpret_cast<TMethodCall>(FKey.Function)(FKey.Object, std::forward<TArgs>(args)...);
        return reinterpret_cast<TFunction>(FKey.Function)(std::forward<TArgs>(args)...);
    }

    explicit operator bool() const { return FKey.Function != nullptr; }
    bool operator==(const TDelegate&) const = default;

    TDelegateKey Key() const { return FKey; }

private:
    TDelegateKey FKey;
};

using TSimpleNotifyEvent = TDelegate<void()>;

namespace detail {

template <auto Method, class TMethod = decltype(Method)>
struct TBinder;

template <auto Method, class TResult, class TClass, class... TArgs, bool NoExcept>
struct TBinder<Method, TResult (TClass::*)(TArgs...) noexcept(NoExcept)> {
    static TResult Call(void* object, TArgs... args)
    {
        return (static_cast<TClass*>(object)->*Method)(std::forward<TArgs>(args)...);
    }

    static TDelegate<TResult(TArgs...)> Bind(const TClass* object) { return {const_cast<TClass*>(object), &Call}; }
};

template <auto Method, class TResult, class TClass, class... TArgs, bool NoExcept>
struct TBinder<Method, TResult (TClass::*)(TArgs...) const noexcept(NoExcept)>
    : TBinder<Method, TResult (TClass::*)(TArgs...)> {};

} // namespace detail

/// The delegate that calls a method on an object: `Bind<&TFoo::Changed>(this)`.
template <auto Method, class TObject>
auto Bind(TObject* object)
{
    return detail::TBinder<Method>::Bind(object);
}

} // namespace tarn
