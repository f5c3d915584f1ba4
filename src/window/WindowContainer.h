#pragma once

#include "ui/Container.h"

namespace tarn {

class TTarnWindow;

/// The container that fills a window.
class TWindowContainer final : public TTarnContainer {
public:
    explicit TWindowContainer(TTarnWindow& window) : FWindow(window) {}
    ~TWindowContainer() override { ReleaseControls(); }

    /// For the window, to call while it can still answer the controls.
    using TTarnContainer::ReleaseControls;

    int PixelsWidth() const override;
    int PixelsHeight() const override;
    TRectangle PixelsRect() const override;
    bool GLInitialized() const override;
    bool Focused() const override;
    void Invalidate() override;
    void SetInternalCursor(TMouseCursor cursor) override;

    using TTarnContainer::SaveScreen;
    std::unique_ptr<TRGBImage> SaveScreen(const TRectangle& rect) override;

private:
    class TPointerLock;

    void SystemSetMousePosition(const TVector2& position) override;
    std::unique_ptr<TTarnAbstractPointerLock> CreatePointerLock() override;

    TTarnWindow& FWindow;
};

} // namespace tarn
