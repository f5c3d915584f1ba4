#pragma once

#include "ui/controls/ScrollViewCustom.h"

namespace tarn {

class TTarnScrollView;

/// The content of a scroll view, which makes it. It takes the size of its children.
class TTarnScrollArea : public TTarnUserInterface {
    TARN_COMPONENT

    /// Raises EError when the view has its area already.
    explicit TTarnScrollArea(const TTarnScrollView& view);
};

/// Scrolls the children of its ScrollArea.
class TTarnScrollView : public TTarnScrollViewCustom {
    TARN_COMPONENT

    TTarnScrollView();

    TTarnScrollArea& ScrollArea() const { return *FScrollArea; }

    float Scroll() const override { return FScrollArea->Translation().Y; }
    void SetScroll(float value) override;
    float PageSize() const override { return EffectiveHeightForChildren(); }
    float CompleteSize() const override { return FScrollArea->EffectiveHeight(); }

protected:
    /// The area saves it, as its translation.
    bool ScrollIsStored() const override { return false; }

private:
    friend TTarnScrollArea;

    TTarnScrollArea* FScrollArea = nullptr;
};

/// Keeps only the numbers, for an application that draws the content itself.
class TTarnScrollViewManual : public TTarnScrollViewCustom {
    TARN_COMPONENT

    /// Called after each change of Scroll.
    TUiNotifyEvent OnChange;

    float Scroll() const override { return FScroll; }
    void SetScroll(float value) override;
    float PageSize() const override { return FPageSize; }
    void SetPageSize(float value);
    float CompleteSize() const override { return FCompleteSize; }
    void SetCompleteSize(float value);

protected:
    virtual void DoScrollChange();
    void Loaded() override;
    bool ScrollIsStored() const override { return true; }

private:
    float FScroll = 0;
    float FPageSize = 1;
    float FCompleteSize = 10;
};

} // namespace tarn
