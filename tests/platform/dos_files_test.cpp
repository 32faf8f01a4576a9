// Files by relative DOS path, in the test's own current directory.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>

#include "platform/dos.h"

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

TEST(DosFiles, NamesAreTakenAsTheyStand) {
    std::FILE* written = open_dos_file("Record.TXT", "w");
    ASSERT_NE(written, nullptr);
    std::fclose(written);
    EXPECT_TRUE(std::filesystem::exists("Record.TXT"));
    EXPECT_EQ(open_dos_file("record.txt", "r"), nullptr);
}

}  // namespace
