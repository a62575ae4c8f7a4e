#include "MessagePane.h"

#include <QAbstractListModel>
#include <QApplication>
#include <QClipboard>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QScrollBar>
#include <QTimer>

#include <algorithm>
#include <deque>

// The lines of a message pane. The view sees the oldest Shown() of them; the rest are
// buffered until the next flush, so that appending a line never touches the view.
class TMessageModel : public QAbstractListModel {
public:
    using QAbstractListModel::QAbstractListModel;

    int rowCount(const QModelIndex &parent) const override {
        return parent.isValid() ? 0 : static_cast<int>(FShown);
    }

    QVariant data(const QModelIndex &index, int role) const override {
        if (!index.isValid() || index.row() < 0 || std::size_t(index.row()) >= FShown)
            return {};
        if (role == Qt::DisplayRole)
            return FLines[std::size_t(index.row())];
        // All rows are as wide as the widest line, so that the horizontal scroll bar
        // reaches the end of every line although the view sizes its rows by the first.
        if (role == Qt::SizeHintRole && index.row() == 0 && FRowSize.isValid())
            return FRowSize;
        return {};
    }

    void Append(QString line) {
        if (FLines.size() >= TMessagePane::MaxLines + TMessagePane::DropChunk) {
            Flush();
            DropOldest(TMessagePane::DropChunk);
        }
        FLongest = std::max(FLongest, line.size());
        FLines.push_back(std::move(line));
    }

    bool HasPending() const { return FShown < FLines.size(); }

    // Returns whether rows were handed to the view.
    bool Flush() {
        if (!HasPending())
            return false;
        UpdateRowSize();
        beginInsertRows(QModelIndex(), static_cast<int>(FShown),
                        static_cast<int>(FLines.size() - 1));
        FShown = FLines.size();
        endInsertRows();
        return true;
    }

    void Clear() {
        beginResetModel();
        FLines.clear();
        FLines.shrink_to_fit();
        FShown = 0;
        FLongest = 0;
        FMeasured = -1;
        FRowSize = QSize();
        endResetModel();
    }

    void SetFont(const QFont &font) {
        FFont = font;
        FMeasured = -1;
    }

    std::size_t Count() const { return FLines.size(); }
    const QString &At(std::size_t index) const { return FLines[index]; }

private:
    void DropOldest(std::size_t count) {
        count = std::min(count, FShown);
        if (count == 0)
            return;
        beginRemoveRows(QModelIndex(), 0, static_cast<int>(count - 1));
        FLines.erase(FLines.begin(), FLines.begin() + static_cast<std::ptrdiff_t>(count));
        FShown -= count;
        endRemoveRows();
    }

    // Measures the longest line once per batch, not every line as it arrives.
    void UpdateRowSize() {
        if (FLongest == FMeasured)
            return;
        FMeasured = FLongest;
        const QFontMetrics metrics(FFont);
        const auto longest = std::max_element(
            FLines.begin() + static_cast<std::ptrdiff_t>(FShown), FLines.end(),
            [](const QString &a, const QString &b) { return a.size() < b.size(); });
        const int width = longest == FLines.end() ? 0 : metrics.horizontalAdvance(*longest);
        // A little room for the item's margins, as the item delegate draws them.
        FRowSize = QSize(std::max(FRowSize.width(), width + 8), metrics.height() + 2);
    }

    std::deque<QString> FLines;
    std::size_t FShown = 0;
    qsizetype FLongest = 0;
    qsizetype FMeasured = -1;
    QFont FFont;
    QSize FRowSize;
};

TMessagePane::TMessagePane(QWidget *parent)
    : QListView(parent), FModel(new TMessageModel(this)), FFlushTimer(new QTimer(this)) {
    setModel(FModel);
    setUniformItemSizes(true);
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    setTextElideMode(Qt::ElideNone);
    setWordWrap(false);
    FModel->SetFont(font());
    FFlushTimer->setSingleShot(true);
    FFlushTimer->setInterval(FlushInterval);
    connect(FFlushTimer, &QTimer::timeout, this, &TMessagePane::Flush);
}

TMessagePane::~TMessagePane() = default;

void TMessagePane::Add(const char *line) {
    Add(QString::fromUtf8(line));
}

void TMessagePane::Add(const QString &line) {
    FModel->Append(line);
    ScheduleFlush();
}

void TMessagePane::ScheduleFlush() {
    if (!FFlushTimer->isActive())
        FFlushTimer->start();
}

void TMessagePane::Flush() {
    FFlushTimer->stop();
    QScrollBar *bar = verticalScrollBar();
    const bool atNewest = bar->value() == bar->maximum();
    if (!FModel->Flush())
        return;
    if (atNewest)
        scrollToBottom();
}

void TMessagePane::Clear() {
    FFlushTimer->stop();
    FModel->Clear();
}

std::size_t TMessagePane::LineCount() const {
    return FModel->Count();
}

QString TMessagePane::Line(std::size_t index) const {
    return index < FModel->Count() ? FModel->At(index) : QString();
}

QStringList TMessagePane::Lines() const {
    QStringList lines;
    lines.reserve(static_cast<qsizetype>(FModel->Count()));
    for (std::size_t i = 0; i < FModel->Count(); ++i)
        lines.append(FModel->At(i));
    return lines;
}

QString TMessagePane::SelectedText() {
    Flush();
    QModelIndexList rows = selectionModel()->selectedRows();
    std::sort(rows.begin(), rows.end(),
              [](const QModelIndex &a, const QModelIndex &b) { return a.row() < b.row(); });
    QStringList lines;
    lines.reserve(rows.size());
    for (const QModelIndex &row : rows)
        lines.append(FModel->At(std::size_t(row.row())));
    return lines.join(QLatin1Char('\n'));
}

void TMessagePane::paintEvent(QPaintEvent *event) {
    // The font may have changed since the last batch; the rows are measured with it.
    FModel->SetFont(font());
    QListView::paintEvent(event);
}

void TMessagePane::keyPressEvent(QKeyEvent *event) {
    if (event->matches(QKeySequence::Copy)) {
        QApplication::clipboard()->setText(SelectedText());
        event->accept();
        return;
    }
    QListView::keyPressEvent(event);
}
