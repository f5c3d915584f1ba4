#pragma once

#include <memory>
#include <string>

namespace tarn {

/// A clipboard that only this program sees. A window back end registers a descendant that uses the system's.
class TTarnClipboard {
public:
    virtual ~TTarnClipboard() = default;

    virtual std::string GetAsText() { return FContents; }
    virtual void SetAsText(const std::string& text) { FContents = text; }

private:
    std::string FContents;
};

TTarnClipboard& Clipboard();

/// Destroys the previous clipboard. Null goes back to one of the program's own.
void RegisterClipboard(std::unique_ptr<TTarnClipboard> clipboard);

} // namespace tarn
