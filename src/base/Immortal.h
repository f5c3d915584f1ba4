#pragma once

namespace tarn {

/// The one T of the process, made on first use and never destroyed. For the few objects that the destructors of
/// other static objects may still reach, whatever their order.
template <class T>
T& Immortal()
{
    static T& instance = *new T;
    return instance;
}

} // namespace tarn
