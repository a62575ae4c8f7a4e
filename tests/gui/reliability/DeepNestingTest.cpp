// SPDX-FileCopyrightText: 2026 Varnholt developers
// SPDX-License-Identifier: MIT

// Nesting far past what a person can click: thousands of Stop/Play and Play/Pause pairs
// queued for one pass of message handling while a run is on the stack. The window must keep
// its bound on nested runs, keep the stack it uses small, and come back to a working state.
#include "Abuse.h"

#include <QFile>

#include <sys/resource.h>

#include <algorithm>
#include <cstdint>
#include <iostream>
#include <map>

namespace {

// The top of the main thread's stack (the end of its mapping), or 0 when it can't be read.
std::uintptr_t StackTop() {
    QFile maps(QStringLiteral("/proc/self/maps"));
    if (!maps.open(QIODevice::ReadOnly | QIODevice::Text)) {
        return 0;
    }
    const QList<QByteArray> lines = maps.readAll().split('\n');
    for (const QByteArray &line : lines) {
        if (line.endsWith("[stack]")) {
            return line.split(' ').value(0).split('-').value(1).toULongLong(nullptr, 16);
        }
    }
    return 0;
}

std::uintptr_t StackLimit() {
    rlimit limit{};
    getrlimit(RLIMIT_STACK, &limit);
    return limit.rlim_cur == RLIM_INFINITY ? 0 : std::uintptr_t(limit.rlim_cur);
}

// The stack cost of the nesting: the lowest address reached at each run depth.
class TStackWatch {
public:
    TStackWatch() : FTop(StackTop()) {}

    void Mark(std::int32_t depth) {
        const std::uintptr_t address = StackHere();
        auto [it, added] = FLowest.try_emplace(depth, address);
        if (!added) {
            it->second = std::min(it->second, address);
        }
        FDeepest = std::min(FDeepest, address);
    }

    // Most bytes between the lowest points of two consecutive depths.
    std::uintptr_t PerLevel() const {
        std::uintptr_t most = 0;
        for (auto it = FLowest.begin(); std::next(it) != FLowest.end(); ++it) {
            const auto next = std::next(it);
            if (next->first == it->first + 1 && next->second < it->second) {
                most = std::max(most, it->second - next->second);
            }
        }
        return most;
    }
    // Bytes from the top of the stack to the deepest point seen.
    std::uintptr_t Used() const { return FTop > FDeepest ? FTop - FDeepest : 0; }

    void Report(const char *what) const {
        const std::uintptr_t limit = StackLimit();
        std::cout << what << ": " << PerLevel() << " bytes per nested run, " << Used()
                  << " bytes of stack used at the deepest point";
        if (limit != 0) {
            std::cout << " of " << limit << " (" << (limit - std::min(limit, Used())) / 1024
                      << " KiB to spare)";
        }
        std::cout << '\n';
    }

private:
    std::uintptr_t FTop;
    std::uintptr_t FDeepest = UINTPTR_MAX;
    std::map<std::int32_t, std::uintptr_t> FLowest;
};

// Past any person's speed: this many pairs in one pass.
constexpr int Pairs = 5000;
// The stack the window may use at most, whatever the clicks: a quarter of the smallest main
// thread stack among the systems the program builds for (1 MB).
constexpr std::uintptr_t StackBudget = 256 * 1024;

using DeepNesting = TAbuseTest;

TEST_F(DeepNesting, ThousandsOfStopPlayPairsInOnePassStopAtTheBound) {
    SetChecked(ShowText, true);
    // The largest board, twelve rows down: the deepest search chains on the stack.
    StepTo(16);
    RunButtonPressed = true;
    TQueuedClicks queued;
    TStackWatch stack;
    bool posted = false;
    std::int32_t deepest = 0;
    std::string broken;
    // The stack at the handler of the outermost search one row down and twelve rows down.
    std::uintptr_t atRow1 = 0;
    std::uintptr_t atRow12 = 0;
    PlayWith([&] {
        const std::int32_t depth = W->GetRunDepth();
        stack.Mark(depth);
        deepest = std::max(deepest, depth);
        if (depth == 1 && !posted) {
            if (LastLine().startsWith(QStringLiteral("Accepted at 1,"))) {
                atRow1 = StackHere();
            } else if (LastLine().startsWith(QStringLiteral("Accepted at 12,"))) {
                atRow12 = StackHere();
            }
        }
        if (broken.empty()) {
            broken = BrokenInvariant(false);
        }
        if (!posted && LastLine().startsWith(QStringLiteral("Accepted at 12,"))) {
            posted = true;
            RunButtonPressed = true;
            for (int i = 0; i < Pairs; ++i) {
                queued.Post(Stop);
                queued.Post(Play);
            }
        }
    });
    ASSERT_TRUE(posted);
    EXPECT_EQ(broken, "");
    EXPECT_EQ(deepest, TfrmVOvevazMain::MaxNestedRuns);
    // The last Stop stopped every run; the Plays after it at the bound started nothing.
    EXPECT_EQ(W->GetRunDepth(), 0);
    EXPECT_EQ(W->GetRunState(), rsReady);
    EXPECT_EQ(StopRequested, 1);
    EXPECT_EQ(BrokenInvariant(false), "");
    stack.Report("Stop/Play pairs");
    EXPECT_LT(stack.Used(), StackBudget);
    // The queued pairs nest each run at its first row. At worst every run is nested from its
    // deepest row, fifteen rows down: that much more for each of them.
    ASSERT_GT(atRow1, atRow12);
    const std::uintptr_t perRow = (atRow1 - atRow12) / 11;
    const std::uintptr_t worst =
        stack.Used() + std::uintptr_t(TfrmVOvevazMain::MaxNestedRuns) * 15 * perRow;
    std::cout << "search: " << perRow
              << " bytes per row; every run nested fifteen rows down: " << worst
              << " bytes of stack\n";
    RecordProperty("StackPerRow", std::to_string(perRow));
    RecordProperty("StackWorstCase", std::to_string(worst));
    EXPECT_LT(worst, StackBudget);

    // The window still works: a full run of size 6.
    StepTo(6);
    Click(Play);
    EXPECT_EQ(LastLine(), QStringLiteral("No more solutions."));
    EXPECT_EQ(W->GetSolutionCount(), 4);
    EXPECT_EQ(BrokenInvariant(false), "");
}

TEST_F(DeepNesting, ThousandsOfPlayPausePairsInOnePassKeepTheStackSmall) {
    // Paused in single-step mode; each Play resumes and the Pause right behind it pauses again
    // within the same pass.
    SetChecked(ShowText, true);
    SetChecked(SingleStep, true);
    StepTo(8);
    RunButtonPressed = true;
    TQueuedClicks queued;
    TStackWatch stack;
    bool posted = false;
    bool resumed = false;
    std::string broken;
    PlayWith([&] {
        stack.Mark(W->GetRunDepth());
        if (broken.empty()) {
            broken = BrokenInvariant(false);
        }
        if (!posted && W->GetRunState() == rsPaused) {
            posted = true;
            RunButtonPressed = true;
            for (int i = 0; i < Pairs; ++i) {
                queued.Post(Play);
                queued.Post(Pause);
            }
            // After the flood: go on with single step off, to the end of the run.
            queued.Post(SingleStep);
            queued.Post(Play);
        } else if (posted && !resumed && !SingleStep->isChecked() &&
                   W->GetRunState() == rsPlaying) {
            resumed = true;
        }
    });
    ASSERT_TRUE(posted);
    EXPECT_TRUE(resumed);
    EXPECT_EQ(broken, "");
    EXPECT_EQ(LastLine(), QStringLiteral("No more solutions."));
    EXPECT_EQ(W->GetSolutionCount(), 92);
    EXPECT_EQ(W->GetRunDepth(), 0);
    EXPECT_EQ(BrokenInvariant(false), "");
    stack.Report("Play/Pause pairs");
    EXPECT_LT(stack.Used(), StackBudget);
}

TEST_F(DeepNesting, ThousandsOfPausePlayPairsWhilePlayingKeepTheStackSmall) {
    // A playing run: each Pause starts a pause and the Play behind it resumes in the same pass.
    StepTo(8);
    RunButtonPressed = true;
    TQueuedClicks queued;
    TStackWatch stack;
    bool posted = false;
    std::string broken;
    PlayWith([&] {
        stack.Mark(W->GetRunDepth());
        if (broken.empty()) {
            broken = BrokenInvariant(false);
        }
        if (!posted) {
            posted = true;
            RunButtonPressed = true;
            for (int i = 0; i < Pairs; ++i) {
                queued.Post(Pause);
                queued.Post(Play);
            }
        }
    });
    ASSERT_TRUE(posted);
    EXPECT_EQ(broken, "");
    EXPECT_EQ(W->GetSolutionCount(), 92);
    EXPECT_EQ(W->GetRunDepth(), 0);
    EXPECT_EQ(BrokenInvariant(false), "");
    stack.Report("Pause/Play pairs");
    EXPECT_LT(stack.Used(), StackBudget);
}

} // namespace
