#pragma once

#include <QListView>

#include <cstddef>

class TMessageDelegate;
class TMessageModel;
class QTimer;

// The message pane: a list of text lines that stays scrolled to the newest line. It keeps
// at least the newest MaxLines lines and drops older ones, so memory stays bounded however
// long a run writes. Appending is cheap and flat: lines are buffered and handed to the view
// in batches (at most one every FlushInterval milliseconds, and before the view is queried
// through this class), so that the view lays itself out once per batch, not once per line.
// Lines can be selected and copied (Ctrl+C).
class TMessagePane : public QListView {
    Q_OBJECT
public:
    static constexpr std::size_t MaxLines = 100000;
    // Lines are dropped this many at a time once MaxLines is exceeded, so LineCount() stays
    // between MaxLines and MaxLines + DropChunk.
    static constexpr std::size_t DropChunk = 10000;
    static constexpr int FlushInterval = 25;

    explicit TMessagePane(QWidget *parent = nullptr);
    ~TMessagePane() override;

    void Add(const char *line);
    void Add(const QString &line);
    void Clear();

    // Lines held now (oldest first), including those not yet handed to the view.
    std::size_t LineCount() const;
    QString Line(std::size_t index) const;
    QStringList Lines() const;

    // Hands the buffered lines to the view now and scrolls to the newest one if the view
    // was showing the newest line before.
    void Flush();
    // The selected lines, oldest first, one per line: what Ctrl+C copies.
    QString SelectedText();

protected:
    void paintEvent(QPaintEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    void ScheduleFlush();
    void MeasureLongest();

    TMessageModel *FModel;
    TMessageDelegate *FDelegate;
    QTimer *FFlushTimer;
    QString FMeasured; // the line the rows' width was last measured from
};
