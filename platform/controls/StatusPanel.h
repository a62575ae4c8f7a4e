// SPDX-FileCopyrightText: 2026 Varnholt developers
// SPDX-License-Identifier: MIT

#pragma once

#include <QLabel>

// A panel of the status bar: a sunken frame with a line of plain text, drawn one pixel in from
// the frame on both sides and cut off there when it is too long (a right-aligned text that does
// not fit loses its beginning), with its trailing blanks counted, so that a right-aligned text
// keeps its distance from the right edge. A QLabel keeps such a margin on the aligned side
// only. The panel paints every pixel of its own, so that a new text repaints the panel alone
// and not the bar behind it; given a fixed size, it does not ask the bar to lay out again
// either.
class TStatusPanel : public QLabel {
    Q_OBJECT
public:
    explicit TStatusPanel(QWidget *parent = nullptr);

protected:
    void paintEvent(QPaintEvent *event) override;
};
