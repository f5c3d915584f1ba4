#pragma once

#include "input/InputEvents.h"
#include "math/Color.h"
#include "math/Rectangle.h"
#include "math/persistent/Border.h"
#include "ui/ControlList.h"

namespace tarn {

class TTarnTheme;

enum class TTarnUserInterfaceChange { chRender, chRectangle, chCursor, chExists, chChildren, chChildrenExists };
using TTarnUserInterfaceChanges = TEnumSet<TTarnUserInterfaceChange>;

using TUiNotifyEvent = std::function<void(TTarnUserInterface& sender)>;
using TUiPressReleaseEvent =
    std::function<void(TTarnUserInterface& sender, const TInputPressRelease& event, bool& handled)>;
using TUiMotionEvent = std::function<void(TTarnUserInterface& sender, const TInputMotion& event, bool& handled)>;
using TUiUpdateEvent = std::function<void(TTarnUserInterface& sender, float secondsPassed, bool& handleInput)>;
using TTarnUserInterfaceChangeEvent =
    std::function<void(TTarnUserInterface& sender, TTarnUserInterfaceChanges changes, bool changeInitiatedByChildren)>;

/// Whether an editor may change the size of a control, and if not, why.
struct TEditorResize {
    bool Width = true;
    bool Height = true;
    /// One line for each obstacle.
    std::string Reason;

    void Forbid(bool width, bool height, std::string_view reason);
};

/// Base of every control: a rectangle with children, laid out within its parent.
///
/// Settings are in unscaled units; drawing and events are in container pixels, which are units times UIScale(). The
/// origin is at the bottom left. A parent does not own its children.
///
/// A descendant makes its inner controls with Create(). If it holds them as members instead, or needs its overrides to
/// be called while it goes, its destructor begins with BeginDestruction().
class TTarnUserInterface : public TTarnComponent {
    TARN_COMPONENT

    using enum TTarnUserInterfaceChange;

    static constexpr float DefaultWidth = 100;
    static constexpr float DefaultHeight = 100;

    TTarnUserInterface();
    ~TTarnUserInterface() override;

    // The tree.

    TTarnContainer* Container() const { return FContainer; }
    /// Null for a top-level control too.
    TTarnUserInterface* Parent() const { return FList ? FList->Parent() : nullptr; }

    /// The children from back to front; good until they change.
    TControlSpan Controls() const { return FControls.Items(); }
    TTarnUserInterface& Controls(size_t index) const { return FControls[index]; }
    void SetControls(size_t index, TTarnUserInterface& item) { FControls.SetItem(index, item); }
    size_t ControlsCount() const { return FControls.Count(); }
    std::optional<size_t> IndexOfControl(const TTarnUserInterface& item) const { return FControls.IndexOf(item); }

    void InsertFront(TTarnUserInterface& item) { FControls.InsertFront(item); }
    void InsertFront(TControlSpan items) { FControls.InsertFront(items); }
    void InsertFrontIfNotExists(TTarnUserInterface& item) { FControls.InsertFrontIfNotExists(item); }
    void InsertBack(TTarnUserInterface& item) { FControls.InsertBack(item); }
    void InsertBack(TControlSpan items) { FControls.InsertBack(items); }
    void InsertBackIfNotExists(TTarnUserInterface& item) { FControls.InsertBackIfNotExists(item); }
    void InsertControl(size_t index, TTarnUserInterface& item) { FControls.Insert(index, item); }
    void RemoveControl(TTarnUserInterface& item) { FControls.Remove(item); }
    void ClearControls() { FControls.Clear(); }
    /// In front of all its siblings.
    void MoveToFront();

    /// Ordinary siblings are inserted behind this control.
    bool KeepInFront() const { return FKeepInFront; }
    void SetKeepInFront(bool value) { FKeepInFront = value; }

    /// Without it, the control and its children take no part in drawing, events or layout.
    bool Exists() const { return FExists; }
    void SetExists(bool value);
    bool ExistsInRoot() const;

    std::string DebugName() const;

    // Size. AutoSizeToChildren counts before FullSize, that before the fractions, and they before Width and Height.

    /// These include the border.
    float Width() const { return FWidth; }
    void SetWidth(float value) { Change(FWidth, value, chRectangle); }
    float Height() const { return FHeight; }
    void SetHeight(float value) { Change(FHeight, value, chRectangle); }

    /// Of the parent's inner size; 0 is off.
    float WidthFraction() const { return FWidthFraction; }
    void SetWidthFraction(float value) { Change(FWidthFraction, value, chRectangle); }
    float HeightFraction() const { return FHeightFraction; }
    void SetHeightFraction(float value) { Change(FHeightFraction, value, chRectangle); }

    /// Fills the parent, whatever the anchors and the translation.
    bool FullSize() const { return FFullSize; }
    void SetFullSize(bool value) { Change(FFullSize, value, chRectangle); }
    bool EffectiveFullSize() const { return FFullSize && !FAutoSizeToChildren; }

    bool AutoSizeToChildren() const { return FAutoSizeToChildren; }
    void SetAutoSizeToChildren(bool value);
    float AutoSizeToChildrenPaddingRight() const { return FAutoSizePadding.X; }
    void SetAutoSizeToChildrenPaddingRight(float value);
    float AutoSizeToChildrenPaddingTop() const { return FAutoSizePadding.Y; }
    void SetAutoSizeToChildrenPaddingTop(float value);

    TBorder& Border() { return FBorder; }
    const TBorder& Border() const { return FBorder; }

    /// Without it the scale is 1.
    bool EnableUIScaling() const { return FEnableUIScaling; }
    void SetEnableUIScaling(bool value);
    virtual float UIScale() const { return FLastSeenUIScale; }

    // Position: a point of the control is put on a point of the parent, and then moved by the translation.

    THorizontalPosition HorizontalAnchorSelf() const { return FHorizontalAnchorSelf; }
    void SetHorizontalAnchorSelf(THorizontalPosition value) { Change(FHorizontalAnchorSelf, value, chRectangle); }
    THorizontalPosition HorizontalAnchorParent() const { return FHorizontalAnchorParent; }
    void SetHorizontalAnchorParent(THorizontalPosition value) { Change(FHorizontalAnchorParent, value, chRectangle); }
    TVerticalPosition VerticalAnchorSelf() const { return FVerticalAnchorSelf; }
    void SetVerticalAnchorSelf(TVerticalPosition value) { Change(FVerticalAnchorSelf, value, chRectangle); }
    TVerticalPosition VerticalAnchorParent() const { return FVerticalAnchorParent; }
    void SetVerticalAnchorParent(TVerticalPosition value) { Change(FVerticalAnchorParent, value, chRectangle); }

    const TVector2& Translation() const { return FTranslation; }
    void SetTranslation(const TVector2& value) { Change(FTranslation, value, chRectangle); }
    float HorizontalAnchorDelta() const { return FTranslation.X; }
    void SetHorizontalAnchorDelta(float value) { SetTranslation({value, FTranslation.Y}); }
    float VerticalAnchorDelta() const { return FTranslation.Y; }
    void SetVerticalAnchorDelta(float value) { SetTranslation({FTranslation.X, value}); }

    void Anchor(THorizontalPosition both, float translationX = 0) { Anchor(both, both, translationX); }
    void Anchor(THorizontalPosition self, THorizontalPosition parent, float translationX = 0);
    void Anchor(TVerticalPosition both, float translationY = 0) { Anchor(both, both, translationY); }
    void Anchor(TVerticalPosition self, TVerticalPosition parent, float translationY = 0);

    /// A further shift, kept for old designs.
    float Left() const { return FLeft; }
    void SetLeft(float value) { Change(FLeft, value, chRectangle); }
    float Bottom() const { return FBottom; }
    void SetBottom(float value) { Change(FBottom, value, chRectangle); }

    /// These set Left and Bottom once; unlike anchors, they do not follow later changes.
    void Align(THorizontalPosition self, THorizontalPosition parent, float x = 0);
    void Align(TVerticalPosition self, TVerticalPosition parent, float y = 0);
    void Center();

    // The outcome of the layout, in units.

    /// Relative to the parent's outer corner.
    TFloatRectangle EffectiveRect() const;
    float EffectiveWidth() const;
    float EffectiveHeight() const;
    float EffectiveWidthForChildren() const;
    float EffectiveHeightForChildren() const;
    uint32_t CalculatedWidth() const;
    uint32_t CalculatedHeight() const;
    TRectangle CalculatedRect() const { return EffectiveRect().Round(); }

    // The same in pixels.

    /// Where the control draws, inside its border. Empty while the size of the container is not known.
    TFloatRectangle RenderRect() const;
    TFloatRectangle RenderRectWithBorder() const;
    TRectangle ScreenRect() const { return RenderRect().Round(); }

    /// The size, shifted by Left and Bottom only. The fast one is remembered until a control reports a change, or the
    /// next frame begins.
    TFloatRectangle RectWithoutAnchors() const;
    TFloatRectangle FastRectWithoutAnchors() const;
    /// These two are relative to the parent's outer corner.
    TFloatRectangle ParentRect() const;
    TFloatRectangle RectWithAnchors(bool calculateEvenWithoutContainer = false) const;

    /// Of the outer left-bottom corner.
    TVector2 LocalToContainerTranslation() const;
    /// A local position is in units from the inner left-bottom corner; an unscaled container position is in units.
    TVector2 ContainerToLocalPosition(const TVector2& position, bool containerPositionScaled = true) const;
    TVector2 LocalToContainerPosition(const TVector2& position, bool containerPositionScaled = true) const;

    /// Zero while the size is not known.
    virtual TRectangle ContainerRect() const;
    uint32_t ContainerWidth() const { return ContainerRect().Width; }
    uint32_t ContainerHeight() const { return ContainerRect().Height; }
    virtual bool ContainerSizeKnown() const;

    // Looks.

    const TTarnColor& BorderColor() const { return FBorderColor; }
    void SetBorderColor(const TTarnColor& value) { Change(FBorderColor, value, chRender); }

    /// Cuts the control's own drawing and its children at RenderRect.
    bool ClipChildren() const { return FClipChildren; }
    void SetClipChildren(bool value) { Change(FClipChildren, value, chRender); }

    /// While it lies outside the visible area, the control is not Visible: it is not drawn and gets no events.
    bool Culling() const { return FCulling; }
    void SetCulling(bool value);
    bool Visible() const { return FVisible; }

    TMouseCursor Cursor() const { return FCursor; }
    void SetCursor(TMouseCursor value) { Change(FCursor, value, chCursor); }

    TTarnTheme* CustomTheme() const;
    void SetCustomTheme(TTarnTheme* value);
    /// The custom theme, or else the global one.
    TTarnTheme& Theme() const;

    /// Made to exist while the tooltip is due.
    TTarnUserInterface* TooltipControl() const { return FTooltipControl; }
    void SetTooltipControl(TTarnUserInterface* value);
    virtual bool TooltipExists() const { return TooltipControl() != nullptr; }
    virtual void TooltipRender(const TVector2& /*tooltipPosition*/) {}
    virtual void InternalSetTooltipExists(bool value);

    // Events. Those that return true have handled the event, and nobody else gets it.

    TUiPressReleaseEvent OnPress;
    TUiPressReleaseEvent OnRelease;
    TUiMotionEvent OnMotion;
    TUiUpdateEvent OnUpdate;
    /// Called right after Render.
    TUiNotifyEvent OnRender;
    TTarnUserInterfaceChangeEvent OnVisibleChange;
    TUiNotifyEvent OnInternalMouseEnter;
    TUiNotifyEvent OnInternalMouseLeave;

    bool CapturesEvents() const { return FCapturesEvents; }
    void SetCapturesEvents(bool value) { FCapturesEvents = value; }
    /// A control that covers the whole container also takes positions outside it.
    virtual bool CapturesEventsAtPosition(const TVector2& position) const;

    /// The previews come before the children, the others after them.
    virtual bool PreviewPress(const TInputPressRelease&) { return false; }
    virtual bool PreviewRelease(const TInputPressRelease&) { return false; }
    virtual bool Press(const TInputPressRelease& event);
    virtual bool Release(const TInputPressRelease& event);
    virtual bool Motion(const TInputMotion& event);

    /// From a 3D mouse: an axis with an angle, and a direction with a length.
    virtual bool SensorRotation(double /*x*/, double /*y*/, double /*z*/, double /*angle*/, float /*secondsPassed*/);
    virtual bool SensorTranslation(double /*x*/, double /*y*/, double /*z*/, double /*length*/,
                                   float /*secondsPassed*/);

    /// Once a frame. A control reads held keys only if `handleInput`, and clears it to keep them from those behind.
    virtual void Update(float secondsPassed, bool& handleInput);
    /// False keeps the frames coming while there is no input.
    virtual bool AllowSuspendForInput() const { return true; }
    /// The size of the container changed.
    virtual void Resize() {}
    /// Called on the controller of the pointer lock when it is no longer in use.
    virtual void ReleasePointerLock() {}

    /// Whether the pointer is over the control, or captured by it.
    bool Focused() const { return FFocused; }
    virtual void SetFocused(bool value);

    /// Reports a change to the container and to all ancestors. Whatever alters the size must report chRectangle.
    virtual void VisibleChange(TTarnUserInterfaceChanges changes, bool changeInitiatedByChildren = false);

    // Drawing.

    bool GLInitialized() const { return FGLInitialized; }
    /// An override calls the inherited one.
    virtual void GLContextOpen() { FGLInitialized = true; }
    virtual void GLContextClose() { FGLInitialized = false; }

    /// Before anything of the frame is drawn.
    virtual void BeforeRender() {}
    virtual void Render() {}
    virtual void RenderOverChildren() {}

    /// Draws the border, the control and its children.
    void InternalRecursiveRender(const TRectangle& viewportRect);

    /// These call UIScaleChanged and Resize if they are due.
    void CheckUIScaleChanged();
    void CheckResize();

    /// An override calls the inherited one.
    virtual void InternalSetContainer(TTarnContainer* container);

    /// Has every control work out its rectangle anew.
    static void InternalForgetRectangles() { ++FLayoutEpoch; }

    // Designs.

    /// Whether the inspector may pick the control under the pointer.
    bool EditorSelectOnHover() const { return FEditorSelectOnHover; }
    void SetEditorSelectOnHover(bool value) { FEditorSelectOnHover = value; }

    virtual TEditorResize EditorAllowResize() const;
    void CustomSerialization(TSerializationProcess& process) override;
    void DesignerInfo(std::vector<std::string>& lines) const override;
    void DesignerWarnings(std::vector<std::string>& lines) const override;

protected:
    /// The body of a setter: stores a value that differs, reports the change, and tells whether it did.
    template <class T>
    bool Change(T& setting, const std::type_identity_t<T>& value, TTarnUserInterfaceChanges changes)
    {
        if (setting == value)
            return false;
        setting = value;
        VisibleChange(changes);
        return true;
    }

    /// Called first in every computation of the size.
    virtual void BeforeSizing() {}
    /// May replace the size that the settings propose: in pixels, without the border.
    virtual void PreferredSize(float& /*width*/, float& /*height*/) {}
    virtual void UIScaleChanged() {}

    /// Draws the children.
    virtual void InternalRenderLoop(const TRectangle& viewportRect);

    virtual void DoInternalMouseEnter();
    virtual void DoInternalMouseLeave();

    /// Called once, as the destruction begins. An override calls the inherited one last.
    virtual void Destroying();

    void Loaded() override;

private:
    friend class TControlEvent;
    friend TInternalChildrenControls;

    void SelfFreed(TTarnComponent&) { Destroying(); }
    void ReferenceFreed(TTarnComponent&) { VisibleChange(chRender); }

    TFloatRectangle ComputeRect();
    TVector2 SizeFromChildren();
    void ForgetSizeFromChildren();
    TVector2 InnerOrigin() const;

    bool IsInVisibleArea(const TFloatRectangle& rect) const;
    void RenderBorder(const TFloatRectangle& rect, const TRectangle& viewportRect) const;
    void RenderContents(const TRectangle& viewportRect);

    /// Grows whenever any rectangle may have changed.
    static inline uint64_t FLayoutEpoch = 1;

    TTarnContainer* FContainer = nullptr;
    /// The list that this control is in.
    TInternalChildrenControls* FList = nullptr;
    TInternalChildrenControls FControls{this};
    TFreeNotificationObserver FSelfObserver;

    float FLeft = 0;
    float FBottom = 0;
    float FWidth = DefaultWidth;
    float FHeight = DefaultHeight;
    float FWidthFraction = 0;
    float FHeightFraction = 0;
    TVector2 FAutoSizePadding;
    TVector2 FTranslation;
    THorizontalPosition FHorizontalAnchorSelf = THorizontalPosition::hpLeft;
    THorizontalPosition FHorizontalAnchorParent = THorizontalPosition::hpLeft;
    TVerticalPosition FVerticalAnchorSelf = TVerticalPosition::vpBottom;
    TVerticalPosition FVerticalAnchorParent = TVerticalPosition::vpBottom;
    TBorder FBorder;
    TTarnColor FBorderColor;
    TMouseCursor FCursor = TMouseCursor::mcDefault;
    TObserver<TTarnTheme> FCustomTheme;
    TObserver<TTarnUserInterface> FTooltipControl;

    bool FExists = true;
    bool FFullSize = false;
    bool FAutoSizeToChildren = false;
    bool FEnableUIScaling = true;
    bool FKeepInFront = false;
    bool FCapturesEvents = true;
    bool FClipChildren = false;
    bool FCulling = false;
    bool FEditorSelectOnHover = true;

    bool FVisible = true;
    bool FFocused = false;
    bool FGLInitialized = false;
    int FDisableContextOpenClose = 0;
    float FLastSeenUIScale = 1;
    TVector2Integer FLastSeenContainerSize;
    int64_t FUpdateCalledFrameId = 0;
    /// The event that is being handled, if any.
    std::string_view FProcessingEvent;

    std::optional<TVector2> FSizeFromChildren;
    mutable bool FInsideSizeComputation = false;
    mutable TFloatRectangle FCachedRect;
    mutable uint64_t FCachedRectEpoch = 0;
    /// While the control is being drawn, its rectangle stays what it was at the start.
    bool FCachedRectPinned = false;
};

} // namespace tarn
