/*
 * Renders small scenes with the path tracer and checks the pixels, the settings it refuses and its
 * independence from the number of threads. A test loads a scene, aims the tracer, executes it and
 * reads the image back; one that resizes the image does so before aiming. The constructor sets low
 * sample counts and depth, and a test raises only those its result depends on. The last test runs
 * the classic tracer through the same base class pointer as the path tracer.
 */
#include "raytracer/PathTracer.h"

#include "RayTracerFixture.h"
#include "images/ImageFiles.h"
#include "raytracer/ClassicRayTracer.h"
#include "support/MathMatchers.h"
#include "support/TemporaryFolder.h"

namespace tarn {
namespace {

struct TPathTracerTest : TRayTracerTest {
    TPathTracer Tracer;

    TPathTracerTest()
    {
        Tracer.MinDepth = 1;
        Tracer.RRoulContinue = 0.5f;
        Tracer.PrimarySamplesCount = 1;
        Tracer.NonPrimarySamplesCount = 1;
        Tracer.DirectIllumSamplesCount = 1;
    }
};

TEST_F(TPathTracerTest, SmallLightAboveAFloor)
{
    // A light of area 0.01 one unit above the point: 30 × 0.01 by the direct estimate, with nothing coming back
    // from the black sky.
    Load("Shape { appearance Appearance { material Material { diffuseColor 1 1 1 } } "
         "  geometry IndexedFaceSet { solid FALSE coordIndex [0 1 2 3 -1] "
         "    coord Coordinate { point [-5 0 -5, 5 0 -5, 5 0 5, -5 0 5] } } } "
         "Shape { appearance Appearance { material Material { emissiveColor 1 1 1 diffuseColor 0 0 0 } } "
         "  geometry IndexedFaceSet { solid FALSE coordIndex [0 1 2 -1] "
         "    coord Coordinate { point [-0.1 1 -0.05, 0.1 1 -0.05, -0.1 1 0.05] } } }");
    Image.SetSize(1, 1);
    // The view ray ends at the origin and crosses the light's plane at about (0.067, 1, 0.067),
    // just beyond the triangle's edge at Z = 0.05, so the light does not hide the floor.
    Aim(Tracer, {0.2f, 3, 0.2f}, {-0.2f, -3, -0.2f}, {0, 0, -1});
    Tracer.NonPrimarySamplesCount = 400;
    Tracer.Execute();
    EXPECT_NEAR(Center().X, 0.3f, 0.03f);
    // Light and floor are both white, so the channels go through equal arithmetic and match
    // exactly, however noisy the estimate.
    EXPECT_EQ(Center().X, Center().Z);
}

TEST_F(TPathTracerTest, SeesThroughGlassAtASteepAngle)
{
    Load(std::string(GlassPaneBeforeAWall));
    Aim(Tracer, {0, 0, 5}, {0, 0, -1}, {0, 1, 0});
    Tracer.MinDepth = 3;
    // Paths reach the wall only through the glass; without the direct samples, lights that they meet shine.
    Tracer.DirectIllumSamplesCount = 0;
    Tracer.Execute();
    EXPECT_THAT(Center(), IsNear(TVector3{0, 1, 0}, 1e-3));
}

TEST_F(TPathTracerTest, RefusesZeroSamples)
{
    Load("");
    Aim(Tracer, {0, 0, 5}, {0, 0, -1}, {0, 1, 0});
    Tracer.PrimarySamplesCount = 0;
    EXPECT_THROW(
        try { Tracer.Execute(); } catch (const EError& e) {
            EXPECT_STREQ(e.what(), "PrimarySamplesCount for PathTracer must be greater than 0");
            throw;
        },
        EError);

    Tracer.PrimarySamplesCount = 1;
    // The primary count is valid again by now, so this throw can only come from the other count.
    Tracer.NonPrimarySamplesCount = 0;
    EXPECT_THROW(Tracer.Execute(), EError);

    Tracer.NonPrimarySamplesCount = 1;
    Tracer.RRoulContinue = 2;
    Tracer.Execute();
    // A probability above 1 is not refused: executing lowers the field itself to 1.
    EXPECT_EQ(Tracer.RRoulContinue, 1);
}

TEST_F(TPathTracerTest, TheImageDoesNotDependOnTheThreads)
{
    LoadFile("raytracer/CornellBox.x3d");
    Image.SetSize(12, 12);
    Aim(Tracer, {0, 0, 3.4f}, {0, 0, -1}, {0, 1, 0}, 0.7f);
    Tracer.MinDepth = 2;
    Tracer.PrimarySamplesCount = 2;
    Tracer.NonPrimarySamplesCount = 2;

    Tracer.ThreadsCount = 1;
    Tracer.Execute();
    // Copies the bytes, 12 × 12 × 12 = 1728 of them, because the second run draws over the same
    // image. Comparing bytes allows no rounding difference between one thread and five.
    const auto pixels = [&] { return std::vector(Image.RawPixels(), Image.RawPixels() + Image.PixelsCount() * 12); };
    const std::vector<uint8_t> alone = pixels();
    Tracer.ThreadsCount = 5;
    Tracer.Execute();
    EXPECT_EQ(pixels(), alone);
}

/// Both tracers render the box, in which the left wall is red and the right green, and save it.
TEST_F(TPathTracerTest, RendersACornellBox)
{
    LoadFile("raytracer/CornellBox.x3d");
    const TTemporaryFolder folder;
    const char* keep = std::getenv("TARN_RAYTRACER_IMAGES");

    TClassicRayTracer classic;
    classic.InitialDepth = 3;
    for (TRayTracer* tracer : {static_cast<TRayTracer*>(&classic), static_cast<TRayTracer*>(&Tracer)}) {
        TRGBImage image(48, 48);
        Aim(*tracer, {0, 0, 3.4f}, {0, 0, -1}, {0, 1, 0}, 0.7f);
        // The image lasts for one pass of the loop, so a tracer needs another before it executes
        // again.
        tracer->Image = &image;
        Tracer.NonPrimarySamplesCount = 8;
        Tracer.MinDepth = 3;
        tracer->Execute();

        // Columns 2 and 45 lie equally far from the edges of the 48 pixels, at mid-height. A
        // factor of two between the channels leaves room for noise.
        const TVector3 left = image.GetColors(2, 24).XYZ();
        const TVector3 right = image.GetColors(45, 24).XYZ();
        EXPECT_GT(left.X, 2 * left.Y);
        EXPECT_GT(right.Y, 2 * right.X);

        const std::string name = (tracer == &classic ? "classic" : "path") + std::string(".png");
        SaveImage(image, keep ? std::string(keep) + "/" + name : folder.Path(name));
    }
}

} // namespace
} // namespace tarn
