// SPDX-FileCopyrightText: 2026 Varnholt developers
// SPDX-License-Identifier: MIT

// What the board puts on a real screen: run under an X server of its own.
#include "TestPictures.h"
#include "VisualBoard.h"

#include <QApplication>
#include <QEvent>
#include <QImage>
#include <QPaintEvent>
#include <QPalette>
#include <QRegion>
#include <QScreen>
#include <QTest>
#include <QTimer>
#include <QWidget>

#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace {

constexpr int Square = TTestPictures::Side;
constexpr int N = 8;
// The board is wider and taller than its grid, as when it fills a larger panel.
constexpr int ExtraWidth = 30;
constexpr int ExtraHeight = 24;

// Compares the square at (row, col) of a grabbed image with a picture, pixel for pixel.
::testing::AssertionResult SquareShows(const QImage &image, int row, int col,
                                       const QPixmap &picture) {
    const QImage want = picture.toImage().convertToFormat(QImage::Format_RGB32);
    for (int y = 0; y < Square; ++y) {
        for (int x = 0; x < Square; ++x) {
            const QRgb got = image.pixel(col * Square + x, row * Square + y) & 0xFFFFFF;
            const QRgb expected = want.pixel(x, y) & 0xFFFFFF;
            if (got != expected) {
                return ::testing::AssertionFailure()
                       << "square " << row << "," << col << " pixel " << x << "," << y << ": got #"
                       << std::hex << got << ", want #" << expected;
            }
        }
    }
    return ::testing::AssertionSuccess();
}

struct ShownSquare {
    int Row, Col;
    const QPixmap TTestPictures::*Picture;
};

class RenderedBoard : public ::testing::Test {
protected:
    void SetUp() override {
        FWindow.setWindowTitle("board");
        // Whatever lies behind the board must not show through its face.
        QPalette behind = FWindow.palette();
        behind.setColor(QPalette::Window, QColor(0xFF, 0x00, 0xFF));
        FWindow.setPalette(behind);
        FWindow.setAutoFillBackground(true);
        FWindow.resize(N * Square + ExtraWidth, N * Square + ExtraHeight);
        FBoard = new TVisualBoard(&FWindow, N, N, Square);
        FBoard->setGeometry(0, 0, FWindow.width(), FWindow.height());
        FBoard->SetWhiteSquare(&FPictures.WhiteSquare);
        FBoard->SetBlackSquare(&FPictures.BlackSquare);
        FBoard->SetQueenOnWhite(&FPictures.QueenOnWhite);
        FBoard->SetQueenOnBlack(&FPictures.QueenOnBlack);
        FBoard->LayoutCells();
        std::vector<std::uint8_t> snapshot(N * N, 0);
        snapshot[0 * N + 1] = 1; // dark
        snapshot[2 * N + 2] = 1; // light
        snapshot[5 * N + 6] = 1; // dark
        FBoard->ShowBoard(snapshot.data());
        FWindow.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&FWindow));
        QApplication::processEvents();
    }

    const std::vector<ShownSquare> FExpected = {
        {0, 0, &TTestPictures::WhiteSquare},  {0, 1, &TTestPictures::QueenOnBlack},
        {0, 7, &TTestPictures::BlackSquare},  {2, 2, &TTestPictures::QueenOnWhite},
        {5, 6, &TTestPictures::QueenOnBlack}, {7, 0, &TTestPictures::BlackSquare},
        {7, 7, &TTestPictures::WhiteSquare},  {4, 3, &TTestPictures::BlackSquare},
    };

    void ExpectSquares(const QImage &image) {
        for (const ShownSquare &s : FExpected) {
            EXPECT_TRUE(SquareShows(image, s.Row, s.Col, FPictures.*s.Picture));
        }
    }

    TTestPictures FPictures;
    QWidget FWindow;
    TVisualBoard *FBoard = nullptr;
};

TEST_F(RenderedBoard, SquaresShowTheirPicturesUnscaledFromTheTopLeftCorner) {
    ExpectSquares(FBoard->grab().toImage().convertToFormat(QImage::Format_RGB32));
}

// What the X server holds, after the window's backing store has been flushed to it.
TEST_F(RenderedBoard, TheScreenShowsTheSameSquares) {
    QTest::qWait(50);
    const QImage screen = FWindow.screen()
                              ->grabWindow(FWindow.winId(), 0, 0, FWindow.width(), FWindow.height())
                              .toImage()
                              .convertToFormat(QImage::Format_RGB32);
    ASSERT_EQ(screen.size(), FWindow.size());
    ExpectSquares(screen);
}

TEST_F(RenderedBoard, ThePanelFaceShowsBesideAndBelowTheGrid) {
    const QImage image = FBoard->grab().toImage().convertToFormat(QImage::Format_RGB32);
    const QRgb face = FBoard->palette().color(QPalette::Button).rgb() & 0xFFFFFF;
    const int gridEnd = N * Square;
    // Points inside the face, clear of the bevel along the board's edges.
    const QPoint points[] = {{gridEnd + 2, 5},
                             {gridEnd + ExtraWidth / 2, gridEnd / 2},
                             {gridEnd + ExtraWidth - 3, gridEnd - 1},
                             {5, gridEnd + 2},
                             {gridEnd / 2, gridEnd + ExtraHeight / 2},
                             {gridEnd + ExtraWidth / 2, gridEnd + ExtraHeight / 2}};
    for (const QPoint &p : points) {
        EXPECT_EQ(image.pixel(p) & 0xFFFFFF, face) << p.x() << "," << p.y();
    }
    // A raised bevel: lit along the top edge, shaded along the bottom edge.
    const QColor top = image.pixelColor(gridEnd + ExtraWidth / 2, 0);
    const QColor bottom = image.pixelColor(gridEnd + ExtraWidth / 2, image.height() - 1);
    EXPECT_GT(top.lightness(), QColor(face).lightness());
    EXPECT_LT(bottom.lightness(), QColor(face).lightness());
}

TEST(RenderedEmptyBoard, CellsWithoutPicturesShowThePanelFace) {
    QWidget window;
    window.resize(2 * Square + 10, 2 * Square + 10);
    auto *board = new TVisualBoard(&window, 2, 2, Square);
    board->setGeometry(0, 0, window.width(), window.height());
    board->LayoutCells();
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    const QImage image = board->grab().toImage().convertToFormat(QImage::Format_RGB32);
    const QRgb face = board->palette().color(QPalette::Button).rgb() & 0xFFFFFF;
    // The squares' inside, away from the bevel that the grid would otherwise cover.
    for (int y = 2; y < 2 * Square; ++y) {
        for (int x = 2; x < 2 * Square; ++x) {
            ASSERT_EQ(image.pixel(x, y) & 0xFFFFFF, face) << x << "," << y;
        }
    }
}

// Pictures smaller than the squares show where and at what size a cell puts its picture.
TEST(RenderedSmallPictures, SitUnscaledInTheTopLeftCornerOfTheirSquare) {
    constexpr int Side = 24;
    const QPixmap light = TTestPictures::Make(QColor(0xEE, 0xEE, 0xCC), Side);
    const QPixmap dark = TTestPictures::Make(QColor(0x55, 0x88, 0x55), Side);
    QWidget window;
    window.resize(3 * Square + 10, 3 * Square + 10);
    auto *board = new TVisualBoard(&window, 3, 3, Square);
    board->setGeometry(0, 0, window.width(), window.height());
    board->SetWhiteSquare(&light);
    board->SetBlackSquare(&dark);
    board->LayoutCells();
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    const QImage image = board->grab().toImage().convertToFormat(QImage::Format_RGB32);
    const QRgb face = board->palette().color(QPalette::Button).rgb() & 0xFFFFFF;
    for (const auto &[row, col] : {std::pair{1, 1}, std::pair{1, 2}, std::pair{2, 1}}) {
        const QImage want = ((row + col) % 2 == 0 ? light : dark).toImage();
        for (int y = 0; y < Square; ++y) {
            for (int x = 0; x < Square; ++x) {
                const QRgb got = image.pixel(col * Square + x, row * Square + y) & 0xFFFFFF;
                const QRgb expected = x < Side && y < Side ? want.pixel(x, y) & 0xFFFFFF : face;
                ASSERT_EQ(got, expected)
                    << "square " << row << "," << col << " pixel " << x << "," << y;
            }
        }
    }
}

// Counts the paint events that reach each cell.
class TPaintCounter : public QObject {
public:
    std::map<const QObject *, int> Paints;
    // Everything each watched widget was asked to paint.
    std::map<const QObject *, QRegion> Painted;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override {
        if (event->type() == QEvent::Paint) {
            ++Paints[watched];
            Painted[watched] += static_cast<QPaintEvent *>(event)->region();
        }
        return false;
    }
};

// The board is drawn from inside the search's callback, where the caller decides when events
// run: ShowBoard must only mark squares for repainting, and the next pass of the event loop then
// paints just the squares that changed. The board draws its cells: no cell paints itself.
TEST_F(RenderedBoard, ShowBoardPaintsNothingItselfAndTheLoopPaintsOnlyTheChangedCell) {
    TPaintCounter counter;
    FBoard->installEventFilter(&counter);
    for (int r = 0; r < N; ++r) {
        for (int c = 0; c < N; ++c) {
            FBoard->Cell(r, c)->installEventFilter(&counter);
        }
    }
    // The window's first paints are over once a while passes without any.
    for (int i = 0; i < 100; ++i) {
        counter.Paints.clear();
        counter.Painted.clear();
        QTest::qWait(20);
        if (counter.Paints.empty()) {
            break;
        }
    }
    ASSERT_TRUE(counter.Paints.empty());
    bool timerRan = false;
    QTimer::singleShot(0, &FWindow, [&timerRan] { timerRan = true; });

    std::vector<std::uint8_t> snapshot(N * N, 0);
    snapshot[0 * N + 1] = 1;
    snapshot[2 * N + 2] = 1;
    snapshot[5 * N + 6] = 0; // the queen taken away
    FBoard->ShowBoard(snapshot.data());
    EXPECT_FALSE(timerRan);
    EXPECT_TRUE(counter.Paints.empty());

    QTest::qWait(50);
    EXPECT_TRUE(timerRan);
    EXPECT_GE(counter.Paints[FBoard], 1);
    EXPECT_EQ(counter.Painted[FBoard], QRegion(6 * Square, 5 * Square, Square, Square));
    for (int r = 0; r < N; ++r) {
        for (int c = 0; c < N; ++c) {
            EXPECT_EQ(counter.Paints[FBoard->Cell(r, c)], 0) << r << "," << c;
        }
    }
    EXPECT_TRUE(SquareShows(FBoard->grab().toImage().convertToFormat(QImage::Format_RGB32), 5, 6,
                            FPictures.BlackSquare));
}

} // namespace

// What the X server holds after a run of partial repaints, each of a few changed squares, as a
// count run draws its solutions: every square shows the picture of its last value, the face
// and bevel are those of a whole repaint, and a square repainted in the same paint as others is
// drawn once, unblended with itself.
TEST_F(RenderedBoard, TheScreenShowsEachSquareAfterPartialRepaints) {
    const std::vector<std::vector<std::pair<int, int>>> steps = {
        {{0, 0}, {1, 2}, {2, 4}, {3, 6}},
        {{0, 0}, {7, 7}, {7, 6}},
        {{1, 2}, {1, 3}, {6, 0}, {6, 1}, {6, 2}},
        {{4, 4}},
    };
    std::vector<std::uint8_t> snapshot(N * N, 0);
    snapshot[0 * N + 1] = 1;
    snapshot[2 * N + 2] = 1;
    snapshot[5 * N + 6] = 1;
    for (const auto &step : steps) {
        for (const auto &[r, c] : step) {
            snapshot[std::size_t(r * N + c)] ^= 1;
        }
        FBoard->ShowBoard(snapshot.data());
        QApplication::processEvents();
    }
    QTest::qWait(50);
    const QImage screen = FWindow.screen()
                              ->grabWindow(FWindow.winId(), 0, 0, FWindow.width(), FWindow.height())
                              .toImage()
                              .convertToFormat(QImage::Format_RGB32);
    ASSERT_EQ(screen.size(), FWindow.size());
    for (int r = 0; r < N; ++r) {
        for (int c = 0; c < N; ++c) {
            const bool light = (r + c) % 2 == 0;
            const bool queen = snapshot[std::size_t(r * N + c)] != 0;
            const QPixmap &want = queen ? (light ? FPictures.QueenOnWhite : FPictures.QueenOnBlack)
                                        : (light ? FPictures.WhiteSquare : FPictures.BlackSquare);
            EXPECT_TRUE(SquareShows(screen, r, c, want)) << r << "," << c;
        }
    }
    // The whole board drawn afresh gives the same pixels, face and bevel included.
    FBoard->repaint();
    QTest::qWait(50);
    const QImage whole = FWindow.screen()
                             ->grabWindow(FWindow.winId(), 0, 0, FWindow.width(), FWindow.height())
                             .toImage()
                             .convertToFormat(QImage::Format_RGB32);
    EXPECT_EQ(screen, whole);
}
