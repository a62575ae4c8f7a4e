#pragma once

#include <QSplitter>

class TSplitterHandle;

// A two-pane splitter. Position is the width of the left pane; the bar between the panes
// is SplitterWidth pixels wide and carries a hot spot: a click on it moves the bar to the
// right end, hiding the right pane, and a second click puts it back where it was.
// Dragging the bar elsewhere moves the panes in real time. Screen readers see the bar as a
// separator whose press action is a click on the hot spot.
class TSplitter : public QSplitter {
    Q_OBJECT
    Q_PROPERTY(int position READ Position WRITE SetPosition)
    Q_PROPERTY(int splitterWidth READ SplitterWidth WRITE SetSplitterWidth)
    Q_PROPERTY(bool realTimeDrag READ RealTimeDrag WRITE SetRealTimeDrag)
    Q_PROPERTY(bool hotSpotVisible READ HotSpotVisible WRITE SetHotSpotVisible)
public:
    explicit TSplitter(QWidget *parent = nullptr);

    int Position() const;
    void SetPosition(int position);
    int SplitterWidth() const { return handleWidth(); }
    void SetSplitterWidth(int width) { setHandleWidth(width); }
    bool RealTimeDrag() const { return opaqueResize(); }
    void SetRealTimeDrag(bool on) { setOpaqueResize(on); }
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
    void childEvent(QChildEvent *event) override;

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
