// Files by relative DOS path, in the test's own current directory.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include <brimsett/platform/dos.h>

namespace brimsett {

namespace {

TEST(DosFiles, BackslashesLeadIntoSubdirectories) {
    std::filesystem::create_directories("brimsett.dat/frame");
    std::FILE* written = open_dos_file("brimsett.dat\\frame\\top.bmp", "wb");
    ASSERT_NE(written, nullptr);
    std::fputs("BM", written);
    std::fclose(written);
    EXPECT_TRUE(std::filesystem::exists("brimsett.dat/frame/top.bmp"));

    std::FILE* read = open_dos_file("brimsett.dat\\frame\\top.bmp", "rb");
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(std::fgetc(read), 'B');
    std::fclose(read);
}

TEST(DosFiles, MissingFileOrDirectoryGivesNull) {
    EXPECT_EQ(open_dos_file("next.bmp", "rb"), nullptr);
    EXPECT_EQ(open_dos_file("cell\\red.bmp", "wb"), nullptr);  // no cell directory
}

// Data files may be links (a player's play folder links the installed
// pictures), but nothing is written through a link planted in a file's place.
TEST(DosFiles, LinksAreReadThroughButNeverWrittenThrough) {
    {
        std::FILE* target = std::fopen("elsewhere", "w");
        ASSERT_NE(target, nullptr);
        std::fputs("kept", target);
        std::fclose(target);
    }
    std::filesystem::create_symlink("elsewhere", "next.bmp");

    std::FILE* read = open_dos_file("next.bmp", "rb");
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(std::fgetc(read), 'k');
    std::fclose(read);

    for (const char* mode : {"w", "wb", "a", "r+"}) {
        std::FILE* written = open_dos_file("next.bmp", mode);
        EXPECT_EQ(written == nullptr, mode[0] != 'r') << mode;
        if (written != nullptr) std::fclose(written);
    }
    std::FILE* target = std::fopen("elsewhere", "r");
    ASSERT_NE(target, nullptr);
    char text[8] = {};
    EXPECT_EQ(std::fread(text, 1, sizeof text - 1, target), 4u);
    std::fclose(target);
    EXPECT_STREQ(text, "kept");
}

TEST(DosFiles, NamesAreTakenAsTheyStand) {
    std::FILE* written = open_dos_file("Record.TXT", "w");
    ASSERT_NE(written, nullptr);
    std::fclose(written);
    EXPECT_TRUE(std::filesystem::exists("Record.TXT"));
    EXPECT_EQ(open_dos_file("record.txt", "r"), nullptr);
}

// Anything can stand in the folder under a file's name. A named pipe is
// never waited for: without the other end the open fails at once. The open
// runs in a child that a timer ends, so that a wait fails the test.
TEST(DosFilesDeathTest, NamedPipeIsNeverWaitedFor) {
    ASSERT_EQ(mkfifo("record.txt", 0644), 0);
    EXPECT_EXIT(
        {
            alarm(5);
            bool refused = open_dos_file("record.txt", "r") == nullptr &&
                           open_dos_file("record.txt", "w") == nullptr;
            std::exit(refused ? 0 : 1);
        },
        testing::ExitedWithCode(0), "");
    std::filesystem::remove("record.txt");
}

// A file to be read must be a regular file: a directory reads as nothing, and
// a device may never end.
TEST(DosFiles, OnlyARegularFileIsRead) {
    std::filesystem::create_directories("cell/red.bmp");
    std::filesystem::create_symlink("/dev/zero", "system.bdf");
    EXPECT_EQ(open_dos_file("cell\\red.bmp", "rb"), nullptr);
    EXPECT_EQ(open_dos_file("system.bdf", "rt"), nullptr);
    EXPECT_EQ(open_dos_file("cell\\red.bmp", "wb"), nullptr);

    // A link to a regular file is that file.
    std::FILE* written = open_dos_file("picture.bmp", "wb");
    ASSERT_NE(written, nullptr);
    std::fputs("BM", written);
    std::fclose(written);
    std::filesystem::create_symlink("../picture.bmp", "cell/blue.bmp");
    std::FILE* read = open_dos_file("cell\\blue.bmp", "rt");
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(std::fgetc(read), 'B');
    std::fclose(read);
}

}  // namespace

}  // namespace brimsett
