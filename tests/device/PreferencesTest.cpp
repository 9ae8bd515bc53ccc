#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <sstream>
#include <string>

#include "platform/device/AtomicFile.h"
#include "platform/device/FilePreferences.h"
#include "tests/device/TempFolder.h"
#include "tests/support/LogCapture.h"

using ::testing::IsEmpty;

namespace {

// A missing file gives an empty string, because nothing can be read from the unopened stream.
std::string ReadText(const std::filesystem::path& path) {
    std::ifstream file(path, std::ios::binary);
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}

// The stream is a temporary, so the file is flushed and closed when the statement ends and can be
// read straight after. The parent folder must already exist, since a stream does not create one.
void WriteText(const std::filesystem::path& path, const std::string& text) {
    std::ofstream(path, std::ios::binary) << text;
}

// The path is built from the folder, so the folder must stay declared first. The "sub" folder does
// not exist at the start, so a store that writes here has to create it.
struct FilePreferencesTest : ::testing::Test {
    TempFolder folder;
    std::filesystem::path path = folder.Path() / "sub" / "preferences.json";
};

TEST_F(FilePreferencesTest, ValuesSurviveReopeningWithTheirKinds) {
    {
        FilePreferences prefs(path);
        prefs.SetInt("sound-on", 0);
        // The smallest 32-bit int, written as a subtraction because 2147483648 does not fit an int
        // before the minus sign is applied.
        prefs.SetInt("big", -2147483647 - 1);
        prefs.SetString("saved-nickname", "Zoë \"the\" 1st");
        prefs.SetString("gone", "x");
        prefs.DeleteKey("gone");
    }
    FilePreferences prefs(path);
    EXPECT_EQ(prefs.GetInt("sound-on", 1), 0);
    EXPECT_EQ(prefs.GetInt("big"), -2147483647 - 1);
    EXPECT_EQ(prefs.GetString("saved-nickname"), "Zoë \"the\" 1st");
    EXPECT_FALSE(prefs.HasKey("gone"));
    // A key read as the other kind, or missing, gives the fallback.
    EXPECT_EQ(prefs.GetInt("saved-nickname", 7), 7);
    EXPECT_EQ(prefs.GetString("sound-on", "none"), "none");
    EXPECT_EQ(prefs.GetInt("first-launch"), 0);
    EXPECT_FALSE(std::filesystem::exists(AtomicFile::TemporaryPath(path)));
}

TEST_F(FilePreferencesTest, CorruptFileIsSetAsideAndStoreStartsEmpty) {
    const std::pair<std::string, std::string> cases[] = {
        {"{\"sound-on\": 1,", "is unusable (it is not valid JSON)"},
        {"[1, 2]", "is unusable (it is not a JSON object)"},
        {"", "is unusable (it is not valid JSON)"},
    };
    for (const auto& [bad, reason] : cases) {
        std::filesystem::create_directories(path.parent_path());
        WriteText(path, bad);
        LogCapture log;
        FilePreferences prefs(path);
        EXPECT_THAT(log.Errors(), ErrorsAre({reason})) << bad;
        EXPECT_FALSE(prefs.HasKey("sound-on")) << bad;
        EXPECT_EQ(ReadText(FilePreferences::CorruptPath(path)), bad);
        // Rewritten with the defaults at once: the next start reads it without an error.
        EXPECT_EQ(nlohmann::json::parse(ReadText(path)), nlohmann::json::object()) << bad;
        log.Clear();
        EXPECT_FALSE(FilePreferences(path).HasKey("sound-on"));
        EXPECT_THAT(log.Errors(), IsEmpty()) << bad;
        prefs.SetInt("sound-on", 0);
        EXPECT_EQ(FilePreferences(path).GetInt("sound-on", 1), 0) << bad;
        std::filesystem::remove(path);
    }
}

TEST_F(FilePreferencesTest, ValuesOfForeignKindsAreDroppedOthersKept) {
    std::filesystem::create_directories(path.parent_path());
    // The fraction, the array and a number above 2147483647 fit neither an int nor a string value.
    WriteText(path, R"({"a": 1, "b": 1.5, "c": [1], "d": 99999999999, "e": "ok"})");
    FilePreferences prefs(path);
    EXPECT_EQ(prefs.GetInt("a"), 1);
    EXPECT_EQ(prefs.GetString("e"), "ok");
    EXPECT_FALSE(prefs.HasKey("b") || prefs.HasKey("c") || prefs.HasKey("d"));
}

TEST_F(FilePreferencesTest, HalfWrittenTemporaryFileLeavesOldContent) {
    FilePreferences(path).SetString("saved-nickname", "Old");
    // What a writer killed before its rename leaves behind.
    WriteText(AtomicFile::TemporaryPath(path), "{\"saved-nickname\": \"Ne");
    FilePreferences prefs(path);
    EXPECT_EQ(prefs.GetString("saved-nickname"), "Old");
    prefs.SetString("saved-nickname", "New");
    EXPECT_EQ(FilePreferences(path).GetString("saved-nickname"), "New");
}

// The preferences are the player's own: every save leaves the file readable by its owner alone,
// also where it replaces a file that others could read, or reuses a stale temporary one.
TEST_F(FilePreferencesTest, SavedFileIsReadableByItsOwnerAlone) {
    namespace fs = std::filesystem;
    const fs::perms shared = fs::perms::owner_read | fs::perms::owner_write |
                             fs::perms::group_read | fs::perms::others_read;
    const fs::perms ownerOnly = fs::perms::owner_read | fs::perms::owner_write;
    FilePreferences(path).SetString("saved-nickname", "Old");
    fs::permissions(path, shared);
    FilePreferences(path).SetString("saved-nickname", "New");
    EXPECT_EQ(fs::status(path).permissions() & fs::perms::all, ownerOnly);

    fs::permissions(path, shared);
    WriteText(AtomicFile::TemporaryPath(path), "{}");
    fs::permissions(AtomicFile::TemporaryPath(path), shared);
    ASSERT_TRUE(AtomicFile::Write(path, "{}", AtomicFile::Access::OwnerOnly));
    EXPECT_EQ(fs::status(path).permissions() & fs::perms::all, ownerOnly);
}

// A writer process is killed while it rewrites the file over and over; what is on disk must be
// one whole generation, never a mix or a truncation.
TEST_F(FilePreferencesTest, KillDuringWritesKeepsAWholeGeneration) {
    // A megabyte makes each rewrite slow enough for a kill to land in the middle of one.
    const std::string payload(1024 * 1024, 'x');
    FilePreferences(path).SetInt("generation", 0);
    for (int attempt = 0; attempt < 12; ++attempt) {
        int ready[2];
        ASSERT_EQ(::pipe(ready), 0);
        pid_t child = ::fork();
        ASSERT_GE(child, 0);
        // The child stays in this loop until it is killed. It must not return into the test, where
        // its copy of the fixture would delete the shared folder.
        if (child == 0) {
            FilePreferences prefs(path);
            for (int generation = 1;; ++generation) {
                prefs.SetString("payload", payload);
                prefs.SetInt("generation", generation);
                if (generation == 2) {
                    (void)!::write(ready[1], "r", 1);
                }
            }
        }
        char signal = 0;
        // Blocks until the child has stored generation 2, so the kill falls among later rewrites.
        // The pause grows from 500 to 10400 microseconds over the attempts to hit different
        // points, and waitpid ensures that the child is gone before the file is opened.
        ASSERT_EQ(::read(ready[0], &signal, 1), 1);
        ::usleep(static_cast<useconds_t>(500 + attempt * 900));
        ::kill(child, SIGKILL);
        ::waitpid(child, nullptr, 0);
        ::close(ready[0]);
        ::close(ready[1]);

        LogCapture log;
        FilePreferences prefs(path);
        EXPECT_THAT(log.Errors(), IsEmpty());
        EXPECT_GE(prefs.GetInt("generation"), 1);
        // Compared as a bool, so a failure does not print two megabyte-long strings.
        EXPECT_TRUE(prefs.GetString("payload") == payload) << "payload cut short or mixed";
    }
}

}  // namespace
