// SPDX-FileCopyrightText: 2026 Varnholt developers
// SPDX-License-Identifier: MIT

// The run controller of the main window (VOvevazMain.h): Play, Pause and Stop, the pause wait,
// and the search's event handler.
#include "VOvevazMain.h"

#include "Application.h"
#include "PacedPanelNames.h"
#include "QueensSearch.h"
#include "RunAnnouncer.h"
#include "SearchEvents.h"
#include "StatusPanel.h"
#include "TrayIcon.h"
#include "VisualBoard.h"

#include <cstdio>
#include <utility>

std::int32_t StopRequested = 0;
const std::array<QString, 3> RunStateNames{QStringLiteral("Ready."), QStringLiteral("Paused..."),
                                           QStringLiteral("Playing...")};

namespace {

// A paused run looks at its state this often, without keeping the processor busy.
constexpr std::uint32_t PausePassMilliseconds = 10;

// A zero-based coordinate as the message lines show it. The callback may be handed any value,
// so the end of the range wraps around instead of overflowing.
std::int32_t OneBased(std::int32_t value) {
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(value) + 1U);
}

QString SolutionsFoundText(std::int32_t count) {
    char buffer[80];
    std::snprintf(buffer, sizeof buffer, "Solutions found: %i", count);
    return QString::fromLatin1(buffer);
}

} // namespace

// Keeps the size of a running search on the stack of running sizes for as long as the search
// is on the call stack, also when an exception passes through it.
class TfrmVOvevazMain::TRunFrame {
public:
    TRunFrame(TfrmVOvevazMain &form, std::int32_t size) : FForm(form) {
        FForm.FRunSizes[static_cast<std::size_t>(FForm.FRunDepth)] = size;
        ++FForm.FRunDepth;
    }
    ~TRunFrame() { --FForm.FRunDepth; }
    TRunFrame(const TRunFrame &) = delete;
    TRunFrame &operator=(const TRunFrame &) = delete;

private:
    TfrmVOvevazMain &FForm;
};

// Marks a pause wait as the innermost one for as long as it is on the call stack.
class TfrmVOvevazMain::TPauseFrame {
public:
    explicit TPauseFrame(TfrmVOvevazMain &form)
        : FForm(form), FOuter(std::exchange(form.FPauseWaitDepth, form.FRunDepth)) {}
    ~TPauseFrame() { FForm.FPauseWaitDepth = FOuter; }
    TPauseFrame(const TPauseFrame &) = delete;
    TPauseFrame &operator=(const TPauseFrame &) = delete;

private:
    TfrmVOvevazMain &FForm;
    std::int32_t FOuter;
};

void TfrmVOvevazMain::SetStatusPanelText(int index, const QString &text) {
    const std::array<TStatusPanel *, 3> panels{pnlStatus0, pnlStatus1, pnlStatus2};
    TStatusPanel *panel = panels.at(static_cast<std::size_t>(index));
    panel->setText(text);
    FPanelNames->TextChanged(panel);
}

void TfrmVOvevazMain::SetRunState(TRunState state) {
    const TRunState before = FRunState;
    FRunState = state;
    // A playing run's count is told to screen readers at most once per interval; the state's
    // text at once, and before it the count that a run leaves when it stops playing.
    FPanelNames->SetPaced(false);
    SetStatusPanelText(0, QLatin1Char(' ') + RunStateNames[state]);
    FPanelNames->SetPaced(state == rsPlaying);
    if (state != rsPlaying) {
        DescribeBoard();
    }
    FRunAnnouncer->RunStateChanged(before, state);
}

void TfrmVOvevazMain::AddMessage(const char *text) {
    if (FShowTextMessages) {
        mmoInfo->Add(text);
    }
}

void TfrmVOvevazMain::StopRun() {
    StopRequested = 1;
    SetRunState(rsReady);
}

void TfrmVOvevazMain::PauseRun() {
    if (FRunState != rsPlaying) {
        return;
    }
    btnPause->SetDown(true);
    // Play and Pause handled in one pass of a pause wait, with no run started above that wait:
    // the wait simply goes on. A wait of its own for each such pair would nest without bound,
    // for clicks queued while the program was busy all come in one pass.
    if (FPauseWaitDepth == FRunDepth) {
        SetRunState(rsPaused);
        return;
    }
    WaitWhilePaused();
}

void TfrmVOvevazMain::WaitWhilePaused() {
    SetRunState(rsPaused);
    const TPauseFrame frame(*this);
    try {
        while (FRunState == rsPaused) {
            Application->ProcessMessages();
            FSleep(PausePassMilliseconds);
            // A stop leaves the state as the stop set it: rsReady after Stop, rsPaused after a
            // close.
            if (StopRequested != 0) {
                return;
            }
        }
    } catch (...) {
        // A pause ended by a fault stops the run it held, rather than letting it play on
        // under a "Paused..." that no wait keeps any more.
        StopRun();
        throw;
    }
    SetRunState(rsPlaying);
}

void TfrmVOvevazMain::PlayRun() {
    // Once the window is closing, the close wins: a Play handled in the same pass (a click or
    // a key that came with the close) would clear the stop the close asked for, or start a run
    // that keeps the window up.
    if (FRunState == rsPlaying || Application->Terminated()) {
        return;
    }
    if (FRunState == rsPaused) {
        // The pause wait on the stack sees this at the end of its pass.
        SetRunState(rsPlaying);
        return;
    }
    // A run started while others are still on the stack nests inside them; past the bound
    // the stack would be at risk, so Play starts nothing.
    if (FRunDepth >= MaxNestedRuns) {
        return;
    }
    StopRequested = 0;
    FSolutionCount = 0;
    const QString solutions = SolutionsFoundText(FSolutionCount);
    SetStatusPanelText(1, solutions);
    mmoInfo->Clear();
    SetRunState(rsPlaying);
    TrayIcon->SetHint(QStringLiteral("(Working) ") + solutions);
    const std::int32_t size = spnGridSize->Position();
    const TRunFrame frame(*this, size);
    // A finished run has been closed by FinishRun inside the search; a stopped one keeps what
    // StopRun left. The count shown is the window's own.
    try {
        SolveQueens(size, SearchEventHandler);
    } catch (...) {
        // A run ended by a fault ends as a stopped one, and so do the runs below it. Left
        // "Playing...", the window would refuse every Play until a Stop.
        StopRun();
        throw;
    }
}

void TfrmVOvevazMain::CountSolution() {
    ++FSolutionCount;
    const QString solutions = SolutionsFoundText(FSolutionCount);
    SetStatusPanelText(1, solutions);
    TrayIcon->SetHint(QStringLiteral("(Working) ") + solutions);
}

void TfrmVOvevazMain::FinishRun() {
    StopRequested = 0;
    SetRunState(rsReady);
    btnStop->SetDown(true);
    char buffer[80];
    std::snprintf(buffer, sizeof buffer, "(Done) Solutions found: %i", FSolutionCount);
    TrayIcon->SetHint(QString::fromLatin1(buffer));
}

bool TfrmVOvevazMain::SnapshotFitsBoard() const {
    // Events always come from the innermost search that is still running.
    if (FBoard == nullptr || FRunDepth == 0) {
        return false;
    }
    const std::int32_t size = FRunSizes[static_cast<std::size_t>(FRunDepth - 1)];
    return FBoard->GetRowCount() == size && FBoard->GetColCount() == size;
}

void TfrmVOvevazMain::DrawSnapshot(const std::uint8_t *board) {
    // A snapshot of another size than the board is skipped: the board would read past its
    // end or show a part of it. The board keeps what it shows.
    if (board != nullptr && SnapshotFitsBoard()) {
        FBoard->ShowBoard(board);
    }
}

void TfrmVOvevazMain::DrawStep(const std::uint8_t *board) {
    DrawSnapshot(board);
    const int max = barDelay->maximum();
    const int position = barDelay->value();
    if (position != max) {
        FSleep(static_cast<std::uint32_t>(max - position));
    }
}

std::int32_t SearchEventHandler(const std::uint8_t *board, std::uint32_t event, std::int32_t row,
                                std::int32_t col, std::int32_t otherRow, std::int32_t otherCol) {
    // The search polls more often than it reports anything else: answered from the flag alone.
    if (event == seQueryStop) {
        return StopRequested;
    }
    TfrmVOvevazMain *form = frmVOvevazMain;
    char buffer[80];
    switch (event) {
    // A line nobody will see is not formatted: formatting costs as much as a fifth of the
    // message handling that follows every event.
    case seCollision:
        if (form->FShowTextMessages) {
            std::snprintf(buffer, sizeof buffer, "Collision. %i,%i with %i,%i", OneBased(row),
                          OneBased(col), OneBased(otherRow), OneBased(otherCol));
            form->AddMessage(buffer);
        }
        ShowStep(board);
        break;
    case seAccepted:
        if (form->FShowTextMessages) {
            std::snprintf(buffer, sizeof buffer, "Accepted at %i,%i.", OneBased(row),
                          OneBased(col));
            form->AddMessage(buffer);
        }
        ShowStep(board);
        break;
    case seBacktrack:
        if (form->FShowTextMessages) {
            // The row the search goes back to, as the search counts it: back to the first is 0.
            std::snprintf(buffer, sizeof buffer, "Backtracking to row %i", row);
            form->AddMessage(buffer);
        }
        ShowStep(board);
        break;
    case seSolution:
        form->AddMessage("******* Solution *******");
        form->CountSolution();
        // Drawn also without animation, and without a step delay.
        form->DrawSnapshot(board);
        if (form->FPauseAfterSolution) {
            form->PauseRun();
        }
        break;
    case seNoMoreSolutions:
        form->AddMessage("No more solutions.");
        form->FinishRun();
        break;
    default:
        form->AddMessage("Unknown message.");
        break;
    }
    if (form->FSingleStep && form->FRunState == rsPlaying) {
        form->PauseRun();
    }
    Application->ProcessMessages();
    return 0;
}
