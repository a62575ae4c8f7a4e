#pragma once

#include <QStatusBar>
#include <QStringList>

class QLabel;

// A status bar with panels of fixed width; the last panel reaches to the right end.
// Panel texts and alignments are settable, as in the stored form.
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

private:
    QList<QLabel *> FPanels;
};
