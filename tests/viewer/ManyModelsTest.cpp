#include "ViewerFixture.h"
#include "support/TemporaryFolder.h"

#include <fmt/format.h>
#include <malloc.h>
#include <unistd.h>

#if defined(__SANITIZE_ADDRESS__)
extern "C" size_t __sanitizer_get_current_allocated_bytes();
#endif

#include <algorithm>
#include <cstdint>
#include <fstream>

namespace tarn {
namespace {

/// The address sanitizer has its own allocator, and keeps freed memory resident for a while to catch late uses.
#if defined(__SANITIZE_ADDRESS__)
constexpr bool ResidentMeansInUse = false;
#else
constexpr bool ResidentMeansInUse = true;
#endif

/// What the process holds: the heap in use, and the pages resident, in bytes.
struct TMemory {
    size_t Heap = 0;
    size_t Resident = 0;

    static TMemory Now()
    {
        size_t pages = 0, resident = 0;
        std::ifstream("/proc/self/statm") >> pages >> resident;
#if defined(__SANITIZE_ADDRESS__)
        const size_t heap = __sanitizer_get_current_allocated_bytes();
#else
        const struct mallinfo2 info = mallinfo2();
        const size_t heap = info.uordblks + info.hblkhd;
#endif
        return {heap, resident * static_cast<size_t>(sysconf(_SC_PAGESIZE))};
    }

    /// Each of the two, the less of this one's and the other's.
    TMemory Least(const TMemory& other) const
    {
        return {std::min(Heap, other.Heap), std::min(Resident, other.Resident)};
    }
};

/// A picture that differs with the number, so that no two models share a texture, and large enough that keeping
/// every one of them would show.
std::string Picture(int number)
{
    constexpr int Size = 128;
    std::string ppm = fmt::format("P6\n{} {}\n255\n", Size, Size);
    for (int i = 0; i < Size * Size; ++i)
        ppm += {static_cast<char>(number * 7 + i), static_cast<char>(number), static_cast<char>(i / Size * 8)};
    return ppm;
}

class ManyModels : public TViewerTest {
protected:
    /// Model number i, of one of several kinds, with files of its own: textures, text, lights, animation, inlines.
    std::string WriteModel(int i)
    {
        const std::string name = fmt::format("m{}", i);
        Folder.Write(name + ".ppm", Picture(i));
        switch (i % 4) {
        case 0:
            return Folder.Write(name + ".x3dv", fmt::format(R"(#X3D V3.2 utf8
PROFILE Interchange
DEF Turn Transform {{ children [
  Shape {{ appearance Appearance {{ material Material {{ }} texture ImageTexture {{ url "{0}.ppm" }} }}
    geometry Box {{ size {1} 1 1 }} }}
  Shape {{ geometry Text {{ string [ "{0}" "model" ] fontStyle FontStyle {{ family "{2}" style "{3}" }} }} }}
] }}
PointLight {{ location 0 2 {1} shadows TRUE }}
Background {{ skyColor 0.2 0.3 0.{4} }}
DEF Clock TimeSensor {{ loop TRUE }}
DEF Spin OrientationInterpolator {{ key [ 0 1 ] keyValue [ 0 1 0 0, 0 1 0 3 ] }}
ROUTE Clock.fraction_changed TO Spin.set_fraction
ROUTE Spin.value_changed TO Turn.set_rotation
)",
                                                            name, 1 + i % 7, i % 3 ? "SANS" : "SERIF",
                                                            i % 2 ? "BOLD" : "ITALIC", i % 10));
        case 1:
            Folder.Write(name + ".mtl", fmt::format("newmtl skin\nKd 1 0.5 0.{}\nmap_Kd {}.ppm\n", i % 10, name));
            return Folder.Write(name + ".obj", fmt::format("mtllib {}.mtl\nusemtl skin\n"
                                                           "v 0 0 0\nv {} 0 0\nv 0 1 0\nv 0 0 1\n"
                                                           "vt 0 0\nvt 1 0\nvt 0 1\n"
                                                           "f 1/1 2/2 3/3\nf 1/1 3/3 4/2\nf 1/1 4/2 2/3\n",
                                                           name, 1 + i % 5));
        case 2:
            return Folder.Write(name + ".stl", fmt::format("solid {}\nfacet normal 0 0 1\nouter loop\n"
                                                           "vertex 0 0 0\nvertex {} 0 0\nvertex 0 1 0\n"
                                                           "endloop\nendfacet\nendsolid\n",
                                                           name, 1 + i % 5));
        default:
            Folder.Write(
                name + "-inner.x3d",
                fmt::format(R"(<X3D version="3.2" profile="Interchange"><Scene><Shape><Appearance><PhysicalMaterial/>)"
                            R"(<ImageTexture url='"{}.ppm"'/></Appearance><Sphere radius="{}"/>)"
                            R"(</Shape><Fog visibilityRange="30"/></Scene></X3D>)",
                            name, 1 + i % 3));
            return Folder.Write(
                name + ".x3d",
                fmt::format(R"(<X3D version="3.2" profile="Interchange"><Scene><Viewpoint position="0 0 {}"/>)"
                            R"(<Inline url='"{}-inner.x3d"'/><DirectionalLight/></Scene></X3D>)",
                            5 + i % 4, name));
        }
    }

    /// Opens the model as the user does, and draws two frames of it.
    void Show(int i)
    {
        ASSERT_TRUE(Viewer.LoadScene(WriteModel(i))) << i;
        EXPECT_EQ(Viewer.SceneWarnings.Lines(), std::vector<std::string>{}) << i;
        Capture();
        Capture();
    }

    TTemporaryFolder Folder;
};

TEST_F(ManyModels, OpeningModelsOneAfterAnotherDoesNotGrowMemory)
{
    // The driver frees a deleted texture only once no frame of its own uses it any more, so after any one model the
    // heap may still hold some megabytes of an earlier model's textures, or not, as the driver's threads happen to run.
    // What does not move with them is the least that the process holds over a stretch of models: a leak raises that.
    constexpr int Stretch = 20, All = 200;
    const auto floorOver = [&](int first) {
        TMemory floor{SIZE_MAX, SIZE_MAX};
        for (int i = first; i < first + Stretch; ++i) {
            Show(i);
            floor = floor.Least(TMemory::Now());
        }
        return floor;
    };
    // The first stretch fills the caches: fonts, shaders, the driver's own.
    for (int i = 0; i < Stretch; ++i)
        Show(i);
    const TMemory warm = floorOver(Stretch);
    for (int i = 2 * Stretch; i < All - Stretch; ++i)
        Show(i);
    const TMemory all = floorOver(All - Stretch);

    constexpr size_t MB = 1 << 20;
    RecordProperty("heap_after_warm", std::to_string(warm.Heap));
    RecordProperty("heap_after_all", std::to_string(all.Heap));
    RecordProperty("resident_after_warm", std::to_string(warm.Resident));
    RecordProperty("resident_after_all", std::to_string(all.Resident));
    // What each of the 160 models between the two stretches leaves behind, even a few tens of kilobytes, adds up in
    // the heap, which counts what the driver allocates too. The pages resident also count the driver's compiled
    // shaders, and move by some megabytes with the allocator's choices, so they get a wider margin.
    EXPECT_LT(all.Heap, warm.Heap + 4 * MB)
        << warm.Heap / MB << " MB at least on the second stretch, " << all.Heap / MB << " MB on the last";
    if (ResidentMeansInUse) {
        EXPECT_LT(all.Resident, warm.Resident + 32 * MB)
            << warm.Resident / MB << " MB at least on the second stretch, " << all.Resident / MB << " MB on the last";
    }
}

} // namespace
} // namespace tarn
