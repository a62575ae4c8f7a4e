// A run heard through a screen reader: its state's changes and the solutions it pauses on are
// announced (platform's TAnnouncer), once each, never for a single search event or for the
// solutions a run plays through. Nothing of this runs while no assistive technology is active.
#include "VOvevazMain.h"

#include "Announcer.h"
#include "VisualBoard.h"

#include <QAccessible>
#include <QTimer>

void TfrmVOvevazMain::AnnounceRunState(TRunState state) {
    if (!QAccessible::isActive()) {
        return;
    }
    // A stop leaves StopRequested set, the end of a run (FinishRun) has cleared it.
    if (state == rsReady) {
        FReadyAtEnd = StopRequested == 0;
    }
    // Told when the window's messages are next handled: a Play that lets one step through in
    // single-step mode goes from playing to paused within one pass, and is heard as paused.
    if (!FSpeechPending) {
        FSpeechPending = true;
        QTimer::singleShot(0, this, [this] { SpeakRunState(); });
    }
}

void TfrmVOvevazMain::SpeakRunState() {
    FSpeechPending = false;
    const TRunState state = FRunState;
    // A board with the focus is heard through its description, which changes with the pause.
    const bool boardHeard = FBoard != nullptr && FBoard->hasFocus();
    bool fullBoard = FBoard != nullptr;
    if (FBoard != nullptr) {
        for (std::int32_t r = 0; r < FBoard->GetRowCount() && fullBoard; ++r) {
            bool queen = false;
            for (std::int32_t c = 0; c < FBoard->GetColCount(); ++c) {
                queen = queen || FBoard->ShownValue(r, c) > 0;
            }
            fullBoard = queen;
        }
    }
    QString text;
    if (state == rsPaused && FSolutionCount != FSpokenSolutions && fullBoard) {
        text = QStringLiteral("Paused on solution %1").arg(FSolutionCount) +
               (boardHeard ? QStringLiteral(".") : QStringLiteral(": %1.").arg(BoardQueens()));
    } else if (state != FSpokenState) {
        switch (state) {
        case rsPlaying:
            text = QStringLiteral("Playing.");
            break;
        case rsPaused:
            text = QStringLiteral("Paused.");
            break;
        case rsReady:
            text = FReadyAtEnd ? QStringLiteral("Done. Solutions found: %1.").arg(FSolutionCount)
                               : QStringLiteral("Stopped.");
            break;
        }
    }
    FSpokenState = state;
    FSpokenSolutions = FSolutionCount;
    if (!text.isEmpty()) {
        FAnnouncer->Announce(text);
    }
}
