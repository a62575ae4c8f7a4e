// SPDX-FileCopyrightText: 2026 Varnholt developers
// SPDX-License-Identifier: MIT

#pragma once

#include <QLabel>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QTimer>

#include <chrono>

// What screen readers are told of the status panels' texts, and how often. A panel (a label:
// the window's are TStatusPanel controls) is named by the text it shows: a reader that asks for
// its name always reads its latest text. A new text is also told to them as a change of the
// name, for the readers that keep what they were told, and this decides how often:
//  - while the panels are not paced, each new text is told at once, as Qt tells a label's;
//  - while they are paced (a run plays, and its count changes hundreds of times a second, each
//    change told a message on the accessibility bus that costs more than the solution's
//    drawing), at most once per Interval: the text a panel shows when the interval ends;
//  - when the pacing ends, each panel whose text was not told yet is told at once.
// Nothing of this is heard: screen readers speak the name of a control that has the focus, and
// the panels take none.
//
// A named panel's accessible name is the text it was last told by, which also keeps QLabel from
// telling each new text itself (it does so only while the name is empty).
class TPacedPanelNames : public QObject {
public:
    static constexpr std::chrono::milliseconds Interval{500};

    explicit TPacedPanelNames(QObject *parent);

    // Names the panel by its text from now on; its new texts are told through TextChanged.
    void Add(QLabel *panel);
    // Tells the panel's new text, at once or when the interval ends.
    void TextChanged(QLabel *panel);
    void SetPaced(bool paced);

private:
    void TellUntold();

    QList<QPointer<QLabel>> FPanels;
    QTimer FTimer;
    bool FPaced = false;
};
