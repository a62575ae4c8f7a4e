// SPDX-FileCopyrightText: 2026 Varnholt developers
// SPDX-License-Identifier: MIT

// A run heard through a screen reader: its state's changes and the solutions it pauses on are
// announced (platform's TAnnouncer), once each, never for a single search event or for the
// solutions a run plays through. Nothing of this runs while no assistive technology is active.
#include "VOvevazMain.h"

#include "Announcer.h"
#include "VisualBoard.h"

#include <QAccessible>
#include <QTimer>

void TfrmVOvevazMain::AnnounceRunState(TRunState before, TRunState state) {
    if (!QAccessible::isActive()) {
        return;
    }
    // A new run counts its solutions from none.
    if (before == rsReady && state == rsPlaying) {
        FSpokenSolutions = 0;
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
    const QString description = FBoard != nullptr ? FBoard->accessibleDescription() : QString();
    QString text;
    // Paused on a solution: one more counted since the last word, and the board full with it.
    if (state == rsPaused && FSolutionCount > 0 && FSolutionCount != FSpokenSolutions &&
        fullBoard) {
        text = QStringLiteral("Paused on solution %1: %2.").arg(FSolutionCount).arg(BoardQueens());
    } else {
        if (state != FSpokenState) {
            switch (state) {
            case rsPlaying:
                text = QStringLiteral("Playing.");
                break;
            case rsPaused:
                text = QStringLiteral("Paused.");
                break;
            case rsReady:
                text = FReadyAtEnd
                           ? QStringLiteral("Done. Solutions found: %1.").arg(FSolutionCount)
                           : QStringLiteral("Stopped.");
                break;
            }
        }
        // The board with the focus is told again as it now stands, whenever a run leaves it
        // standing (Orca does not speak the change of a description that Qt tells it of).
        if (state != rsPlaying && FBoard != nullptr && FBoard->hasFocus() &&
            description != FSpokenDescription) {
            text += (text.isEmpty() ? QString() : QStringLiteral(" ")) + description;
        }
    }
    FSpokenState = state;
    FSpokenSolutions = FSolutionCount;
    if (state != rsPlaying) {
        FSpokenDescription = description;
    }
    if (!text.isEmpty()) {
        FAnnouncer->Announce(text);
    }
}
