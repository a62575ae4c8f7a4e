#pragma once

#include <QLabel>

// A panel of the status bar: a sunken frame with a line of plain text. The text is drawn with
// its trailing blanks counted, so that a right-aligned text keeps its distance from the right
// edge. The panel paints every pixel of its own, so that a new text repaints the panel alone
// and not the bar behind it; given a fixed size, it does not ask the bar to lay out again
// either.
class TStatusPanel : public QLabel {
    Q_OBJECT
public:
    explicit TStatusPanel(QWidget *parent = nullptr);

protected:
    void paintEvent(QPaintEvent *event) override;
};
