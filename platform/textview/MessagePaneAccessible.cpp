// SPDX-FileCopyrightText: 2026 Varnholt developers
// SPDX-License-Identifier: MIT

#include "MessagePaneAccessible.h"

#include "MessagePane.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QFontMetricsF>
#include <QTextLayout>

#include <algorithm>
#include <climits>

// The pane to assistive technology: an editable-text element (read-only, many lines) with
// the text interface over the shown lines, as a plain text edit offers its document.
class TMessagePaneAccessible : public QAccessibleWidget, public QAccessibleTextInterface {
public:
    explicit TMessagePaneAccessible(TMessagePane *pane)
        : QAccessibleWidget(pane, QAccessible::EditableText) {}

    // The downcast holds because the constructor accepts nothing but a TMessagePane.
    TMessagePane *Pane() const { return static_cast<TMessagePane *>(widget()); }

    void *interface_cast(QAccessible::InterfaceType type) override {
        if (type == QAccessible::TextInterface) {
            // The class has two bases, so the pointer must be converted to the text base before it
            // becomes a void pointer: the caller casts it straight back to that type.
            return static_cast<QAccessibleTextInterface *>(this);
        }
        return QAccessibleWidget::interface_cast(type);
    }

    QAccessible::State state() const override {
        // Starts from the widget's own state, so that flags such as focus are kept.
        QAccessible::State state = QAccessibleWidget::state();
        state.readOnly = true;
        state.multiLine = true;
        state.selectableText = true;
        return state;
    }

    QString text(QAccessible::Text which) const override {
        if (which == QAccessible::Value) {
            return Pane()->ShownText();
        }
        return QAccessibleWidget::text(which);
    }

    // Reports the selection in text order, whichever way it was made: anchor 9 and cursor 4 give 4
    // to 9. Any other index, or an empty selection, gives 0 to 0.
    void selection(int index, int *start, int *end) const override {
        *start = *end = 0;
        const int anchor = Pane()->AnchorPosition();
        const int cursor = Pane()->CursorPosition();
        if (index == 0 && anchor != cursor) {
            *start = std::min(anchor, cursor);
            *end = std::max(anchor, cursor);
        }
    }
    int selectionCount() const override {
        return Pane()->AnchorPosition() != Pane()->CursorPosition() ? 1 : 0;
    }
    // The pane holds a single selection, so adding one replaces what was selected.
    void addSelection(int start, int end) override { Pane()->SetSelection(start, end); }
    void removeSelection(int index) override {
        if (index == 0) {
            // Collapses the selection onto the cursor, which stays where it was.
            Pane()->SetSelection(Pane()->CursorPosition(), Pane()->CursorPosition());
        }
    }
    void setSelection(int index, int start, int end) override {
        if (index == 0) {
            Pane()->SetSelection(start, end);
        }
    }
    int cursorPosition() const override { return Pane()->CursorPosition(); }
    void setCursorPosition(int position) override { Pane()->SetSelection(position, position); }

    QString text(int start, int end) const override {
        const TMessagePane *pane = Pane();
        // A negative start or an empty or reversed range yields no text.
        if (start < 0 || end <= start) {
            return {};
        }
        return pane->Text(pane->PlaceOf(start), pane->PlaceOf(end));
    }
    int characterCount() const override {
        const TMessagePane *pane = Pane();
        // The largest offset lands at the end of the text, so its place converts back to the
        // length. Lines "ab" and "cd" count 5, the break between them included.
        return pane->OffsetOf(pane->PlaceOf(INT_MAX));
    }

    QRect characterRect(int offset) const override {
        const TMessagePane *pane = Pane();
        if (pane->ShownCount() == 0) {
            return {};
        }
        const TMessagePane::TPlace place = pane->PlaceOf(offset);
        QTextLayout layout;
        pane->LayOut(layout, place.Line);
        const QTextLine line = layout.lineAt(0);
        const QRectF box = pane->LineRect(place.Line - pane->FLines.First());
        const qreal x = line.cursorToX(place.Column);
        // At the end of a line no character follows to measure to, so an average character's width
        // keeps the rectangle from being empty.
        const qreal next = place.Column < layout.text().size()
                               ? line.cursorToX(place.Column + 1)
                               : x + QFontMetricsF(pane->font()).averageCharWidth();
        const QRect rect =
            QRectF(box.left() + x, box.top(), next - x, box.height()).toAlignedRect();
        return QRect(pane->viewport()->mapToGlobal(rect.topLeft()), rect.size());
    }
    int offsetAtPoint(const QPoint &point) const override {
        const TMessagePane *pane = Pane();
        const QPoint local = pane->viewport()->mapFromGlobal(point);
        // Points outside the viewport, such as on a scroll bar, have no offset.
        if (!pane->viewport()->rect().contains(local) || pane->ShownCount() == 0) {
            return -1;
        }
        return pane->OffsetOf(pane->PlaceAt(local));
    }
    void scrollToSubstring(int start, int /*end*/) override {
        // Scrolls by line alone; the column of the start is not used.
        Pane()->ScrollToLine(Pane()->PlaceOf(start).Line);
    }
    QString attributes(int offset, int *start, int *end) const override {
        // One run of the pane's font, the whole text long: no attributes of its own.
        *start = 0;
        *end = std::max(offset, characterCount());
        return {};
    }
};

QAccessibleInterface *MessagePaneAccessible(const QString &key, QObject *object) {
    // Qt passes a class name as the key, and the cast below relies on that match. Null leaves the
    // object to other factories.
    if (key == QLatin1String("TMessagePane") && object->isWidgetType()) {
        return new TMessagePaneAccessible(static_cast<TMessagePane *>(object));
    }
    return nullptr;
}
