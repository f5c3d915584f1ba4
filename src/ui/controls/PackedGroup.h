#pragma once

#include "ui/UserInterface.h"

namespace tarn {

/// Base of the controls that line up their children, by setting their anchors.
class TTarnPackedGroup : public TTarnUserInterface {
    TARN_COMPONENT

    /// Between the edges and the children.
    float Padding() const { return FPadding; }
    void SetPadding(float value) { Change(FPadding, value, chRectangle); }
    /// Between the children.
    float Spacing() const { return FSpacing; }
    void SetSpacing(float value) { Change(FSpacing, value, chRectangle); }

    bool AutoSizeWidth() const { return FAutoSizeWidth; }
    void SetAutoSizeWidth(bool value) { Change(FAutoSizeWidth, value, chRectangle); }
    bool AutoSizeHeight() const { return FAutoSizeHeight; }
    void SetAutoSizeHeight(bool value) { Change(FAutoSizeHeight, value, chRectangle); }

    /// An image of the theme behind the children. A design that asks for it gets a warning.
    bool Frame() const { return FFrame; }
    void SetFrame(bool value) { Change(FFrame, value, chRender); }
    const TTarnColor& FrameColor() const { return FFrameColor; }
    void SetFrameColor(const TTarnColor& value) { Change(FFrameColor, value, chRender); }

    void VisibleChange(TTarnUserInterfaceChanges changes, bool changeInitiatedByChildren = false) override;
    void BeforeRender() override;
    void Render() override;
    TEditorResize EditorAllowResize() const override;

protected:
    /// Anchors the children, and returns the size that they take with the padding, in units.
    virtual TVector2 DoPackChildren() = 0;

    /// For a setting that moves the children but leaves the size.
    template <class T>
    void ChangePacking(T& setting, T value)
    {
        if (std::exchange(setting, value) != value)
            FPackingValid = false;
    }

    void PreferredSize(float& width, float& height) override;
    void Loaded() override;

private:
    void PackChildren();

    float FPadding = 0;
    float FSpacing = 0;
    TTarnColor FFrameColor = White;
    bool FFrame = false;
    bool FAutoSizeWidth = true;
    bool FAutoSizeHeight = true;

    TVector2 FInsideSize;
    bool FPackingValid = false;
    bool FPacking = false;
};

/// A row.
class TTarnHorizontalGroup : public TTarnPackedGroup {
    TARN_COMPONENT

    TVerticalPosition Alignment() const { return FAlignment; }
    void SetAlignment(TVerticalPosition value) { ChangePacking(FAlignment, value); }
    bool LeftToRight() const { return FLeftToRight; }
    void SetLeftToRight(bool value) { ChangePacking(FLeftToRight, value); }

protected:
    TVector2 DoPackChildren() override;

private:
    TVerticalPosition FAlignment = TVerticalPosition::vpMiddle;
    bool FLeftToRight = true;
};

/// A column.
class TTarnVerticalGroup : public TTarnPackedGroup {
    TARN_COMPONENT

    THorizontalPosition Alignment() const { return FAlignment; }
    void SetAlignment(THorizontalPosition value) { ChangePacking(FAlignment, value); }
    bool TopToBottom() const { return FTopToBottom; }
    void SetTopToBottom(bool value) { ChangePacking(FTopToBottom, value); }

protected:
    TVector2 DoPackChildren() override;

private:
    THorizontalPosition FAlignment = THorizontalPosition::hpLeft;
    bool FTopToBottom = true;
};

} // namespace tarn
