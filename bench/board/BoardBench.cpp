// SPDX-FileCopyrightText: 2026 Varnholt developers
// SPDX-License-Identifier: MIT

// Cost of drawing one search step on the largest board (16 x 16): ShowBoard alone, ShowBoard
// with the paint that follows when the event loop runs, and the paint alone. Needs an X server
// (run under tests/support/xvfb-run-test).
#include "VisualBoard.h"

#include <QApplication>
#include <QEvent>
#include <QImage>
#include <QPaintEvent>
#include <QPixmap>
#include <QWidget>

#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>
#include <vector>

namespace {

constexpr int N = 16;
constexpr int Square = 40;

QPixmap Picture(QRgb fill) {
    QImage image(Square, Square, QImage::Format_RGB32);
    image.fill(fill);
    image.setPixel(2, 1, qRgb(0, 0, 0));
    return QPixmap::fromImage(image);
}

// Counts the squares that paints reach, to tell how many squares a step repaints: the paints
// of the board's cells, and, where the board draws its cells itself, the squares that each
// paint of the board covers.
class TPaintCounter : public QObject {
public:
    std::int64_t Paints = 0;
    TVisualBoard *Board = nullptr;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override {
        if (event->type() != QEvent::Paint) {
            return false;
        }
        if (watched != Board) {
            ++Paints;
            return false;
        }
        const QRegion &region = static_cast<QPaintEvent *>(event)->region();
        for (int r = 0; r < Board->GetRowCount(); ++r) {
            for (int c = 0; c < Board->GetColCount(); ++c) {
                if (region.intersects(Board->Cell(r, c)->geometry())) {
                    ++Paints;
                }
            }
        }
        return false;
    }
};

// A shown 16 x 16 board with two snapshots to alternate between.
class TShownBoard {
public:
    explicit TShownBoard(bool allChange)
        : FWhite(Picture(qRgb(0xF0, 0xD9, 0xB5))), FBlack(Picture(qRgb(0xB5, 0x88, 0x63))),
          FQueenWhite(Picture(qRgb(0xEE, 0x55, 0x55))),
          FQueenBlack(Picture(qRgb(0x55, 0x55, 0xEE))), FFirst(N * N, 0),
          FSecond(N * N, allChange ? 1 : 0) {
        if (!allChange) {
            FSecond[5 * N + 9] = 1;
        }
        FWindow.resize(N * Square, N * Square);
        Board = new TVisualBoard(&FWindow, N, N, Square);
        Board->setGeometry(0, 0, N * Square, N * Square);
        Board->SetWhiteSquare(&FWhite);
        Board->SetBlackSquare(&FBlack);
        Board->SetQueenOnWhite(&FQueenWhite);
        Board->SetQueenOnBlack(&FQueenBlack);
        Board->LayoutCells();
        Board->ShowBoard(FFirst.data());
        FWindow.show();
        // Let the window be mapped and painted once before measuring.
        for (int i = 0; i < 20; ++i) {
            QApplication::processEvents();
        }
        Counter.Board = Board;
        Board->installEventFilter(&Counter);
        for (int r = 0; r < N; ++r) {
            for (int c = 0; c < N; ++c) {
                Board->Cell(r, c)->installEventFilter(&Counter);
            }
        }
    }

    // The next snapshot, alternating, so every call changes the same cells.
    const std::uint8_t *Next() {
        FFlip = !FFlip;
        return FFlip ? FSecond.data() : FFirst.data();
    }

    TVisualBoard *Board = nullptr;
    TPaintCounter Counter;

private:
    QPixmap FWhite, FBlack, FQueenWhite, FQueenBlack;
    std::vector<std::uint8_t> FFirst, FSecond;
    QWidget FWindow;
    bool FFlip = false;
};

void ReportPaints(benchmark::State &state, const TShownBoard &shown) {
    state.counters["cellPaints"] = benchmark::Counter(static_cast<double>(shown.Counter.Paints),
                                                      benchmark::Counter::kAvgIterations);
}

// ShowBoard only: picking the changed cells and handing them their pictures.
void BM_ShowBoard(benchmark::State &state) {
    TShownBoard shown(state.range(0) != 0);
    for (auto _ : state) {
        shown.Board->ShowBoard(shown.Next());
    }
    QApplication::processEvents();
}

// ShowBoard, then one pass of the event loop, which paints the marked cells and flushes the
// window to the X server, as the run controller's message pump does after each step.
void BM_ShowBoardAndPaint(benchmark::State &state) {
    TShownBoard shown(state.range(0) != 0);
    for (auto _ : state) {
        shown.Board->ShowBoard(shown.Next());
        QApplication::processEvents();
    }
    ReportPaints(state, shown);
}

// The paint alone: the one changed cell, or the whole board with every cell in it.
void BM_Repaint(benchmark::State &state) {
    TShownBoard shown(false);
    QWidget *cell = shown.Board->Cell(5, 9);
    for (auto _ : state) {
        if (state.range(0) != 0) {
            shown.Board->repaint();
        } else if (cell->updatesEnabled()) {
            cell->repaint();
        } else {
            // A board that draws its cells repaints the cell's square.
            shown.Board->repaint(cell->geometry());
        }
    }
    ReportPaints(state, shown);
}

BENCHMARK(BM_ShowBoard)->ArgName("allChange")->Arg(0)->Arg(1);
BENCHMARK(BM_ShowBoardAndPaint)->ArgName("allChange")->Arg(0)->Arg(1);
BENCHMARK(BM_Repaint)->ArgName("wholeBoard")->Arg(0)->Arg(1);

} // namespace

int main(int argc, char **argv) {
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
        return 1;
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
