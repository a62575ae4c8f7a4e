// Runs nested inside runs: each Stop and Play handled in one pass while a search is on the
// stack starts a run inside it, and the stack is finite.
#include "WindowFixture.h"

#include <algorithm>
#include <cstdint>
#include <iostream>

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
        const int mark = depth;
        marks.push_back(reinterpret_cast<std::uintptr_t>(&mark));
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
    // A run at the bound that finishes: the runs below it resume and finish too.
    SetChecked(ShowText, true);
    StepTo(1);
    std::int32_t deepest = 0;
    PlayWith([&] {
        const std::int32_t depth = W->GetRunDepth();
        deepest = std::max(deepest, depth);
        // The size-1 run writes its acceptance, its solution and its end; nest at the first.
        if (LastLine() == QStringLiteral("Accepted at 1,1.") && depth > 0 &&
            depth <= TfrmVOvevazMain::MaxNestedRuns && LineCount() == 1) {
            Click(Stop);
            Click(Play);
        }
    });
    EXPECT_EQ(deepest, TfrmVOvevazMain::MaxNestedRuns);
    EXPECT_EQ(W->GetRunDepth(), 0);
}

} // namespace
