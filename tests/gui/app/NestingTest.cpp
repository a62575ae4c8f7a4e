// SPDX-FileCopyrightText: 2026 Varnholt developers
// SPDX-License-Identifier: MIT

// Runs nested inside runs: each Stop and Play handled in one pass while a search is on the
// stack starts a run inside it, and the stack is finite.
#include "WindowFixture.h"

#include <algorithm>
#include <cstdint>
#include <iostream>
#include <tuple>
#include <utility>
#include <vector>

namespace {

using Nesting = TWindowTest;

TEST_F(Nesting, PlayStartsNoRunBeyondTheBound) {
    SetChecked(ShowText, true);
    // The largest board: its searches have the deepest chains of rows on the stack.
    StepTo(16);
    std::vector<std::uintptr_t> marks;
    std::vector<std::tuple<std::int32_t, TRunState, QString>> refused;
    std::int32_t deepest = 0;
    PlayWith([&] {
        const std::int32_t depth = W->GetRunDepth();
        deepest = std::max(deepest, depth);
        // Nest once from each depth, while the search of that depth is twelve rows down.
        if (static_cast<std::int32_t>(marks.size()) >= depth ||
            !LastLine().startsWith(QStringLiteral("Accepted at 12,"))) {
            return;
        }
        marks.push_back(StackHere());
        const QString line = LastLine();
        Click(Stop);
        Click(Play);
        if (depth == TfrmVOvevazMain::MaxNestedRuns) {
            refused.emplace_back(W->GetRunDepth(), W->GetRunState(), LastLine());
            EXPECT_EQ(LastLine(), line) << "the refused Play cleared the memo";
        }
    });
    EXPECT_EQ(deepest, TfrmVOvevazMain::MaxNestedRuns);
    ASSERT_EQ(marks.size(), std::size_t(TfrmVOvevazMain::MaxNestedRuns));
    ASSERT_EQ(refused.size(), 1U);
    EXPECT_EQ(std::get<0>(refused[0]), TfrmVOvevazMain::MaxNestedRuns);
    EXPECT_EQ(std::get<1>(refused[0]), rsReady);
    // Every run on the stack was stopped by the last Stop.
    EXPECT_EQ(W->GetRunDepth(), 0);
    EXPECT_EQ(Poll(), 1);

    // The stack grows down: each level lies below the one that started it.
    std::uintptr_t perLevel = 0;
    for (std::size_t i = 1; i < marks.size(); ++i) {
        ASSERT_LT(marks[i], marks[i - 1]);
        perLevel = std::max(perLevel, marks[i - 1] - marks[i]);
    }
    std::cout << "stack per nested run: " << perLevel << " bytes; " << marks.size()
              << " levels: " << (marks.front() - marks.back()) << " bytes\n";
    RecordProperty("StackPerLevel", std::to_string(perLevel));
    // The bound keeps all nested runs within a quarter of a 1 MB stack, the smallest main
    // thread stack of the systems the program builds for.
    EXPECT_LT(perLevel * std::uintptr_t(TfrmVOvevazMain::MaxNestedRuns), 256U * 1024U);
}

TEST_F(Nesting, ABoundedPlayLeavesTheRunsBelowItIntact) {
    // Runs nested up to the bound, each started at the first step of the one below it. The run
    // at the bound finishes, and in its last pass of message handling, with the window ready
    // and every run still on the stack, Play is clicked once more and refused by the bound.
    // Then each run below resumes and finishes too: each polls for a stop at every step, so
    // none may find one left behind.
    constexpr int Size = 4;
    constexpr std::int32_t SolutionsOfASize4Run = 2;
    SetChecked(ShowText, true);
    StepTo(Size);
    std::int32_t deepest = 0;
    // The depth of each run that wrote its end, with the window's solution count then. A run's
    // end is its last event, after which it lets the application handle its messages once more:
    // the step sees each end first from the run that wrote it, and may see it again from the
    // run below before that one writes on.
    std::vector<std::pair<std::int32_t, std::int32_t>> ends;
    qsizetype linesAtLastEnd = 0;
    bool boundedPlay = false;
    // After the refused Play: the window's state, the lines it added and the last line.
    std::tuple<TRunState, qsizetype, QString> refused;
    PlayWith([&] {
        const std::int32_t depth = W->GetRunDepth();
        deepest = std::max(deepest, depth);
        if (LastLine() == QStringLiteral("No more solutions.") && LineCount() != linesAtLastEnd) {
            linesAtLastEnd = LineCount();
            ends.emplace_back(depth, W->GetSolutionCount());
            if (depth == TfrmVOvevazMain::MaxNestedRuns && !boundedPlay) {
                boundedPlay = true;
                Click(Play);
                refused = {W->GetRunState(), LineCount() - linesAtLastEnd, LastLine()};
            }
            return;
        }
        if (LastLine() == QStringLiteral("Accepted at 1,1.") && LineCount() == 1 && depth > 0 &&
            depth < TfrmVOvevazMain::MaxNestedRuns) {
            Click(Stop);
            Click(Play);
        }
    });
    ASSERT_TRUE(boundedPlay);
    // The refused Play changed nothing: the window still ready, the memo as it was.
    EXPECT_EQ(std::get<0>(refused), rsReady);
    EXPECT_EQ(std::get<1>(refused), 0);
    EXPECT_EQ(std::get<2>(refused), QStringLiteral("No more solutions."));
    EXPECT_EQ(deepest, TfrmVOvevazMain::MaxNestedRuns);
    EXPECT_EQ(W->GetRunDepth(), 0);
    EXPECT_EQ(W->GetRunState(), rsReady);

    // Each run wrote its own end, innermost first, each after two more solutions: the window's
    // count is shared by the runs on the stack, and the run at the bound, which cleared it
    // last, started before any run had found a solution.
    std::vector<std::pair<std::int32_t, std::int32_t>> expected;
    for (std::int32_t depth = TfrmVOvevazMain::MaxNestedRuns; depth > 0; --depth) {
        expected.emplace_back(depth,
                              (TfrmVOvevazMain::MaxNestedRuns - depth + 1) * SolutionsOfASize4Run);
    }
    EXPECT_EQ(ends, expected);
    // The memo holds the run at the bound whole and then the rest of each run below it: each
    // part with its own two solutions and its own end.
    std::vector<std::int32_t> solutionsOfEachPart;
    std::int32_t solutions = 0;
    for (const QString &line : Lines()) {
        if (line == QStringLiteral("******* Solution *******")) {
            ++solutions;
        } else if (line == QStringLiteral("No more solutions.")) {
            solutionsOfEachPart.push_back(std::exchange(solutions, 0));
        }
    }
    EXPECT_EQ(solutions, 0) << "solutions after the last end";
    EXPECT_EQ(solutionsOfEachPart,
              std::vector<std::int32_t>(std::size_t(TfrmVOvevazMain::MaxNestedRuns),
                                        SolutionsOfASize4Run));
    EXPECT_EQ(Hint(), QStringLiteral("(Done) Solutions found: %1")
                          .arg(TfrmVOvevazMain::MaxNestedRuns * SolutionsOfASize4Run));
}

} // namespace
