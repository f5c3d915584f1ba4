#pragma once

#include "base/ListenerList.h"
#include "ui/text/UserInterfaceFont.h"

#include <array>
#include <memory>
#include <thread>

namespace tarn {

class TTarnButton;
class TTarnCheckbox;
class TTarnComponentProperties;
class TTarnComponentsHierarchy;
class TTarnFloatSlider;
class TTarnFrameProfiler;
class TTarnLabel;
class TTarnRectangleControl;
class TTarnScrollView;
class TTarnTransform;
class TTarnViewport;

/// What the pointer selects in the inspector.
enum class TAutoSelect { asNothing, asUi, asTransform };

/// A debugging overlay that the container shows in front of everything while its inspector input is on: the tree of
/// controls, transforms and components, the properties of the one selected, the log, and how frames spend their time.
class TTarnInspector : public TTarnUserInterfaceFont {
    TARN_COMPONENT

    /// One frame of the profiler, as shares of its whole time.
    struct TProfilerDataItem {
        float Update = 0;
        float Physics = 0;
        float Render = 0;
        float Swap = 0;
        float Fps = 0;
    };
    static constexpr size_t ProfilerDataCount = 100;
    static constexpr size_t MaxLogMessages = 100;

    TTarnInspector();
    ~TTarnInspector() override;

    TTarnComponent* SelectedComponent() const { return FSelectedComponent; }
    void SetSelectedComponent(TTarnComponent* component);

    TAutoSelect AutoSelect() const { return FAutoSelect; }
    void SetAutoSelect(TAutoSelect value);

    TTarnComponentsHierarchy& Hierarchy() const { return *RectHierarchy; }
    TTarnComponentProperties& Properties() const { return *RectProperties; }
    /// The overlay's own controls, by the names of its design.
    TTarnComponent& Design() { return *FDesign; }
    uint32_t LogCount() const { return FLogCount; }

    /// The control under a container position, and the transform under it, leaving out the inspector.
    TTarnUserInterface* ControlUnder(const TVector2& position) const;
    TTarnTransform* TransformUnder(const TVector2& position) const;

    /// What the shown panels take of the container, the margins between them included, in its pixels. The world
    /// shows through the panels as their opacity says; a control behind them may choose to leave these out.
    std::vector<TRectangle> PanelsRects() const;

    bool Press(const TInputPressRelease& event) override;
    void Update(float secondsPassed, bool& handleInput) override;
    void Resize() override;
    void InternalSetContainer(TTarnContainer* container) override;

private:
    void LogCallback(std::string_view message);
    void ProfilerSummary(TTarnFrameProfiler& profiler);
    void ClearLog();
    void ShowPanels();
    void ApplyOpacity(float opacity);
    void LayoutPanels();
    void LayoutProfilerHeader();
    void LayoutLogHeader();
    void FitProfilerTitle(const std::string& title);
    void RenderProfilerGraph();
    void UpdateStatistics();
    TTarnViewport* CurrentViewport() const;
    void SelectionFreed(TTarnComponent&);

    std::unique_ptr<TTarnComponent> FDesign;
    TTarnComponentsHierarchy* RectHierarchy = nullptr;
    TTarnComponentProperties* RectProperties = nullptr;
    TObserver<TTarnComponent> FSelectedComponent;
    float FOpacity = -1;
    bool InsideLogCallback = false;
    std::array<TProfilerDataItem, ProfilerDataCount> ProfilerData;
    bool ProfilerDataNonEmpty = false;
    uint32_t ProfilerDataFirst = 0;
    uint32_t ProfilerDataLast = 0;
    uint32_t FLogCount = 0;
    TAutoSelect FAutoSelect = TAutoSelect::asNothing;
    TSubscription FLogSubscription;
    bool FProfilerEnabledHere = false;
    std::thread::id FThread = std::this_thread::get_id();

    TTarnUserInterface* SafeBorderContainer = nullptr;
    TTarnRectangleControl* RectOptions = nullptr;
    TTarnUserInterface* GroupOptions = nullptr;
    TTarnRectangleControl* RectStatsMore = nullptr;
    TTarnRectangleControl* RectProfiler = nullptr;
    TTarnRectangleControl* RectLog = nullptr;
    TTarnRectangleControl* HeaderProfiler = nullptr;
    TTarnRectangleControl* HeaderProfiler2ndRow = nullptr;
    TTarnUserInterface* HeaderLog = nullptr;
    TTarnUserInterface* HeaderLog2ndRow = nullptr;
    TTarnButton* ButtonLogClear = nullptr;
    TTarnUserInterface* ProfilerGraph = nullptr;
    TTarnUserInterface* GroupProfilerLegend = nullptr;
    TTarnUserInterface* HorizontalGroupShow = nullptr;
    TTarnUserInterface* LogsVerticalGroup = nullptr;
    TTarnScrollView* ScrollLogs = nullptr;
    TTarnLabel* LabelInspectorHelp = nullptr;
    TTarnLabel* LabelStatsMore = nullptr;
    TTarnLabel* LabelProfilerHeader = nullptr;
    TTarnLabel* LabelLogHeader = nullptr;
    TTarnLabel* LabelEarlierLogsRemoved = nullptr;
    TTarnFloatSlider* SliderOpacity = nullptr;
    std::array<TTarnButton*, 3> ButtonsAutoSelect{};
    TTarnButton* ButtonHierarchyShow = nullptr;
    TTarnButton* ButtonPropertiesShow = nullptr;
    TTarnButton* ButtonLogShow = nullptr;
    TTarnButton* ButtonProfilerShow = nullptr;
    TTarnButton* ButtonProfilerHide = nullptr;
    TTarnCheckbox* CheckboxFileMonitorEnabled = nullptr;
    TTarnCheckbox* CheckboxUiBatching = nullptr;
    TTarnCheckbox* CheckboxProfilerDetailsInLog = nullptr;
    TTarnCheckbox* CheckboxProfilerMore = nullptr;
    TTarnCheckbox* CheckboxLogAutoScroll = nullptr;
};

} // namespace tarn
