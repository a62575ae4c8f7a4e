// SPDX-FileCopyrightText: 2026 Varnholt developers
// SPDX-License-Identifier: MIT

#pragma once

#include "VOvevazMain.h"

#include <QString>

#include <cstdint>

class TAnnouncer;
class TVisualBoard;

// A run heard through a screen reader: the run state's changes are told once each, and the
// solution a run pauses on, when the window's messages are next handled; the states a single
// pass goes through are told as the one it ends in. It keeps what a screen reader was last
// told, so that nothing is told twice. Never for a single search event or for the solutions a
// run plays through, and nothing at all while no assistive technology is active.
class TRunAnnouncer {
public:
    // Puts the announcer that speaks for it into form, which the run belongs to.
    explicit TRunAnnouncer(TfrmVOvevazMain &form);

    TRunAnnouncer(const TRunAnnouncer &) = delete;
    TRunAnnouncer &operator=(const TRunAnnouncer &) = delete;

    // The form's run state has gone from before to state.
    void RunStateChanged(TRunState before, TRunState state);

private:
    void Speak();

    TfrmVOvevazMain &FForm;
    // Owned by the form.
    TAnnouncer *FAnnouncer;
    // What a screen reader was last told: the run state, and the solutions counted then.
    TRunState FSpokenState = rsReady;
    std::int32_t FSpokenSolutions = 0;
    QString FSpokenDescription;
    // Whether the last rsReady ended a run (rather than stopping it).
    bool FReadyAtEnd = false;
    bool FSpeechPending = false;
};

// "queens at row 1 column 2, ..." or "no queens", as board shows them (or no board).
QString BoardQueens(const TVisualBoard *board);
