// Where the toolkit finds its resources: the order of the places it looks
// in, the host paths it then opens, a whole start-up from a folder away from
// the current directory, and the refusal that names the path it tried.
#include <brimsett/widgets/resources.h>

#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include <brimsett/platform/fake/fake_machine.h>
#include <brimsett/widgets/border_set.h>
#include <brimsett/widgets/font.h>
#include <brimsett/widgets/toolkit.h>

#include "support/regex_quoted.h"
#include "support/toolkit_fixture.h"

namespace brimsett {

namespace {

namespace fs = std::filesystem;

// Each case starts with no folder named (test_main names the current
// directory) and the variable unset.
class Resources : public testing::Test {
   protected:
    void SetUp() override {
        unsetenv(RESOURCE_FOLDER_VARIABLE);
        set_resource_folder(nullptr);
    }
    void TearDown() override {
        unsetenv(RESOURCE_FOLDER_VARIABLE);
        set_resource_folder("");
    }
};

// ---- The order of the places ----------------------------------------------------

struct Choice {
    const char* name;
    const char* named;     // given to set_resource_folder; null: nothing named
    const char* variable;  // BRIMSETT_DATA_DIR; null: unset
    const char* chosen;    // null: the installed data folder
};

void PrintTo(const Choice& choice, std::ostream* out) {
    *out << choice.name;
}

class ResourceFolderChoice : public Resources, public testing::WithParamInterface<Choice> {};

TEST_P(ResourceFolderChoice, TakesTheFirstPlaceThatIsGiven) {
    const Choice& choice = GetParam();
    // The folder of the suite's executable holds no brimsett.dat, so the
    // search passes it over.
    ASSERT_FALSE(fs::exists(fs::read_symlink("/proc/self/exe").parent_path() / "brimsett.dat"));
    if (choice.variable != nullptr) setenv(RESOURCE_FOLDER_VARIABLE, choice.variable, 1);
    set_resource_folder(choice.named);
    EXPECT_EQ(resource_folder(), choice.chosen != nullptr ? choice.chosen : BRIMSETT_INSTALLED_DATA_DIR);
}

INSTANTIATE_TEST_SUITE_P(
    Places, ResourceFolderChoice,
    testing::Values(
        Choice{"named_over_the_variable", "/named", "/from/variable", "/named"},
        Choice{"current_directory_named_over_the_variable", "", "/from/variable", ""},
        Choice{"a_named_folder_is_taken_as_it_is", "/no/such/folder", nullptr, "/no/such/folder"},
        Choice{"the_variable_when_nothing_is_named", nullptr, "/from/variable", "/from/variable"},
        Choice{"an_empty_variable_is_passed_over", nullptr, "", nullptr},
        Choice{"the_installed_folder_last", nullptr, nullptr, nullptr}),
    [](const testing::TestParamInfo<Choice>& info) { return std::string(info.param.name); });

TEST_F(Resources, ANewNameTakesEffectAfterAChoice) {
    set_resource_folder("/first");
    EXPECT_EQ(resource_folder(), "/first");
    set_resource_folder("/second");
    EXPECT_EQ(resource_folder(), "/second");
}

// ---- The paths opened -----------------------------------------------------------------

struct Mapping {
    const char* name;
    const char* folder;
    const char* dos_path;
    const char* host_path;
};

void PrintTo(const Mapping& mapping, std::ostream* out) {
    *out << mapping.name;
}

class ResourcePath : public Resources, public testing::WithParamInterface<Mapping> {};

TEST_P(ResourcePath, ReadsTheToolkitsFilesFromTheFolderAndNoOthers) {
    const Mapping& mapping = GetParam();
    set_resource_folder(mapping.folder);
    EXPECT_EQ(resource_path(mapping.dos_path), mapping.host_path);
}

INSTANTIATE_TEST_SUITE_P(
    Paths, ResourcePath,
    testing::Values(
        Mapping{"resource", "/usr/share/brimsett", "brimsett.dat\\cursor.bmp",
                "/usr/share/brimsett/brimsett.dat/cursor.bmp"},
        Mapping{"border_piece", "/r", "brimsett.dat\\border\\push\\top.bmp",
                "/r/brimsett.dat/border/push/top.bmp"},
        Mapping{"folder_with_separator", "/r/", "brimsett.dat\\system.bdf", "/r/brimsett.dat/system.bdf"},
        Mapping{"relative_folder", "data", "brimsett.dat\\system.bdf", "data/brimsett.dat/system.bdf"},
        Mapping{"a_programs_own_file", "/r", "cell\\red.bmp", "cell\\red.bmp"},
        Mapping{"a_name_that_only_begins_alike", "/r", "brimsett.dat.old\\cursor.bmp",
                "brimsett.dat.old\\cursor.bmp"},
        Mapping{"current_directory", "", "brimsett.dat\\cursor.bmp", "brimsett.dat\\cursor.bmp"}),
    [](const testing::TestParamInfo<Mapping>& info) { return std::string(info.param.name); });

// ---- Start-up ---------------------------------------------------------------------------

// The toolkit's files in a folder "elsewhere" beside the current directory,
// which holds none: a start-up that read any of them from the current
// directory would refuse.
std::string write_resources_elsewhere() {
    fs::create_directory("elsewhere");
    fs::current_path("elsewhere");
    write_bmp_file("brimsett.dat/cursor.bmp", 2, 2, [](int, int) { return 15; });
    write_bmp_file("brimsett.dat/desktop.bmp", 2, 2, [](int, int) { return 140; });
    write_flat_bmp("brimsett.dat/resize.bmp", 6, 6, 70);
    write_border_set("simple", {3, 3, 3, 3, 20, 21, 22, 23});
    write_test_font(4, 8);
    fs::current_path("..");
    return fs::absolute("elsewhere").string();
}

TEST_F(Resources, StartUpReadsEveryResourceFromTheFolderNamed) {
    set_resource_folder(write_resources_elsewhere().c_str());
    start_toolkit();
    ASSERT_NE(system_font(), nullptr);
    EXPECT_EQ(text_width("A", system_font()), 4);
    EXPECT_EQ(top_thickness(load_border_set("brimsett.dat\\border\\simple\\")), 3);
    stop_toolkit();
}

TEST_F(Resources, StartUpReadsThemFromTheFolderOfTheVariable) {
    setenv(RESOURCE_FOLDER_VARIABLE, write_resources_elsewhere().c_str(), 1);
    start_toolkit();
    ASSERT_NE(system_font(), nullptr);
    stop_toolkit();
}

TEST_F(Resources, ARefusalNamesTheProgramAndThePathItTried) {
    // A folder that is nowhere: the death test's child runs in a temporary
    // directory of its own, so no folder made here would have the same name.
    std::string folder = "/no/folder/of/resources";
    ASSERT_FALSE(fs::exists(folder));
    std::string expected = "resources_test: can't read " + folder + "/brimsett.dat/cursor.bmp.\n";
    EXPECT_EXIT(
        {
            fake_mirror_output_to_stderr(true);
            set_resource_folder(folder.c_str());
            start_toolkit();
            std::exit(0);
        },
        testing::ExitedWithCode(1), "^" + regex_quoted(expected) + "$");
}

TEST_F(Resources, ARefusalInTheCurrentDirectoryNamesThePathAsWritten) {
    EXPECT_EXIT(
        {
            fake_mirror_output_to_stderr(true);
            set_resource_folder("");
            start_toolkit();
            std::exit(0);
        },
        testing::ExitedWithCode(1), "^" + regex_quoted("can't read brimsett.dat\\cursor.bmp.\n") + "$");
}

}  // namespace

}  // namespace brimsett
