// SPDX-FileCopyrightText: 2026 Varnholt developers
// SPDX-License-Identifier: MIT

// A run heard through a screen reader (RunAnnouncer.h), told through platform's TAnnouncer.
#include "RunAnnouncer.h"

#include "Announcer.h"
#include "VisualBoard.h"

#include <QAccessible>
#include <QTimer>

TRunAnnouncer::TRunAnnouncer(TfrmVOvevazMain &form)
    : FForm(form), FAnnouncer(new TAnnouncer(&form)) {}

void TRunAnnouncer::RunStateChanged(TRunState before, TRunState state) {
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
        QTimer::singleShot(0, &FForm, [this] { Speak(); });
    }
}

void TRunAnnouncer::Speak() {
    FSpeechPending = false;
    const TRunState state = FForm.GetRunState();
    const std::int32_t solutions = FForm.GetSolutionCount();
    const TVisualBoard *board = FForm.GetBoard();
    bool fullBoard = board != nullptr;
    if (board != nullptr) {
        for (std::int32_t r = 0; r < board->GetRowCount() && fullBoard; ++r) {
            bool queen = false;
            for (std::int32_t c = 0; c < board->GetColCount(); ++c) {
                queen = queen || board->ShownValue(r, c) > 0;
            }
            fullBoard = queen;
        }
    }
    const QString description = board != nullptr ? board->accessibleDescription() : QString();
    QString text;
    // Paused on a solution: one more counted since the last word, and the board full with it.
    if (state == rsPaused && solutions > 0 && solutions != FSpokenSolutions && fullBoard) {
        text = QStringLiteral("Paused on solution %1: %2.").arg(solutions).arg(BoardQueens(board));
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
                text = FReadyAtEnd ? QStringLiteral("Done. Solutions found: %1.").arg(solutions)
                                   : QStringLiteral("Stopped.");
                break;
            }
        }
        // The board with the focus is told again as it now stands, whenever a run leaves it
        // standing (Orca does not speak the change of a description that Qt tells it of).
        if (state != rsPlaying && board != nullptr && board->hasFocus() &&
            description != FSpokenDescription) {
            text += (text.isEmpty() ? QString() : QStringLiteral(" ")) + description;
        }
    }
    FSpokenState = state;
    FSpokenSolutions = solutions;
    if (state != rsPlaying) {
        FSpokenDescription = description;
    }
    if (!text.isEmpty()) {
        FAnnouncer->Announce(text);
    }
}

QString BoardQueens(const TVisualBoard *board) {
    if (board == nullptr) {
        return QStringLiteral("no queens");
    }
    // One-based, as the message lines count.
    QString queens;
    int count = 0;
    for (std::int32_t r = 0; r < board->GetRowCount(); ++r) {
        for (std::int32_t c = 0; c < board->GetColCount(); ++c) {
            if (board->ShownValue(r, c) > 0) {
                queens += QStringLiteral("%1row %2 column %3")
                              .arg(count == 0 ? QString() : QStringLiteral(", "))
                              .arg(r + 1)
                              .arg(c + 1);
                ++count;
            }
        }
    }
    if (count == 0) {
        return QStringLiteral("no queens");
    }
    return (count == 1 ? QStringLiteral("queen at ") : QStringLiteral("queens at ")) + queens;
}
