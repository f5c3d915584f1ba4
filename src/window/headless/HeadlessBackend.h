#pragma once

#include "window/backend/WindowBackend.h"

namespace tarn {

/// Windows that nobody sees, on an imaginary screen of 1920 x 1080 pixels at 96 dpi. It needs no display.
class THeadlessBackend : public TWindowBackend {
public:
    std::string_view Name() const override { return "Headless"; }
    TPixelSize ScreenSize() const override;
    std::unique_ptr<TNativeWindow> CreateWindow(const TNativeWindowSettings& settings,
                                                TNativeWindowHost& host) override;
    void CollectEvents(bool wait) override;
};

} // namespace tarn
