// SPDX-FileCopyrightText: 2026 Varnholt developers
// SPDX-License-Identifier: MIT

#include "Splitter.h"

#include "AssistiveFocus.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPolygon>
#include <QResizeEvent>
#include <QSplitterHandle>
#include <qdrawutil.h>

#include <algorithm>

namespace {
constexpr int HotSpotLength = 60;
}

// The bar between the panes. It draws the hot spot and tells a click on it from a drag.
class TSplitterHandle : public QSplitterHandle {
public:
    TSplitterHandle(Qt::Orientation orientation, TSplitter *splitter)
        : QSplitterHandle(orientation, splitter), FSplitter(splitter) {
        setMouseTracking(true);
        // Reached by Tab while a screen reader is on; Space or Return is then a click on the
        // hot spot.
        TabStopWhileAssisted(this);
    }

    // The hot spot in the bar's own coordinates.
    QRect HotSpot() const {
        if (!FSplitter->HotSpotVisible()) {
            return {};
        }
        const int length = std::min(HotSpotLength, height());
        return {0, (height() - length) / 2, width(), length};
    }

protected:
    void paintEvent(QPaintEvent *event) override {
        QSplitterHandle::paintEvent(event);
        const QRect spot = HotSpot();
        if (spot.isEmpty()) {
            return;
        }
        QPainter painter(this);
        const QBrush face = palette().button();
        qDrawShadePanel(&painter, spot, palette(), false, 1, &face);
        // The arrow points where a click moves the bar.
        const int midY = spot.center().y();
        const int left = spot.left() + std::max(1, (spot.width() - 3) / 2);
        QPolygon arrow;
        if (FSplitter->HotSpotClosed()) {
            arrow << QPoint(left + 2, midY - 2) << QPoint(left + 2, midY + 2) << QPoint(left, midY);
        } else {
            arrow << QPoint(left, midY - 2) << QPoint(left, midY + 2) << QPoint(left + 2, midY);
        }
        painter.setPen(palette().buttonText().color());
        painter.setBrush(palette().buttonText());
        painter.drawPolygon(arrow);
    }

    void keyPressEvent(QKeyEvent *event) override {
        const int key = event->key();
        if (FSplitter->HotSpotVisible() && event->modifiers() == Qt::NoModifier &&
            (key == Qt::Key_Space || key == Qt::Key_Return || key == Qt::Key_Enter)) {
            FSplitter->HotSpotClick();
            return;
        }
        QSplitterHandle::keyPressEvent(event);
    }

    void mousePressEvent(QMouseEvent *event) override {
        if (event->button() == Qt::LeftButton && HotSpot().contains(event->position().toPoint())) {
            // Not yet a drag: a press and release on the hot spot is a click.
            FHotSpotPress = true;
            FPressPoint = event->position().toPoint();
            return;
        }
        QSplitterHandle::mousePressEvent(event);
    }

    void mouseMoveEvent(QMouseEvent *event) override {
        const QPoint point = event->position().toPoint();
        if (FHotSpotPress) {
            if ((point - FPressPoint).manhattanLength() < QApplication::startDragDistance()) {
                return;
            }
            // The press on the hot spot has turned into a drag of the bar.
            FHotSpotPress = false;
            QMouseEvent press(QEvent::MouseButtonPress, FPressPoint, mapToGlobal(FPressPoint),
                              Qt::LeftButton, Qt::LeftButton, event->modifiers());
            QSplitterHandle::mousePressEvent(&press);
        }
        if (!(event->buttons() & Qt::LeftButton)) {
            setCursor(HotSpot().contains(point) ? Qt::PointingHandCursor : Qt::SplitHCursor);
        }
        QSplitterHandle::mouseMoveEvent(event);
    }

    void mouseReleaseEvent(QMouseEvent *event) override {
        if (FHotSpotPress && event->button() == Qt::LeftButton) {
            FHotSpotPress = false;
            if (HotSpot().contains(event->position().toPoint())) {
                FSplitter->HotSpotClick();
            }
            return;
        }
        QSplitterHandle::mouseReleaseEvent(event);
    }

private:
    TSplitter *FSplitter;
    bool FHotSpotPress = false;
    QPoint FPressPoint;
};

namespace {

// Screen readers see the bar as a separator whose press action is a click on the hot spot, so
// that the board pane can be hidden and shown without a mouse.
class TSplitterHandleAccessible : public QAccessibleWidget {
public:
    TSplitterHandleAccessible(QWidget *bar, TSplitter *splitter)
        : QAccessibleWidget(bar, QAccessible::Separator), FSplitter(splitter) {}

    QStringList actionNames() const override {
        QStringList names = QAccessibleWidget::actionNames();
        if (FSplitter->HotSpotVisible()) {
            names.prepend(pressAction());
        }
        return names;
    }
    void doAction(const QString &name) override {
        if (name == pressAction() && FSplitter->HotSpotVisible()) {
            FSplitter->HotSpotClick();
        } else {
            QAccessibleWidget::doAction(name);
        }
    }

private:
    TSplitter *FSplitter;
};

QAccessibleInterface *SplitterHandleAccessible(const QString &className, QObject *object) {
    // The bar class has no meta-object of its own, so it is asked for under Qt's name.
    if (className != QLatin1String("QSplitterHandle")) {
        return nullptr;
    }
    auto *bar = dynamic_cast<TSplitterHandle *>(object);
    if (bar == nullptr) {
        return nullptr;
    }
    return new TSplitterHandleAccessible(bar, static_cast<TSplitter *>(bar->splitter()));
}

} // namespace

TSplitter::TSplitter(QWidget *parent) : QSplitter(Qt::Horizontal, parent) {
    // Qt keeps each factory once, however often it is installed.
    QAccessible::installFactory(SplitterHandleAccessible);
    setChildrenCollapsible(true);
    connect(this, &QSplitter::splitterMoved, this, &TSplitter::BarMoved);
}

QSplitterHandle *TSplitter::createHandle() {
    return new TSplitterHandle(orientation(), this);
}

TSplitterHandle *TSplitter::Bar() const {
    return count() >= 2 ? static_cast<TSplitterHandle *>(handle(1)) : nullptr;
}

int TSplitter::PaneSpace() const {
    return contentsRect().width() - (count() >= 2 ? handleWidth() : 0);
}

int TSplitter::Position() const {
    if (FHotSpotClosed && count() >= 2) {
        return sizes().value(0);
    }
    return FPosition;
}

void TSplitter::SetPosition(int position) {
    FPosition = std::max(0, position);
    FHotSpotClosed = false;
    ApplyPosition();
}

void TSplitter::SetHotSpotVisible(bool visible) {
    FHotSpotVisible = visible;
    if (TSplitterHandle *bar = Bar()) {
        bar->update();
    }
}

void TSplitter::HotSpotClick() {
    if (FHotSpotClosed) {
        FHotSpotClosed = false;
        FPosition = FRestorePosition;
    } else {
        FRestorePosition = FPosition;
        FHotSpotClosed = true;
    }
    ApplyPosition();
    if (TSplitterHandle *bar = Bar()) {
        bar->update();
    }
}

QRect TSplitter::HotSpotRect() const {
    TSplitterHandle *bar = Bar();
    if (!bar) {
        return {};
    }
    const QRect spot = bar->HotSpot();
    return spot.isNull() ? QRect() : spot.translated(bar->pos());
}

// The left pane keeps its width; the right pane takes whatever the splitter gains or loses.
void TSplitter::ApplyPosition() {
    if (count() < 2) {
        return;
    }
    const int space = PaneSpace();
    if (space <= 0) {
        return;
    }
    const int left = FHotSpotClosed ? space : std::min(FPosition, space);
    QList<int> widths{left, space - left};
    for (int i = 2; i < count(); ++i) {
        widths.append(0);
    }
    setSizes(widths);
}

void TSplitter::BarMoved() {
    // The user has placed the bar: that is the new position, also after a hot-spot close.
    FHotSpotClosed = false;
    FPosition = sizes().value(0);
    if (TSplitterHandle *bar = Bar()) {
        bar->update();
    }
}

void TSplitter::resizeEvent(QResizeEvent *event) {
    QSplitter::resizeEvent(event);
    ApplyPosition();
}
