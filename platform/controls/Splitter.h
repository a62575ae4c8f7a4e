// SPDX-FileCopyrightText: 2026 Varnholt developers
// SPDX-License-Identifier: MIT

#pragma once

#include <QSplitter>

class TSplitterHandle;

// A two-pane splitter whose left pane keeps its width. Position is the width the left pane is
// given whenever there is room for it, also after the splitter was too narrow for a while; the
// right pane takes what is left, and none when nothing is (it is collapsed, not one pixel
// wide). The bar between the panes (QSplitter's handle, handleWidth wide, dragged in real time
// with opaqueResize) carries a hot spot: a click on it moves the bar to the right end, hiding
// the right pane, and a second click puts it back where it was. Screen readers see the bar as
// a separator whose press action is a click on the hot spot. The panes' minimum sizes are
// QSplitter's floor for the bar, so a pane that may get small says so itself.
class TSplitter : public QSplitter {
    Q_OBJECT
    Q_PROPERTY(int position READ Position WRITE SetPosition)
    Q_PROPERTY(bool hotSpotVisible READ HotSpotVisible WRITE SetHotSpotVisible)
public:
    explicit TSplitter(QWidget *parent = nullptr);

    int Position() const;
    void SetPosition(int position);
    bool HotSpotVisible() const { return FHotSpotVisible; }
    void SetHotSpotVisible(bool visible);

    // True while the hot spot holds the bar at the right end.
    bool HotSpotClosed() const { return FHotSpotClosed; }
    // What a click on the hot spot does.
    void HotSpotClick();
    // The hot spot's rectangle in the splitter's own coordinates.
    QRect HotSpotRect() const;

protected:
    QSplitterHandle *createHandle() override;
    void resizeEvent(QResizeEvent *event) override;

private:
    friend class TSplitterHandle;
    void ApplyPosition();
    void BarMoved();
    int PaneSpace() const;
    TSplitterHandle *Bar() const;

    int FPosition = 0;        // wanted left-pane width, kept across resizes
    int FRestorePosition = 0; // where a second hot-spot click puts the bar
    bool FHotSpotVisible = false;
    bool FHotSpotClosed = false;
};
