// The help window's six pages and its next button. Each page shows pieces
// of a board drawn as the board window draws them (ground, cell pictures on
// the 20-pixel grid, the one-pixel drag outline) and tells the rule in
// pictures; the window writes the caption beside the page. Everything
// outside the boards is transparent, so the page lies on the window's own
// grey.
#include <cmath>
#include <string>
#include <vector>

#include <brimsett/gfx/primitives.h>

#include "assets/pictures/canvas.h"
#include "assets/pictures/pictures.h"

namespace tarvolin {
using namespace brimsett;

namespace {

// Every page has the same size; the help window takes its size from page 1.
constexpr int page_width = 208;
constexpr int page_height = 128;
constexpr int square = 20;  // the board's grid

// A piece of a board: rows of cells, top row first, one character a cell:
// '.' empty, r g y b m c the six colours.
using Board = std::vector<std::string>;

int colour_code(char cell) {
    switch (cell) {
        case 'r':
            return 1;
        case 'g':
            return 2;
        case 'y':
            return 3;
        case 'b':
            return 4;
        case 'm':
            return 5;
        case 'c':
            return 6;
        default:
            return 0;
    }
}

// A rectangle of squares, corners inclusive.
struct Squares {
    int c0, r0, c1, r1;
};

// The board with the four corner cells of the rectangle taken out and the
// cells above each taken cell fallen into its place, as a move does.
Board after_move(Board board, Squares s) {
    for (int column : {s.c0, s.c1}) {
        std::string kept;
        for (size_t row = 0; row < board.size(); ++row) {
            bool corner = static_cast<int>(row) == s.r0 || static_cast<int>(row) == s.r1;
            if (!corner && board[row][static_cast<size_t>(column)] != '.')
                kept += board[row][static_cast<size_t>(column)];
        }
        size_t empty = board.size() - kept.size();
        for (size_t row = 0; row < board.size(); ++row)
            board[row][static_cast<size_t>(column)] = row < empty ? '.' : kept[row - empty];
    }
    return board;
}

// The pictures that pages are drawn with, made once.
struct Stock {
    Bitmap* cells[7];
    Bitmap* pointer;
    Bitmap* burst;
    Bitmap* step_arrow;
    Bitmap* right_mark;
    Bitmap* wrong_mark;
};

// Where a piece of board lies on a page: the top-left corner of its ground.
struct Place {
    int x, y;
};

// The ground of the squares that count towards the score, on the pages that
// show a score.
const uint16_t counted_ground = cube(5, 5, 3);

void draw_board(Bitmap* page, const Stock& stock, const Board& board, Place at,
                const Squares* counted = nullptr) {
    int columns = static_cast<int>(board[0].size()), rows = static_cast<int>(board.size());
    int width = columns * square, height = rows * square;
    // A sunken edge, so that the piece reads as part of a board.
    fill_area(page, at.x - 1, at.y - 1, width + 2, height + 2, WHITE);
    fill_area(page, at.x - 1, at.y - 1, width + 1, height + 1, MID_GREY);
    fill_area(page, at.x, at.y, width, height, LIGHT_GREY);
    if (counted != nullptr)
        fill_area(page, at.x + square * counted->c0, at.y + square * counted->r0,
                  square * (counted->c1 - counted->c0 + 1),
                  square * (counted->r1 - counted->r0 + 1), counted_ground);
    for (int row = 0; row < rows; ++row)
        for (int column = 0; column < columns; ++column) {
            char cell = board[static_cast<size_t>(row)][static_cast<size_t>(column)];
            paste_picture(page, stock.cells[colour_code(cell)], at.x + square * column + 1,
                          at.y + square * row + 1);
        }
}

// The drag outline as the board draws it: one black pixel round the
// rectangle, in the outermost pixels of its squares.
void draw_outline(Bitmap* page, Place at, Squares s) {
    int x = at.x + square * s.c0, y = at.y + square * s.r0;
    int w = s.c1 - s.c0, h = s.r1 - s.r0;
    auto strip = [page](int sx, int sy, int sw, int sh) {
        fill_area(page, sx, sy, sw, sh, BLACK_INDEX);
    };
    strip(x, y, square * w + 19, 1);
    strip(x, y + square * h + 19, square * w + 19, 1);
    strip(x, y, 1, square * h + 19);
    strip(x + square * w + 19, y + 1, 1, square * h + 19);
}

// The pointer's tip on the middle of a square.
void draw_pointer_on(Bitmap* page, const Stock& stock, Place at, int column, int row) {
    paste_picture(page, stock.pointer, at.x + square * column + square / 2,
                  at.y + square * row + square / 2);
}

// Bursts over the four corner squares of the rectangle: the cells are gone.
void draw_bursts(Bitmap* page, const Stock& stock, Place at, Squares s) {
    for (int column : {s.c0, s.c1})
        for (int row : {s.r0, s.r1}) {
            int x = at.x + square * column, y = at.y + square * row;
            fill_area(page, x + 1, y + 1, CELL_SIZE, CELL_SIZE, LIGHT_GREY);
            paste_picture(page, stock.burst, x + (square - stock.burst->width) / 2,
                          y + (square - stock.burst->height) / 2);
        }
}

// A star of eight points, yellow with a white heart.
Bitmap* make_burst() {
    const int size = 20;
    Bitmap* burst = new_picture(size, size, TRANSPARENT_INDEX);
    std::vector<Point> star;
    for (int i = 0; i < 16; ++i) {
        double angle = 3.14159265358979 * i / 8 - 3.14159265358979 / 2;
        double radius = i % 2 == 0 ? 9.5 : 3.6;
        star.push_back(
            {size / 2.0 + radius * std::cos(angle), size / 2.0 + radius * std::sin(angle)});
    }
    fill_polygon(burst, star, BLACK_INDEX);
    int full = 0;
    Ramp yellow = hue_ramp(5, 4, 0, &full);
    shade_shape(burst, yellow, full + 3.0, full - 0.5, cube(4, 2, 0));
    draw_ring(burst, {size / 2.0, size / 2.0}, 0, 2.2, WHITE);
    return burst;
}

// The marks for right and wrong: a red ring and a blue cross, each edged in
// white so that it stands out from the cells.
Bitmap* make_right_mark() {
    Bitmap* mark = new_picture(34, 34, TRANSPARENT_INDEX);
    draw_ring(mark, {17, 17}, 9.0, 16.5, WHITE);
    draw_ring(mark, {17, 17}, 10.5, 15.0, cube(5, 0, 0));
    return mark;
}

Bitmap* make_wrong_mark() {
    Bitmap* mark = new_picture(34, 34, TRANSPARENT_INDEX);
    draw_thick_line(mark, {5, 5}, {29, 29}, 4.8, WHITE);
    draw_thick_line(mark, {29, 5}, {5, 29}, 4.8, WHITE);
    uint16_t blue = cube(0, 1, 4);
    draw_thick_line(mark, {5, 5}, {29, 29}, 3.0, blue);
    draw_thick_line(mark, {29, 5}, {5, 29}, 3.0, blue);
    return mark;
}

Stock make_stock() {
    Stock stock;
    for (int code = 0; code < 7; ++code) stock.cells[code] = make_cell_picture(code);
    stock.pointer = make_pointer_picture();
    stock.burst = make_burst();
    stock.step_arrow = make_arrow_picture(28, 20, 3, 3, 3);
    stock.right_mark = make_right_mark();
    stock.wrong_mark = make_wrong_mark();
    return stock;
}

void free_stock(Stock& stock) {
    for (Bitmap* cell : stock.cells) free_bitmap(cell);
    free_bitmap(stock.pointer);
    free_bitmap(stock.burst);
    free_bitmap(stock.step_arrow);
    free_bitmap(stock.right_mark);
    free_bitmap(stock.wrong_mark);
}

// Most pages tell a step: a board at the left, an arrow, the board that
// follows at the right. Both pieces are four squares wide and six high.
const Place left_board = {4, 4};
const Place right_board = {page_width - 4 - 4 * square, 4};

Bitmap* new_page() {
    return new_picture(page_width, page_height, TRANSPARENT_INDEX);
}

void draw_step_arrow(Bitmap* page, const Stock& stock) {
    int gap_left = left_board.x + 4 * square + 1, gap_right = right_board.x - 1;
    paste_picture(page, stock.step_arrow, (gap_left + gap_right - stock.step_arrow->width) / 2,
                  (page_height - stock.step_arrow->height) / 2);
}

// The board of the first three pages. The blue corners of columns 0 to 3,
// rows 2 to 4 make a move; the corners of columns 1 to 3 don't match.
// clang-format off
const Board first_board = {
    "....",
    "...g",
    "by.b",
    "rcym",
    "bgrb",
    "ymcr",
};
// clang-format on
const Squares blue_corners = {0, 2, 3, 4};
const Squares mixed_corners = {1, 2, 3, 4};

// Page 1: press the button on a cell and drag the outline over the board.
Bitmap* drag_page(const Stock& stock) {
    Bitmap* page = new_page();
    const Squares pressed = {1, 2, 1, 2}, dragged = {1, 2, 2, 4};
    draw_board(page, stock, first_board, left_board);
    draw_outline(page, left_board, pressed);
    draw_pointer_on(page, stock, left_board, 1, 2);
    draw_step_arrow(page, stock);
    draw_board(page, stock, first_board, right_board);
    draw_outline(page, right_board, dragged);
    draw_pointer_on(page, stock, right_board, 2, 4);
    return page;
}

// Page 2: an outline whose corners differ is wrong, one whose four corners
// have one colour is right.
Bitmap* corners_page(const Stock& stock) {
    Bitmap* page = new_page();
    draw_board(page, stock, first_board, left_board);
    draw_outline(page, left_board, mixed_corners);
    paste_picture(page, stock.wrong_mark, left_board.x + 2 * square - 17, left_board.y + 3);
    draw_board(page, stock, first_board, right_board);
    draw_outline(page, right_board, blue_corners);
    paste_picture(page, stock.right_mark, right_board.x + 2 * square - 17, right_board.y + 3);
    return page;
}

// Page 3: the four corner cells burst and vanish.
Bitmap* vanish_page(const Stock& stock) {
    Bitmap* page = new_page();
    draw_board(page, stock, first_board, left_board);
    draw_outline(page, left_board, blue_corners);
    draw_pointer_on(page, stock, left_board, 3, 4);
    draw_step_arrow(page, stock);
    draw_board(page, stock, first_board, right_board);
    draw_bursts(page, stock, right_board, blue_corners);
    return page;
}

// Page 4: a square of two by two scores its four squares, and the cells
// above fall into the gap.
Bitmap* small_score_page(const Stock& stock) {
    // clang-format off
    const Board board = {
        "....",
        ".m..",
        ".yr.",
        "cggb",
        "yggr",
        "brcm",
    };
    // clang-format on
    const Squares block = {1, 3, 2, 4};
    Bitmap* page = new_page();
    draw_board(page, stock, board, left_board, &block);
    draw_outline(page, left_board, block);
    draw_step_arrow(page, stock);
    draw_board(page, stock, after_move(board, block), right_board);
    return page;
}

// The board of the last two pages, eight squares wide: the magenta corners
// of columns 2 to 5, rows 1 to 4 make a move of four by four.
// clang-format off
const Board wide_board = {
    "........",
    "..mc.m..",
    ".cybgr..",
    "gbrycbb.",
    "rymgbmcg",
    "bgcrygyr",
};
// clang-format on
const Squares wide_move = {2, 1, 5, 4};

// Page 5: a larger outline, dragged over the whole board.
Bitmap* larger_page(const Stock& stock) {
    Bitmap* page = new_page();
    const Place at = {(page_width - 8 * square) / 2, 4};
    draw_board(page, stock, wide_board, at);
    draw_outline(page, at, wide_move);
    draw_pointer_on(page, stock, at, wide_move.c1, wide_move.r1);
    return page;
}

// Page 6: four by four scores its sixteen squares; the corners burst, and
// the board settles.
Bitmap* large_score_page(const Stock& stock) {
    Board piece;
    for (const std::string& row : wide_board) piece.push_back(row.substr(2, 4));
    const Squares move = {0, 1, 3, 4};
    Bitmap* page = new_page();
    draw_board(page, stock, piece, left_board, &move);
    draw_bursts(page, stock, left_board, move);
    draw_outline(page, left_board, move);
    draw_step_arrow(page, stock);
    draw_board(page, stock, after_move(piece, move), right_board);
    return page;
}

}  // namespace

Bitmap* make_arrow_picture(int width, int height, int red_level, int green_level, int blue_level) {
    Bitmap* arrow =
        new_picture(static_cast<int16_t>(width), static_cast<int16_t>(height), TRANSPARENT_INDEX);
    double h = height, head = width - height * 0.6;
    fill_polygon(arrow,
                 {{1, h * 0.32},
                  {head, h * 0.32},
                  {head, 0.5},
                  {width - 0.5, h / 2},
                  {head, h - 0.5},
                  {head, h * 0.68},
                  {1, h * 0.68}},
                 BLACK_INDEX);
    int full = 0;
    Ramp ramp = hue_ramp(red_level, green_level, blue_level, &full);
    shade_shape(arrow, ramp, full + 2.5, full - 1.0, ramp.steps[1]);
    return arrow;
}

void write_help_pictures() {
    Stock stock = make_stock();
    write_picture(drag_page(stock), "help\\1.bmp");
    write_picture(corners_page(stock), "help\\2.bmp");
    write_picture(vanish_page(stock), "help\\3.bmp");
    write_picture(small_score_page(stock), "help\\4.bmp");
    write_picture(larger_page(stock), "help\\5.bmp");
    write_picture(large_score_page(stock), "help\\6.bmp");
    free_stock(stock);
    write_picture(make_arrow_picture(28, 16, 0, 2, 4), "next.bmp");
}

}  // namespace tarvolin
