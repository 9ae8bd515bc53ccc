/*
 * Exercises Device over an in-memory preference store, so identity, clipboard, clock and
 * screenshots can be checked without a real platform behind them. A Device keeps its identifier in
 * the preferences it is given, which is why short-lived devices are built over one store and their
 * answers compared. The clock tests pin down the conversion from dates to ticks, then hand such a
 * tick count to a headless backend. The screenshot test works on disk, inside a temporary folder.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "platform/device/Device.h"
#include "platform/device/HeadlessDeviceBackend.h"
#include "platform/device/LocalClock.h"
#include "platform/device/MemoryPreferences.h"
#include "platform/engine/App.h"
#include "tests/device/TempFolder.h"

namespace {

TEST(DeviceTest, InstallIdIsMadeOnceAndKeptInPreferences) {
    MemoryPreferences prefs;
    std::string first = Device(prefs, nullptr).UniqueIdentifier();
    EXPECT_EQ(first.size(), 32u);
    EXPECT_EQ(first.find_first_not_of("0123456789abcdef"), std::string::npos);
    EXPECT_EQ(prefs.GetString(Device::IdKey), first);
    EXPECT_EQ(Device(prefs, nullptr).UniqueIdentifier(), first);

    // A second, empty store yields another id, so the id belongs to the store and is not derived
    // from the machine.
    MemoryPreferences other;
    EXPECT_NE(Device(other, nullptr).UniqueIdentifier(), first);
}

TEST(DeviceTest, MalformedStoredIdIsReplaced) {
    MemoryPreferences prefs;
    prefs.SetString(Device::IdKey, "not-an-id");
    std::string id = Device(prefs, nullptr).UniqueIdentifier();
    EXPECT_EQ(id.size(), 32u);
    EXPECT_EQ(prefs.GetString(Device::IdKey), id);
}

TEST(DeviceTest, AppWithoutDeviceGetsHeadlessOneOverItsPreferences) {
    App app(App::Options{"a", 1});
    Device& device = Device::Of(app);
    EXPECT_EQ(&Device::Of(app), &device);
    EXPECT_EQ(device.Kind(), PlatformKind::Headless);
    EXPECT_EQ(Device::Version(), FOURFOLD_VERSION);
    device.SetClipboard("4821");
    EXPECT_EQ(device.GetClipboard(), "4821");
    EXPECT_EQ(Preferences::Of(app).GetString(Device::IdKey), device.UniqueIdentifier());
}

// Ticks are units of 100 nanoseconds counted from the start of year 1, so that date gives 0. The
// time 13:45:30 adds 49530 seconds, or 495300000000 ticks, to midnight. An impossible day or hour
// gives 0 as well.
TEST(LocalClockTest, TicksOfKnownDates) {
    struct Case {
        int Year, Month, Day, Hour, Minute, Second;
        int64_t Ticks;
    };
    const Case cases[] = {
        {1, 1, 1, 0, 0, 0, 0},
        {1970, 1, 1, 0, 0, 0, 621355968000000000},
        {2000, 1, 1, 0, 0, 0, 630822816000000000},
        {2024, 2, 29, 13, 45, 30, 638448111300000000},
        {9999, 12, 31, 23, 59, 59, 3155378975990000000},
        {2023, 2, 29, 0, 0, 0, 0},  // no such day
        {2024, 1, 1, 24, 0, 0, 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(LocalClock::FromDate(c.Year, c.Month, c.Day, c.Hour, c.Minute, c.Second), c.Ticks)
            << c.Year << "-" << c.Month << "-" << c.Day;
    }
    int64_t now = LocalClock::Now();
    EXPECT_EQ(std::to_string(now).size(), 18u);
}

TEST(LocalClockTest, FixedClockOfHeadlessDevice) {
    MemoryPreferences prefs;
    auto backend = std::make_unique<HeadlessDeviceBackend>();
    // The ticks must be set before the move below, which leaves this pointer empty.
    backend->SetFixedTicks(LocalClock::FromDate(2024, 2, 29, 13, 45, 30));
    Device device(prefs, std::move(backend));
    EXPECT_EQ(device.LocalTicks(), 638448111300000000);
}

TEST(ScreenshotTest, WritesPngUnderDataFolderAndRefusesEscapes) {
    TempFolder folder;
    MemoryPreferences prefs;
    Device device(prefs, nullptr, folder.Path() / "data");

    ASSERT_TRUE(device.CaptureScreenshot("Screens/638448111300000000.png"));
    std::filesystem::path written = folder.Path() / "data/Screens/638448111300000000.png";
    std::ifstream file(written, std::ios::binary);
    // Filled with zero bytes first, so a file shorter than the signature fails the comparison.
    std::string signature(8, '\0');
    file.read(signature.data(), 8);
    EXPECT_EQ(signature, "\x89PNG\r\n\x1a\n");
    EXPECT_FALSE(std::filesystem::exists(written.string() + ".tmp"));

    // Both paths with ".." would land on x.png beside the data folder, which the last check looks
    // for.
    for (const char* refused : {"", "/tmp/x.png", "../x.png", "Screens/../../x.png", "Screens/"}) {
        EXPECT_FALSE(device.CaptureScreenshot(refused)) << refused;
    }
    EXPECT_FALSE(std::filesystem::exists(folder.Path() / "x.png"));
}

}  // namespace
