#pragma once

#include <QStatusBar>
#include <QStringList>

class QLabel;

// A status bar with panels of fixed width; the last panel reaches to the right end.
// Panel texts and alignments are settable, as in the stored form.
//
// A run writes a panel text for every solution, so a new text repaints that panel alone: the
// panels are of fixed size (fixed width, and the height of the bar's row fixed once the bar is
// laid out), and a widget of fixed size does not ask its parent to lay out again when its
// contents change. The last panel follows the bar's width and is written once at start.
class TStatusBar : public QStatusBar {
    Q_OBJECT
    // "text|width|alignment" per panel, alignment one of left, center, right.
    Q_PROPERTY(QStringList panels READ Panels WRITE SetPanels)
public:
    explicit TStatusBar(QWidget *parent = nullptr);

    QStringList Panels() const;
    void SetPanels(const QStringList &panels);

    int PanelCount() const { return static_cast<int>(FPanels.size()); }
    void SetPanelText(int index, const QString &text);
    QString PanelText(int index) const;
    QLabel *Panel(int index) const;

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void FixPanelHeights();

    QList<QLabel *> FPanels;
};
