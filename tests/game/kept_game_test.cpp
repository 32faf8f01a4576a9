// The game in progress kept for the next start: its text, what of a kept
// state is refused, and the whole program started again on what an earlier
// run kept, as a page is after a reload.
#include "game/kept_game.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include <brimsett/platform/fake/fake_machine.h>
#include <brimsett/platform/kept_state.h>
#include <brimsett/widgets/framed_window_record.h>
#include <brimsett/win/message.h>

#include "board_picture.h"
#include "game/board.h"
#include "game/game_windows.h"
#include "game/move.h"
#include "support/whole_program.h"

namespace tarvolin {
using namespace brimsett;

namespace {

// ---- The kept text ---------------------------------------------------------------

// The board of deal seed 1 after its rectangle of 2s at columns 0 and 6,
// rows 0 and 1, which scores 14.
const std::string after_a_move =
    "tarvolin game 1\n"
    "seed 1\n"
    "score 14\n"
    "02413202\n"
    "01113103\n"
    "11163116\n"
    "14463446\n"
    "11111243\n"
    "31515412\n"
    "34161216\n"
    "12565216\n";

// after_a_move with its first occurrence of from replaced by to.
std::string changed(const std::string& from, const std::string& to) {
    std::string text = after_a_move;
    size_t at = text.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    return at == std::string::npos ? text : text.replace(at, from.size(), to);
}

TEST(KeptGame, IsTheSeedTheScoreAndTheBoardAsText) {
    game_state().deal_seed = 1;
    deal_board(0);
    keep_game();
    EXPECT_EQ(fake_kept_state(), changed("score 14\n02413202\n01113103\n",
                                         "score 0\n22413222\n21113123\n"));
    ASSERT_EQ(play_move(nullptr, 0, 0, 6, 1), 1);
    ASSERT_EQ(settle_after_move(), GAME_PLAYING);
    keep_game();
    EXPECT_EQ(fake_kept_state(), after_a_move);
}

TEST(KeptGame, ComesBackAsItWasKept) {
    fake_set_kept_state(after_a_move);
    game_state().game_status = GAME_OVER;
    ASSERT_EQ(restore_kept_game(), 1);
    const GameState& game = game_state();
    EXPECT_EQ(game.deal_seed, 1);
    EXPECT_EQ(game.score, 14);
    EXPECT_EQ(game.game_status, GAME_PLAYING);
    EXPECT_EQ(board_text(), "\n02413202\n01113103\n11163116\n14463446\n11111243\n31515412\n"
                            "34161216\n12565216");
}

TEST(KeptGame, EndedGameIsForgotten) {
    fake_set_kept_state(after_a_move);
    set_board({"00000000", "00000000", "00000000", "00000000", "00000000", "00000000", "00000000",
               "11110000"});
    game_state().game_status = GAME_OVER;
    keep_game();
    EXPECT_EQ(fake_kept_state(), "");
}

struct RefusedCase {
    const char* what;
    std::string text;
};

// One board row for each of rows 1 to 6 that the ended boards leave empty.
const std::string empty_rows = "00000000\n00000000\n00000000\n00000000\n00000000\n00000000\n";

TEST(KeptGame, WhatIsNotAGameInProgressIsRefusedAndChangesNothing) {
    const RefusedCase cases[] = {
        {"nothing kept", ""},
        {"another program's state", "{\"board\":[1,2,3],\"score\":14}"},
        {"another form of the game", changed("game 1", "game 2")},
        {"the header alone", "tarvolin game 1\n"},
        {"a seed beyond 16 bits", changed("seed 1\n", "seed 65536\n")},
        {"a seed with a sign", changed("seed 1\n", "seed -1\n")},
        {"no seed", changed("seed 1\n", "seed \n")},
        {"a score of six digits", changed("score 14", "score 000014")},
        {"more points than one move makes", changed("score 14", "score 65")},
        {"fewer points than one move makes", changed("score 14", "score 3")},
        {"points before any move", changed("score 14\n02413202\n01113103\n",
                                           "score 4\n22413222\n21113123\n")},
        {"a colour code beyond 6", changed("02413202", "02413702")},
        {"a cell that is no digit", changed("02413202", "0241x202")},
        {"a nul in the board", changed("02413202", std::string("0241\0" "202", 8))},
        {"a cell above a gap", changed("02413202\n01113103\n11163116\n",
                                       "12413202\n01113103\n01163116\n")},
        {"a colour not four times over", changed("12565216\n", "22565216\n")},
        {"a row short", changed("12565216\n", "1256521\n")},
        {"a row missing", changed("12565216\n", "")},
        {"text after the board", after_a_move + "\n"},
        {"carriage returns", changed("seed 1\n", "seed 1\r\n")},
        {"a game that ended, cells left", "tarvolin game 1\nseed 1\nscore 200\n00000000\n" +
                                              empty_rows + "00001111\n"},
        {"a cleared board", "tarvolin game 1\nseed 1\nscore 400\n00000000\n" + empty_rows +
                                "00000000\n"},
        {"more than the machine keeps", after_a_move + std::string(KEPT_STATE_LIMIT, '\n')},
    };
    // A state to leave as it is, whatever it holds.
    game_state().deal_seed = 5;
    deal_board(0);
    game_state().score = 33;
    game_state().game_status = GAME_OVER;
    const std::string board_before = board_text();
    for (const RefusedCase& c : cases) {
        SCOPED_TRACE(c.what);
        fake_set_kept_state(c.text);
        EXPECT_EQ(restore_kept_game(), 0);
        EXPECT_EQ(board_text(), board_before);
        EXPECT_EQ(game_state().deal_seed, 5);
        EXPECT_EQ(game_state().score, 33);
        EXPECT_EQ(game_state().game_status, GAME_OVER);
    }
}

// ---- The whole program started again on what it kept -------------------------------

void play_a_move() {
    CellRectangle rectangle;
    ASSERT_TRUE(find_matching_rectangle(&rectangle));
    drag_cells(rectangle.left, rectangle.upper, rectangle.right, rectangle.lower);
    run_until_idle();
}

std::vector<uint8_t> screen() {
    std::vector<uint8_t> pixels(640 * 480);
    for (int y = 0; y < 480; ++y)
        for (int x = 0; x < 640; ++x) pixels[y * 640 + x] = fake_screen_pixel(x, y);
    return pixels;
}

// The game window brought to the front by a click on its title bar, as the
// first press on the board would, and the pointer taken out of the way.
void raise_game_window() {
    click_window(static_cast<FramedWindowData*>(game_window()->data)->title_bar);
    packets_to(639, 479);
    run_until_idle();
}

// What a run of the program left behind for the next one, and what it
// showed at the end.
struct EarlierRun {
    uint8_t screen[640 * 480];  // with the game window raised
    int16_t dealt[BOARD_COLUMNS * BOARD_ROWS];
    int16_t board[BOARD_COLUMNS * BOARD_ROWS];
    int16_t score;
    uint32_t kept_size;
    char kept[KEPT_STATE_LIMIT];
};

// Runs the program in a child process from the clock's deal on: the game
// window raised, then the given number of moves played, or all of them for
// -1. The child ends there, as a page does at a reload.
const EarlierRun& run_earlier(uint32_t clock, int moves) {
    copy_play_folder();
    std::fflush(nullptr);
    pid_t child = fork();
    if (child == 0) {
        alarm(60);
        fake_set_clock(clock);
        start_up();
        run_until_idle();
        static EarlierRun run;
        std::memcpy(run.dealt, game_state().board.cells, sizeof run.dealt);
        raise_game_window();
        CellRectangle rectangle;
        for (int move = 0; move != moves && find_matching_rectangle(&rectangle); ++move) {
            play_a_move();
        }
        packets_to(639, 479);
        run_until_idle();
        std::vector<uint8_t> pixels = screen();
        std::memcpy(run.screen, pixels.data(), sizeof run.screen);
        std::memcpy(run.board, game_state().board.cells, sizeof run.board);
        run.score = game_state().score;
        run.kept_size = static_cast<uint32_t>(fake_kept_state().size());
        fake_kept_state().copy(run.kept, sizeof run.kept);
        std::FILE* file = std::fopen("earlier-run", "wb");
        bool written = file != nullptr && std::fwrite(&run, sizeof run, 1, file) == 1;
        if (file != nullptr) written = std::fclose(file) == 0 && written;
        _exit(written && !testing::Test::HasFailure() ? 0 : 1);
    }
    int status = 0;
    EXPECT_EQ(waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the earlier run failed";
    static EarlierRun run;
    std::FILE* file = std::fopen("earlier-run", "rb");
    EXPECT_NE(file, nullptr);
    if (file != nullptr) {
        EXPECT_EQ(std::fread(&run, sizeof run, 1, file), 1u);
        std::fclose(file);
    }
    return run;
}

std::string kept_text(const EarlierRun& run) {
    return std::string(run.kept, run.kept_size);
}

std::vector<int16_t> cells(const int16_t (&board)[BOARD_COLUMNS * BOARD_ROWS]) {
    return std::vector<int16_t>(std::begin(board), std::end(board));
}

// The start after a reload: the clock has moved on, so that a new deal
// would give another board.
void start_again(const std::string& kept, uint32_t clock) {
    fake_set_kept_state(kept);
    fake_set_clock(clock);
    start_up();
    run_until_idle();
}

TEST(KeptGameAtStartUp, AfterThreeMovesComesBackWithItsBoardAndScoreOnTheFirstFrame) {
    const EarlierRun& earlier = run_earlier(1000, 3);
    ASSERT_GT(earlier.score, 0);
    start_again(kept_text(earlier), 2000);

    EXPECT_EQ(board_cells(), cells(earlier.board));
    EXPECT_EQ(game_state().score, earlier.score);
    EXPECT_EQ(game_state().deal_seed, 1000);
    EXPECT_EQ(label_text(score_label()), std::to_string(earlier.score));
    // Before any input: wherever the board and the score line are not
    // covered, they show what the earlier run showed.
    int differing = 0, compared = 0;
    for (int y = 0; y < 480; ++y)
        for (int x = 0; x < 640; ++x) {
            Window* shown = window_at_point(static_cast<int16_t>(x), static_cast<int16_t>(y));
            Window* content = framed_client(game_window());
            if (shown != content && window_parent(shown) != content) continue;
            ++compared;
            differing += fake_screen_pixel(x, y) != earlier.screen[y * 640 + x];
        }
    EXPECT_GT(compared, 160 * 160 / 2);
    EXPECT_EQ(differing, 0);
    // Raised as the earlier run raised it, the whole screen is the same.
    raise_game_window();
    EXPECT_TRUE(screen() == std::vector<uint8_t>(std::begin(earlier.screen),
                                                  std::end(earlier.screen)));
}

TEST(KeptGameAtStartUp, RetryAfterARestoreDealsTheRestoredGamesOwnBoard) {
    const EarlierRun& earlier = run_earlier(1000, 2);
    start_again(kept_text(earlier), 2000);
    ASSERT_NE(board_cells(), cells(earlier.dealt));

    post_message(command_item(COMMAND_RETRY_GAME)->handlers, MSG_COMMAND, nullptr, nullptr);
    run_until_idle();

    EXPECT_EQ(board_cells(), cells(earlier.dealt));
    EXPECT_EQ(game_state().score, 0);
    EXPECT_EQ(label_text(score_label()), std::string("0"));
    EXPECT_EQ(fake_kept_state().find("tarvolin game 1\nseed 1000\nscore 0\n"), 0u)
        << fake_kept_state();
}

TEST(KeptGameAtStartUp, NewGameAfterARestoreDealsFromTheClockAndKeepsThat) {
    const EarlierRun& earlier = run_earlier(1000, 2);
    start_again(kept_text(earlier), 2000);

    post_message(command_item(COMMAND_NEW_GAME)->handlers, MSG_COMMAND, nullptr, nullptr);
    run_until_idle();

    EXPECT_EQ(game_state().deal_seed, 2000);
    EXPECT_EQ(fake_kept_state().find("tarvolin game 1\nseed 2000\nscore 0\n"), 0u)
        << fake_kept_state();
}

TEST(KeptGameAtStartUp, AGamePlayedToItsEndIsNotBroughtBack) {
    const EarlierRun& earlier = run_earlier(1000, -1);
    ASSERT_GT(earlier.score, 0);
    EXPECT_EQ(kept_text(earlier), "");
    start_again(kept_text(earlier), 2000);
    EXPECT_EQ(game_state().deal_seed, 2000);
    EXPECT_EQ(game_state().score, 0);
}

TEST(KeptGameAtStartUp, ADamagedStateIsIgnoredAndTheClockDealsAsWithNothingKept) {
    const EarlierRun& earlier = run_earlier(1000, 0);
    start_again(changed("12565216\n", "22565216\n"), 1000);
    raise_game_window();
    EXPECT_EQ(board_cells(), cells(earlier.dealt));
    EXPECT_TRUE(screen() == std::vector<uint8_t>(std::begin(earlier.screen),
                                                  std::end(earlier.screen)));
    EXPECT_EQ(fake_kept_state(), kept_text(earlier)) << "the new deal is kept in its place";
}

TEST(KeptGameAtStartUp, ExitLeavesNothingKept) {
    copy_play_folder();
    start_again("", 1000);
    play_a_move();
    ASSERT_NE(fake_kept_state(), "");
    post_message(command_item(COMMAND_EXIT)->handlers, MSG_COMMAND, nullptr, nullptr);
    run_main_loop();
    shut_down();
    EXPECT_EQ(fake_kept_state(), "");
}

}  // namespace

}  // namespace tarvolin
