#pragma once

#include <string_view>

namespace tarn {

class TTarnComponent;

/// An owner that also derives from this hears of the names of its components.
class TOwnedNamesListener {
public:
    /// The component was renamed, or it came to this owner with a name; then `oldName` is empty.
    virtual void OwnedNameChanged(TTarnComponent& component, std::string_view oldName) = 0;

protected:
    ~TOwnedNamesListener() = default;
};

} // namespace tarn
