// SPDX-FileCopyrightText: 2026 Varnholt developers
// SPDX-License-Identifier: MIT

// The least a count run can draw with plain Qt: the yardstick for the main window's count run
// (AppBench's BM_CountRun). A count run is a run with animation and text off at speed 100; for
// each solution the window writes "Solutions found: N" into status panel 1, sets the icon's
// hint to "(Working) Solutions found: N" and draws the solution on the board (the changed
// squares only), and after every search event it handles its messages. This program does the
// same visible work with the least Qt there is for it:
//   - one board widget that repaints only the changed squares, with the program's own square
//     pictures (its resources), at the same place in the widget (40 pixels a square from its
//     top-left corner), all of them in one paint;
//   - a label of fixed size with the same frame, font and text as status panel 1;
//   - a notification-area icon whose tool tip gets the same hint;
//   - the same search (SolveQueens) and, after every event but the stop polls, the program's
//     own message pass (TApplication::ProcessMessages: a full pass whenever anything waits).
// Run under tests/support/xvfb-run-test --tray, as AppBench is; bench/support/compare's count-run
// runs both in turn.
#include "Application.h"
#include "QueensSearch.h"
#include "SearchEvents.h"
#include "StandInFonts.h"

#include <QLabel>
#include <QPaintEvent>
#include <QPainter>
#include <QPixmap>
#include <QRegion>
#include <QSystemTrayIcon>
#include <QTest>
#include <QWidget>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <vector>

namespace {

constexpr int SquareSize = 40;

// The board: one widget, every square drawn in its paint from the four pictures.
class TReferenceBoard : public QWidget {
public:
    TReferenceBoard(QWidget *parent, int size) : QWidget(parent), FSize(size) {
        // Every pixel is one of a square's pictures: nothing needs to be painted beneath.
        setAttribute(Qt::WA_OpaquePaintEvent);
        setFixedSize(size * SquareSize, size * SquareSize);
        FPictures[0].load(QStringLiteral(":/pictures/imgWhiteSquare.bmp"));
        FPictures[1].load(QStringLiteral(":/pictures/imgBlackSquare.bmp"));
        FPictures[2].load(QStringLiteral(":/pictures/imgQueenOnWhite2.bmp"));
        FPictures[3].load(QStringLiteral(":/pictures/imgQueenOnBlack2.bmp"));
        FShown.assign(std::size_t(size * size), 0);
    }

    // Repaints the squares whose value differs from the one shown.
    void Show(const std::uint8_t *board) {
        QRegion changed;
        for (int i = 0; i < FSize * FSize; ++i) {
            const std::uint8_t value = board[i] != 0 ? 1 : 0;
            if (value != FShown[std::size_t(i)]) {
                FShown[std::size_t(i)] = value;
                changed += Square(i / FSize, i % FSize);
            }
        }
        if (!changed.isEmpty()) {
            update(changed);
        }
    }

protected:
    void paintEvent(QPaintEvent *event) override {
        QPainter painter(this);
        for (const QRect &area : event->region()) {
            const int firstRow = area.top() / SquareSize;
            const int lastRow = std::min(FSize - 1, area.bottom() / SquareSize);
            const int firstCol = area.left() / SquareSize;
            const int lastCol = std::min(FSize - 1, area.right() / SquareSize);
            for (int r = firstRow; r <= lastRow; ++r) {
                for (int c = firstCol; c <= lastCol; ++c) {
                    const int dark = (r + c) % 2;
                    const int queen = FShown[std::size_t(r * FSize + c)];
                    // A rectangle clip lets the picture go as a plain copy; within a region
                    // of several rectangles it would be blended span by span.
                    painter.setClipRect(Square(r, c));
                    painter.drawPixmap(c * SquareSize, r * SquareSize,
                                       FPictures[std::size_t(queen * 2 + dark)]);
                }
            }
        }
    }

private:
    static QRect Square(int row, int col) {
        return {col * SquareSize, row * SquareSize, SquareSize, SquareSize};
    }

    int FSize;
    std::vector<std::uint8_t> FShown;
    std::array<QPixmap, 4> FPictures;
};

// The window: the board, and below it a status text of the program's panel size, frame and font.
class TReferenceWindow : public QWidget {
public:
    explicit TReferenceWindow(int size) {
        UseStandInFonts();
        setFont(QFont(QStringLiteral("MS Sans Serif"), 8));
        Board = new TReferenceBoard(this, size);
        Board->move(0, 0);
        Status = new QLabel(this);
        Status->setTextFormat(Qt::PlainText);
        Status->setFrameStyle(QFrame::Panel | QFrame::Sunken);
        Status->setLineWidth(1);
        Status->setFixedSize(150, 14);
        Status->move(0, Board->height() + 3);
        Status->setText(QStringLiteral("Solutions found: 0"));
        setFixedSize(std::max(Board->width(), 300), Board->height() + 19);
        Tray = new QSystemTrayIcon(QIcon(QStringLiteral(":/pictures/MAINICON.ico")), this);
        Tray->setToolTip(QStringLiteral("Varnholt"));
        Tray->show();
    }

    TReferenceBoard *Board;
    QLabel *Status;
    QSystemTrayIcon *Tray;
    std::int32_t Solutions = 0;
};

TReferenceWindow *Window = nullptr;

std::int32_t CountHandler(const std::uint8_t *board, std::uint32_t event, std::int32_t,
                          std::int32_t, std::int32_t, std::int32_t) {
    if (event == seQueryStop) {
        return 0;
    }
    if (event == seSolution) {
        const QString text = QStringLiteral("Solutions found: %1").arg(++Window->Solutions);
        Window->Status->setText(text);
        Window->Tray->setToolTip(QStringLiteral("(Working) ") + text);
        Window->Board->Show(board);
    } else if (event == seNoMoreSolutions) {
        Window->Tray->setToolTip(
            QStringLiteral("(Done) Solutions found: %1").arg(Window->Solutions));
    }
    Application->ProcessMessages();
    return 0;
}

using Clock = std::chrono::steady_clock;

// Arg: the board size. One whole count run per iteration, timed as AppBench's BM_CountRun.
void BM_CountRun(benchmark::State &state) {
    const int size = int(state.range(0));
    (void)QTest::qWaitFor([] { return QSystemTrayIcon::isSystemTrayAvailable(); }, 30000);
    auto window = std::make_unique<TReferenceWindow>(size);
    Window = window.get();
    window->show();
    (void)QTest::qWaitForWindowExposed(window.get());
    Application->ProcessMessages();
    double run = 0;
    for (auto _ : state) {
        // As Play does: the count back to 0, its text and the hint, then the search. The board
        // keeps the last run's solution, as the window's does.
        const auto start = Clock::now();
        window->Solutions = 0;
        window->Status->setText(QStringLiteral("Solutions found: 0"));
        window->Tray->setToolTip(QStringLiteral("(Working) Solutions found: 0"));
        SolveQueens(size, CountHandler);
        const auto ran = Clock::now();
        state.SetIterationTime(std::chrono::duration<double>(ran - start).count());
        run += std::chrono::duration<double>(ran - start).count();
    }
    state.counters["solutions"] = double(window->Solutions);
    state.counters["us_per_solution"] =
        run * 1e6 / double(state.iterations()) / double(window->Solutions);
    Window = nullptr;
}
BENCHMARK(BM_CountRun)
    ->ArgName("size")
    ->Arg(10)
    ->Arg(12)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv) {
    TApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
        return 1;
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
