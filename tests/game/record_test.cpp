// The score record: reading "record.txt" into the Record window, entering
// final scores, and rewriting the file, also where it can't be written.
#include "game/record.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <ostream>
#include <random>
#include <string>
#include <vector>

#include <brimsett/platform/dos.h>
#include <brimsett/widgets/framed_window.h>
#include <brimsett/widgets/framed_window_record.h>
#include <brimsett/widgets/label_record.h>
#include <brimsett/widgets/panel.h>
#include <brimsett/win/paint.h>
#include <brimsett/win/window.h>

#include "code_font.h"
#include "support/test_seed.h"
#include "support/toolkit_fixture.h"

namespace tarvolin {
using namespace brimsett;

namespace {

using Entries = std::vector<int16_t>;

const Entries zeros(10, 0);

// The name a save of this process writes the new list under first.
std::string own_new_file() {
    char host[256] = {};
    gethostname(host, sizeof host - 1);
    return std::string(RECORD_FILE) + "." + std::to_string(getpid()) + "@" + host + ".new";
}

// What a save may leave beside the record: nothing but the record itself
// and its lock file.
std::vector<std::string> files_left_beside_the_record() {
    std::vector<std::string> left;
    for (const auto& entry : std::filesystem::directory_iterator(".")) {
        std::string name = entry.path().filename().string();
        if (name.compare(0, 7, "record.") == 0 && name != RECORD_FILE && name != "record.lck")
            left.push_back(name);
    }
    return left;
}

Entries entries_in_memory() {
    Entries entries;
    for (int16_t place = 0; place < RECORD_PLACES; ++place) entries.push_back(record_entry(place));
    return entries;
}

// The text of the label at (x, y) in the Record window's panel; "(none)"
// when no label stands there.
std::string label_text_at(int x, int y) {
    Window* panel = static_cast<FramedWindowData*>(record_window()->data)->client;
    for (Window* child = first_child(panel); child != nullptr; child = next_sibling(child)) {
        if (child->x == x && child->y == y) return static_cast<LabelData*>(child->data)->text;
    }
    return "(none)";
}

// What the window shows: place i + 1 at (10, 20·i + 5), its score at
// (30, 20·i + 5).
::testing::AssertionResult window_shows(const Entries& entries) {
    for (int i = 0; i < RECORD_PLACES; i++) {
        std::string place = label_text_at(10, 20 * i + 5);
        std::string score = label_text_at(30, 20 * i + 5);
        if (place != std::to_string(i + 1) || score != std::to_string(entries[i])) {
            return ::testing::AssertionFailure()
                   << "line " << i + 1 << " shows \"" << place << "\" and \"" << score << "\"";
        }
    }
    return ::testing::AssertionSuccess();
}

class Record : public testing::Test {
   protected:
    void SetUp() override {
        open_display_with_code_font();
        std::filesystem::remove_all(RECORD_FILE);
    }

    void TearDown() override {
        if (record_window() != nullptr) {
            keep_window(record_window());
            detach_window(record_window());
        }
    }
};

// ---- Building the window -----------------------------------------------------------

TEST_F(Record, WindowIsAFramedPanelAtFourHundredTen) {
    Window* window = create_record_window();
    EXPECT_EQ(record_window(), window);
    EXPECT_EQ(window_parent(window), root_window());
    EXPECT_EQ(window->x, 400);
    EXPECT_EQ(window->y, 10);
    EXPECT_EQ(first_child(root_window()), window) << "in front of what came before";
    auto* framed = static_cast<FramedWindowData*>(window->data);
    EXPECT_STREQ(static_cast<const char*>(framed->title_bar->data), "Record");
    EXPECT_EQ(framed->client->width, 100);
    EXPECT_EQ(framed->client->height, 210);
}

struct ReadCase {
    const char* name;
    std::optional<std::string> file;  // none: there is no file
    Entries entries;
};

void PrintTo(const ReadCase& c, std::ostream* os) {
    *os << c.name;
}

const ReadCase read_cases[] = {
    {"NoFile", std::nullopt, zeros},
    {"EmptyFile", "", zeros},
    {"TwoOnALineThenABlankLine", "120 95\n\n60\n", {120, 95, 60, 0, 0, 0, 0, 0, 0, 0}},
    {"CarriageReturnLineFeeds", "50\r\n40\r\n30\r\n", {50, 40, 30, 0, 0, 0, 0, 0, 0, 0}},
    {"TextStopsTheReading", "70\n60\nabc\n50\n", {70, 60, 0, 0, 0, 0, 0, 0, 0, 0}},
    {"SignWithoutDigitsStopsTheReading", "8\n- 5\n", {8, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
    {"NegativeAndUnsortedKeptAsTheyAre", "-5\n10\n+7", {-5, 10, 7, 0, 0, 0, 0, 0, 0, 0}},
    {"ByteOrderMarkAtTheStartIsSkipped", "\xEF\xBB\xBF" "50\r\n40\r\n", {50, 40, 0, 0, 0, 0, 0, 0, 0, 0}},
    {"ByteOrderMarkLaterStopsTheReading", "50\n\xEF\xBB\xBF" "40\n", {50, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
    {"BeyondTheTenth", "1\n2\n3\n4\n5\n6\n7\n8\n9\n10\n11\n12\n", {1, 2, 3, 4, 5, 6, 7, 8, 9, 10}},
    // Numbers outside 16 bits are held at the nearer end of the range.
    {"BeyondSixteenBits",
     "99999\n-40000\n32767\n-32768\n99999999999999999999\n",
     {32767, -32768, 32767, -32768, 32767, 0, 0, 0, 0, 0}},
};

class RecordReading : public Record, public testing::WithParamInterface<ReadCase> {};

TEST_P(RecordReading, FillsTheListAndTheLabels) {
    const ReadCase& c = GetParam();
    if (c.file) write_file(RECORD_FILE, *c.file);
    create_record_window();
    EXPECT_EQ(entries_in_memory(), c.entries);
    EXPECT_TRUE(window_shows(c.entries));
    if (c.file)
        EXPECT_EQ(file_text(RECORD_FILE), *c.file) << "reading leaves the file alone";
    else
        EXPECT_FALSE(std::filesystem::exists(RECORD_FILE));
}

INSTANTIATE_TEST_SUITE_P(Files, RecordReading, testing::ValuesIn(read_cases),
                         [](const testing::TestParamInfo<ReadCase>& info) {
                             return std::string(info.param.name);
                         });

// ---- Entering scores -----------------------------------------------------------------

struct ScoreCase {
    const char* name;
    std::optional<std::string> file;  // before; none: there is no file
    int16_t score;
    Entries entries;                        // after
    std::optional<std::string> file_after;  // none: there is still no file
};

void PrintTo(const ScoreCase& c, std::ostream* os) {
    *os << c.name;
}

const std::string ten_forties_and_more = "40\n40\n40\n40\n40\n40\n40\n40\n40\n40\nkeep\n";

const ScoreCase score_cases[] = {
    {"FirstGameCreatesTheFile",
     std::nullopt,
     37,
     {37, 0, 0, 0, 0, 0, 0, 0, 0, 0},
     "37\n0\n0\n0\n0\n0\n0\n0\n0\n0\n"},
    {"ZeroDoesNotEnterTenZeros", std::nullopt, 0, zeros, std::nullopt},
    // Rewritten, the file would lose its last line.
    {"EqualToTheTenthDoesNotEnter", ten_forties_and_more, 40, Entries(10, 40),
     ten_forties_and_more},
    {"BelowTheTenthDoesNotEnter", ten_forties_and_more, 39, Entries(10, 40), ten_forties_and_more},
    {"EntersBelowTheEqualEntries",
     "50\r\n40\r\n40\r\n30\r\n20\r\n10\r\n9\r\n8\r\n7\r\n6\r\n",
     40,
     {50, 40, 40, 40, 30, 20, 10, 9, 8, 7},
     "50\n40\n40\n40\n30\n20\n10\n9\n8\n7\n"},
    {"AboveOnlyTheTenthReplacesIt",
     "90\n80\n70\n60\n50\n40\n30\n20\n10\n0\n",
     5,
     {90, 80, 70, 60, 50, 40, 30, 20, 10, 5},
     "90\n80\n70\n60\n50\n40\n30\n20\n10\n5\n"},
    {"NewBest",
     "90\n80\n",
     600,
     {600, 90, 80, 0, 0, 0, 0, 0, 0, 0},
     "600\n90\n80\n0\n0\n0\n0\n0\n0\n0\n"},
    {"EntersAmongNegativeEntries",
     "-1\n-2\n-3\n-4\n-5\n-6\n-7\n-8\n-9\n-10\n",
     -4,
     {-1, -2, -3, -4, -4, -5, -6, -7, -8, -9},
     "-1\n-2\n-3\n-4\n-4\n-5\n-6\n-7\n-8\n-9\n"},
};

class RecordScore : public Record, public testing::WithParamInterface<ScoreCase> {};

TEST_P(RecordScore, ChangesListLabelsAndFileOnlyWhenTheScoreEnters) {
    const ScoreCase& c = GetParam();
    if (c.file) write_file(RECORD_FILE, *c.file);
    create_record_window();
    record_score(c.score);
    EXPECT_EQ(entries_in_memory(), c.entries);
    EXPECT_TRUE(window_shows(c.entries));
    if (c.file_after)
        EXPECT_EQ(file_text(RECORD_FILE), *c.file_after);
    else
        EXPECT_FALSE(std::filesystem::exists(RECORD_FILE));
    EXPECT_EQ(files_left_beside_the_record(), std::vector<std::string>{});
}

INSTANTIATE_TEST_SUITE_P(Scores, RecordScore, testing::ValuesIn(score_cases),
                         [](const testing::TestParamInfo<ScoreCase>& info) {
                             return std::string(info.param.name);
                         });

// ---- Entering into any list -----------------------------------------------------------
//
// Whatever order the file holds its numbers in (a file edited by hand), a
// score that beats the lowest of them enters: the list then holds the old
// entries and the score, best first, with one lowest entry less. Checked
// by counting: each value is there as often as before, once more for the
// score and once less for the entry that fell out.

std::string file_of(const Entries& entries) {
    std::string text;
    for (int16_t entry : entries) text += std::to_string(entry) + "\n";
    return text;
}

// Why the list after is not the list before with score entered; empty
// when it is.
std::string entering_fault(const Entries& before, int16_t score, const Entries& after) {
    int16_t lowest = score;
    for (int16_t entry : before) lowest = std::min(lowest, entry);
    if (lowest == score) {
        return after == before ? "" : "a score that beats no entry changed the list";
    }
    if (after.size() != before.size()) return "the list changed its length";
    for (size_t i = 1; i < after.size(); ++i)
        if (after[i - 1] < after[i]) return "the list is not best first";
    for (int value = -32768; value <= 32767; ++value) {
        auto count = [&](const Entries& list) {
            return static_cast<int>(std::count(list.begin(), list.end(), value));
        };
        int expected = count(before) + (value == score) - (value == lowest);
        if (count(after) != expected)
            return std::to_string(value) + " is there " + std::to_string(count(after)) +
                   " times, not " + std::to_string(expected);
    }
    return "";
}

struct EnterCase {
    const char* name;
    Entries before;
    int16_t score;
};

void PrintTo(const EnterCase& c, std::ostream* os) {
    *os << c.name;
}

const EnterCase enter_cases[] = {
    {"OutOfOrderLosesNothing", {1, 100, 0, 0, 0, 0, 0, 0, 0, 0}, 67},
    {"LowestNotLast", {5, 1, 2, 3, 4, 6, 7, 8, 9, 100}, 67},
    {"TiesAllAround", {40, 40, 50, 40, 30, 40, 40, 50, 30, 30}, 40},
    {"NegativesOutOfOrder", {-5, 10, -7, -1, 0, -32768, 3, 3, -2, 8}, -3},
    {"BelowEveryEntry", {9, 3, 7, 5, 4, 6, 8, 10, 11, 12}, 2},
    {"EqualToTheLowest", {9, 3, 7, 5, 4, 6, 8, 10, 11, 12}, 3},
};

class RecordEntering : public Record, public testing::WithParamInterface<EnterCase> {};

TEST_P(RecordEntering, KeepsEveryEntryButTheLowest) {
    const EnterCase& c = GetParam();
    write_file(RECORD_FILE, file_of(c.before));
    create_record_window();
    ASSERT_EQ(entries_in_memory(), c.before) << "shown as it comes until a score enters";
    record_score(c.score);
    const Entries after = entries_in_memory();
    EXPECT_EQ(entering_fault(c.before, c.score, after), "");
    EXPECT_TRUE(window_shows(after));
    EXPECT_EQ(file_text(RECORD_FILE), file_of(after == c.before ? c.before : after));
}

INSTANTIATE_TEST_SUITE_P(Lists, RecordEntering, testing::ValuesIn(enter_cases),
                         [](const testing::TestParamInfo<EnterCase>& info) {
                             return std::string(info.param.name);
                         });

// The same on random lists of few values, so that ties abound.
TEST_F(Record, EnteringIntoRandomListsKeepsEveryEntryButTheLowest) {
    const uint32_t seed = played_seed(20);
    std::mt19937 random(seed);
    std::uniform_int_distribution<int> value(-3, 6);
    for (int round = 0; round < 200; ++round) {
        Entries before;
        for (int i = 0; i < RECORD_PLACES; ++i) before.push_back(static_cast<int16_t>(value(random)));
        const auto score = static_cast<int16_t>(value(random));
        write_file(RECORD_FILE, file_of(before));
        if (record_window() != nullptr) {
            keep_window(record_window());
            detach_window(record_window());
        }
        create_record_window();
        record_score(score);
        const std::string fault = entering_fault(before, score, entries_in_memory());
        ASSERT_EQ(fault, "") << "seed " << seed << ", round " << round << ": " << file_of(before)
                             << "and " << score;
        ASSERT_EQ(file_text(RECORD_FILE), file_of(entries_in_memory())) << "seed " << seed;
    }
}

// ---- Another copy of the game -------------------------------------------------------------
//
// Another copy in the same folder saves its scores while this one runs: a
// save enters the score into the list as the file holds it then.

TEST_F(Record, ScoresAnotherCopySavedAreKept) {
    write_file(RECORD_FILE, "50\n40\n30\n");
    create_record_window();
    write_file(RECORD_FILE, "67\n50\n40\n30\n0\n0\n0\n0\n0\n0\n");  // the other copy's save

    record_score(81);
    const Entries both = {81, 67, 50, 40, 30, 0, 0, 0, 0, 0};
    EXPECT_EQ(entries_in_memory(), both);
    EXPECT_TRUE(window_shows(both));
    EXPECT_EQ(file_text(RECORD_FILE), file_of(both));
}

// The score enters this copy's list but not the file's, which the other
// copy filled with better ones: nothing is written, and the window shows
// the file's list.
TEST_F(Record, ScoreBeatenByAnotherCopysScoresIsNotWritten) {
    write_file(RECORD_FILE, "50\n40\n");
    create_record_window();
    const std::string other = "90\n90\n90\n90\n90\n90\n90\n90\n90\n90\n";
    write_file(RECORD_FILE, other);

    record_score(60);
    EXPECT_EQ(entries_in_memory(), Entries(10, 90));
    EXPECT_TRUE(window_shows(Entries(10, 90)));
    EXPECT_EQ(file_text(RECORD_FILE), other);
}

// Where the host tells of another copy's save (another tab of the page),
// the window shows the file's list at once, as it comes.
TEST_F(Record, AnotherCopysSaveAnnouncedShowsAtOnce) {
    write_file(RECORD_FILE, "50\n40\n");
    create_record_window();
    write_file(RECORD_FILE, "67\n50\n40\n");
    announce_dos_file_change(RECORD_FILE);
    const Entries three = {67, 50, 40, 0, 0, 0, 0, 0, 0, 0};
    EXPECT_EQ(entries_in_memory(), three);
    EXPECT_TRUE(window_shows(three));
}

// The file was taken away while the game ran: the list in memory takes the
// score and is written whole, as on the first save.
TEST_F(Record, RecordRemovedWhileRunningGetsTheListInMemory) {
    write_file(RECORD_FILE, "50\n40\n");
    create_record_window();
    std::filesystem::remove(RECORD_FILE);
    record_score(45);
    EXPECT_EQ(file_text(RECORD_FILE), file_of({50, 45, 40, 0, 0, 0, 0, 0, 0, 0}));
}

// A record the player keeps private stays private.
TEST_F(Record, ReplacedFileKeepsItsPermissions) {
    write_file(RECORD_FILE, "50\n");
    ASSERT_EQ(chmod(RECORD_FILE, 0600), 0);
    create_record_window();
    record_score(45);
    struct stat after;
    ASSERT_EQ(stat(RECORD_FILE, &after), 0);
    EXPECT_EQ(after.st_mode & 07777, 0600u);
    EXPECT_EQ(file_text(RECORD_FILE), file_of({50, 45, 0, 0, 0, 0, 0, 0, 0, 0}));
}

// The list read back by the next run is the list written.
TEST_F(Record, WrittenFileReadsBackAsTheSameList) {
    create_record_window();
    for (int16_t score : {30, 10, 20, 20, 5}) record_score(score);
    const Entries written = entries_in_memory();
    EXPECT_EQ(written, (Entries{30, 20, 20, 10, 5, 0, 0, 0, 0, 0}));
    keep_window(record_window());
    detach_window(record_window());
    create_record_window();
    EXPECT_EQ(entries_in_memory(), written);
}

// ---- Files that can't be written ----------------------------------------------------------
//
// The game goes on: the list and the labels take the score, the old file
// stays as it was and no half-written file is left behind.

TEST_F(Record, DirectoryNamedRecordTxtStaysAndTheGameGoesOn) {
    std::filesystem::create_directory(RECORD_FILE);
    create_record_window();
    EXPECT_EQ(entries_in_memory(), zeros);

    record_score(55);
    EXPECT_EQ(entries_in_memory(), (Entries{55, 0, 0, 0, 0, 0, 0, 0, 0, 0}));
    EXPECT_TRUE(window_shows({55, 0, 0, 0, 0, 0, 0, 0, 0, 0}));
    EXPECT_TRUE(std::filesystem::is_directory(RECORD_FILE));
    EXPECT_EQ(files_left_beside_the_record(), std::vector<std::string>{});

    // Once the way is free, the next score that enters writes the whole list.
    std::filesystem::remove(RECORD_FILE);
    record_score(20);
    EXPECT_EQ(file_text(RECORD_FILE), "55\n20\n0\n0\n0\n0\n0\n0\n0\n0\n");
}

TEST_F(Record, FullDiskKeepsTheOldFile) {
    write_file(RECORD_FILE, "70\n60\n");
    create_record_window();
    // Every write to the new file fails for want of space: a file size limit
    // of 0 stands for a full disk, without the signal that would end the test.
    std::signal(SIGXFSZ, SIG_IGN);
    const rlimit full{0, RLIM_INFINITY};
    const rlimit unlimited{RLIM_INFINITY, RLIM_INFINITY};
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &full), 0);
    record_score(65);
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &unlimited), 0);

    EXPECT_EQ(entries_in_memory(), (Entries{70, 65, 60, 0, 0, 0, 0, 0, 0, 0}));
    EXPECT_TRUE(window_shows({70, 65, 60, 0, 0, 0, 0, 0, 0, 0}));
    ASSERT_TRUE(std::filesystem::is_regular_file(std::filesystem::symlink_status(RECORD_FILE)));
    EXPECT_EQ(file_text(RECORD_FILE), "70\n60\n");
    EXPECT_EQ(files_left_beside_the_record(), std::vector<std::string>{});
}

// Somebody who can write to the folder plants a link where the new list is
// written first: the list still lands in "record.txt", and the file the link
// points to is left as it was.
TEST_F(Record, LinkPlantedAsTheNewFileIsNotWrittenThrough) {
    write_file("victim", "keep me\n");
    create_record_window();
    std::filesystem::create_symlink("victim", own_new_file());

    record_score(65);
    EXPECT_EQ(file_text("victim"), "keep me\n");
    EXPECT_EQ(file_text(RECORD_FILE), "65\n0\n0\n0\n0\n0\n0\n0\n0\n0\n");
    EXPECT_EQ(files_left_beside_the_record(), std::vector<std::string>{});
}

// ---- Records the player may not write -----------------------------------------------------
//
// The score is entered in a child process as the player. Root writes
// anything, so a suite run as root (as CI runs it) plays nobody (uid and gid
// 65534), whose folder the test folder then becomes; otherwise the player is
// the user running the suite.

const uid_t NOBODY = 65534;

bool running_as_root() {
    return geteuid() == 0;
}

// Makes path the player's.
void give_to_player(const char* path) {
    if (running_as_root()) {
        ASSERT_EQ(chown(path, NOBODY, NOBODY), 0) << path;
    }
}

struct UnwritableCase {
    const char* name;
    const char* skip_unless_root;  // why the case needs root to be set up; null: it doesn't
    void (*arrange)();             // makes record.txt, holding "70\n60\n", unwritable
};

void PrintTo(const UnwritableCase& c, std::ostream* os) {
    *os << c.name;
}

const UnwritableCase unwritable_cases[] = {
    {"ReadOnlyFolder", nullptr,
     [] {
         give_to_player(".");
         give_to_player(RECORD_FILE);
         ASSERT_EQ(chmod(".", 0555), 0);
     }},
    {"ReadOnlyFile", nullptr,
     [] {
         give_to_player(".");
         give_to_player(RECORD_FILE);
         ASSERT_EQ(chmod(RECORD_FILE, 0444), 0);
     }},
    // The file has a second name: replacing it would cut the two apart.
    {"SecondNameOfTheFile", nullptr,
     [] {
         give_to_player(".");
         give_to_player(RECORD_FILE);
         ASSERT_EQ(link(RECORD_FILE, "scores-backup"), 0);
     }},
    // The player may make files in the folder, but this one is root's.
    {"AnotherUsersFileInThePlayersFolder", "making the record another user's file needs root",
     [] {
         give_to_player(".");
         ASSERT_EQ(chmod(RECORD_FILE, 0644), 0);
     }},
};

class UnwritableRecord : public Record, public testing::WithParamInterface<UnwritableCase> {};

// The list and the labels take the score; the file stays byte for byte, its
// owner and mode too, and no new file is left behind.
TEST_P(UnwritableRecord, IsNeverReplaced) {
    const UnwritableCase& c = GetParam();
    if (c.skip_unless_root != nullptr && !running_as_root())
        GTEST_SKIP() << "run as root to test this: " << c.skip_unless_root;
    write_file(RECORD_FILE, "70\n60\n");
    create_record_window();
    c.arrange();
    struct stat before;
    ASSERT_EQ(lstat(RECORD_FILE, &before), 0);

    pid_t child = fork();
    ASSERT_NE(child, -1);
    if (child == 0) {
        if (running_as_root() && (setgid(NOBODY) != 0 || setuid(NOBODY) != 0)) _exit(2);
        record_score(65);
        bool right = entries_in_memory() == Entries{70, 65, 60, 0, 0, 0, 0, 0, 0, 0} &&
                     window_shows({70, 65, 60, 0, 0, 0, 0, 0, 0, 0});
        _exit(right ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_EQ(chmod(".", 0755), 0);

    ASSERT_TRUE(WIFEXITED(status));
    ASSERT_NE(WEXITSTATUS(status), 2) << "could not give up root";
    EXPECT_EQ(WEXITSTATUS(status), 0) << "the list or the labels went wrong";
    struct stat after;
    ASSERT_EQ(lstat(RECORD_FILE, &after), 0);
    EXPECT_EQ(after.st_ino, before.st_ino) << "the file was replaced";
    EXPECT_EQ(after.st_uid, before.st_uid);
    EXPECT_EQ(after.st_mode, before.st_mode);
    EXPECT_EQ(file_text(RECORD_FILE), "70\n60\n");
    EXPECT_EQ(files_left_beside_the_record(), std::vector<std::string>{});
}

INSTANTIATE_TEST_SUITE_P(Files, UnwritableRecord, testing::ValuesIn(unwritable_cases),
                         [](const testing::TestParamInfo<UnwritableCase>& info) {
                             return std::string(info.param.name);
                         });

// A record that is a link is read through, but neither written through nor
// replaced: the file it names and the link stay, and the list and the labels
// take the score.
TEST_F(Record, LinkAsTheRecordIsReadButLeftAlone) {
    std::filesystem::create_directory("elsewhere");
    write_file("elsewhere/scores", "70\n60\n");
    std::filesystem::create_symlink("elsewhere/scores", RECORD_FILE);
    create_record_window();
    EXPECT_EQ(entries_in_memory(), (Entries{70, 60, 0, 0, 0, 0, 0, 0, 0, 0}));

    record_score(65);
    EXPECT_EQ(entries_in_memory(), (Entries{70, 65, 60, 0, 0, 0, 0, 0, 0, 0}));
    EXPECT_TRUE(window_shows({70, 65, 60, 0, 0, 0, 0, 0, 0, 0}));
    ASSERT_TRUE(std::filesystem::is_symlink(RECORD_FILE));
    EXPECT_EQ(std::filesystem::read_symlink(RECORD_FILE), "elsewhere/scores");
    EXPECT_EQ(file_text("elsewhere/scores"), "70\n60\n");
    EXPECT_EQ(files_left_beside_the_record(), std::vector<std::string>{});
}

// ---- As the superuser -------------------------------------------------------------
//
// The superuser may open any file for writing; the record's own permission
// bits and names still decide.

struct SuperuserCase {
    const char* name;
    void (*arrange)();
    bool replaced;
    mode_t mode_after;
};

void PrintTo(const SuperuserCase& c, std::ostream* os) {
    *os << c.name;
}

const SuperuserCase superuser_cases[] = {
    {"ReadOnlyFileStays", [] { ASSERT_EQ(chmod(RECORD_FILE, 0444), 0); }, false, 0444},
    {"PrivateFileStaysPrivate", [] { ASSERT_EQ(chmod(RECORD_FILE, 0600), 0); }, true, 0600},
    {"SecondNameStays", [] { ASSERT_EQ(link(RECORD_FILE, "scores-backup"), 0); }, false, 0644},
};

class SuperuserRecord : public Record, public testing::WithParamInterface<SuperuserCase> {};

TEST_P(SuperuserRecord, DecidesByTheFilesOwnBits) {
    const SuperuserCase& c = GetParam();
    if (!running_as_root()) GTEST_SKIP() << "run as root to test this";
    write_file(RECORD_FILE, "70\n60\n");
    ASSERT_EQ(chmod(RECORD_FILE, 0644), 0);
    c.arrange();
    struct stat before;
    ASSERT_EQ(lstat(RECORD_FILE, &before), 0);
    create_record_window();
    record_score(65);
    EXPECT_EQ(entries_in_memory(), (Entries{70, 65, 60, 0, 0, 0, 0, 0, 0, 0}));
    struct stat after;
    ASSERT_EQ(lstat(RECORD_FILE, &after), 0);
    EXPECT_EQ(after.st_ino != before.st_ino, c.replaced);
    EXPECT_EQ(after.st_mode & 07777, c.mode_after);
    EXPECT_EQ(file_text(RECORD_FILE), c.replaced ? "70\n65\n60\n0\n0\n0\n0\n0\n0\n0\n" : "70\n60\n");
    EXPECT_EQ(files_left_beside_the_record(), std::vector<std::string>{});
}

INSTANTIATE_TEST_SUITE_P(Files, SuperuserRecord, testing::ValuesIn(superuser_cases),
                         [](const testing::TestParamInfo<SuperuserCase>& info) {
                             return std::string(info.param.name);
                         });

}  // namespace

}  // namespace tarvolin
