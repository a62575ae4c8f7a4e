// SPDX-FileCopyrightText: 2026 Varnholt developers
// SPDX-License-Identifier: MIT

// The link seams of FaultSeams.h. With --wrap=SYMBOL the linker sends every call of SYMBOL from
// the objects it links to __wrap_SYMBOL, and __real_SYMBOL to the real SYMBOL. The symbols are
// C++ functions, so they go by their mangled names (`nm -u` on the window's object file lists
// them); each wrapper below takes the real function's arguments, the object first for a member.
#include "FaultSeams.h"

#include "QueensSearch.h"
#include "VisualBoard.h"

#include <QBoxLayout>

#include <utility>

void (*FaultSeams::SearchEvent)(std::uint32_t event) = nullptr;
void (*FaultSeams::BoardRebuild)(int stage) = nullptr;

// The real functions and their wrappers, by their linker names. A function whose signature
// changes no longer matches its name here: the test then fails to link, on its __real_ symbol.
// clang-format off
// SolveQueens(int, SearchCallback)
std::int32_t RealSolveQueens(std::int32_t size, SearchCallback callback)
    __asm__("__real__Z11SolveQueensiPFiPKhjiiiiE");
std::int32_t SeamSolveQueens(std::int32_t size, SearchCallback callback)
    __asm__("__wrap__Z11SolveQueensiPFiPKhjiiiiE");
// TVisualBoard::TVisualBoard(QWidget *, int, int, int), the complete-object constructor
void RealMakeBoard(TVisualBoard *board, QWidget *owner, std::int32_t rows, std::int32_t cols,
                   std::int32_t squareSize)
    __asm__("__real__ZN12TVisualBoardC1EP7QWidgetiii");
void SeamMakeBoard(TVisualBoard *board, QWidget *owner, std::int32_t rows, std::int32_t cols,
                   std::int32_t squareSize)
    __asm__("__wrap__ZN12TVisualBoardC1EP7QWidgetiii");
// QBoxLayout::addWidget(QWidget *, int, Qt::Alignment)
void RealAddWidget(QBoxLayout *layout, QWidget *widget, int stretch, Qt::Alignment alignment)
    __asm__("__real__ZN10QBoxLayout9addWidgetEP7QWidgeti6QFlagsIN2Qt13AlignmentFlagEE");
void SeamAddWidget(QBoxLayout *layout, QWidget *widget, int stretch, Qt::Alignment alignment)
    __asm__("__wrap__ZN10QBoxLayout9addWidgetEP7QWidgeti6QFlagsIN2Qt13AlignmentFlagEE");
// clang-format on

namespace {

// The callback the innermost search on the stack was given: the window's event handler.
SearchCallback GivenCallback = nullptr;

std::int32_t SeamCallback(const std::uint8_t *board, std::uint32_t event, std::int32_t row,
                          std::int32_t col, std::int32_t otherRow, std::int32_t otherCol) {
    if (FaultSeams::SearchEvent != nullptr) {
        FaultSeams::SearchEvent(event);
    }
    return GivenCallback(board, event, row, col, otherRow, otherCol);
}

// Puts a search's callback in place for as long as the search runs; a search nested in its
// callback puts its own in place and gives the outer one back when it ends, also by exception.
class TGivenCallbackFrame {
public:
    explicit TGivenCallbackFrame(SearchCallback callback)
        : FOuter(std::exchange(GivenCallback, callback)) {}
    ~TGivenCallbackFrame() { GivenCallback = FOuter; }
    TGivenCallbackFrame(const TGivenCallbackFrame &) = delete;
    TGivenCallbackFrame &operator=(const TGivenCallbackFrame &) = delete;

private:
    SearchCallback FOuter;
};

} // namespace

std::int32_t SeamSolveQueens(std::int32_t size, SearchCallback callback) {
    const TGivenCallbackFrame frame(callback);
    return RealSolveQueens(size, &SeamCallback);
}

void SeamMakeBoard(TVisualBoard *board, QWidget *owner, std::int32_t rows, std::int32_t cols,
                   std::int32_t squareSize) {
    if (FaultSeams::BoardRebuild != nullptr) {
        FaultSeams::BoardRebuild(0);
    }
    RealMakeBoard(board, owner, rows, cols, squareSize);
}

void SeamAddWidget(QBoxLayout *layout, QWidget *widget, int stretch, Qt::Alignment alignment) {
    // The window puts other widgets into layouts too (its stored form): only a board counts.
    if (FaultSeams::BoardRebuild != nullptr && dynamic_cast<TVisualBoard *>(widget) != nullptr) {
        FaultSeams::BoardRebuild(1);
    }
    RealAddWidget(layout, widget, stretch, alignment);
}
