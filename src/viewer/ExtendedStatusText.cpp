/*
 * Builds the lines of the status text anew on each call: those of the base class, then the
 * sensors, the camera, the avatar, the drawing statistics and the time. Values are set off from
 * their labels by font markup, so text that comes from the model is escaped in DescribeSensor
 * before it is highlighted. Parts that do not apply, such as a missing camera or no sensors, add
 * no line.
 */
#include "viewer/ExtendedStatusText.h"

#include "base/text/Format.h"
#include "base/text/Numbers.h"
#include "base/text/Strings.h"
#include "base/url/Uri.h"
#include "transform/camera/Camera.h"
#include "viewer/Captions.h"
#include "viewer/Viewer.h"
#include "viewport/navigation/WalkNavigation.h"
#include "x3d/graph/traverse/SensorList.h"
#include "x3d/nodes/networking/AnchorNode.h"
#include "x3d/nodes/pointingdevicesensor/AbstractPointingDeviceSensorNode.h"

#include <algorithm>
#include <cmath>

namespace tarn {
namespace {

// Counts characters of the caption before escaping, including the URLs of an Anchor.
constexpr size_t SensorCaptionLength = 50;

// The text goes into the markup as it is, so the caller must already have escaped it.
std::string Highlighted(std::string_view text)
{
    return "<font color=\"#ffffff\">" + std::string(text) + "</font>";
}

std::string ToStringShort(const TVector3& v)
{
    return FloatToStrDisplay(v.X, 2) + " " + FloatToStrDisplay(v.Y, 2) + " " + FloatToStrDisplay(v.Z, 2);
}

std::string CurrentAboveHeight(TTarnScene& scene, const TTarnWalkNavigation& walk)
{
    // The tests run from the most general reason to the most particular, and the height is read
    // only once there is ground below to measure from.
    if (!scene.InternalOctreeCollisions())
        return "çarpışma yok";
    if (!walk.Gravity())
        return "yerçekimi yok";
    if (walk.IsAbove())
        return FloatToStrFixed(walk.AboveHeight(), 2);
    return "altta zemin yok";
}

} // namespace

std::string DescribeSensor(const TX3DNode& sensor)
{
    std::string result = sensor.NiceName();
    if (const auto* anchor = dynamic_cast<const TAnchorNode*>(&sensor)) {
        // A blank description does not count, and the node's name stays.
        if (const std::string_view description = Trim(anchor->Description()); !description.empty())
            result = description;
        const std::vector<std::string>& urls = anchor->Url();
        // The first URL opens the bracket and the others follow a comma: "Door" with two URLs
        // becomes "Door [a.wrl, b.wrl]". The closing bracket needs its own test, since without
        // URLs none was opened.
        for (size_t i = 0; i < urls.size(); ++i)
            result += (i == 0 ? " [" : ", ") + UriDisplay(urls[i]);
        if (!urls.empty())
            result += "]";
    } else if (const auto* pointing = dynamic_cast<const TAbstractPointingDeviceSensorNode*>(&sensor)) {
        if (const std::string_view description = Trim(pointing->Description()); !description.empty())
            result = description;
    }
    // Shortened first and escaped second; the other way round, the cut could fall inside an escape
    // sequence and break the markup.
    return StatusTextEscape(SForCaption(result, SensorCaptionLength));
}

void TExtendedStatusText::DescribeSensors(TTarnStringList& lines) const
{
    TTarnScene& scene = FViewer.Scene;
    const TPointingDeviceSensorList* over = scene.PointingDeviceOverItem() ? scene.PointingDeviceSensors() : nullptr;
    const std::span<const TNodeRef> active = scene.PointingDeviceActiveSensors();
    const auto isActive = [&](const TX3DNode* node) {
        return std::ranges::any_of(active, [&](const TNodeRef& a) { return a.Get() == node; });
    };
    const size_t first = lines.size();
    const TNodeSpan overItems = over ? over->Items() : TNodeSpan{};
    // Active sensors no longer under the pointer, as in a drag that has left its shape, come
    // first. Those under it are left to the next loop, so that they are not listed twice. With A
    // and B active and B and C under the pointer, all enabled, the lines are A and B highlighted,
    // then C plain.
    for (const TNodeRef& sensor : active)
        if (std::ranges::find(overItems, sensor.Get()) == overItems.end())
            lines.push_back(Highlighted(DescribeSensor(*sensor)));
    for (size_t i = 0; i < overItems.size(); ++i)
        if (over->Enabled(i)) {
            const std::string text = DescribeSensor(*overItems[i]);
            lines.push_back(isActive(overItems[i]) ? Highlighted(text) : text);
        }
    // A blank line sets the sensors off from what follows, but only if the loops added something.
    if (lines.size() != first)
        lines.push_back("");
}

void TExtendedStatusText::CalculateText(TTarnStringList& lines) const
{
    TStatusText::CalculateText(lines);
    DescribeSensors(lines);

    TTarnAutoNavigationViewport& viewport = FViewer.MainViewport;
    if (const TTarnCamera* camera = viewport.Camera()) {
        const TViewVectors view = camera->WorldView();
        lines.push_back(FormatDot("Kamera: konum {}, yön {}, yukarı {}", Highlighted(ToStringShort(view.Translation)),
                                  Highlighted(ToStringShort(view.Direction)), Highlighted(ToStringShort(view.Up))));
    }
    if (const TTarnWalkNavigation* walk = viewport.WalkNavigation(false))
        lines.push_back(FormatDot("Avatar boyu: {} (zeminden son yükseklik: {})",
                                  Highlighted(FloatToStrFixed(walk->PreferredHeight(), 2)),
                                  Highlighted(CurrentAboveHeight(FViewer.Scene, *walk))));
    lines.push_back("Çizilen: " + Highlighted(viewport.Statistics().ToString()) +
                    FViewer.Visualizations.Octrees.Status());

    const TTarnScene& scene = FViewer.Scene;
    // A load time of 0 means there is none to count from. Otherwise the difference is taken before
    // the fraction is cut: loaded at 1000 and now at 1012.7 shows 12.
    std::string time =
        scene.TimeAtLoad() != 0
            ? "Dünya zamanı: " + Highlighted("yükleme anı + " + SecondsAsTold(scene.Time() - scene.TimeAtLoad()))
            : "Dünya zamanı: " + Highlighted(SecondsAsTold(scene.Time()));
    // The two notes are independent and can both appear.
    if (!FViewer.AnimationTimePlaying)
        time += " (duraklatıldı)";
    if (!FViewer.ProcessEventsWanted)
        time += " (duraklatıldı, VRML/X3D olayları işlenmiyor)";
    lines.push_back(std::move(time));
}

std::string SecondsAsTold(double seconds)
{
    // The cast cuts towards zero and does not round: 59.9 gives 59.
    return FormatDot("{}", static_cast<int64_t>(seconds));
}

} // namespace tarn
