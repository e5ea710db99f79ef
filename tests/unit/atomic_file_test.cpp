// The one atomic write (profile sections, replays, desync dumps): the old file or the new
// one, never half of it, with the old file's permissions, and nothing left beside it.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/atomic_file.h"

namespace fs = std::filesystem;

namespace {

// Each test gets its own folder under the system temp directory, named from the run's random seed
// and the test's name, so repeated or parallel runs never share files; the destructor deletes the
// folder with everything in it.
struct AtomicFile : ::testing::Test {
    fs::path folder = fs::temp_directory_path() /
                      ("kelove_atomic_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
                       "_" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
    AtomicFile() { fs::create_directories(folder); }
    ~AtomicFile() override { fs::remove_all(folder); }
    // Reads in binary so the bytes compare exactly as written, line ends included.
    std::string read(const fs::path& p) {
        std::ifstream in(p, std::ios::binary);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
    // Counts every entry in the folder: one after a write means only the target is left, with no
    // temporary file beside it.
    int entries() {
        int n = 0;
        for ([[maybe_unused]] const auto& e : fs::directory_iterator(folder)) ++n;
        return n;
    }
};

TEST_F(AtomicFile, ReplacesTheFileAndKeepsItsPermissions) {
    const fs::path target = folder / "a.kelrep";
    std::ofstream(target) << "old";
    // Owner read/write plus group read is not a default set, so a replacement created with default
    // permissions would fail the check below.
    fs::permissions(target, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    std::string error;
    ASSERT_TRUE(platform::writeFileAtomically(target.string(), "new contents", error)) << error;
    EXPECT_EQ(read(target), "new contents");
    // Masking with perms::all compares only the permission bits.
    EXPECT_EQ(fs::status(target).permissions() & fs::perms::all,
              fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    EXPECT_EQ(entries(), 1) << "no temporary file is left";
}

TEST_F(AtomicFile, AFailedWriteLeavesTheOldFileAndNoTemporaryOne) {
    const fs::path target = folder / "game.ini";
    std::ofstream(target) << "old";
    std::string error;
    // The writer puts "half" into the file and then returns false whatever fputs did, so the write
    // fails after partial output; the target must still read "old".
    EXPECT_FALSE(platform::writeFileAtomically(
        target.string(), [](std::FILE* f) { return std::fputs("half", f) >= 0 && false; }, error));
    EXPECT_FALSE(error.empty());
    EXPECT_EQ(read(target), "old");
    EXPECT_EQ(entries(), 1);
}

TEST_F(AtomicFile, AFolderThatIsNotThereIsAFailureNotACrash) {
    std::string error;
    // The parent folder "none" is never created, so the write must return false with a message
    // instead of crashing.
    EXPECT_FALSE(platform::writeFileAtomically((folder / "none" / "x").string(), "x", error));
    EXPECT_FALSE(error.empty());
}

}  // namespace
