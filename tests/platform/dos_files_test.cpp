// Files by relative DOS path, in the test's own current directory.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <string>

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

// ---- Replacing a file whole ---------------------------------------------------------

std::string replacement_of(const std::string& name, pid_t pid) {
    char host[256] = {};
    gethostname(host, sizeof host - 1);
    return name + "." + std::to_string(pid) + "@" + host + ".new";
}

// A process that has ended, its pid not yet given to another.
pid_t ended_process() {
    pid_t child = fork();
    if (child == 0) _exit(0);
    waitpid(child, nullptr, 0);
    return child;
}

void touch(const std::string& name) {
    std::FILE* file = std::fopen(name.c_str(), "w");
    ASSERT_NE(file, nullptr) << name;
    std::fclose(file);
}

// What a run that ended left behind is taken away; a file of a run still
// going (here the parent of the test) and files of other names stay.
TEST(ReplacementDosFile, LeftoversOfEndedRunsGoAndALiveRunsFileStays) {
    const std::string dead = replacement_of("record.txt", ended_process());
    const std::string live = replacement_of("record.txt", getppid());
    const std::string other_file = replacement_of("screen.bmp", ended_process());
    for (const std::string& name : {dead, live, other_file, std::string("record.txt.2023")}) touch(name);

    std::string made;
    std::FILE* file = open_replacement_dos_file("record.txt", "w", &made);
    ASSERT_NE(file, nullptr);
    std::fclose(file);
    EXPECT_EQ(made, replacement_of("record.txt", getpid()));
    EXPECT_TRUE(std::filesystem::exists(made));
    EXPECT_FALSE(std::filesystem::exists(dead));
    EXPECT_TRUE(std::filesystem::exists(live));
    EXPECT_TRUE(std::filesystem::exists(other_file));
    EXPECT_TRUE(std::filesystem::exists("record.txt.2023"));
}

// The new file lies in the folder of the file it replaces, and takes that
// file's permissions.
TEST(ReplacementDosFile, BesideTheFileWithItsPermissions) {
    std::filesystem::create_directory("saves");
    touch("saves/record.txt");
    ASSERT_EQ(chmod("saves/record.txt", 0640), 0);
    std::string made;
    std::FILE* file = open_replacement_dos_file("saves\\record.txt", "w", &made);
    ASSERT_NE(file, nullptr);
    std::fputs("1\n", file);
    EXPECT_TRUE(flush_dos_file(file));
    std::fclose(file);
    EXPECT_EQ(made, "saves\\" + replacement_of("record.txt", getpid()));
    struct stat status;
    ASSERT_EQ(stat(("saves/" + replacement_of("record.txt", getpid())).c_str(), &status), 0);
    EXPECT_EQ(status.st_mode & 0777, 0640u);
    EXPECT_TRUE(replace_dos_file(made.c_str(), "saves\\record.txt"));
    ASSERT_EQ(stat("saves/record.txt", &status), 0);
    EXPECT_EQ(status.st_mode & 0777, 0640u);
}

// Only a regular file is replaced. A named pipe that a reader holds open
// can be opened for writing, yet it is no file of the program's: it stays,
// and the replacement is refused.
TEST(ReplacementDosFile, ANamedPipeWithAReaderIsNotReplaced) {
    ASSERT_EQ(mkfifo("record.txt", 0644), 0);
    int reader = open("record.txt", O_RDONLY | O_NONBLOCK);
    ASSERT_GE(reader, 0);
    std::string made;
    std::FILE* file = open_replacement_dos_file("record.txt", "w", &made);
    ASSERT_NE(file, nullptr);
    std::fputs("1\n", file);
    std::fclose(file);
    EXPECT_FALSE(replace_dos_file(made.c_str(), "record.txt"));
    EXPECT_TRUE(std::filesystem::is_fifo("record.txt"));
    EXPECT_TRUE(std::filesystem::exists(made));
    close(reader);
}

// ---- File locks ------------------------------------------------------------------------

// A child takes the lock and waits; while it lives, nobody else has the
// lock; once it is killed, holding it still, the lock is free again.
TEST(DosFileLock, HeldUntilTheHolderEndsHoweverItEnds) {
    int ready[2];
    ASSERT_EQ(pipe(ready), 0);
    pid_t holder = fork();
    ASSERT_NE(holder, -1);
    if (holder == 0) {
        int lock = lock_dos_file("record.txt");
        char byte = lock >= 0 ? 'y' : 'n';
        if (write(ready[1], &byte, 1) != 1) _exit(1);
        pause();
        _exit(0);
    }
    char byte = 0;
    ASSERT_EQ(read(ready[0], &byte, 1), 1);
    ASSERT_EQ(byte, 'y');
    int other = open("record.lck", O_RDWR);
    ASSERT_GE(other, 0);
    EXPECT_NE(flock(other, LOCK_EX | LOCK_NB), 0) << "the lock is not held";
    kill(holder, SIGKILL);
    waitpid(holder, nullptr, 0);
    EXPECT_EQ(flock(other, LOCK_EX | LOCK_NB), 0) << "the lock outlived its holder";
    close(other);

    // And it is taken again.
    int lock = lock_dos_file("record.txt");
    EXPECT_GE(lock, 0);
    unlock_dos_file(lock);
}

}  // namespace

}  // namespace brimsett
