// The board window on the screen of the fake machine: its painting, the drag
// outline, and the end of a move with the score label, the record and the
// banner. The cell pictures are test pictures of one colour each, larger than
// the 18 × 18 the board uses and with one transparent pixel, so that the
// screen shows which picture went where and how much of it.
#include "game/board_window.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include <brimsett/gfx/bitmap.h>
#include <brimsett/gfx/display.h>
#include <brimsett/gfx/primitives.h>
#include <brimsett/platform/fake/fake_machine.h>
#include <brimsett/widgets/font.h>
#include <brimsett/widgets/label_record.h>
#include <brimsett/widgets/panel.h>
#include <brimsett/win/draw_context.h>
#include <brimsett/win/paint.h>
#include <brimsett/win/window.h>

#include "board_picture.h"
#include "code_font.h"
#include "game/board.h"
#include "game/record.h"
#include "support/toolkit_fixture.h"

namespace tarvolin {
using namespace brimsett;

namespace {

constexpr int BOARD_X = 100;  // screen position of the board window
constexpr int BOARD_Y = 50;
constexpr int SIZE = 160;

constexpr uint8_t GROUND = 43;
constexpr uint8_t INK = 215;
// What each test picture shows, by colour code: gray first.
constexpr uint8_t PICTURE_COLOURS[CELL_IMAGE_COUNT] = {150, 101, 102, 103, 104, 105, 106};
constexpr uint8_t BEYOND = 99;  // a picture's pixels past its top-left 18 × 18
constexpr int HOLE = 4;         // picture pixel (HOLE, HOLE) is transparent
constexpr uint8_t MARKER = 7;   // scribbled on the screen to see what is drawn again

// ---- Pictures and boards ------------------------------------------------------------

// The pictures stay the board's until the program ends.
void install_cell_pictures() {
    for (int16_t colour = 0; colour < CELL_IMAGE_COUNT; ++colour) {
        Bitmap* picture = create_bitmap(20, 20);
        for (int y = 0; y < 20; y++) {
            for (int x = 0; x < 20; x++) {
                picture->pixels[y * 20 + x] = x < 18 && y < 18 ? PICTURE_COLOURS[colour] : BEYOND;
            }
        }
        picture->pixels[HOLE * 20 + HOLE] = TRANSPARENT_INDEX;
        set_cell_image(colour, picture);
    }
}

const Picture empty_board = {"00000000", "00000000", "00000000", "00000000",
                             "00000000", "00000000", "00000000", "00000000"};

// ---- Screen ------------------------------------------------------------------------

using Image = std::vector<uint8_t>;  // the board window's 160 × 160 pixels, top row first

Image grab_board() {
    Image image(SIZE * SIZE);
    for (int y = 0; y < SIZE; y++) {
        for (int x = 0; x < SIZE; x++)
            image[y * SIZE + x] = fake_screen_pixel(BOARD_X + x, BOARD_Y + y);
    }
    return image;
}

// What painting the board should show: ground, and in each square the top-left
// 18 × 18 of its picture one pixel in, the hole showing ground.
Image painted_board() {
    Image image(SIZE * SIZE, GROUND);
    for (int column = 0; column < 8; column++) {
        for (int row = 0; row < 8; row++) {
            uint8_t colour = PICTURE_COLOURS[board_cell(
                game_state().board, static_cast<int16_t>(column), static_cast<int16_t>(row))];
            for (int y = 0; y < 18; y++) {
                for (int x = 0; x < 18; x++) {
                    if (x == HOLE && y == HOLE) continue;
                    image[(20 * row + 1 + y) * SIZE + 20 * column + 1 + x] = colour;
                }
            }
        }
    }
    return image;
}

struct Box {
    int x, y, width, height;
};

Image with_boxes(Image image, const std::vector<Box>& boxes, uint8_t colour) {
    for (const Box& b : boxes) {
        for (int y = b.y; y < b.y + b.height; y++) {
            for (int x = b.x; x < b.x + b.width; x++) image[y * SIZE + x] = colour;
        }
    }
    return image;
}

// The four strips of the outline around the squares of columns left to right
// and rows top to bottom.
std::vector<Box> outline(int left, int top, int right, int bottom) {
    int width = 20 * (right - left) + 19;
    int height = 20 * (bottom - top) + 19;
    return {{20 * left, 20 * top, width, 1},
            {20 * left, 20 * bottom + 19, width, 1},
            {20 * left, 20 * top, 1, height},
            {20 * right + 19, 20 * top + 1, 1, height}};
}

// The text's ink as the code font draws it from the board's top-left corner.
Image with_text(Image image, const std::string& text) {
    for (size_t i = 0; i < text.size(); i++) {
        for (int bit = 0; bit < 8; bit++) {
            if ((static_cast<uint8_t>(text[i]) >> (7 - bit)) & 1) image[8 * i + bit] = INK;
        }
    }
    return image;
}

// Where two board images differ first, for readable failures.
::testing::AssertionResult same_image(const Image& actual, const Image& expected) {
    for (int n = 0; n < SIZE * SIZE; n++) {
        if (actual[n] != expected[n]) {
            return ::testing::AssertionFailure()
                   << "board pixel (" << n % SIZE << ", " << n / SIZE << ") is " << int(actual[n])
                   << " instead of " << int(expected[n]);
        }
    }
    return ::testing::AssertionSuccess();
}

// ---- Score label -------------------------------------------------------------------

// Every text the score label showed, in order: the text of each painting,
// a repaint of the same text not counted again.
std::vector<std::string> painted_scores;

void note_painted_score(void* data, uint16_t code, void*) {
    if (code != MSG_PAINT) return;
    std::string text = static_cast<LabelData*>(static_cast<Window*>(data)->data)->text;
    if (painted_scores.empty() || painted_scores.back() != text) painted_scores.push_back(text);
}

std::string score_text() {
    return static_cast<LabelData*>(score_label()->data)->text;
}

// A window that covers what lies under it in one flat colour.
void paint_flat(void* data, uint16_t code, void* param) {
    if (code != MSG_PAINT) return;
    auto* window = static_cast<Window*>(data);
    dc_fill_rect(static_cast<DrawContext*>(param), 0, 0, window->width, window->height, 9);
}

// ---- Fixture -----------------------------------------------------------------------

class BoardWindow : public testing::Test {
   protected:
    void SetUp() override {
        open_display_with_code_font();
        install_cell_pictures();
        std::filesystem::remove_all(RECORD_FILE);
        game_state().score = 0;
        game_state().game_status = GAME_PLAYING;
        set_board(empty_board);

        record = create_record_window();
        Window* label = create_label("0", system_font(), INK);
        add_handler(label, 0, note_painted_score);
        place_child(label, root_window(), BOARD_X, BOARD_Y + SIZE + 10);
        set_score_label(label);
        board = create_window(0, 0, SIZE, SIZE);
        add_handler(board, 0, board_handler);
        set_cell_drawer(draw_cell);
        place_child(board, root_window(), BOARD_X, BOARD_Y);
        painted_scores.clear();
    }

    void TearDown() override {
        set_capture(nullptr);
        for (Window* window : {board, score_label(), record}) keep_window(window);
        detach_window(board);
        detach_window(score_label());
        detach_window(record);
    }

    void paint(const Picture& rows) {
        set_board(rows);
        invalidate_window(board);
    }

    // Pointer messages as the main loop delivers them while the board holds
    // the capture: addressed to whatever lies under the pointer (here the
    // score label, with its own coordinates), screen position given
    // relative to the board.
    void send(uint16_t code, int x, int y, uint16_t buttons) {
        MouseEvent event{score_label(),
                         static_cast<int16_t>(BOARD_X + x),
                         static_cast<int16_t>(BOARD_Y + y),
                         -1234,
                         -1234,
                         buttons};
        send_message(board->handlers, code, &event);
    }
    // A press, which only ever reaches the board through the hit test, with
    // board coordinates.
    void press(int x, int y) {
        MouseEvent event{board,
                         static_cast<int16_t>(BOARD_X + x),
                         static_cast<int16_t>(BOARD_Y + y),
                         static_cast<int16_t>(x),
                         static_cast<int16_t>(y),
                         1};
        send_message(board->handlers, MSG_BUTTON_DOWN, &event);
    }
    void move_to(int x, int y) { send(MSG_MOUSE_MOVE, x, y, 1); }
    void release_at(int x, int y) { send(MSG_BUTTON_UP, x, y, 0); }
    void drag(int from_column, int from_row, int to_column, int to_row) {
        press(20 * from_column + 10, 20 * from_row + 10);
        move_to(20 * to_column + 10, 20 * to_row + 10);
        release_at(20 * to_column + 10, 20 * to_row + 10);
    }

    Window* board = nullptr;
    Window* record = nullptr;
};

// ---- Painting -----------------------------------------------------------------------

TEST_F(BoardWindow, PaintsGroundAndTheTopLeftOfEachCellsPicture) {
    paint({"00000000", "00000000", "00000000", "00000000", "00000000", "00000000", "60000000",
           "12345601"});
    EXPECT_TRUE(same_image(grab_board(), painted_board()));
    EXPECT_EQ(fake_screen_pixel(BOARD_X + 1 + HOLE, BOARD_Y + 141 + HOLE), GROUND)
        << "the transparent pixel of the red picture";
}

// ---- The outline --------------------------------------------------------------------

TEST_F(BoardWindow, PressAndReleaseOnOneCellShowThenRemoveTheOneSquareOutline) {
    paint({"00000000", "00000000", "00000000", "00000000", "00000000", "00000000", "00000000",
           "11111111"});
    const std::string cells = board_text();
    const Image before = grab_board();

    press(45, 67);  // cell (2, 3)
    EXPECT_EQ(get_capture(), board);
    EXPECT_TRUE(same_image(grab_board(), with_boxes(before, outline(2, 3, 2, 3), INK)));

    release_at(45, 67);
    EXPECT_EQ(get_capture(), nullptr);
    EXPECT_TRUE(same_image(grab_board(), before));
    EXPECT_EQ(board_text(), cells);
    EXPECT_EQ(game_state().score, 0);
    EXPECT_EQ(score_text(), "0");
    EXPECT_TRUE(painted_scores.empty());
}

// The hit test counts the right and bottom edges as part of the window, so
// these presses do reach the board.
TEST_F(BoardWindow, PressBeyondTheLastSquareDoesNothing) {
    struct Case {
        int x, y;
    };
    paint(empty_board);
    const Image before = grab_board();
    for (const Case& c : {Case{160, 30}, Case{30, 160}, Case{160, 160}}) {
        press(c.x, c.y);
        EXPECT_EQ(get_capture(), nullptr) << c.x << ", " << c.y;
        EXPECT_TRUE(same_image(grab_board(), before)) << c.x << ", " << c.y;

        // With no drag begun, the moves and the release that follow are
        // ignored and leave a capture that someone else holds alone.
        set_capture(record);
        move_to(50, 50);
        release_at(50, 50);
        EXPECT_EQ(get_capture(), record) << c.x << ", " << c.y;
        EXPECT_TRUE(same_image(grab_board(), before)) << c.x << ", " << c.y;
        set_capture(nullptr);
    }
}

TEST_F(BoardWindow, DraggingBeyondTheEdgesHoldsTheOutlineAtTheBorderCells) {
    struct Case {
        const char* where;
        int x, y;         // pointer position relative to the board
        int column, row;  // the cell the outline reaches
    };
    const Case cases[] = {
        {"inside", 130, 30, 6, 1},
        {"beyond the right edge", 400, 70, 7, 3},
        {"beyond the left edge", -90, 70, 0, 3},
        {"beyond the bottom edge", 70, 300, 3, 7},
        {"beyond the top edge", 70, -50, 3, 0},
        {"just above and left of the corner", -5, -5, 0, 0},
        {"far beyond the bottom-right corner", 1000, 1000, 7, 7},
        {"on the right and bottom edges", 160, 160, 7, 7},
        {"back on the pressed cell", 70, 70, 3, 3},
    };
    paint(empty_board);
    const Image before = grab_board();
    press(70, 70);  // cell (3, 3)
    for (const Case& c : cases) {
        move_to(c.x, c.y);
        int left = std::min(3, c.column), right = std::max(3, c.column);
        int top = std::min(3, c.row), bottom = std::max(3, c.row);
        EXPECT_TRUE(
            same_image(grab_board(), with_boxes(before, outline(left, top, right, bottom), INK)))
            << c.where;
        EXPECT_EQ(get_capture(), board) << c.where;
    }
    release_at(70, 70);
    EXPECT_TRUE(same_image(grab_board(), before));
    EXPECT_EQ(get_capture(), nullptr);
}

TEST_F(BoardWindow, DragFromFiveSixToTwoOneOutlinesColumnsTwoToFiveAndRowsOneToSix) {
    paint(empty_board);
    const Image before = grab_board();
    press(105, 125);  // cell (5, 6)
    move_to(45, 25);  // cell (2, 1)
    const Image expected = with_boxes(before,
                                      {{40, 20, 79, 1},     // top
                                       {40, 139, 79, 1},    // bottom
                                       {40, 20, 1, 119},    // left
                                       {119, 21, 1, 119}},  // right
                                      INK);
    EXPECT_TRUE(same_image(grab_board(), expected));
    release_at(45, 25);
}

// ---- The end of a move -----------------------------------------------------------

TEST_F(BoardWindow, QualifyingDragRedrawsTheChangedCellsOnly) {
    paint(square_board);
    // A mark in the middle of every picture: a cell drawn again loses it.
    for (int column = 0; column < 8; column++) {
        for (int row = 0; row < 8; row++) {
            fill_rect_raw(screen_bitmap(), static_cast<int16_t>(BOARD_X + 20 * column + 10),
                          static_cast<int16_t>(BOARD_Y + 20 * row + 10), 1, 1, MARKER);
        }
    }

    drag(2, 3, 4, 5);

    // Columns 2 and 4 changed from row 5 up; nothing else was drawn again.
    Image expected = painted_board();
    for (int column = 0; column < 8; column++) {
        for (int row = 0; row < 8; row++) {
            bool changed = (column == 2 || column == 4) && row <= 5;
            if (!changed) expected[(20 * row + 10) * SIZE + 20 * column + 10] = MARKER;
        }
    }
    EXPECT_TRUE(same_image(grab_board(), expected));
    EXPECT_EQ(board_text(), board_text(board_of(square_board_after)));
    EXPECT_EQ(painted_scores, std::vector<std::string>{"9"});
    EXPECT_EQ(score_text(), "9");
    EXPECT_EQ(game_state().game_status, GAME_PLAYING);
    EXPECT_EQ(record_entry(0), 0);
    EXPECT_FALSE(std::filesystem::exists(RECORD_FILE));
    EXPECT_EQ(get_capture(), nullptr);
}

// While the board can't be seen there is nothing to draw on, but a drag is
// still played; showing the board again paints the board as it is now.
TEST_F(BoardWindow, DragWhileTheBoardIsHiddenPlaysWithoutDrawing) {
    paint(square_board);
    show_window(board, 0);
    drag(2, 3, 4, 5);
    EXPECT_EQ(board_text(), board_text(board_of(square_board_after)));
    EXPECT_EQ(score_text(), "9");
    EXPECT_EQ(get_capture(), nullptr);
    show_window(board, 1);
    EXPECT_TRUE(same_image(grab_board(), painted_board()));
}

TEST_F(BoardWindow, DragThatDoesNotQualifyChangesNeitherLabelNorRecord) {
    struct Case {
        const char* what;
        int from_column, from_row, to_column, to_row;
    };
    const Case cases[] = {
        {"corners of different colours", 2, 3, 4, 4},
        {"two 2s within one column", 2, 3, 2, 5},
        {"from a filled to an empty corner", 2, 3, 0, 0},
    };
    paint(square_board);
    const Image before = grab_board();
    for (const Case& c : cases) {
        drag(c.from_column, c.from_row, c.to_column, c.to_row);
        EXPECT_TRUE(same_image(grab_board(), before)) << c.what;
        EXPECT_EQ(board_text(), board_text(board_of(square_board))) << c.what;
        EXPECT_TRUE(painted_scores.empty()) << c.what;
        EXPECT_EQ(score_text(), "0") << c.what;
        EXPECT_EQ(record_entry(0), 0) << c.what;
        EXPECT_FALSE(std::filesystem::exists(RECORD_FILE)) << c.what;
        EXPECT_EQ(get_capture(), nullptr) << c.what;
    }
}

struct EndCase {
    const char* name;
    Picture board;
    int16_t score_before;
    std::vector<std::string> scores_shown;  // the score label's texts, in order
    int16_t recorded;
    const char* banner;
};

// Columns 2 and 3 of rows 6 and 7 form the last rectangle; in the second
// board a red cell is left over.
const EndCase end_cases[] = {
    {"Cleared",
     {"00000000", "00000000", "00000000", "00000000", "00000000", "00000000", "00330000",
      "00330000"},
     296,
     {"300", "600"},
     600,
     "game clear"},
    {"Over",
     {"00000000", "00000000", "00000000", "00000000", "00000000", "00000000", "00330000",
      "10330000"},
     10,
     {"14"},
     14,
     "game over"},
};

void PrintTo(const EndCase& c, std::ostream* os) {
    *os << c.name;
}

class BoardWindowEnd : public BoardWindow, public testing::WithParamInterface<EndCase> {};

TEST_P(BoardWindowEnd, ShowsTheFinalScoreRecordsItAndDrawsTheBanner) {
    const EndCase& c = GetParam();
    paint(c.board);
    game_state().score = c.score_before;

    drag(2, 6, 3, 7);

    EXPECT_EQ(painted_scores, c.scores_shown);
    EXPECT_EQ(score_text(), c.scores_shown.back());
    EXPECT_EQ(record_entry(0), c.recorded);
    EXPECT_EQ(file_text(RECORD_FILE), std::to_string(c.recorded) + "\n0\n0\n0\n0\n0\n0\n0\n0\n0\n");
    EXPECT_EQ(text_on_screen(BOARD_X, BOARD_Y, INK), c.banner);
    const Image ended = with_text(painted_board(), c.banner);
    EXPECT_TRUE(same_image(grab_board(), ended));

    // The banner is part of the painting: a repaint, and uncovering the board,
    // draw it again.
    invalidate_window(board);
    EXPECT_TRUE(same_image(grab_board(), ended));
    Window* cover = create_window(0, 0, 200, 200);
    add_handler(cover, 0, paint_flat);
    place_child(cover, root_window(), BOARD_X - 20, BOARD_Y - 20);
    EXPECT_TRUE(same_image(grab_board(), Image(SIZE * SIZE, 9)));
    detach_window(cover);
    keep_window(cover);
    EXPECT_TRUE(same_image(grab_board(), ended));

    // Drags go on showing the outline, but nothing counts any more; the
    // outline, which crosses the banner, leaves it whole.
    press(10, 10);
    move_to(70, 30);
    EXPECT_EQ(fake_screen_pixel(BOARD_X + 79, BOARD_Y + 10), INK);
    release_at(70, 30);
    EXPECT_TRUE(same_image(grab_board(), ended));
    EXPECT_EQ(painted_scores, c.scores_shown);
}

INSTANTIATE_TEST_SUITE_P(Ends, BoardWindowEnd, testing::ValuesIn(end_cases),
                         [](const testing::TestParamInfo<EndCase>& info) {
                             return std::string(info.param.name);
                         });

}  // namespace

}  // namespace tarvolin
