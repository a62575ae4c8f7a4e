// SPDX-FileCopyrightText: 2026 Varnholt developers
// SPDX-License-Identifier: MIT

// What screen readers read for the window's controls: the accessible names and descriptions,
// all set here. They are properties of their own; no caption, hint or status text changes.
// Controls whose text already says what they are (the option boxes, the status panels) keep
// their text as their name.
#include "VOvevazMain.h"

#include "PacedPanelNames.h"
#include "RunAnnouncer.h"
#include "VisualBoard.h"

#include <QScrollBar>
#include <QSplitterHandle>
#include <QToolButton>

void TfrmVOvevazMain::NameControls() {
    // What happens away from the focus (a run that starts, pauses, ends) is told through it.
    FRunAnnouncer = std::make_unique<TRunAnnouncer>(*this);

    // The run buttons show pictures only; their hints stay their descriptions.
    btnStop->setAccessibleName(QStringLiteral("Stop"));
    btnPause->setAccessibleName(QStringLiteral("Pause"));
    btnPlay->setAccessibleName(QStringLiteral("Play"));

    edtGridSize->setAccessibleName(QStringLiteral("Board size"));
    // A spin button to screen readers (the platform's up-down control makes it one), whose value
    // is the size.
    edtGridSize->setAccessibleDescription(
        QStringLiteral("From 1 to 16; the Up and Down keys change it"));
    spnGridSize->setAccessibleName(QStringLiteral("Board size spinner"));
    spnGridSize->UpButton()->setAccessibleName(QStringLiteral("Size up"));
    spnGridSize->DownButton()->setAccessibleName(QStringLiteral("Size down"));

    barDelay->setAccessibleName(QStringLiteral("Speed"));
    barDelay->setAccessibleDescription(
        QStringLiteral("Each step waits 100 minus the speed in milliseconds"));

    mmoInfo->setAccessibleName(QStringLiteral("Messages"));
    mmoInfo->setAccessibleDescription(
        QStringLiteral("The search's steps, while Show text messages is checked"));
    mmoInfo->verticalScrollBar()->setAccessibleName(QStringLiteral("Messages, up and down"));
    mmoInfo->horizontalScrollBar()->setAccessibleName(QStringLiteral("Messages, left and right"));

    // The panels' texts change with the run and name them; the descriptions say which is which.
    FPanelNames = new TPacedPanelNames(this);
    for (TStatusPanel *panel : {pnlStatus0, pnlStatus1, pnlStatus2}) {
        FPanelNames->Add(panel);
    }
    pnlStatus0->setAccessibleDescription(QStringLiteral("Run state"));
    pnlStatus1->setAccessibleDescription(QStringLiteral("Solutions found in this run"));
    pnlStatus2->setAccessibleDescription(QStringLiteral("Version"));

    // The bar between the panes: handle 0 stands before the first pane and is never shown.
    if (QSplitterHandle *bar = splitMain->handle(1)) {
        bar->setAccessibleName(QStringLiteral("Splitter bar"));
        bar->setAccessibleDescription(
            QStringLiteral("A click on the middle of the bar hides or shows the board"));
    }
}

void TfrmVOvevazMain::DescribeBoard() {
    if (FBoard == nullptr) {
        return;
    }
    if (FBoard->accessibleName().isEmpty()) {
        FBoard->setAccessibleName(QStringLiteral("Board"));
    }
    // "8 by 8 board; queens at row 1 column 1, row 2 column 5, ..."
    const QString text = QStringLiteral("%1 by %2 board; %3.")
                             .arg(FBoard->GetRowCount())
                             .arg(FBoard->GetColCount())
                             .arg(BoardQueens(FBoard));
    // Only a new text tells a screen reader that something changed.
    if (FBoard->accessibleDescription() != text) {
        FBoard->setAccessibleDescription(text);
    }
}
