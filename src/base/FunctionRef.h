#pragma once

#include <memory>
#include <type_traits>
#include <utility>

namespace tarn {

template <class TSignature>
class TFunctionRef;

/// A parameter that takes any lambda without copying it or allocating. It must not outlive the call.
template <class TResult, class... TArgs>
class TFunctionRef<TResult(TArgs...)> {
public:
    template <class TCallable>
    TFunctionRef(const TCallable& callable) requires std::is_invocable_r_v<TResult, const TCallable&, TArgs...>
        : FCallable(std::addressof(callable)), FCall(&Call<TCallable>)
    {}

    TResult operator()(TArgs... args) const { return FCall(FCallable, std::forward<TArgs>(args)...); }

private:
    template <class TCallable>
    static TResult Call(const void* callable, TArgs... args)
    {
        return static_cast<TResult>((*static_cast<const TCallable*>(callable))(std::forward<TArgs>(args)...));
    }

    const void* FCallable;
    TResult (*FCall)(const void*, TArgs...);
};

} // namespace tarn
