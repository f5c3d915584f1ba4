/*
 * Builds and runs a debugging overlay inside a container: a component tree, the properties of the
 * selected component, a log and a graph of frame times. The constructor loads the controls from a
 * design, wires their handlers and starts from the layout the previous inspector left behind; the
 * destructor stores that layout again. A selection, whether from a tree row or from the pointer,
 * goes through SetSelectedComponent, which passes it to both side panels. Log messages and
 * profiler summaries arrive by callback and fill the log group and a ring of samples. Update runs
 * the layout steps in a fixed order, because later steps measure what earlier ones have set.
 */
#include "viewport/inspector/Inspector.h"

#include "base/ApplicationProperties.h"
#include "base/Log.h"
#include "base/component/Design.h"
#include "base/component/Property.h"
#include "base/text/Format.h"
#include "base/text/Unicode.h"
#include "base/time/FrameProfiler.h"
#include "base/url/FileMonitor.h"
#include "glbase/Primitives2D.h"
#include "glbase/drawable/DrawableImage.h"
#include "transform/Behavior.h"
#include "transform/Transform.h"
#include "ui/Container.h"
#include "ui/container/InputInspector.h"
#include "ui/controls/Button.h"
#include "ui/controls/Checkbox.h"
#include "ui/controls/Label.h"
#include "ui/controls/RectangleControl.h"
#include "ui/controls/ScrollView.h"
#include "ui/controls/Sliders.h"
#include "ui/text/UIFont.h"
#include "viewport/InspectorDesigns.h"
#include "viewport/Viewport.h"
#include "viewport/inspector/ComponentProperties.h"
#include "viewport/inspector/ComponentsHierarchy.h"

#include <algorithm>
#include <thread>

namespace tarn {
namespace {

/// What the next inspector starts with, so that closing and opening it keeps its look within one run.
struct TRememberedLayout {
    // These defaults are what the first inspector of a run starts with; from then on each
    // destroyed inspector overwrites them.
    float Opacity = 0.9f;
    bool PropertiesShown = true;
    bool LogShown = true;
    bool HierarchyShown = true;
    bool ProfilerShown = true;
};

// One object for the whole process, made on first use. It is returned by reference, so what a
// destructor writes here is what the next constructor reads.
TRememberedLayout& Remembered()
{
    static TRememberedLayout layout;
    return layout;
}

/// The message as lines, without its line end.
std::vector<std::string> MessageLines(std::string_view message)
{
    // Only line ends at the very end go; blank lines inside stay. "a\r\n\r\nb\n" first becomes
    // "a\r\n\r\nb" and then gives "a", "" and "b". An empty message still gives one empty line, so
    // the result is never an empty list.
    while (!message.empty() && (message.back() == '\n' || message.back() == '\r'))
        message.remove_suffix(1);
    std::vector<std::string> lines;
    size_t start = 0;
    while (true) {
        const size_t end = message.find('\n', start);
        std::string_view line = message.substr(start, end == std::string_view::npos ? end : end - start);
        // The split is at "\n" alone, so a "\r\n" line end leaves its "\r" on the line, and it is
        // dropped here.
        if (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        lines.emplace_back(line);
        if (end == std::string_view::npos)
            return lines;
        start = end + 1;
    }
}

} // namespace

// The description is built on the first call and kept in a static, since callers get a reference
// to it.
const TComponentClass& TTarnInspector::StaticClass()
{
    static const auto description = DescribeComponent<TTarnInspector, TTarnUserInterfaceFont>();
    return description;
}

// The order matters: controls are found before handlers use them, both side panels exist before
// their buttons are wired, and the remembered layout is applied before the log is replayed and the
// profiler started.
TTarnInspector::TTarnInspector() : FDesign(std::make_unique<TTarnComponent>())
{
    SetFullSize(true);
    SetKeepInFront(true);
    // When the selected component is destroyed elsewhere, this clears the selection in the panels
    // too, so that none goes on showing it.
    FSelectedComponent.OnFreeNotification = Bind<&TTarnInspector::SelectionFreed>(this);

    // The loaded controls are owned by FDesign, which is why the lookups below search there. The
    // cast is to a reference, so a design whose root is not a user interface control throws
    // std::bad_cast here.
    auto& root =
        dynamic_cast<TTarnUserInterface&>(StringToComponent(InspectorDesigns["InspectorOverlay.json"], *FDesign));
    InsertFront(root);
    // The type to look for is deduced from the field passed in, so changing a field's declared
    // type also changes what its name must stand for in the design.
    const auto find = [this]<class T>(std::string_view name, T*& control) {
        control = &FDesign->FindRequiredComponent<T>(name);
    };
    find("SafeBorderContainer", SafeBorderContainer);
    find("RectOptions", RectOptions);
    find("GroupOptions", GroupOptions);
    find("ButtonProfilerHide", ButtonProfilerHide);
    find("RectStatsMore", RectStatsMore);
    find("RectProfiler", RectProfiler);
    find("RectLog", RectLog);
    find("HeaderProfiler", HeaderProfiler);
    find("HeaderProfiler2ndRow", HeaderProfiler2ndRow);
    find("HeaderLog", HeaderLog);
    find("HeaderLog2ndRow", HeaderLog2ndRow);
    find("ButtonLogClear", ButtonLogClear);
    find("ProfilerGraph", ProfilerGraph);
    find("GroupProfilerLegend", GroupProfilerLegend);
    find("HorizontalGroupShow", HorizontalGroupShow);
    find("LogsVerticalGroup", LogsVerticalGroup);
    find("ScrollLogs", ScrollLogs);
    find("LabelInspectorHelp", LabelInspectorHelp);
    find("LabelStatsMore", LabelStatsMore);
    find("LabelProfilerHeader", LabelProfilerHeader);
    find("LabelLogHeader", LabelLogHeader);
    find("LabelEarlierLogsRemoved", LabelEarlierLogsRemoved);
    find("SliderOpacity", SliderOpacity);
    // These three stand in the order of TAutoSelect: the click handlers cast the index to that
    // type, and SetAutoSelect compares the index with it.
    find("ButtonAutoSelectNothing", ButtonsAutoSelect[0]);
    find("ButtonAutoSelectUi", ButtonsAutoSelect[1]);
    find("ButtonAutoSelectTransform", ButtonsAutoSelect[2]);
    find("ButtonHierarchyShow", ButtonHierarchyShow);
    find("ButtonPropertiesShow", ButtonPropertiesShow);
    find("ButtonLogShow", ButtonLogShow);
    find("ButtonProfilerShow", ButtonProfilerShow);
    find("CheckboxFileMonitorEnabled", CheckboxFileMonitorEnabled);
    find("CheckboxUiBatching", CheckboxUiBatching);
    find("CheckboxProfilerDetailsInLog", CheckboxProfilerDetailsInLog);
    find("CheckboxProfilerMore", CheckboxProfilerMore);
    find("CheckboxLogAutoScroll", CheckboxLogAutoScroll);

    RectHierarchy = &Create<TTarnComponentsHierarchy>();
    RectHierarchy->SetWidthFraction(0.25f);
    RectHierarchy->SetHeightFraction(0.75f);
    RectHierarchy->Anchor(TVerticalPosition::vpTop);
    RectHierarchy->Border().SetAllSides(10);
    RectHierarchy->SetShowEverythingIfRootUnset(true);
    // The inspector lives in the same container that the hierarchy lists, so without this it would
    // show its own panels. The properties panel does not exist yet and is added to the list below.
    RectHierarchy->Hidden = {this, RectHierarchy};
    RectHierarchy->OnSelect = [this](TTarnComponent* selected) { SetSelectedComponent(selected); };
    SafeBorderContainer->InsertFront(*RectHierarchy);

    RectProperties = &Create<TTarnComponentProperties>();
    RectProperties->SetWidthFraction(0.25f);
    RectProperties->SetHeightFraction(0.75f);
    RectProperties->Anchor(THorizontalPosition::hpRight);
    RectProperties->Anchor(TVerticalPosition::vpTop);
    RectProperties->Border().SetAllSides(10);
    RectHierarchy->Hidden.push_back(RectProperties);
    SafeBorderContainer->InsertFront(*RectProperties);
    // Called once both side panels are in place. Labels made later by LogCallback are not there
    // yet, so each gets this call for itself.
    ForceFallbackLook(*this);

    TTarnFileMonitor& monitor = FileMonitor();
    CheckboxFileMonitorEnabled->SetExists(monitor.PossiblyEnabled());
    // The state is filled in before OnChange is assigned, so showing the monitor's present setting
    // cannot write back to it.
    CheckboxFileMonitorEnabled->SetChecked(monitor.Enabled());
    CheckboxFileMonitorEnabled->OnChange = [this](TTarnUserInterface&) {
        FileMonitor().SetEnabled(CheckboxFileMonitorEnabled->Checked());
    };

    for (size_t i = 0; i < ButtonsAutoSelect.size(); ++i)
        ButtonsAutoSelect[i]->OnClick = [this, i](TTarnUserInterface&) { SetAutoSelect(static_cast<TAutoSelect>(i)); };

    // The inner lambda captures the panel by reference, which binds to the control itself and not
    // to this helper's parameter, so it stays valid after the helper returns. ShowPanels must
    // follow the change, as the matching show button depends on it.
    const auto hideButton = [this](std::string_view name, TTarnUserInterface& panel) {
        FDesign->FindRequiredComponent<TTarnButton>(name).OnClick = [this, &panel](TTarnUserInterface&) {
            panel.SetExists(false);
            ShowPanels();
        };
    };
    const auto showButton = [this](TTarnButton& button, TTarnUserInterface& panel) {
        button.OnClick = [this, &panel](TTarnUserInterface&) {
            panel.SetExists(true);
            ShowPanels();
        };
    };
    hideButton("ButtonOptionsHide", *RectOptions);
    hideButton("ButtonProfilerHide", *RectProfiler);
    hideButton("ButtonLogHide", *RectLog);
    // The hide buttons of the two side panels belong to those panels' own designs, so they are
    // looked up there and not in FDesign.
    RectHierarchy->Design().FindRequiredComponent<TTarnButton>("ButtonHierarchyHide").OnClick =
        [this](TTarnUserInterface&) {
            RectHierarchy->SetExists(false);
            ShowPanels();
        };
    RectProperties->Design().FindRequiredComponent<TTarnButton>("ButtonPropertiesHide").OnClick =
        [this](TTarnUserInterface&) {
            RectProperties->SetExists(false);
            ShowPanels();
        };
    showButton(*ButtonHierarchyShow, *RectHierarchy);
    showButton(*ButtonPropertiesShow, *RectProperties);
    showButton(*ButtonLogShow, *RectLog);
    showButton(*ButtonProfilerShow, *RectProfiler);

    CheckboxUiBatching->OnChange = [this](TTarnUserInterface&) {
        // The checkbox can exist while the inspector is in no container. InternalSetContainer then
        // reads the setting from the container once there is one.
        if (Container())
            Container()->UserInterfaceBatching = CheckboxUiBatching->Checked();
    };
    CheckboxProfilerDetailsInLog->OnChange = [this](TTarnUserInterface&) {
        FrameProfiler().LogSummary = CheckboxProfilerDetailsInLog->Checked();
    };
    CheckboxProfilerMore->OnChange = [this](TTarnUserInterface&) { ShowPanels(); };
    ButtonLogClear->OnClick = [this](TTarnUserInterface&) { ClearLog(); };
    SliderOpacity->OnChange = [this](TTarnUserInterface&) { ApplyOpacity(SliderOpacity->Value()); };
    ProfilerGraph->OnRender = [this](TTarnUserInterface&) { RenderProfilerGraph(); };

    // Existence is set on the panels first, then ShowPanels derives the show buttons and the
    // statistics box from it.
    const TRememberedLayout& remembered = Remembered();
    RectHierarchy->SetExists(remembered.HierarchyShown);
    RectProperties->SetExists(remembered.PropertiesShown);
    RectLog->SetExists(remembered.LogShown);
    RectProfiler->SetExists(remembered.ProfilerShown);
    ShowPanels();
    // FOpacity starts at -1, so this first call passes the equality check in ApplyOpacity and
    // really colors the panels. Should setting the slider below call back with the same value,
    // that check ends it at once.
    ApplyOpacity(remembered.Opacity);
    SliderOpacity->SetValue(remembered.Opacity);

    FLogSubscription = ApplicationProperties().OnLog.Subscribe(Bind<&TTarnInspector::LogCallback>(this));
    // Needed for an empty log: with no message to replay, LogCallback would not set the caption.
    LabelLogHeader->SetCaption(FormatDot("Log ({})", 0));
    // Checked before the replay, because LogCallback reads it for each message to decide whether
    // to scroll to the end.
    CheckboxLogAutoScroll->SetChecked(true);
    std::vector<std::string> recent = LastLog();
    // LogCallback adds each message after those already there, so the list is turned round to end
    // with the entry that LastLog gives first.
    std::ranges::reverse(recent);
    for (const std::string& line : recent)
        LogCallback(line);

    // The destructor switches the profiler off only when this is set, so an inspector that starts
    // with the profiler panel hidden leaves it as it was.
    FProfilerEnabledHere = remembered.ProfilerShown;
    if (FProfilerEnabledHere)
        FrameProfiler().SetEnabled(true);
    // A plain assignment, so this replaces a handler that was there before. The destructor empties
    // it, since it is bound to this object.
    FrameProfiler().OnSummaryAvailable = Bind<&TTarnInspector::ProfilerSummary>(this);
    CheckboxProfilerDetailsInLog->SetChecked(FrameProfiler().LogSummary);
    SetAutoSelect(TAutoSelect::asNothing);
}

// The callbacks from outside are cut before the controls go, and the layout is read while the
// panels it comes from still exist. Moving ClearControls or DestroyComponents further up would
// leave the lines above them reading destroyed controls.
TTarnInspector::~TTarnInspector()
{
    BeginDestruction();
    // Ends the subscription first, so that a message logged during the teardown does not create a
    // label in a group that is about to vanish.
    FLogSubscription = {};
    SetSelectedComponent(nullptr);
    // SetSelectedComponent returns early when nothing is selected here, so the hierarchy is also
    // cleared directly.
    RectHierarchy->SetSelectedComponent(nullptr);
    TRememberedLayout& remembered = Remembered();
    remembered.Opacity = FOpacity;
    remembered.HierarchyShown = RectHierarchy->Exists();
    remembered.PropertiesShown = RectProperties->Exists();
    remembered.LogShown = RectLog->Exists();
    remembered.ProfilerShown = RectProfiler->Exists();
    FrameProfiler().OnSummaryAvailable = {};
    if (FProfilerEnabledHere)
        FrameProfiler().SetEnabled(false);
    ClearControls();
    DestroyComponents();
}

void TTarnInspector::SelectionFreed(TTarnComponent&)
{
    SetSelectedComponent(nullptr);
}

// The new value is stored before the panels are told. The hierarchy reports selection changes
// through OnSelect, which leads back here; by then the values are equal, and the early return ends
// the round.
void TTarnInspector::SetSelectedComponent(TTarnComponent* component)
{
    if (component == FSelectedComponent)
        return;
    FSelectedComponent = component;
    RectProperties->SetSelectedComponent(component);
    RectHierarchy->SetSelectedComponent(component);
}

// Exactly one of the three buttons is left pressed, the one whose index equals the value. The
// selecting itself happens in Update.
void TTarnInspector::SetAutoSelect(TAutoSelect value)
{
    FAutoSelect = value;
    for (size_t i = 0; i < ButtonsAutoSelect.size(); ++i)
        ButtonsAutoSelect[i]->SetPressed(static_cast<size_t>(value) == i);
}

bool TTarnInspector::Press(const TInputPressRelease& event)
{
    // The base class goes first, and a key it has handled does not change the mode.
    if (TTarnUserInterfaceFont::Press(event))
        return true;
    if (event.IsKey(TKey::keyF9)) {
        // Steps through the modes in a circle, 0 to 1 to 2 and back to 0. The 3 must match the
        // number of values in TAutoSelect.
        SetAutoSelect(static_cast<TAutoSelect>((static_cast<int>(FAutoSelect) + 1) % 3));
        return true;
    }
    return false;
}

// The batching setting belongs to the container, so the checkbox takes it over whenever the
// inspector enters one. On leaving, the container is null and the checkbox keeps its last state.
void TTarnInspector::InternalSetContainer(TTarnContainer* container)
{
    TTarnUserInterfaceFont::InternalSetContainer(container);
    if (container)
        CheckboxUiBatching->SetChecked(container->UserInterfaceBatching);
}

// Brings everything that depends on the panels' existence into line with it, and so has to run
// after each change to a panel or to the "more" checkbox. A show button exists exactly while its
// panel does not, and their group goes away when all four panels are shown.
void TTarnInspector::ShowPanels()
{
    const bool more = CheckboxProfilerMore->Checked();
    RectStatsMore->SetExists(RectProfiler->Exists() && more);
    const std::pair<TTarnButton*, TTarnUserInterface*> panels[] = {{ButtonHierarchyShow, RectHierarchy},
                                                                   {ButtonPropertiesShow, RectProperties},
                                                                   {ButtonLogShow, RectLog},
                                                                   {ButtonProfilerShow, RectProfiler}};
    bool anyHidden = false;
    for (const auto& [button, panel] : panels) {
        button->SetExists(!panel->Exists());
        anyHidden = anyHidden || !panel->Exists();
    }
    HorizontalGroupShow->SetExists(anyHidden);
}

// Hidden panels take no space and are left out. The list is empty when the inspector itself or the
// container of its panels does not exist.
std::vector<TRectangle> TTarnInspector::PanelsRects() const
{
    std::vector<TRectangle> rects;
    if (!Exists() || !SafeBorderContainer->Exists())
        return rects;
    for (const TTarnUserInterface* panel : std::initializer_list<const TTarnUserInterface*>{
             RectOptions, RectLog, RectProfiler, RectHierarchy, RectProperties})
        if (panel->Exists())
            rects.push_back(panel->RenderRectWithBorder().Round());
    return rects;
}

// Only the alpha of each rectangle changes; its other color components are read back and kept.
void TTarnInspector::ApplyOpacity(float opacity)
{
    if (opacity == FOpacity)
        return;
    FOpacity = opacity;
    for (TTarnRectangleControl* rect : {RectOptions, RectLog, RectProfiler}) {
        TTarnColor color = rect->Color();
        color.W = opacity;
        rect->SetColor(color);
    }
}

void TTarnInspector::LogCallback(std::string_view message)
{
    // The log may be written from other threads too; the controls, and the guard, belong to this one.
    if (std::this_thread::get_id() != FThread || InsideLogCallback)
        return;
    // Building a label may itself log something. Such a message is dropped by the check above, as
    // it would otherwise call this method again from inside itself.
    InsideLogCallback = true;
    // Resets the flag however the method ends, by an exception too; a flag left set would silence
    // the log for good.
    struct TRestore {
        bool& Flag;
        ~TRestore() { Flag = false; }
    } restore{InsideLogCallback};

    // The count includes the notice at index 0, so the group holds it and at most 99 messages.
    // Index 1 is the oldest message, freed to make room for the new one.
    if (LogsVerticalGroup->ControlsCount() >= MaxLogMessages) {
        LogsVerticalGroup->Controls(1).Free();
        LabelEarlierLogsRemoved->SetExists(true);
    }
    TTarnLabel& label = Create<TTarnLabel>();
    label.SetText(MessageLines(message));
    label.SetCulling(true);
    label.SetColor({0, 0, 0, 1});
    ForceFallbackLook(label);
    LogsVerticalGroup->InsertFront(label);
    // Counts messages received since the last clear, not labels: it goes on rising after old
    // labels have been dropped.
    ++FLogCount;
    LabelLogHeader->SetCaption(FormatDot("Log ({})", FLogCount));
    // The target lies far beyond the present maximum, as the new label may not be part of the
    // scroll range yet.
    if (CheckboxLogAutoScroll->Checked())
        ScrollLogs->SetScroll(ScrollLogs->ScrollMax() + 1e6f);
}

void TTarnInspector::ClearLog()
{
    FLogCount = 0;
    LabelLogHeader->SetCaption(FormatDot("Log ({})", 0));
    // The notice stays in the group, hidden, to show again when messages are dropped later.
    while (LogsVerticalGroup->ControlsCount() > 1)
        LogsVerticalGroup->Controls(1).Free();
    LabelEarlierLogsRemoved->SetExists(false);
}

// Turns a summary into shares of the whole frame time and stores it in the ring. Update time
// contains physics, and render time contains swap, so the inner part is subtracted to count it
// once. With a total of 20, update 6, physics 2, render 10 and swap 4, the shares are 0.2, 0.1,
// 0.3 and 0.2.
void TTarnInspector::ProfilerSummary(TTarnFrameProfiler& profiler)
{
    if (!Container())
        return;
    const double total = profiler.SummaryTotalFrameTime();
    // The total is the divisor below, so a summary without measured time is skipped.
    if (total <= 0)
        return;
    const double update = profiler.SummaryTime(TFrameMetric::fmUpdate);
    const double physics = profiler.SummaryTime(TFrameMetric::fmUpdatePhysics);
    const double render = profiler.SummaryTime(TFrameMetric::fmRender);
    const double swap = profiler.SummaryTime(TFrameMetric::fmRenderSwapFlush);
    ProfilerData[ProfilerDataLast] = {static_cast<float>((update - physics) / total),
                                      static_cast<float>(physics / total), static_cast<float>((render - swap) / total),
                                      static_cast<float>(swap / total),
                                      static_cast<float>(Container()->Fps().RealFps())};
    // ProfilerDataLast is the slot written next. When it meets ProfilerDataFirst in a ring that
    // has data, the oldest sample has just been overwritten, so the start moves on. The 101st
    // sample lands in slot 0 and makes slot 1 the oldest. The flag is needed because the two are
    // also equal while the ring is empty.
    if (ProfilerDataNonEmpty && ProfilerDataLast == ProfilerDataFirst)
        ProfilerDataFirst = (ProfilerDataFirst + 1) % ProfilerDataCount;
    ProfilerDataLast = (ProfilerDataLast + 1) % ProfilerDataCount;
    ProfilerDataNonEmpty = true;
}

void TTarnInspector::RenderProfilerGraph()
{
    if (!ProfilerDataNonEmpty)
        return;
    const TFloatRectangle rect = ProfilerGraph->RenderRect();
    struct TDraw {
        std::array<float, 4> Heights;
        float X = 0;
        float FpsHeight = 0;
    };
    std::vector<TDraw> samples;
    uint32_t index = ProfilerDataFirst;
    // The body runs before the test because in a full ring first and last are equal; a plain while
    // loop would then draw nothing.
    do {
        const TProfilerDataItem& item = ProfilerData[index];
        // Divides by 99, so that sample 0 lies on the left edge and sample 99 on the right one. A
        // ring that is partly filled covers just the left part of the graph.
        const float x = rect.Left + rect.Width * static_cast<float>(samples.size()) / (ProfilerDataCount - 1);
        // Running sums, largest first: shares of 0.2, 0.1, 0.3 and 0.2 become heights of 0.8, 0.6,
        // 0.5 and 0.2.
        const float shares[4] = {item.Update + item.Physics + item.Render + item.Swap,
                                 item.Physics + item.Render + item.Swap, item.Render + item.Swap, item.Swap};
        // 60 frames a second reach half the height and 120 the top; anything faster stays at the
        // top.
        TDraw draw{.X = x, .FpsHeight = rect.Bottom + rect.Height * std::clamp(item.Fps * 0.5f / 60, 0.0f, 1.0f)};
        for (size_t i = 0; i < 4; ++i)
            draw.Heights[i] = rect.Bottom + rect.Height * shares[i];
        samples.push_back(draw);
        index = (index + 1) % ProfilerDataCount;
    } while (index != ProfilerDataLast);

    const TTarnColor colors[4] = {{1, 1, 0, 1}, {0.48f, 0.48f, 0, 1}, {0.4f, 0.4f, 1, 1}, {0.69f, 0.69f, 1, 1}};
    std::vector<TVector2> triangles;
    // Every layer is filled from the bottom up, so the tallest has to be drawn first. Each later,
    // lower one covers its foot and leaves visible only the band that belongs to one metric.
    for (size_t layer = 0; layer < 4; ++layer) {
        triangles.clear();
        for (size_t i = 1; i < samples.size(); ++i) {
            const TDraw& a = samples[i - 1];
            const TDraw& b = samples[i];
            // Two triangles for the strip between neighboring samples. A single sample has no
            // neighbor and draws nothing.
            triangles.insert(triangles.end(), {{a.X, rect.Bottom},
                                               {b.X, rect.Bottom},
                                               {b.X, b.Heights[layer]},
                                               {a.X, rect.Bottom},
                                               {b.X, b.Heights[layer]},
                                               {a.X, a.Heights[layer]}});
        }
        if (!triangles.empty())
            DrawPrimitive2D(TPrimitiveMode::pmTriangles, triangles, colors[layer]);
    }
    std::vector<TVector2> strip;
    strip.reserve(samples.size());
    for (const TDraw& sample : samples)
        strip.push_back({sample.X, sample.FpsHeight});
    if (strip.size() > 1)
        DrawPrimitive2D(TPrimitiveMode::pmLineStrip, strip, {0, 0.7f, 0, 1});
}

void TTarnInspector::LayoutPanels()
{
    // The options are as large as what they hold, or their share of the screen when that is more; the hierarchy above
    // them and the log beside them give way.
    constexpr float Share = 0.25f;
    // Both sizes are what the container has left inside its borders, so Update must set the safe
    // borders before it calls this.
    const float width = SafeBorderContainer->EffectiveWidthForChildren();
    const float height = SafeBorderContainer->EffectiveHeightForChildren();
    const TBorder& border = RectOptions->Border();
    // Capped at the full width, so the log's width below cannot turn negative. With 1600 available
    // and contents of 300 plus 20 of border, the share of 400 wins and the log gets 1200; contents
    // of 500 give 520 and leave 1080.
    const float optionsWidth =
        std::min(width, std::max(Share * width, GroupOptions->EffectiveWidth() + border.TotalWidth()));
    const float optionsHeight =
        std::min(height, std::max(Share * height, GroupOptions->EffectiveHeight() + border.TotalHeight()));
    // The size becomes a fixed number in place of a fraction of the parent, here and for the two
    // panels below.
    RectOptions->SetWidthFraction(0);
    RectOptions->SetWidth(optionsWidth);
    RectOptions->SetHeightFraction(0);
    RectOptions->SetHeight(optionsHeight);

    const bool options = RectOptions->Exists();
    RectLog->SetWidthFraction(0);
    RectLog->SetWidth(options ? width - optionsWidth : (1 - Share) * width);
    RectHierarchy->SetHeightFraction(0);
    // With the options hidden their share still stays free, so the hierarchy is then three
    // quarters of the height.
    RectHierarchy->SetHeight(height - (options ? optionsHeight : Share * height));
}

// Leaves the caption as it is when it fits, and otherwise finds the longest beginning that fits
// together with "...". Widths are measured by really setting the caption, so the label changes
// during the search.
void TTarnInspector::FitProfilerTitle(const std::string& title)
{
    // A long frame rate would run under the close button and into the next panel: it ends in "..." instead.
    const float room = HeaderProfiler->EffectiveWidth() - ButtonProfilerHide->EffectiveWidth();
    LabelProfilerHeader->SetCaption(title);
    if (LabelProfilerHeader->EffectiveWidth() <= room)
        return;

    // A binary search: fits is a length that fits, or 0 untested, and tooLong one that does not.
    // For 40 characters with room for 25 it tries 20, 30, 25, 27 and 26, and ends with 25 and 26.
    size_t fits = 0;
    size_t tooLong = StringLength(title);
    const auto cut = [&](size_t length) { return std::string(StringCopy(title, 0, length)) + "..."; };
    while (tooLong - fits > 1) {
        const size_t middle = (fits + tooLong) / 2;
        LabelProfilerHeader->SetCaption(cut(middle));
        (LabelProfilerHeader->EffectiveWidth() <= room ? fits : tooLong) = middle;
    }
    // The last length tried may have been too long, so the one that fits is set again.
    LabelProfilerHeader->SetCaption(cut(fits));
}

// Has to see the full title: Update calls it before FitProfilerTitle shortens the caption. A
// shortened title could pass for one that fits beside the checkboxes.
void TTarnInspector::LayoutProfilerHeader()
{
    // The checkboxes' widths are subtracted whichever row they are in now, so moving them does not
    // itself change the decision in the next frame.
    const float available = HeaderProfiler->EffectiveWidth() - CheckboxProfilerMore->EffectiveWidth() -
                            CheckboxProfilerDetailsInLog->EffectiveWidth() - 30;
    const bool twoRows = LabelProfilerHeader->EffectiveWidth() > available;
    const float rowHeight = HeaderProfiler->EffectiveHeight();
    TTarnUserInterface& checkboxesParent = twoRows ? *HeaderProfiler2ndRow : *HeaderProfiler;
    for (TTarnCheckbox* checkbox : {CheckboxProfilerMore, CheckboxProfilerDetailsInLog})
        if (checkbox->Parent() != &checkboxesParent) {
            // A checkbox moves only when its row changes, and leaves the old parent before it
            // enters the new one.
            checkbox->Parent()->RemoveControl(*checkbox);
            checkboxesParent.InsertFront(*checkbox);
        }
    HeaderProfiler2ndRow->SetExists(twoRows);
    const float headerHeight = twoRows ? 2 * rowHeight : rowHeight;
    // Keeps the graph below the header, whether that has one row or two.
    ProfilerGraph->Border().SetTop(headerHeight);

    // Its share of the screen, with room for the second row; but never so low that the legend is cut off, as it is
    // in a window of ordinary height.
    const float share = RectProfiler->ParentRect().Height / UIScale() * 0.15f;
    // The least height at which the header, the legend and the borders fit. With a share of 150,
    // rows of 30, a legend of 100 and borders of 20, one row needs 150 and keeps the fraction; two
    // rows need 180, and the panel gets that as a fixed height.
    const float held = headerHeight + GroupProfilerLegend->EffectiveHeight() + RectProfiler->Border().TotalHeight();
    if (!twoRows && share >= held) {
        RectProfiler->SetHeightFraction(0.15f);
    } else {
        RectProfiler->SetHeightFraction(0);
        RectProfiler->SetHeight(std::max(share + headerHeight - rowHeight, held));
    }
}

void TTarnInspector::LayoutLogHeader()
{
    // "Clear" stands this far from the header's right edge and the checkbox between it and the close button, as long
    // as that leaves the title free; in a narrower log both go to a row below, one after the other from the left.
    constexpr float ClearFromRight = 320;
    constexpr float CheckboxFromRight = 50;
    constexpr float Margin = 5;
    const float rowHeight = HeaderLog->EffectiveHeight();
    // A title of 100 and a button of 60 need 100 + 5 + 60 + 320 = 485, so a header of 450 gets the
    // second row. There the button starts at 5 and the checkbox at 5 + 60 + 10 = 75.
    const bool twoRows = LabelLogHeader->EffectiveWidth() + Margin + ButtonLogClear->EffectiveWidth() + ClearFromRight >
                         HeaderLog->EffectiveWidth();
    TTarnUserInterface& parent = twoRows ? *HeaderLog2ndRow : *HeaderLog;
    for (TTarnUserInterface* control :
         std::initializer_list<TTarnUserInterface*>{ButtonLogClear, CheckboxLogAutoScroll})
        if (control->Parent() != &parent) {
            control->Parent()->RemoveControl(*control);
            parent.InsertFront(*control);
        }
    if (twoRows) {
        ButtonLogClear->Anchor(THorizontalPosition::hpLeft, Margin);
        CheckboxLogAutoScroll->Anchor(THorizontalPosition::hpLeft,
                                      Margin + ButtonLogClear->EffectiveWidth() + 2 * Margin);
    } else {
        // Offsets from the right edge are negative, as they move the control to the left.
        ButtonLogClear->Anchor(THorizontalPosition::hpRight, -ClearFromRight);
        CheckboxLogAutoScroll->Anchor(THorizontalPosition::hpRight, -CheckboxFromRight);
    }
    HeaderLog2ndRow->SetExists(twoRows);
    ScrollLogs->Border().SetTop(twoRows ? 2 * rowHeight : rowHeight);
}

// Finds the viewport whose statistics are worth showing. What is selected comes first: a viewport,
// a direct child of one, a transform in its world, or a behavior on such a transform. If none of
// these leads to a viewport, the control under the mouse or its parent decides. The result can be
// null.
TTarnViewport* TTarnInspector::CurrentViewport() const
{
    TTarnComponent* selected = FSelectedComponent;
    // With nothing selected the pointer is null; dynamic_cast then gives null as well, so each of
    // these tests simply falls through.
    if (auto* viewport = dynamic_cast<TTarnViewport*>(selected))
        return viewport;
    if (auto* control = dynamic_cast<TTarnUserInterface*>(selected))
        if (auto* viewport = dynamic_cast<TTarnViewport*>(control->Parent()))
            return viewport;
    const auto worldOwner = [](const TTarnTransform* transform) -> TTarnViewport* {
        if (!transform || !transform->World())
            return nullptr;
        return dynamic_cast<TTarnViewport*>(transform->World()->Owner());
    };
    if (auto* transform = dynamic_cast<TTarnTransform*>(selected))
        if (TTarnViewport* viewport = worldOwner(transform))
            return viewport;
    if (auto* behavior = dynamic_cast<TTarnBehavior*>(selected))
        if (TTarnViewport* viewport = worldOwner(behavior->Parent()))
            return viewport;
    if (!Container())
        return nullptr;
    TTarnUserInterface* under = ControlUnder(Container()->MousePosition());
    if (auto* viewport = dynamic_cast<TTarnViewport*>(under))
        return viewport;
    return under ? dynamic_cast<TTarnViewport*>(under->Parent()) : nullptr;
}

void TTarnInspector::UpdateStatistics()
{
    // The text is shown only with the checkbox on, so nothing is collected or formatted without
    // it.
    if (!CheckboxProfilerMore->Checked())
        return;
    std::string text = "TDrawableImage.Statistics: " + TDrawableImage::Statistics.ToString() +
                       "\n  (TODO: Rendering inspector may easily cause ~100 draw calls now. Better UI batching is "
                       "coming.)";
    if (TTarnViewport* viewport = CurrentViewport())
        text += "\nViewport \"" + viewport->Name() + "\":\n" + viewport->Statistics().ToString();
    LabelStatsMore->SetCaption(text);
}

// Searches the tree depth first and gives the deepest hit. A child is tried even when the position
// is outside its parent, since children may reach beyond it. The inspector is skipped at both
// levels, or the pointer over a panel would select the overlay itself.
TTarnUserInterface* TTarnInspector::ControlUnder(const TVector2& position) const
{
    const auto selectable = [this](const TTarnUserInterface& control) {
        return &control != this && !control.IsTransient();
    };
    // Children first, front-most first, tried without their borders and then with them.
    const auto tryControl = [&](const auto& self, TTarnUserInterface& control, bool withBorder) -> TTarnUserInterface* {
        if (!control.Exists())
            return nullptr;
        const TControlSpan children = control.Controls();
        // Two passes over the children: a sibling that really contains the position wins over one
        // in front of it that has only its border there.
        for (const bool childBorder : {false, true})
            for (auto child = children.rbegin(); child != children.rend(); ++child)
                if (selectable(**child))
                    if (TTarnUserInterface* found = self(self, **child, childBorder))
                        return found;
        const TFloatRectangle rect = withBorder ? control.RenderRectWithBorder() : control.RenderRect();
        // A control that does not want to be selected on hover gives way to what lies behind it,
        // but its children have been tried by now.
        return rect.Contains(position) && control.EditorSelectOnHover() ? &control : nullptr;
    };
    if (!Container())
        return nullptr;
    const TControlSpan controls = Container()->Controls().Items();
    for (auto control = controls.rbegin(); control != controls.rend(); ++control)
        if (*control != this)
            if (TTarnUserInterface* found = tryControl(tryControl, **control, true))
                return found;
    return nullptr;
}

// Works only where the viewport itself is the control found; another control on top of it gives
// null. Of the nodes the ray has hit, the first that has a non-transient transform is taken.
TTarnTransform* TTarnInspector::TransformUnder(const TVector2& position) const
{
    auto* viewport = dynamic_cast<TTarnViewport*>(ControlUnder(position));
    if (!viewport)
        return nullptr;
    const TRay ray = viewport->PositionToRay(position, true);
    const std::optional<TRayCollision> hit = viewport->Items().WorldRay(ray.Origin, ray.Direction);
    if (!hit)
        return nullptr;
    for (const TRayCollisionNode& node : hit->Nodes)
        if (node.Item && !node.Item->IsTransient())
            return node.Item;
    return nullptr;
}

// The steps build on each other: full title, safe borders, panel sizes, header rows, then the
// shortened title and the statistics box. Without a container there is nothing to measure, and
// only the base class runs.
void TTarnInspector::Update(float secondsPassed, bool& handleInput)
{
    TTarnUserInterfaceFont::Update(secondsPassed, handleInput);
    if (!Container())
        return;
    TTarnContainer& container = *Container();
    const std::string profilerTitle = "Profiler | Current FPS: " + container.Fps().ToString();
    // Set in full each frame, although FitProfilerTitle may cut it below, because
    // LayoutProfilerHeader measures this label.
    LabelProfilerHeader->SetCaption(profilerTitle);
    UpdateStatistics();
    const std::string inspectorInput = InputInspector.ToString();
    LabelInspectorHelp->SetExists(!inspectorInput.empty());
    LabelInspectorHelp->SetCaption("Hide inspector: " + inspectorInput);

    if (FAutoSelect == TAutoSelect::asUi) {
        // Over nothing selectable the last selection stays, so the panels do not go blank when the
        // pointer leaves.
        if (TTarnUserInterface* control = ControlUnder(container.MousePosition()))
            SetSelectedComponent(control);
    } else if (FAutoSelect == TAutoSelect::asTransform) {
        if (TTarnTransform* transform = TransformUnder(container.MousePosition()))
            SetSelectedComponent(transform);
    }

    const TBorder& safe = container.SafeBorder();
    SafeBorderContainer->Border().SetTop(safe.Top());
    SafeBorderContainer->Border().SetRight(safe.Right());
    SafeBorderContainer->Border().SetBottom(safe.Bottom());
    SafeBorderContainer->Border().SetLeft(safe.Left());
    LayoutPanels();
    LayoutProfilerHeader();
    LayoutLogHeader();
    FitProfilerTitle(profilerTitle);
    // Comes last, as it uses the profiler panel's position and the height that
    // LayoutProfilerHeader has settled in this frame.
    RectStatsMore->SetTranslation(
        {RectProfiler->EffectiveRect().Left, RectProfiler->Translation().Y - RectProfiler->EffectiveHeight()});
}

// A new size can change how far the log scrolls, so a log that follows its end is sent there
// again.
void TTarnInspector::Resize()
{
    TTarnUserInterfaceFont::Resize();
    if (CheckboxLogAutoScroll->Checked())
        ScrollLogs->SetScroll(ScrollLogs->ScrollMax() + 1e6f);
}

} // namespace tarn
