/*
 * Checks that listeners hear of changed files once per change, whether the monitor finds the
 * change itself in CheckChanges or is told through Changed. Watching must first be permitted with
 * MakePossiblyEnabled and then switched on with SetEnabled. Most tests use a monitor of their own,
 * the last one the global monitor behind TUrlMonitoring.
 */
#include "base/url/FileMonitor.h"

#include "base/xml/XMLDocument.h"
#include "support/Errors.h"
#include "support/TemporaryFolder.h"
#include "support/Warnings.h"

#include <filesystem>

namespace tarn {
namespace {

struct FileMonitorTest : testing::Test {
    TTemporaryFolder Folder;
    // Needs Folder, so it must stay declared after it.
    std::string File = Folder.Write("a.xml", "");
    TTarnFileMonitor Monitor;
    TCapturedWarnings Warnings;
    int Reloads = 0;

    void Reload() { ++Reloads; }

    // Removes itself from the listeners while the monitor is notifying them.
    void ReloadOnce()
    {
        ++Reloads;
        Monitor.Unwatch(File, Bind<&FileMonitorTest::ReloadOnce>(this));
    }

    void Touch() const
    {
        // Moving the time on by a whole second makes the change visible however coarse the file
        // times are.
        std::filesystem::last_write_time(File, std::filesystem::last_write_time(File) + std::chrono::seconds(1));
    }
};

TEST_F(FileMonitorTest, MustBeAllowedBeforeTheFirstWatch)
{
    // This refused Watch already settles the matter, so permission can't be given afterwards.
    EXPECT_FALSE(Monitor.Watch(File, Bind<&FileMonitorTest::Reload>(this)));
    EXPECT_ERROR(Monitor.MakePossiblyEnabled(), EError, "Too late");
}

TEST_F(FileMonitorTest, EachChangeIsNotifiedOnce)
{
    Monitor.MakePossiblyEnabled();
    EXPECT_FALSE(Monitor.Watch("https://example.org/a.xml", Bind<&FileMonitorTest::Reload>(this)));
    EXPECT_TRUE(Monitor.Watch(File, Bind<&FileMonitorTest::Reload>(this)));

    Touch();
    Monitor.CheckChanges();
    EXPECT_EQ(Reloads, 0);
    // The change made while the monitor was off is not lost but reported on switching on.
    Monitor.SetEnabled(true);
    EXPECT_EQ(Reloads, 1);

    Touch();
    // The file URL and the plain path mean the same file. Changed also takes note of the new
    // state, so the check after it finds nothing more.
    Monitor.Changed("file://" + File);
    Monitor.CheckChanges();
    EXPECT_EQ(Reloads, 2);

    // Vanishing counts as one change, and the second check stays quiet.
    std::filesystem::remove(File);
    Monitor.CheckChanges();
    Monitor.CheckChanges();
    EXPECT_EQ(Reloads, 3);
    EXPECT_TRUE(Warnings.Texts().empty());
}

TEST_F(FileMonitorTest, ListenerMayUnwatchItself)
{
    Monitor.MakePossiblyEnabled();
    Monitor.Watch(File, Bind<&FileMonitorTest::ReloadOnce>(this));
    Touch();
    Monitor.SetEnabled(true);
    Monitor.Changed(File);
    EXPECT_EQ(Reloads, 1);

    Monitor.Unwatch(File, Bind<&FileMonitorTest::ReloadOnce>(this));
    EXPECT_THAT(Warnings.Texts(), testing::ElementsAre(testing::HasSubstr("it was not watched")));
}

TEST_F(FileMonitorTest, WatchFollowsTheUrlOfAnObject)
{
    FileMonitor().MakePossiblyEnabled();
    FileMonitor().SetEnabled(true);
    const std::string other = Folder.Path("b.xml");
    {
        std::string url;
        TUrlMonitoring monitoring(Bind<&FileMonitorTest::Reload>(this));
        monitoring.ChangeUrl(url, File);
        // Moving on to the other file ends the watch on the first, so only the write below is
        // counted. UrlWriteXML tells the monitor itself, as CheckChanges isn't called here.
        monitoring.ChangeUrl(url, other);
        FileMonitor().Changed(File);
        UrlWriteXML(ReadXMLFile("<a/>"), other);
    }
    // The monitoring object is gone by now and must have ended its watch.
    FileMonitor().Changed(other);
    FileMonitor().SetEnabled(false);

    EXPECT_EQ(Reloads, 1);
    EXPECT_TRUE(Warnings.Texts().empty());
}

} // namespace
} // namespace tarn
