// SPDX-FileCopyrightText: 2026 Varnholt developers
// SPDX-License-Identifier: MIT

#include "VisualBoard.h"
#include "TestPictures.h"

#include <QLabel>
#include <QPointer>
#include <QWidget>

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace {

// Checks which picture each cell of a board holds after layout and after snapshots are shown, by
// comparing pixmap cache keys instead of pixels. Tests that need a visible board or set pictures
// build a BoardFixture, call LayoutCells, pass byte snapshots to ShowBoard and then read the cells
// back, either from the board or by position on screen. To tell whether a call assigned a cell at
// all, some tests swap in a second picture set that looks the same but has other keys. The
// remaining tests cover missing pictures, the extent and order of snapshot reads, and the
// destruction of cells with their owner.
constexpr std::int32_t Square = TTestPictures::Side;

// Builds a row-major snapshot with the same byte on every square, zero meaning an empty board.
// Tests that pass Snapshot(...).data() straight to ShowBoard hand over a temporary, which lives
// only until the end of that statement.
std::vector<std::uint8_t> Snapshot(std::int32_t rows, std::int32_t cols, std::uint8_t fill = 0) {
    return std::vector<std::uint8_t>(static_cast<std::size_t>(rows * cols), fill);
}

// QPixmap copies share a cache key until one is modified, while pixmaps made separately have
// different keys even when their pixels match. Equal keys therefore mean that the label holds this
// very picture, not just one that looks like it.
qint64 Key(const QLabel *cell) {
    return cell->pixmap().cacheKey();
}

// Passes the addresses of the four pictures, not copies. Tests also call this in mid-run to
// replace the set, and rely on the cells keeping what they show until a later ShowBoard assigns
// them.
void SetPictures(TVisualBoard &board, const TTestPictures &pictures) {
    board.SetWhiteSquare(&pictures.WhiteSquare);
    board.SetBlackSquare(&pictures.BlackSquare);
    board.SetQueenOnWhite(&pictures.QueenOnWhite);
    board.SetQueenOnBlack(&pictures.QueenOnBlack);
}

// The picture a square should show; the square-colour test pins down which squares are light.
const QPixmap &Expected(const TTestPictures &pictures, std::int32_t row, std::int32_t col,
                        bool queen) {
    // Parity of row plus column decides the colour: (0,0) sums to 0 and is light, (2,3) sums to 5
    // and is dark.
    const bool light = (row + col) % 2 == 0;
    if (queen) {
        return light ? pictures.QueenOnWhite : pictures.QueenOnBlack;
    }
    return light ? pictures.WhiteSquare : pictures.BlackSquare;
}

// Checks every cell of the board against the picture want(row, col) names.
template <class TWant> void ExpectEveryCell(const TVisualBoard &board, TWant want) {
    // Uses EXPECT rather than ASSERT, so one run reports every wrong cell with its coordinates.
    // The callback's result only needs a cacheKey().
    for (std::int32_t r = 0; r < board.GetRowCount(); ++r) {
        for (std::int32_t c = 0; c < board.GetColCount(); ++c) {
            EXPECT_EQ(Key(board.Cell(r, c)), want(r, c).cacheKey()) << r << "," << c;
        }
    }
}

// A shown window holding one board, so that geometry and visibility mean what they do on
// screen.
class BoardFixture {
public:
    // Shows the window before any test calls LayoutCells. Qt doesn't show a child added to a
    // visible parent by itself, so the visibility checks also prove that the layout shows its
    // cells.
    BoardFixture(std::int32_t rows, std::int32_t cols)
        : FBoard(new TVisualBoard(&FOwner, rows, cols, Square)) {
        // Leaves 20 pixels beyond the grid in both directions: a 3 x 5 board gets a 220 x 140
        // window, and the board is resized to fill it.
        FOwner.resize(cols * Square + 20, rows * Square + 20);
        FBoard->resize(FOwner.size());
        SetPictures(*FBoard, FPictures);
        FOwner.show();
    }

    TVisualBoard &Board() { return *FBoard; }
    const TTestPictures &Pictures() const { return FPictures; }

    // The label that covers the middle of a square, found by position rather than through the
    // board's own cell array.
    QLabel *LabelAt(std::int32_t row, std::int32_t col) {
        // childAt takes x before y, so the column comes first: square (1,4) is probed at x 180, y
        // 60. The result is null where no label covers that point.
        return qobject_cast<QLabel *>(
            FBoard->childAt(col * Square + Square / 2, row * Square + Square / 2));
    }

private:
    // The order of these members matters. FOwner must exist before the constructor passes its
    // address to the board, and since members are destroyed in reverse, FOwner deletes its child
    // board while the pictures it was given still exist.
    TTestPictures FPictures;
    QWidget FOwner;
    TVisualBoard *FBoard;
};

// Light is written out by hand for each case instead of being computed, so this suite checks the
// colour rule independently of Expected, which the other tests build on.
struct SquareColourCase {
    std::int32_t Rows, Cols, Row, Col;
    bool Light;
};

class SquareColour : public ::testing::TestWithParam<SquareColourCase> {};

TEST_P(SquareColour, EmptyAndQueenPicturesFollowTheSquareColour) {
    const SquareColourCase p = GetParam();
    BoardFixture f(p.Rows, p.Cols);
    const TTestPictures &pic = f.Pictures();
    f.Board().LayoutCells();
    EXPECT_EQ(Key(f.Board().Cell(p.Row, p.Col)),
              (p.Light ? pic.WhiteSquare : pic.BlackSquare).cacheKey());

    // Fills the whole board with queens, so the chosen square has one whatever its position and no
    // index is worked out here.
    f.Board().ShowBoard(Snapshot(p.Rows, p.Cols, 1).data());
    EXPECT_EQ(Key(f.Board().Cell(p.Row, p.Col)),
              (p.Light ? pic.QueenOnWhite : pic.QueenOnBlack).cacheKey());
}

// GoogleTest needs names that are unique within the suite and made of letters, digits and
// underscores; this gives, for example, 8x8_r0c7.
std::string SquareColourName(const ::testing::TestParamInfo<SquareColourCase> &test) {
    const SquareColourCase &p = test.param;
    return std::to_string(p.Rows) + "x" + std::to_string(p.Cols) + "_r" + std::to_string(p.Row) +
           "c" + std::to_string(p.Col);
}

// The 8 x 8 corners catch a colour taken from the flat index: (7,0) has index 56, which is even,
// yet 7 + 0 is odd and the square is dark.
INSTANTIATE_TEST_SUITE_P(
    Boards, SquareColour,
    ::testing::Values(SquareColourCase{8, 8, 0, 0, true}, SquareColourCase{8, 8, 7, 7, true},
                      SquareColourCase{8, 8, 0, 7, false}, SquareColourCase{8, 8, 7, 0, false},
                      SquareColourCase{3, 3, 0, 0, true}, SquareColourCase{3, 3, 1, 0, false},
                      SquareColourCase{3, 3, 2, 0, true}, SquareColourCase{5, 5, 0, 0, true},
                      SquareColourCase{5, 5, 1, 0, false}, SquareColourCase{5, 5, 2, 0, true},
                      SquareColourCase{5, 5, 1, 4, false}, SquareColourCase{3, 5, 1, 0, false},
                      SquareColourCase{1, 1, 0, 0, true}),
    SquareColourName);

TEST(VisualBoard, NoCellShowsBeforeLayout) {
    BoardFixture f(4, 4);
    // The cells already exist at this point and can be reached through Cell, but they have no
    // parent, so a search of the board's children must find none.
    EXPECT_TRUE(f.Board().findChildren<QLabel *>().isEmpty());
    for (std::int32_t r = 0; r < 4; ++r) {
        for (std::int32_t c = 0; c < 4; ++c) {
            const QLabel *cell = f.Board().Cell(r, c);
            EXPECT_EQ(cell->parentWidget(), nullptr) << r << "," << c;
            EXPECT_FALSE(cell->isVisible()) << r << "," << c;
        }
    }
}

// Board dimensions, shared as the parameter of the Layout and SnapshotReading suites.
struct Shape {
    std::int32_t Rows, Cols;
};

std::string ShapeName(const ::testing::TestParamInfo<Shape> &info) {
    return std::to_string(info.param.Rows) + "x" + std::to_string(info.param.Cols);
}

class Layout : public ::testing::TestWithParam<Shape> {};

TEST_P(Layout, PlacesEveryCellOnItsSquareShowingTheEmptyBoard) {
    const Shape s = GetParam();
    BoardFixture f(s.Rows, s.Cols);
    f.Board().LayoutCells();
    for (std::int32_t r = 0; r < s.Rows; ++r) {
        for (std::int32_t c = 0; c < s.Cols; ++c) {
            QLabel *cell = f.Board().Cell(r, c);
            EXPECT_EQ(cell->parentWidget(), &f.Board()) << r << "," << c;
            EXPECT_TRUE(cell->isVisible()) << r << "," << c;
            // Columns give x and rows give y, so cell (1,4) of the 3 x 5 board must start at (160,
            // 40). The 3 x 5 and 5 x 3 shapes would expose a swap of the two.
            EXPECT_EQ(cell->geometry(), QRect(c * Square, r * Square, Square, Square))
                << r << "," << c;
            // Compares the label found on screen with the board's own cell, which fails if another
            // widget covers the square or the cell array is in a different order.
            EXPECT_EQ(f.LabelAt(r, c), cell) << r << "," << c;
            EXPECT_EQ(Key(cell), Expected(f.Pictures(), r, c, false).cacheKey()) << r << "," << c;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Shapes, Layout,
                         ::testing::Values(Shape{1, 1}, Shape{3, 5}, Shape{5, 3}, Shape{8, 8},
                                           Shape{16, 16}),
                         ShapeName);

// Between the calls the board gets new pictures of the same look; a cell that shows the newer
// picture was assigned by the call, one that still shows the older was not.
TEST(VisualBoard, FirstShowAssignsEveryCellAndARepeatAssignsNone) {
    BoardFixture f(8, 8);
    TVisualBoard &board = f.Board();
    board.LayoutCells();
    // All zero, the same look the layout has already given the cells. The first show must still
    // assign each of them, because none has been drawn from a snapshot yet.
    const std::vector<std::uint8_t> empty = Snapshot(8, 8);

    TTestPictures second;
    TTestPictures third;
    for (const auto &[name, given] :
         {std::pair{"first show", &second}, std::pair{"repeat", &third}}) {
        SCOPED_TRACE(name);
        SetPictures(board, *given);
        board.ShowBoard(empty.data());
        // Both passes expect the second set. The first show has to bring it in, and the repeat,
        // with the third set already handed over, has to leave it in place.
        ExpectEveryCell(board, [&](std::int32_t r, std::int32_t c) -> const QPixmap & {
            return Expected(second, r, c, false);
        });
    }
}

TEST(VisualBoard, NewPicturesShowOnlyWhereACellChanges) {
    BoardFixture f(8, 8);
    TVisualBoard &board = f.Board();
    board.LayoutCells();
    std::vector<std::uint8_t> snapshot = Snapshot(8, 8);
    board.ShowBoard(snapshot.data());

    TTestPictures later;
    SetPictures(board, later);
    // Before the next show no cell changes; after it only (2, 3), where a queen came.
    for (const bool queenAdded : {false, true}) {
        SCOPED_TRACE(queenAdded ? "after a queen at 2,3" : "before the next show");
        if (queenAdded) {
            // Square (2,3) is index 19 and dark, since 2 + 3 is odd, hence QueenOnBlack from the
            // later set below. The other 63 cells must keep the fixture's pictures.
            snapshot[2 * 8 + 3] = 1;
            board.ShowBoard(snapshot.data());
        }
        ExpectEveryCell(board, [&](std::int32_t r, std::int32_t c) -> const QPixmap & {
            const bool changed = queenAdded && r == 2 && c == 3;
            return changed ? later.QueenOnBlack : Expected(f.Pictures(), r, c, false);
        });
    }
}

class QueenSetAndTaken : public ::testing::TestWithParam<std::pair<std::int32_t, std::int32_t>> {};

TEST_P(QueenSetAndTaken, BringsBackTheEmptySquareOfItsColour) {
    const auto [row, col] = GetParam();
    BoardFixture f(8, 8);
    TVisualBoard &board = f.Board();
    board.LayoutCells();
    std::vector<std::uint8_t> snapshot = Snapshot(8, 8);
    // Draws the empty board first, so that the queen below arrives as a change from 0 to 1 and not
    // as part of a first show.
    board.ShowBoard(snapshot.data());

    snapshot[static_cast<std::size_t>(row * 8 + col)] = 1;
    board.ShowBoard(snapshot.data());
    EXPECT_EQ(Key(board.Cell(row, col)), Expected(f.Pictures(), row, col, true).cacheKey());

    snapshot[static_cast<std::size_t>(row * 8 + col)] = 0;
    board.ShowBoard(snapshot.data());
    EXPECT_EQ(Key(board.Cell(row, col)), Expected(f.Pictures(), row, col, false).cacheKey());
}

std::string
SquareName(const ::testing::TestParamInfo<std::pair<std::int32_t, std::int32_t>> &test) {
    std::string name = "r";
    name += std::to_string(test.param.first);
    name += 'c';
    name += std::to_string(test.param.second);
    return name;
}

// Two light squares, (0,0) and (3,3), and two dark ones, (3,4) and (7,0).
INSTANTIATE_TEST_SUITE_P(Squares, QueenSetAndTaken,
                         ::testing::Values(std::pair{0, 0}, std::pair{3, 3}, std::pair{3, 4},
                                           std::pair{7, 0}),
                         SquareName);

class NonZeroByte : public ::testing::TestWithParam<std::uint8_t> {};

// 0xFF matters most: read as a signed byte it equals the mark of a cell that was never drawn.
TEST_P(NonZeroByte, ShowsAQueenOnTheFirstShowAndAfterAnEmptyOne) {
    const std::uint8_t value = GetParam();
    for (const bool emptyFirst : {false, true}) {
        // A new board for each pass, since the first-show case needs cells that no snapshot has
        // touched.
        BoardFixture f(2, 2);
        TVisualBoard &board = f.Board();
        board.LayoutCells();
        if (emptyFirst) {
            board.ShowBoard(Snapshot(2, 2).data());
        }
        board.ShowBoard(Snapshot(2, 2, value).data());
        for (std::int32_t r = 0; r < 2; ++r) {
            for (std::int32_t c = 0; c < 2; ++c) {
                EXPECT_EQ(Key(board.Cell(r, c)), Expected(f.Pictures(), r, c, true).cacheKey())
                    << "byte " << int(value) << (emptyFirst ? " after empty" : " first") << " at "
                    << r << "," << c;
            }
        }
    }
}

// std::to_string promotes the byte to int, so 0xFF becomes byte255 and not a raw character.
std::string ByteName(const ::testing::TestParamInfo<std::uint8_t> &test) {
    return "byte" + std::to_string(test.param);
}

// Covers both sides of the sign bit: 0x7F is 127 either way, while 0x80 reads as -128 when taken
// as signed.
INSTANTIATE_TEST_SUITE_P(Bytes, NonZeroByte,
                         ::testing::Values(std::uint8_t{1}, std::uint8_t{2}, std::uint8_t{0x7F},
                                           std::uint8_t{0x80}, std::uint8_t{0xFE},
                                           std::uint8_t{0xFF}),
                         ByteName);

// Pairs of different non-zero bytes. Both mean a queen, so the look stays the same, but the test
// expects a change of byte to count as a change of the cell.
class NonZeroChange : public ::testing::TestWithParam<std::pair<std::uint8_t, std::uint8_t>> {};

TEST_P(NonZeroChange, AssignsTheQueenAgain) {
    const auto [before, after] = GetParam();
    BoardFixture f(1, 1);
    TVisualBoard &board = f.Board();
    board.LayoutCells();
    // On a 1 x 1 board a single byte is the whole snapshot, so the address of a local variable is
    // enough.
    board.ShowBoard(&before);

    TTestPictures second;
    TTestPictures third;
    for (const auto &[name, given] : {std::pair{"change", &second}, std::pair{"repeat", &third}}) {
        SCOPED_TRACE(name);
        SetPictures(board, *given);
        board.ShowBoard(&after);
        // Cell (0,0) is light, hence QueenOnWhite. Going from 1 to 2 must take it from the second
        // set; showing 2 again must not fetch the third.
        EXPECT_EQ(Key(board.Cell(0, 0)), second.QueenOnWhite.cacheKey());
    }
}

std::string
ChangeName(const ::testing::TestParamInfo<std::pair<std::uint8_t, std::uint8_t>> &test) {
    return std::to_string(test.param.first) + "to" + std::to_string(test.param.second);
}

INSTANTIATE_TEST_SUITE_P(Values, NonZeroChange,
                         ::testing::Values(std::pair<std::uint8_t, std::uint8_t>{1, 2},
                                           std::pair<std::uint8_t, std::uint8_t>{2, 1},
                                           std::pair<std::uint8_t, std::uint8_t>{1, 0xFF},
                                           std::pair<std::uint8_t, std::uint8_t>{0xFF, 0x80}),
                         ChangeName);

// On a 2 x 2 board with queens in row 0 each of the four pictures is used by one cell.
class MissingPicture : public ::testing::TestWithParam<int> {};

TEST_P(MissingPicture, LeavesTheCellsThatWouldShowItEmpty) {
    const int missing = GetParam();
    BoardFixture f(2, 2);
    TVisualBoard &board = f.Board();
    board.LayoutCells();
    // A picture is removed only after the layout has filled the cells, so the show must clear what
    // is there. With case 2, cell (1,0) already holds BlackSquare and has to end up empty.
    switch (missing) {
    case 0:
        board.SetQueenOnWhite(nullptr);
        break;
    case 1:
        board.SetQueenOnBlack(nullptr);
        break;
    case 2:
        board.SetBlackSquare(nullptr);
        break;
    default:
        board.SetWhiteSquare(nullptr);
        break;
    }
    const std::uint8_t snapshot[] = {1, 1, 0, 0};
    board.ShowBoard(snapshot);
    // (0,0) queen on light, (0,1) queen on dark, (1,0) dark, (1,1) light.
    const std::pair<std::int32_t, std::int32_t> users[] = {{0, 0}, {0, 1}, {1, 0}, {1, 1}};
    // The order of users matches the switch cases, so exactly one cell per run is expected to be
    // null: with missing equal to 1, that is (0,1), the queen on dark.
    for (int i = 0; i < 4; ++i) {
        const auto [r, c] = users[i];
        EXPECT_EQ(board.Cell(r, c)->pixmap().isNull(), i == missing) << r << "," << c;
    }
}

std::string PictureName(const ::testing::TestParamInfo<int> &test) {
    // Indexed by the parameter, so the order must follow the switch in the test, with WhiteSquare
    // in the default place. Range(0, 4) yields 0 to 3 and stays within the array.
    const char *const names[] = {"QueenOnWhite", "QueenOnBlack", "BlackSquare", "WhiteSquare"};
    return names[test.param];
}

INSTANTIATE_TEST_SUITE_P(Pictures, MissingPicture, ::testing::Range(0, 4), PictureName);

TEST(VisualBoard, WithoutPicturesTheLaidOutCellsAreEmpty) {
    QWidget owner;
    // The board is a local with a parent. Being declared after owner, it is destroyed first and
    // leaves the owner's child list, so the owner doesn't delete it a second time.
    TVisualBoard board(&owner, 3, 3, Square);
    board.LayoutCells();
    for (std::int32_t r = 0; r < 3; ++r) {
        for (std::int32_t c = 0; c < 3; ++c) {
            EXPECT_TRUE(board.Cell(r, c)->pixmap().isNull()) << r << "," << c;
        }
    }
}

// The snapshot lives in a heap block of exactly rows x cols bytes, so that the sanitizer build
// reports any read past it. The queens are found by position on screen, which also catches rows
// and columns taken the wrong way round on boards that are not square.
class SnapshotReading : public ::testing::TestWithParam<Shape> {};

TEST_P(SnapshotReading, ReadsTheBlockRowByRowAndNoFurther) {
    const Shape s = GetParam();
    BoardFixture f(s.Rows, s.Cols);
    f.Board().LayoutCells();
    const std::int32_t count = s.Rows * s.Cols;
    const auto block = std::make_unique<std::uint8_t[]>(static_cast<std::size_t>(count));
    for (std::int32_t i = 0; i < count; ++i) {
        // Every third byte is a queen, starting at index 1. On the 3 x 5 board (1,0) is index 5
        // and empty, but reading column by column would take index 1 there and show a queen.
        block[i] = i % 3 == 1 ? 1 : 0;
    }
    f.Board().ShowBoard(block.get());
    for (std::int32_t r = 0; r < s.Rows; ++r) {
        for (std::int32_t c = 0; c < s.Cols; ++c) {
            const bool queen = (r * s.Cols + c) % 3 == 1;
            QLabel *label = f.LabelAt(r, c);
            // Stops the test here, because Key would dereference a null label.
            ASSERT_NE(label, nullptr) << r << "," << c;
            EXPECT_EQ(Key(label), Expected(f.Pictures(), r, c, queen).cacheKey()) << r << "," << c;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Shapes, SnapshotReading,
                         ::testing::Values(Shape{1, 1}, Shape{3, 5}, Shape{5, 3}, Shape{8, 8},
                                           Shape{16, 16}),
                         ShapeName);

// The parameter says whether LayoutCells ran. Before it the cells have no parent, so Qt's
// parent-child deletion can't reach them and the board has to destroy them itself.
class Ownership : public ::testing::TestWithParam<bool> {};

TEST_P(Ownership, DestroyingTheOwnerDestroysTheBoardAndEveryCell) {
    const bool laidOut = GetParam();
    auto *owner = new QWidget;
    auto *board = new TVisualBoard(owner, 3, 4, Square);
    if (laidOut) {
        board->LayoutCells();
    }
    // QPointer turns null when its object is destroyed, so the pointers can be checked after the
    // delete without touching freed memory. They must be taken while the widgets are still alive.
    QPointer<TVisualBoard> boardAlive(board);
    std::vector<QPointer<QLabel>> cells;
    for (std::int32_t r = 0; r < 3; ++r) {
        for (std::int32_t c = 0; c < 4; ++c) {
            cells.emplace_back(board->Cell(r, c));
        }
    }
    delete owner;
    EXPECT_TRUE(boardAlive.isNull());
    for (const QPointer<QLabel> &cell : cells) {
        EXPECT_TRUE(cell.isNull());
    }
}

std::string LayoutName(const ::testing::TestParamInfo<bool> &test) {
    return test.param ? "LaidOut" : "NeverLaidOut";
}

INSTANTIATE_TEST_SUITE_P(Cells, Ownership, ::testing::Bool(), LayoutName);

} // namespace
