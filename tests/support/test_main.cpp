// Runs the tests of one process on the test double's machine, inside a
// fresh temporary directory, so that the files a test writes (record.txt,
// screen.bmp, fixtures) never meet those of another test or of the source
// tree; the toolkit reads its resources from there too.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>
#include <unistd.h>

#include <brimsett/platform/fake/fake_machine.h>
#include <brimsett/platform/machine.h>
#include <brimsett/widgets/resources.h>

int main(int argc, char** argv) {
    testing::InitGoogleTest(&argc, argv);
    testing::GTEST_FLAG(death_test_style) = "threadsafe";
    brimsett::install_machine(brimsett::fake_machine());

    std::string pattern = (std::filesystem::temp_directory_path() / "tarvolin-test-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr || chdir(pattern.c_str()) != 0) {
        std::perror("temporary directory");
        return 1;
    }
    // The suites write the toolkit's files into that directory.
    brimsett::set_resource_folder("");
    int status = RUN_ALL_TESTS();
    if (chdir("/") == 0) {
        std::error_code ignored;
        std::filesystem::remove_all(pattern, ignored);
    }
    return status;
}
