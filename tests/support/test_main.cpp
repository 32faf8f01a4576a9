#include "support/test_main.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>
#include <utility>
#include <vector>

#include <brimsett/platform/fake/fake_machine.h>
#include <brimsett/platform/machine.h>
#include <brimsett/widgets/resources.h>
#include <brimsett/widgets/toolkit.h>

namespace brimsett {

namespace {

unsigned long started = 0;

std::vector<void (*)()>& program_resets() {
    static auto* resets = new std::vector<void (*)()>;
    return *resets;
}

// A fresh temporary directory, made the current one; exits when none can be
// had.
std::string enter_new_directory() {
    std::string pattern = (std::filesystem::temp_directory_path() / "tarvolin-test-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr || chdir(pattern.c_str()) != 0) {
        std::perror("temporary directory");
        std::exit(1);
    }
    return pattern;
}

void remove_directory(const std::string& directory) {
    std::error_code ignored;
    std::filesystem::remove_all(directory, ignored);
}

// Before each test: a directory of its own, so that the files a test writes
// (record.txt, screen.bmp, fixtures) never meet those of another test or of
// the source tree, and everything the test double and the toolkit keep put
// back. After it: back in the process's directory, the test's removed.
// (A death test's child hears nothing of this: it is a new process, started
// in a directory of its own by main.)
class FreshStart : public testing::EmptyTestEventListener {
   public:
    explicit FreshStart(std::string home) : home_(std::move(home)) {}
    void OnTestStart(const testing::TestInfo&) override {
        directory_ = enter_new_directory();
        ++started;
        fake_reset_machine();
        reset_toolkit();
        set_resource_folder("");  // the suites write the toolkit's files there
        for (void (*reset)() : program_resets()) reset();
    }
    void OnTestEnd(const testing::TestInfo&) override {
        if (chdir(home_.c_str()) != 0) return;
        remove_directory(directory_);
    }

   private:
    std::string home_;       // the process's own directory
    std::string directory_;  // the running test's
};

}  // namespace

void reset_before_each_test(void (*reset)()) {
    program_resets().push_back(reset);
}

unsigned long tests_started() {
    return started;
}

}  // namespace brimsett

int main(int argc, char** argv) {
    testing::InitGoogleTest(&argc, argv);
    testing::GTEST_FLAG(death_test_style) = "threadsafe";
    brimsett::install_machine(brimsett::fake_machine());
    const std::string home = brimsett::enter_new_directory();
    brimsett::set_resource_folder("");  // a death test's child reads them here too
    testing::UnitTest::GetInstance()->listeners().Append(new brimsett::FreshStart(home));
    int status = RUN_ALL_TESTS();
    if (chdir("/") == 0) brimsett::remove_directory(home);
    return status;
}
