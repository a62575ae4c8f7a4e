#pragma once

#include <QListView>

#include <cstddef>

class TMessageModel;

// The message pane: a list of text lines that stays scrolled to the newest line. It keeps
// at least the newest MaxLines lines and drops older ones, so memory stays bounded however
// long a run writes. Appending is cheap and flat: lines are buffered and handed to the view
// in batches when it next paints. Lines can be selected and copied (Ctrl+C).
class TMessagePane : public QListView {
    Q_OBJECT
public:
    static constexpr std::size_t MaxLines = 100000;

    explicit TMessagePane(QWidget *parent = nullptr);
    ~TMessagePane() override;

    void Add(const char *line);
    void Add(const QString &line);
    void Clear();

    // Lines held now (oldest first), including those not yet handed to the view.
    std::size_t LineCount() const;
    QString Line(std::size_t index) const;
    QStringList Lines() const;

protected:
    void paintEvent(QPaintEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    TMessageModel *FModel;
};
