#pragma once

#include "ui/Container.h"

namespace tarn {

class TNamedReferences;
class TTarnComponentFactory;

/// These make the components of a design, all owned by `owner`, and return the root. They raise
/// EInvalidComponentFile unless that is a control.
TTarnUserInterface& UserInterfaceLoad(std::string_view url, TTarnComponent& owner);
TTarnUserInterface& UserInterfaceLoad(const TTarnComponentFactory& factory, TTarnComponent& owner);

/// One screen or mode of the application: a full-size control in the container's stack of views. All started views are
/// drawn, and only the front one is resumed.
///
/// Destroying a started view stops it. For its own Pause and Stop to be called then, a view without an owner begins its
/// destructor with BeginDestruction().
class TTarnView : public TTarnUserInterface {
    TARN_COMPONENT

    struct TInsertedDesign {
        TTarnUserInterface& Ui;
        /// Freeing it frees the whole design.
        TTarnComponent& UiOwner;
    };

    /// Whether each step in the life of a view is logged.
    static inline bool LogViewChanges = false;

    TTarnView();
    ~TTarnView() override;

    /// Makes a view that nobody has to keep: it is freed when it stops.
    template <class T, class... TArgs>
    static T& CreateUntilStopped(TArgs&&... args)
    {
        T& view = OwnerUntilStopped().Create<T>(std::forward<TArgs>(args)...);
        view.FFreeWhenStopped = true;
        return view;
    }
    bool FreeWhenStopped() const { return FFreeWhenStopped; }

    /// These change the stack of the main container.
    static void Push(TTarnView* view) { RequireMainContainer().PushView(view); }
    static void Pop() { RequireMainContainer().PopView(); }
    static void Pop(const TTarnView& currentTopMostView) { RequireMainContainer().PopView(currentTopMostView); }

    /// The steps of its life. They must not change the stack.
    virtual void Start() {}
    virtual void Resume() {}
    virtual void Pause() {}
    virtual void Stop() {}
    /// Right after Stop.
    virtual void Finish() {}

    bool Active() const { return StartContainer() != nullptr; }
    bool Resumed() const { return FResumed; }
    TTarnContainer* StartContainer() const { return FStartContainer; }
    /// Before the start, the main container, so that a view can lay itself out. Raises EError when there is none.
    TTarnContainer& PredictedContainer() const;
    TTarnContainer* Container() const { return &PredictedContainer(); }

    /// Keeps all input from what is behind the view.
    bool InterceptInput() const { return FInterceptInput; }
    void SetInterceptInput(bool value) { FInterceptInput = value; }

    /// An owner for components that are to go when the view stops.
    TTarnComponent& FreeAtStop();

    /// Calls it in the first update after the view has been drawn. Starting the view forgets earlier requests.
    void WaitForRenderAndCall(std::function<void(TTarnView& sender)> event);

    /// The design that is loaded at each start, and freed at each stop.
    const std::string& DesignUrl() const { return FDesignUrl; }
    void SetDesignUrl(std::string value);
    /// Keeps the design parsed and its resources loaded, for a quick start.
    bool DesignPreload() const { return FDesignPreload; }
    void SetDesignPreload(bool value);
    TTarnUserInterface* DesignLoaded() const { return FDesignLoaded; }

    /// Raises EError while no design is loaded, and EComponentNotFound for a required one that is missing.
    TTarnComponent* DesignedComponent(std::string_view name, bool required = true) const;

    /// Loads a further design in front of the children.
    TInsertedDesign InsertUserInterface(std::string_view designUrl, TTarnComponent& finalOwner);

    TRectangle ContainerRect() const override;
    bool ContainerSizeKnown() const override { return true; }
    float UIScale() const override;
    bool Press(const TInputPressRelease& event) override;
    bool Release(const TInputPressRelease& event) override;
    bool Motion(const TInputMotion& event) override;
    void Update(float secondsPassed, bool& handleInput) override;
    void Render() override;

protected:
    /// A field that is added here points at the designed component of its name for as long as there is one.
    TNamedReferences& DesignedFields() { return *FDesignedFields; }

    void Destroying() override;

private:
    friend TViewStack;
    using TCallbacks = std::vector<std::function<void(TTarnView&)>>;

    static TTarnComponent& OwnerUntilStopped();
    static TTarnContainer& RequireMainContainer();

    void InternalStart(TTarnContainer& container);
    void InternalResume();
    void InternalPause();
    void InternalStop();
    void LogChange(std::string_view step) const;
    void RunCallbacks();

    void LoadDesign();
    void PreloadDesign();
    void UnPreloadDesign();

    /// A container stops its views before it goes.
    TTarnContainer* FStartContainer = nullptr;
    /// The stack that was last asked to take the view.
    TObserver<TViewStack> FStack;
    bool FResumed = false;
    bool FInterceptInput = false;
    bool FFreeWhenStopped = false;
    std::unique_ptr<TTarnComponent> FFreeAtStop;
    TCallbacks FWaitingForRender;
    TCallbacks FCallBeforeUpdate;

    std::string FDesignUrl;
    bool FDesignPreload = false;
    std::unique_ptr<TNamedReferences> FDesignedFields;
    std::unique_ptr<TTarnComponent> FDesignLoadedOwner;
    TObserver<TTarnUserInterface> FDesignLoaded;
    std::unique_ptr<TTarnComponentFactory> FPreloadedFactory;
    std::unique_ptr<TTarnComponent> FPreloadedOwner;
};

} // namespace tarn
