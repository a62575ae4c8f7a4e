#include "MessagePane.h"

#include <QAbstractListModel>
#include <QApplication>
#include <QClipboard>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QScrollBar>
#include <QStyledItemDelegate>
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
        if (!index.isValid() || index.row() < 0 || std::size_t(index.row()) >= FShown) {
            return {};
        }
        if (role == Qt::DisplayRole) {
            return FLines[std::size_t(index.row())];
        }
        return {};
    }

    void Append(QString line) {
        if (FLines.size() >= TMessagePane::MaxLines + TMessagePane::DropChunk) {
            Flush();
            DropOldest(TMessagePane::DropChunk);
        }
        if (line.size() > FLongest.size()) {
            FLongest = line;
        }
        FLines.push_back(std::move(line));
    }

    bool HasPending() const { return FShown < FLines.size(); }

    // Returns whether rows were handed to the view.
    bool Flush() {
        if (!HasPending()) {
            return false;
        }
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
        FLongest.clear();
        endResetModel();
    }

    // The line with the most characters seen since the last clear (also if dropped since).
    const QString &Longest() const { return FLongest; }

    std::size_t Count() const { return FLines.size(); }
    const QString &At(std::size_t index) const { return FLines[index]; }

private:
    void DropOldest(std::size_t count) {
        count = std::min(count, FShown);
        if (count == 0) {
            return;
        }
        beginRemoveRows(QModelIndex(), 0, static_cast<int>(count - 1));
        FLines.erase(FLines.begin(), FLines.begin() + static_cast<std::ptrdiff_t>(count));
        FShown -= count;
        endRemoveRows();
    }

    std::deque<QString> FLines;
    std::size_t FShown = 0;
    QString FLongest;
};

// Draws the lines as the standard delegate does, but makes every row as wide as the widest
// line: the view sizes all its rows by the first one, and the horizontal scroll bar must
// reach the end of the longest line.
class TMessageDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override {
        QSize size = QStyledItemDelegate::sizeHint(option, index);
        size.setWidth(std::max(size.width(), FWidest));
        return size;
    }

    // Returns whether the width grew.
    bool SetWidest(int width) {
        if (width <= FWidest) {
            return false;
        }
        FWidest = width;
        return true;
    }
    void Reset() { FWidest = 0; }

private:
    int FWidest = 0;
};

TMessagePane::TMessagePane(QWidget *parent)
    : QListView(parent), FModel(new TMessageModel(this)), FDelegate(new TMessageDelegate(this)),
      FFlushTimer(new QTimer(this)) {
    setModel(FModel);
    setItemDelegate(FDelegate);
    setUniformItemSizes(true);
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    setTextElideMode(Qt::ElideNone);
    setWordWrap(false);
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
    if (!FFlushTimer->isActive()) {
        FFlushTimer->start();
    }
}

void TMessagePane::Flush() {
    FFlushTimer->stop();
    QScrollBar *bar = verticalScrollBar();
    const bool atNewest = bar->value() == bar->maximum();
    MeasureLongest();
    if (!FModel->Flush()) {
        return;
    }
    if (atNewest) {
        scrollToBottom();
    }
}

void TMessagePane::Clear() {
    FFlushTimer->stop();
    FModel->Clear();
    FDelegate->Reset();
    FMeasured.clear();
}

// One measurement per batch at most, and only when a longer line has come.
void TMessagePane::MeasureLongest() {
    const QString &longest = FModel->Longest();
    if (longest.size() == FMeasured.size() && longest == FMeasured) {
        return;
    }
    FMeasured = longest;
    // Room for the margins the delegate keeps around the text.
    FDelegate->SetWidest(fontMetrics().horizontalAdvance(longest) + 8);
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
    for (std::size_t i = 0; i < FModel->Count(); ++i) {
        lines.append(FModel->At(i));
    }
    return lines;
}

QString TMessagePane::SelectedText() {
    Flush();
    QModelIndexList rows = selectionModel()->selectedRows();
    std::sort(rows.begin(), rows.end(),
              [](const QModelIndex &a, const QModelIndex &b) { return a.row() < b.row(); });
    QStringList lines;
    lines.reserve(rows.size());
    for (const QModelIndex &row : rows) {
        lines.append(FModel->At(std::size_t(row.row())));
    }
    return lines.join(QLatin1Char('\n'));
}

void TMessagePane::paintEvent(QPaintEvent *event) {
    QListView::paintEvent(event);
}

void TMessagePane::changeEvent(QEvent *event) {
    QListView::changeEvent(event);
    if (event->type() == QEvent::FontChange) {
        // Rows are measured again with the new font.
        FDelegate->Reset();
        FMeasured.clear();
        MeasureLongest();
        scheduleDelayedItemsLayout();
    }
}

void TMessagePane::keyPressEvent(QKeyEvent *event) {
    if (event->matches(QKeySequence::Copy)) {
        QApplication::clipboard()->setText(SelectedText());
        event->accept();
        return;
    }
    QListView::keyPressEvent(event);
}
