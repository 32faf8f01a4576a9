/*
 * Checks the random generator, the column shift and the deal, the last two on the one board that
 * game_state() hands out. As that state outlives a test, each test first sets the board, seed or
 * clock it depends on. Column shifts are watched through a recorder installed as the cell drawer,
 * deals through an observer that notes each quadruple while the deal is still running. The closing
 * test joins deal and play: it feeds the observer's notes backwards into play_move for all 65536
 * seeds.
 */
#include "game/board.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <vector>

#include <brimsett/platform/fake/fake_machine.h>

#include "board_picture.h"
#include "game/board_window.h"
#include "game/move.h"

namespace tarvolin {
using namespace brimsett;

// ---- Recorded drawing -------------------------------------------------------------
// The cell drawer is a recorder here: the board under test draws nothing
// but cells.

namespace {

// One call of the cell drawer. The colour has to be kept here because the board goes on changing
// after the call.
struct CellDrawing {
    DrawContext* context;
    int16_t column, row;
    int16_t colour;  // the cell's colour when it was drawn
};
std::vector<CellDrawing> drawings;

// Only the address of this variable matters: it gives the recorder a non-null context to
// recognise, and the recorder never looks behind the pointer.
int context_marker;
DrawContext* const recording_context = reinterpret_cast<DrawContext*>(&context_marker);

// Reads the board at the moment of the call, so a cell drawn before its new colour was stored
// would be recorded with the old one.
void record_drawing(DrawContext* context, int16_t column, int16_t row) {
    drawings.push_back({context, column, row, board_cell(game_state().board, column, row)});
}

std::vector<int16_t> column_of(const Board& board, int16_t column) {
    std::vector<int16_t> cells;
    for (int16_t row = 0; row < BOARD_ROWS; ++row) cells.push_back(board_cell(board, column, row));
    return cells;
}

bool same_board(const Board& a, const Board& b) {
    for (int i = 0; i < BOARD_COLUMNS * BOARD_ROWS; ++i) {
        if (a.cells[i] != b.cells[i]) return false;
    }
    return true;
}

// ---- Generator ----------------------------------------------------------------------

TEST(Generator, FirstValuesAfterASeed) {
    struct Case {
        uint16_t seed;
        std::vector<int16_t> values;
    };
    // The second list is the first one delayed by a value: seed 0 gives 0 and from then on follows
    // seed 1.
    const Case cases[] = {
        {1, {346, 130, 10982, 1090, 11656}},
        {0, {0, 346, 130, 10982, 1090}},
    };
    for (const Case& c : cases) {
        seed_random(c.seed);
        std::vector<int16_t> values;
        for (int i = 0; i < 5; ++i) values.push_back(next_random());
        EXPECT_EQ(values, c.values) << "seed " << c.seed;
    }
}

TEST(Generator, ValuesStayInFifteenBits) {
    seed_random(12345);
    int16_t largest = 0;
    for (int i = 0; i < 100000; ++i) {
        int16_t value = next_random();
        ASSERT_GE(value, 0);  // bit 31 of the state never reaches the value
        if (value > largest) largest = value;
    }
    EXPECT_GT(largest, 16383);  // bit 30 does: all fifteen bits are used
}

// ---- Column shift ---------------------------------------------------------------------

class ColumnShift : public testing::Test {
   protected:
    // Neighbours within a column always differ in this pattern, so a shift by a single row changes
    // every cell it touches.
    void SetUp() override {
        drawings.clear();
        set_cell_drawer(record_drawing);
        game_state().board = board_of({
            "12345612",
            "23456123",
            "34561234",
            "45612345",
            "56123456",
            "61234561",
            "12345612",
            "23456123",
        });
    }
};

// With removal and insertion at the same row nothing moves; even with a context given, no cell is
// drawn.
TEST_F(ColumnShift, SameRowOnlyEmptiesIt) {
    Board before = game_state().board;
    shift_column(recording_context, 2, 0, 0);
    Board expected = before;
    board_cell(expected, 2, 0) = CELL_EMPTY;
    EXPECT_TRUE(same_board(game_state().board, expected));
    EXPECT_TRUE(drawings.empty());
}

// The last two arguments are the row taken out and the row where the empty cell goes in. Column 2
// starts as 3 4 5 6 1 2 3 4; taking out row 0 loses the 3, the rest move up one, and row 7 becomes
// empty. The null context is why no drawing is expected.
TEST_F(ColumnShift, InsertionAtTheBottomMovesTheColumnUp) {
    Board before = game_state().board;
    shift_column(nullptr, 2, 0, 7);
    EXPECT_EQ(column_of(game_state().board, 2), (std::vector<int16_t>{4, 5, 6, 1, 2, 3, 4, 0}));
    for (int16_t column : {0, 1, 3, 4, 5, 6, 7}) {
        EXPECT_EQ(column_of(game_state().board, column), column_of(before, column));
    }
    EXPECT_TRUE(drawings.empty());
}

// Taking out row 3, the 4, brings rows 2, 1 and 0 down by one and leaves row 0 empty. The drawings
// run from the removed row upwards, each showing the colour that has just arrived; rows 4 to 7 are
// neither changed nor drawn.
TEST_F(ColumnShift, RemovalRedrawsEachCellAsItChanges) {
    for (int16_t row = 0; row < BOARD_ROWS; ++row) {
        board_cell(game_state().board, 5, row) =
            std::array<int16_t, 8>{1, 2, 3, 4, 5, 6, 1, 2}[row];
    }
    shift_column(recording_context, 5, 3, 0);
    EXPECT_EQ(column_of(game_state().board, 5), (std::vector<int16_t>{0, 1, 2, 3, 5, 6, 1, 2}));
    ASSERT_EQ(drawings.size(), 4u);
    const int16_t rows[] = {3, 2, 1, 0};
    const int16_t colours[] = {3, 2, 1, 0};
    for (size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(drawings[i].context, recording_context);
        EXPECT_EQ(drawings[i].column, 5);
        EXPECT_EQ(drawings[i].row, rows[i]) << "drawing " << i;
        EXPECT_EQ(drawings[i].colour, colours[i]) << "drawing " << i;
    }
}

// ---- Deal -----------------------------------------------------------------------------

// What a deal reports: its quadruples in order, each with whether its four
// corners held its colour on the board when it was reported.
struct DealRecord {
    DealtQuadruple quadruples[16];
    bool on_board[16];
    int count = 0;
};

// The corners must be compared during the deal, as later quadruples can move them. On the seed 1
// board the first quadruple has colour 3 at column 4, row 6, yet the finished board holds a 1
// there.
void note_quadruple(void* data, const DealtQuadruple& q) {
    DealRecord& record = *static_cast<DealRecord*>(data);
    const Board& board = game_state().board;
    // Both arrays hold sixteen entries, so a further report must fail the test and return before
    // it writes past them.
    if (record.count == 16) {
        ADD_FAILURE() << "a seventeenth quadruple";
        return;
    }
    record.on_board[record.count] = board_cell(board, q.left, q.upper) == q.colour &&
                                    board_cell(board, q.right, q.upper) == q.colour &&
                                    board_cell(board, q.left, q.lower) == q.colour &&
                                    board_cell(board, q.right, q.lower) == q.colour;
    record.quadruples[record.count++] = q;
}

// A nonzero argument takes a new seed from the clock; zero deals again from the deal_seed already
// in the game state.
DealRecord watch_deal(int16_t new_seed) {
    DealRecord record;
    DealObserver observer{note_quadruple, &record};
    deal_board(new_seed, &observer);
    return record;
}

const Board seed_one_board = board_of({
    "22413222",
    "21113123",
    "11163116",
    "14463446",
    "11111243",
    "31515412",
    "34161216",
    "12565216",
});

TEST(Deal, SeedOneDealsTheKnownBoard) {
    fake_set_clock(1);
    DealRecord record = watch_deal(1);
    EXPECT_EQ(game_state().deal_seed, 1);
    EXPECT_TRUE(same_board(game_state().board, seed_one_board));
    ASSERT_EQ(record.count, 16);
    const DealtQuadruple& first = record.quadruples[0];
    EXPECT_TRUE(record.on_board[0]);
    EXPECT_EQ(first.left, 4);
    EXPECT_EQ(first.right, 7);
    EXPECT_EQ(first.upper, 6);
    EXPECT_EQ(first.lower, 7);
    EXPECT_EQ(first.colour, 3);
}

TEST(Deal, TakesTheLowSixteenBitsOfTheClock) {
    fake_set_clock(0x7A3F0001u);
    deal_board(1);
    EXPECT_EQ(game_state().deal_seed, 1);
    EXPECT_TRUE(same_board(game_state().board, seed_one_board));
}

// The seed 40000 lies above the signed 16-bit range, so this also shows that deal_seed keeps it
// unsigned.
TEST(Deal, RetryDealsTheLastNewSeedAgain) {
    fake_set_clock(40000);
    deal_board(1);
    Board dealt = game_state().board;

    // A game in progress: a move played, the clock gone on.
    for (int16_t column1 = 0; column1 < BOARD_COLUMNS; ++column1) {
        // Tries corner pairs until one scores. The deal left the score at 0, and once it is
        // nonzero the remaining rounds do nothing, so exactly one scoring move is played.
        for (int16_t column2 = 0; column2 < BOARD_COLUMNS; ++column2) {
            for (int16_t row1 = 0; row1 < BOARD_ROWS; ++row1) {
                for (int16_t row2 = 0; row2 < BOARD_ROWS; ++row2) {
                    if (game_state().score == 0) play_move(nullptr, column1, row1, column2, row2);
                }
            }
        }
    }
    ASSERT_NE(game_state().score, 0);
    game_state().game_status = GAME_OVER;
    fake_set_clock(40001);

    // The clock now reads 40001, so a deal that wrongly took a new seed would show in deal_seed.
    deal_board(0);
    EXPECT_EQ(game_state().deal_seed, 40000);
    EXPECT_TRUE(same_board(game_state().board, dealt));
    EXPECT_EQ(game_state().score, 0);
    EXPECT_EQ(game_state().game_status, GAME_PLAYING);
    deal_board(0);
    EXPECT_TRUE(same_board(game_state().board, dealt));
}

// Every seed deals a full board that the reverse of its deal clears: each
// quadruple, taken out last first, is a move that counts.
TEST(Deal, EverySeedDealsABoardThatCanBeCleared) {
    long fewest_rejections = 1L << 30, most_rejections = 0, all_rejections = 0;
    // The counter is wider than the seed because a 16-bit one would wrap after 0xFFFF and the loop
    // would never end.
    for (uint32_t seed = 0; seed <= 0xFFFF; ++seed) {
        game_state().deal_seed = static_cast<uint16_t>(seed);
        DealRecord record = watch_deal(0);
        ASSERT_EQ(record.count, 16) << "seed " << seed;

        int colour_counts[7] = {};
        for (int16_t cell : game_state().board.cells) {
            // A value outside 0 to 6 is left out of the counts, and the total below then falls
            // short of 64.
            if (cell >= 0 && cell <= 6) ++colour_counts[cell];
        }
        ASSERT_EQ(colour_counts[CELL_EMPTY], 0) << "seed " << seed;
        int colour_total = 0;
        for (int colour = 1; colour <= 6; ++colour) {
            ASSERT_EQ(colour_counts[colour] % 4, 0) << "seed " << seed << " colour " << colour;
            colour_total += colour_counts[colour];
        }
        ASSERT_EQ(colour_total, 64) << "seed " << seed;

        long rejected = 0;
        int16_t areas = 0;
        // An earlier quadruple's coordinates fit again only after the later ones are gone, so the
        // order must be last to first.
        for (int i = 15; i >= 0; --i) {
            const DealtQuadruple& q = record.quadruples[i];
            ASSERT_TRUE(record.on_board[i]) << "seed " << seed << " quadruple " << i;
            ASSERT_EQ(play_move(nullptr, q.left, q.upper, q.right, q.lower), 1)
                << "seed " << seed << " quadruple " << i;
            // A move scores the area of its rectangle, corners included: columns 4 to 7 and rows 6
            // to 7 give 4 × 2 = 8.
            areas += (q.right - q.left + 1) * (q.lower - q.upper + 1);
            rejected += q.rejected_attempts;
        }
        for (int16_t cell : game_state().board.cells)
            ASSERT_EQ(cell, CELL_EMPTY) << "seed " << seed;
        ASSERT_EQ(game_state().score, areas) << "seed " << seed;

        if (rejected < fewest_rejections) fewest_rejections = rejected;
        if (rejected > most_rejections) most_rejections = rejected;
        all_rejections += rejected;
    }
    // Rejected attempts are summed per seed over its sixteen quadruples. These figures pin how the
    // deal uses its random values, so a change there can fail here even if each board can still be
    // cleared.
    EXPECT_EQ(fewest_rejections, 36);
    EXPECT_EQ(most_rejections, 13749);
    EXPECT_NEAR(static_cast<double>(all_rejections) / 65536.0, 685.0, 1.0);
}

}  // namespace

}  // namespace tarvolin
