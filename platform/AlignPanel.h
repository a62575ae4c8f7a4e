#pragma once

#include <QFrame>
#include <QList>

// How a control sits in a TAlignPanel.
enum class TAlign { alNone, alTop, alBottom, alClient };

// A panel that places its child controls by their alignment, the way the stored form means it:
// the controls aligned to the top are stacked from the top edge down and those aligned to the
// bottom from the bottom edge up, each in the order it was created, across the whole width and
// at its own height; a control aligned to the client area fills what they leave, possibly
// nothing. Heights are kept when the panel is too small: what does not fit is cut off at the
// panel's edge instead of squeezed. Controls without an alignment keep their geometry, and
// hidden controls take no room.
//
// A control's alignment is its property "align", one of "alNone", "alTop", "alBottom",
// "alClient", so that the stored form can set it.
class TAlignPanel : public QFrame {
    Q_OBJECT
public:
    explicit TAlignPanel(QWidget *parent = nullptr);

    static TAlign GetAlign(const QWidget *control);
    // The control's panel places it anew at once.
    static void SetAlign(QWidget *control, TAlign align);

    // Places every aligned child control. Runs by itself whenever the panel or an aligned
    // control changes size, a control comes, goes, is shown or hidden, or changes alignment.
    void Realign();

protected:
    bool event(QEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    // The child controls in the order they were created; raise() and lower() change the
    // stacking order of the children, not this one.
    QList<QObject *> FCreationOrder;
    bool FRealigning = false;
};
