/*
 * A fake daemon on a Unix socket feeds packets of eight integers to TSpaceNavigator, which is read
 * through its sensor getters or through the events of Poll. The fixture puts the socket's path
 * into the environment, a test calls Listen, then builds the device, and then calls Send. That
 * order matters, because Send accepts the connection which the device has to have made by then.
 */
#include "window/devices/SpaceNavigator.h"

#include <gmock/gmock.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <array>
#include <numbers>

namespace tarn {
namespace {

/// Stands in for the service. It answers no request, as one that knows only the first protocol.
class SpaceNavigator : public testing::Test {
protected:
    // The values 0 to 3 go out as the first integer of a packet, so their order is part of the
    // protocol.
    enum { Motion, Press, Release, DeviceChange };

    SpaceNavigator() { setenv("SPNAV_SOCKET", FPath.c_str(), true); }

    ~SpaceNavigator() override
    {
        unsetenv("SPNAV_SOCKET");
        unlink(FPath.c_str());
        close(FClient);
        close(FListener);
    }

    void Listen()
    {
        sockaddr_un address{AF_UNIX};
        // The address starts zeroed and the copy leaves out the last byte, so the path stays
        // null-terminated even when cut.
        FPath.copy(address.sun_path, sizeof address.sun_path - 1);
        ASSERT_EQ(bind(FListener, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
        ASSERT_EQ(listen(FListener, 1), 0);
    }

    void Send(const std::array<int32_t, 8>& packet)
    {
        // The first packet accepts the one connection that all later ones use. The listener does
        // not block, so without a waiting device accept gives -1 at once and the write below fails
        // the test instead of hanging.
        if (FClient == -1)
            FClient = accept(FListener, nullptr, nullptr);
        ASSERT_EQ(write(FClient, packet.data(), sizeof packet), ssize_t{sizeof packet});
    }

private:
    std::string FPath = testing::TempDir() + "tarn-spnav-" + std::to_string(getpid());
    int FListener = socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK, 0);
    int FClient = -1;
};

TEST_F(SpaceNavigator, HoldsTheLastMotionUntilItIsUnplugged)
{
    Listen();
    TSpaceNavigator device("Test"), second(device);
    ASSERT_TRUE(device.Loaded());

    Send({Motion, 1, 1, 1, 1, 1, 1, 8});
    Send({Motion, 3, 0, 4, 0, 90, 0, 16});
    // Both packets were waiting, and the later one counts. Its 3, 0, 4 becomes 3, 0, -4 with the
    // length 5, its 90 a quarter turn about Y, and its last number the period.
    EXPECT_THAT(device.GetSensorTranslation(), testing::FieldsAre(3, 0, -4, testing::DoubleEq(5)));
    EXPECT_THAT(second.GetSensorRotation(), testing::FieldsAre(0, 1, 0, testing::DoubleEq(std::numbers::pi / 2)));
    EXPECT_EQ(device.GetSensorPeriod(), 16);

    Send({DeviceChange, 1});
    EXPECT_EQ(device.GetSensorTranslation().Amount, 0);
}

TEST_F(SpaceNavigator, PollReportsMotionAndThenEachChangeOfAKeyOnce)
{
    Listen();
    TSpaceNavigator device("Test");
    std::string calls;
    device.OnRotation = [&](auto&) { calls += "R"; };
    device.OnTranslation = [&](auto&) { calls += "T "; };
    device.OnKeyChange = [&](int key, bool pressed) { calls += std::to_string(key) + (pressed ? "+" : "-"); };
    device.OnKeyDown = [&](int) { calls += "down "; };
    device.OnKeyUp = [&](int) { calls += "up "; };

    Send({Press, 1});
    Send({Press, 100000});
    device.Poll();
    device.Poll();
    Send({Release, 1});
    device.Poll();
    // The first Poll gives "RT 1+down ", the second "RT " with no new packet, the third "RT 1-up
    // ". Key 100000 leaves no trace.
    EXPECT_EQ(calls, "RT 1+down RT RT 1-up ");
}

} // namespace
} // namespace tarn
