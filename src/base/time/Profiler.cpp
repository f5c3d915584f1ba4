/*
 * Records nested time measurements as a tree and prints it with the slowest sections first. Start
 * hangs a new section under the innermost running one, or at the root, and puts it on a stack;
 * Stop fills in its times and takes it off. The tree owns the sections, while the stack and the
 * callers' tokens only refer to them, so Stop does nothing with a token from before Clear.
 */
#include "base/time/Profiler.h"

#include "base/Immortal.h"
#include "base/Log.h"
#include "base/text/Numbers.h"

#include <algorithm>

namespace tarn {

using TSections = std::vector<std::shared_ptr<TProfilerSection>>;

struct TProfilerSection {
    std::string Description;
    double Time = 0;
    double ProcessTime = 0;
    bool Finished = false;
    TSections Children;
};

namespace {

constexpr double TrivialSeconds = 0.01;

// Takes the list by value, so that sorting leaves the recorded order of starts alone. Each level
// of children gets one more "> " in front.
std::string SummaryOf(TSections sections, const std::string& indent, int decimals)
{
    // Sections with equal times stay in the order of their starts. One that is still unfinished
    // has a time of 0 and so sinks to the end of its group.
    std::stable_sort(sections.begin(), sections.end(), [](const auto& a, const auto& b) { return a->Time > b->Time; });

    std::string text;
    for (const auto& section : sections) {
        const std::string times = section->Finished ? FormatDot("{} [{}]", FloatToStrFixed(section->Time, decimals),
                                                                FloatToStrFixed(section->ProcessTime, decimals))
                                                    : "UNFINISHED";
        text += FormatDot("{}{} - {}\n", indent, times, section->Description);
        text += SummaryOf(section->Children, indent + "> ", decimals);
    }
    return text;
}

} // namespace

TTarnProfilerTime TTarnProfiler::Start(std::string_view description)
{
    const TTimerResult now = Timer();
    // A disabled profiler still gives both start times, so ElapsedTime works on the token; its
    // empty Section makes Stop return early.
    if (!Enabled)
        return {{}, now, now};

    const auto section = std::make_shared<TProfilerSection>();
    section->Description = description;
    (FCurrentStack.empty() ? FTimes : FCurrentStack.back()->Children).push_back(section);
    // The raw pointer stays valid because FTimes or the parent's Children now own the section.
    FCurrentStack.push_back(section.get());
    return {section, now, ProcessTimer()};
}

void TTarnProfiler::Stop(const TTarnProfilerTime& time, bool logSummary, bool logOnlyIfNonTrivial)
{
    const auto section = time.Section.lock();
    if (!section)
        return;

    if (section->Finished)
        WritelnWarning("", "Called Stop on the same TTarnProfilerTime instance ({}) multiple times",
                       section->Description);
    // Must precede the summary, since SummaryOf prints UNFINISHED for a section without this flag.
    section->Finished = true;
    section->Time = time.ElapsedTime();
    section->ProcessTime = ProcessTimerSeconds(ProcessTimer(), time.ProcessTimeStart);

    if (logSummary && (!logOnlyIfNonTrivial || section->Time > TrivialSeconds))
        WritelnLogMultiline(section->Description, SummaryOf({section}, "", FloatPrecision));
    PopSection(*section);
}

void TTarnProfiler::PopSection(const TProfilerSection& section)
{
    if (!FCurrentStack.empty() && FCurrentStack.back() != &section)
        WritelnWarning("",
                       "Mismatched Profiler.Start/Stop calls, the currently stopped time measurement ({}) is not the "
                       "last measurement started ({}). Always run \"Profiler.Stop\" for each \"Profiler.Start\".",
                       section.Description, FCurrentStack.back()->Description);

    // Sections started inside this one and still running go too: with A, B, C on the stack,
    // stopping B leaves only A, and a later Stop of C warns.
    const auto place = std::find(FCurrentStack.begin(), FCurrentStack.end(), &section);
    if (place != FCurrentStack.end())
        FCurrentStack.erase(place, FCurrentStack.end());
    else
        WritelnWarning("", "Cannot find in stack the start of \"{}\", profiler information is corrupt",
                       section.Description);
}

std::string TTarnProfiler::Summary() const
{
    return "Profile (speed of execution).\n"
           "Each line shows time, followed by [time spent in this process], followed by description.\n"
           "Lines are sorted within each group, to show the most expensive operation at the top.\n\n" +
           SummaryOf(FTimes, "", FloatPrecision);
}

void TTarnProfiler::Clear()
{
    FCurrentStack.clear();
    FTimes.clear();
}

TTarnProfiler& Profiler()
{
    return Immortal<TTarnProfiler>();
}

} // namespace tarn
