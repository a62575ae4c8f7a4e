// SPDX-FileCopyrightText: 2026 Varnholt developers
// SPDX-License-Identifier: MIT

#pragma once

#include "Sleep.h"
#include "ui_VOvevazMain.h"

#include <QMainWindow>
#include <QString>

#include <array>
#include <cstdint>
#include <memory>

class QCloseEvent;
class TRunAnnouncer;
class TPacedPanelNames;
class TTrayIcon;
class TVisualBoard;

// Where a run stands. Stored in one byte.
enum TRunState : std::uint8_t { rsReady = 0, rsPaused = 1, rsPlaying = 2 };

// The program's only window: Stop/Pause/Play, the board-size spinner, the speed bar, the five
// options, the message pane, the board and the status bar, plus the run controller that drives
// the search from the Play button.
//
// There is no worker thread: Play calls the search directly, and the search's event handler
// lets the application handle pending messages after every step. Every other handler of the
// window can therefore run nested inside a search, which is why the state below is read afresh
// wherever it is used.
class TfrmVOvevazMain : public QMainWindow, private Ui::TfrmVOvevazMain {
    Q_OBJECT
public:
    // Throws when the notification icon cannot be created; nothing of the window is left then.
    explicit TfrmVOvevazMain(QWidget *owner);
    ~TfrmVOvevazMain() override;

    TfrmVOvevazMain(const TfrmVOvevazMain &) = delete;
    TfrmVOvevazMain &operator=(const TfrmVOvevazMain &) = delete;

    // Runs started from inside another run's message handling nest on the stack; Play starts
    // none beyond this many. Each level costs the whole call chain of a search and a message
    // dispatch (see bench/app/README.md for the measured cost), so this keeps a wide margin
    // below even a 1 MB stack.
    static constexpr std::int32_t MaxNestedRuns = 16;

    // Event handlers, each with the sender as its only argument.
    void FormCreate(QObject *sender);
    void FormClose(QObject *sender, QCloseEvent *action);
    void edtGridSizeChange(QObject *sender);
    void btnStopClick(QObject *sender);
    void btnPlayClick(QObject *sender);
    void btnPauseClick(QObject *sender);
    void chkShowTextMessagesClick(QObject *sender);
    void chkPauseAfterSolutionClick(QObject *sender);
    void chkAnimatePlacementsClick(QObject *sender);
    void chkSizeWindowToBoardClick(QObject *sender);
    void chkSingleStepClick(QObject *sender);

    // The run controller (RunController.cpp). PlayRun returns when the run it starts is over.
    void PlayRun();
    void PauseRun();
    void StopRun();
    void WaitWhilePaused();
    void FinishRun();
    void CountSolution();
    void SetRunState(TRunState state);
    void SetStatusPanelText(int index, const QString &text);
    void AddMessage(const char *text);

    // What the window shows and holds, for those who watch it (tests among them).
    std::int32_t GetSolutionCount() const { return FSolutionCount; }
    TVisualBoard *GetBoard() const { return FBoard; }
    TRunState GetRunState() const { return FRunState; }
    TTrayIcon *GetTrayIcon() const { return TrayIcon; }
    // Searches on the stack now, started by Play (nested runs count one each).
    std::int32_t GetRunDepth() const { return FRunDepth; }
    bool GetAnimatePlacements() const { return FAnimatePlacements; }

    // ShowStep's drawing and its step delay.
    void DrawStep(const std::uint8_t *board);

    // What the window waits with: the step delay and each pass of a pause wait. Sleep, unless
    // a test counts the waits instead of waiting.
    using TSleepFunction = void (*)(std::uint32_t milliseconds);
    void SetSleep(TSleepFunction sleep) { FSleep = sleep; }

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    friend std::int32_t SearchEventHandler(const std::uint8_t *board, std::uint32_t event,
                                           std::int32_t row, std::int32_t col,
                                           std::int32_t otherRow, std::int32_t otherCol);
    class TRunFrame;
    class TPauseFrame;

    void SyncOptionBoxes();
    void FitWindowToBoard();
    void ConnectHandlers();
    void MakeRunActions();
    void SetBoxChecked(QCheckBox *box, bool checked, void (TfrmVOvevazMain::*click)(QObject *));
    void SettleHiddenLayout();
    // Names and descriptions for screen readers (AccessibleNames.cpp). The board's description
    // says where its queens stand; it is written when a board is built and when a run pauses,
    // stops or ends, never for a single search event.
    void NameControls();
    void DescribeBoard();

    // Whether a snapshot of the search that reports now fits the current board: the board may
    // have been rebuilt at another size while that search was running.
    bool SnapshotFitsBoard() const;
    void DrawSnapshot(const std::uint8_t *board);

    TTrayIcon *TrayIcon = nullptr;
    // What a screen reader is told of the run: its state's changes and the solutions it pauses
    // on (RunAnnouncer.h).
    std::unique_ptr<TRunAnnouncer> FRunAnnouncer;
    // What screen readers are told of the status panels' texts: while a run plays, its count at
    // most once per interval, and at once when the run pauses, stops or ends.
    TPacedPanelNames *FPanelNames = nullptr;

    // Zero until the constructor's body gives them their defaults.
    std::int32_t FSolutionCount = 0;
    // Owned by pnlBoard. Null after a rebuild that could not make its board (memory ran out):
    // the board pane is empty then, runs go on without drawing, and the next size step builds
    // a board again.
    TVisualBoard *FBoard = nullptr;
    bool FShowTextMessages = false;
    bool FPauseAfterSolution = false;
    bool FAnimatePlacements = false;
    bool FSizeWindowToBoard = false;
    bool FSingleStep = false;
    TRunState FRunState = rsReady;

    // The sizes PlayRun handed to the searches still on the stack, outermost first.
    std::array<std::int32_t, MaxNestedRuns> FRunSizes{};
    std::int32_t FRunDepth = 0;
    // The run depth of the innermost pause wait on the stack; -1 while none waits.
    std::int32_t FPauseWaitDepth = -1;
    TSleepFunction FSleep = &Sleep;
};

// The search's callback: turns each event into a message line, a redraw, a counted solution, a
// pause or the answer to a stop poll. It reaches the window through frmVOvevazMain.
std::int32_t SearchEventHandler(const std::uint8_t *board, std::uint32_t event, std::int32_t row,
                                std::int32_t col, std::int32_t otherRow, std::int32_t otherCol);

// The one main window; set by the application's form factory before the constructor runs.
extern TfrmVOvevazMain *frmVOvevazMain;

// Draws one step of the search with its delay, when placements are animated. Inline, so that a
// run without animation, hundreds of thousands of events a second, only tests the flag.
inline void ShowStep(const std::uint8_t *board) {
    if (frmVOvevazMain->GetAnimatePlacements()) {
        frmVOvevazMain->DrawStep(board);
    }
}

// 1 once a stop of the running search has been asked for; the answer to every stop poll.
extern std::int32_t StopRequested;
// The texts of the run states, indexed by TRunState.
extern const std::array<QString, 3> RunStateNames;
// Shown in status panel 2.
extern const char *const VersionText;
