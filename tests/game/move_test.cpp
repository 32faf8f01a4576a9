#include "game/move.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "board_picture.h"
#include "game/board.h"
#include "game/board_window.h"

namespace tarvolin {

// ---- Recorded drawing -------------------------------------------------------------
// The cell drawer is a recorder of the cells drawn here.

namespace {

std::vector<std::pair<int16_t, int16_t>> drawn_cells;  // (column, row), in drawing order
int context_marker;
DrawContext* const recording_context = reinterpret_cast<DrawContext*>(&context_marker);

void record_drawing(DrawContext* context, int16_t column, int16_t row) {
    EXPECT_EQ(context, recording_context);
    drawn_cells.emplace_back(column, row);
}

// A drag from the cell where it starts to the cell where it ends.
struct Drag {
    int16_t start_column, start_row, end_column, end_row;
};

int16_t play(DrawContext* context, const Drag& drag) {
    return play_move(context, drag.start_column, drag.start_row, drag.end_column, drag.end_row);
}

struct DragCase {
    const char* what;
    Drag drag;
};

class Move : public testing::Test {
   protected:
    void SetUp() override {
        drawn_cells.clear();
        set_cell_drawer(record_drawing);
        game_state().score = 0;
        game_state().game_status = GAME_PLAYING;
    }
};

// ---- Moves that don't count ---------------------------------------------------------

// Columns 1 to 4 of row 7 hold one colour, and so do rows 4 to 7 of column 6.
// The 2 × 2 square at columns 1 and 2, rows 6 and 7, lacks its fourth corner;
// the rectangle at columns 1 and 3 has another colour there.
const Picture no_move_board = {
    "00000000", "00000000", "00000000", "00000000", "00000050", "30000050", "31040054", "41111456",
};

TEST_F(Move, RectanglesThatDontQualifyChangeNothing) {
    const DragCase cases[] = {
        {"within one row, same colour at both ends", {1, 7, 4, 7}},
        {"within one column, same colour at both ends", {6, 4, 6, 7}},
        {"a single cell", {3, 7, 3, 7}},
        {"an empty corner, the other three matching", {1, 6, 2, 7}},
        {"the same, dragged from the empty corner", {2, 6, 1, 7}},
        {"three corners matching, the fourth another colour", {1, 7, 3, 6}},
        {"all four corners empty", {0, 0, 7, 3}},
    };
    set_board(no_move_board);
    for (const DragCase& c : cases) {
        EXPECT_EQ(play(recording_context, c.drag), 0) << c.what;
        EXPECT_EQ(board_text(), board_text(board_of(no_move_board))) << c.what;
        EXPECT_EQ(game_state().score, 0) << c.what;
        EXPECT_TRUE(drawn_cells.empty()) << c.what;
    }
}

// ---- Moves that count -------------------------------------------------------------------

TEST_F(Move, OnlyTheCornersVanishFromWhicheverCornerTheDragStarts) {
    const DragCase cases[] = {
        {"upper left to lower right", {2, 3, 4, 5}},
        {"lower right to upper left", {4, 5, 2, 3}},
        {"upper right to lower left", {4, 3, 2, 5}},
        {"lower left to upper right", {2, 5, 4, 3}},
    };
    for (const DragCase& c : cases) {
        set_board(square_board);
        game_state().score = 0;
        EXPECT_EQ(play(nullptr, c.drag), 1) << c.what;
        EXPECT_EQ(board_text(), board_text(board_of(square_board_after))) << c.what;
        EXPECT_EQ(game_state().score, 9) << c.what;
    }
}

TEST_F(Move, CellsBetweenTheCornersFallOneRowAndThoseAboveTwo) {
    // Column 3 holds 1, 2, 3, 4, 5, 3, 1, 2; its corners are in rows 2 and 5.
    set_board({
        "00010000",
        "00020000",
        "00333000",
        "00442000",
        "00554000",
        "00333000",
        "00111000",
        "00222000",
    });
    ASSERT_EQ(play_move(nullptr, 3, 2, 4, 5), 1);
    std::vector<int16_t> column;
    for (int16_t row = 0; row < BOARD_ROWS; ++row) {
        column.push_back(board_cell(game_state().board, 3, row));
    }
    EXPECT_EQ(column, (std::vector<int16_t>{0, 0, 1, 2, 4, 5, 1, 2}));
}

TEST_F(Move, RedrawsTheChangedCellsUpperCornersFirst) {
    set_board(square_board);
    ASSERT_EQ(play_move(recording_context, 4, 5, 2, 3), 1);
    // The start column first in each pair of corners; each column from the
    // removed row up to row 0.
    const std::vector<std::pair<int16_t, int16_t>> expected = {
        {4, 3}, {4, 2}, {4, 1}, {4, 0},                  // (start, top)
        {2, 3}, {2, 2}, {2, 1}, {2, 0},                  // (end, top)
        {4, 5}, {4, 4}, {4, 3}, {4, 2}, {4, 1}, {4, 0},  // (start, bottom)
        {2, 5}, {2, 4}, {2, 3}, {2, 2}, {2, 1}, {2, 0},  // (end, bottom)
    };
    EXPECT_EQ(drawn_cells, expected);
}

TEST_F(Move, ScoresTheAreaInCells) {
    struct Case {
        int16_t width, height;
        int16_t score;
    };
    const Case cases[] = {
        {2, 2, 4}, {3, 2, 6}, {2, 3, 6}, {4, 4, 16}, {5, 7, 35}, {8, 2, 16}, {2, 8, 16}, {8, 8, 64},
    };
    for (const Case& c : cases) {
        // A board of one colour; the rectangle sits at the bottom right and is
        // dragged from its lower right corner, after a game's earlier points.
        set_board({
            "11111111",
            "11111111",
            "11111111",
            "11111111",
            "11111111",
            "11111111",
            "11111111",
            "11111111",
        });
        game_state().score = 100;
        ASSERT_EQ(play_move(nullptr, 7, 7, 8 - c.width, 8 - c.height), 1);
        EXPECT_EQ(game_state().score, 100 + c.score) << c.width << " × " << c.height;
    }
}

// ---- End of game -----------------------------------------------------------------------

struct EndCase {
    const char* name;
    Picture board;
    int16_t score_before;
    Drag drag;
    int16_t score_after_move;
    int16_t status;       // what settling the move finds
    int16_t final_score;  // after settling
};

void PrintTo(const EndCase& c, std::ostream* os) {
    *os << c.name;
}

const EndCase end_cases[] = {
    {"ClearingTheBoardDoublesTheScore",
     {
         "00000000",
         "00000000",
         "00000000",
         "00000000",
         "00000000",
         "00000000",
         "40000040",
         "40000040",
     },
     60,
     {0, 6, 6, 7},
     74,
     GAME_CLEAR,
     148},
    // The 2s go; the 3 that falls into row 7 leaves a single row of cells.
    {"CellsLeftWithoutARectangleEndTheGame",
     {
         "00000000",
         "00000000",
         "00000000",
         "00000000",
         "00000000",
         "00300000",
         "00200200",
         "11211211",
     },
     0,
     {5, 7, 2, 6},
     8,
     GAME_OVER,
     8},
    // Once the 2s are gone, the one rectangle left is the last one searched:
    // columns 6 and 7, rows 6 and 7.
    {"ARectangleLeftAnywhereKeepsTheGameGoing",
     {
         "00000000",
         "00000000",
         "00000000",
         "00000000",
         "00000000",
         "00000000",
         "22000055",
         "22000055",
     },
     0,
     {0, 6, 1, 7},
     4,
     GAME_PLAYING,
     4},
};

class MoveEnd : public Move, public testing::WithParamInterface<EndCase> {};

TEST_P(MoveEnd, SettlingTheMoveSetsTheStatusAndTheFinalScore) {
    const EndCase& c = GetParam();
    set_board(c.board);
    game_state().score = c.score_before;
    ASSERT_EQ(play(nullptr, c.drag), 1);
    EXPECT_EQ(game_state().score, c.score_after_move);
    EXPECT_EQ(settle_after_move(), c.status);
    EXPECT_EQ(game_state().game_status, c.status);
    EXPECT_EQ(game_state().score, c.final_score);
}

INSTANTIATE_TEST_SUITE_P(Ends, MoveEnd, testing::ValuesIn(end_cases),
                         [](const testing::TestParamInfo<EndCase>& info) {
                             return std::string(info.param.name);
                         });

TEST_F(Move, EvaluatesTheWholeBoard) {
    struct Case {
        const char* what;
        Picture board;
        int16_t status;
    };
    const Case cases[] = {
        {"empty",
         {
             "00000000",
             "00000000",
             "00000000",
             "00000000",
             "00000000",
             "00000000",
             "00000000",
             "00000000",
         },
         GAME_CLEAR},
        {"one cell",
         {
             "00000000",
             "00000000",
             "00000000",
             "00000000",
             "00000000",
             "00000000",
             "00000000",
             "00000001",
         },
         GAME_OVER},
        {"three of the board's corners matching",
         {
             "60000006",
             "10000001",
             "20000002",
             "30000003",
             "40000004",
             "50000005",
             "10000002",
             "60000004",
         },
         GAME_OVER},
        {"the board's four corners matching",
         {
             "60000006",
             "10000001",
             "20000002",
             "30000003",
             "40000004",
             "50000005",
             "10000002",
             "60000006",
         },
         GAME_PLAYING},
        {"diagonal stripes, whose only rectangles are 7 × 7",
         {
             "12345612",
             "23456123",
             "34561234",
             "45612345",
             "56123456",
             "61234561",
             "12345612",
             "23456123",
         },
         GAME_PLAYING},
        {"a 6 × 6 Latin square",
         {
             "00000000",
             "00000000",
             "12345600",
             "23456100",
             "34561200",
             "45612300",
             "56123400",
             "61234500",
         },
         GAME_OVER},
    };
    for (const Case& c : cases) {
        set_board(c.board);
        EXPECT_EQ(evaluate_board(), c.status) << c.what;
    }
}

TEST_F(Move, CornersMatchLooksOnlyAtTheFourCells) {
    set_board({
        "00000000",
        "00000000",
        "00000000",
        "00000000",
        "00000000",
        "00000000",
        "05000000",
        "55000000",
    });
    EXPECT_EQ(corners_match(0, 0, 7, 7), 1);  // a filled cell matches itself
    EXPECT_EQ(corners_match(1, 1, 6, 7), 1);
    EXPECT_EQ(corners_match(0, 1, 7, 7), 1);
    EXPECT_EQ(corners_match(1, 0, 6, 7), 0);  // (0, 6) is empty
    EXPECT_EQ(corners_match(0, 0, 6, 6), 0);  // an empty cell never matches
}

}  // namespace

}  // namespace tarvolin
