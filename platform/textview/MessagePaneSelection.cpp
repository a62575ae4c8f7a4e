// SPDX-FileCopyrightText: 2026 Varnholt developers
// SPDX-License-Identifier: MIT

// The pane's selection: what is selected, by characters, words or lines, and who is told of it
// (the view, screen readers, the clipboard).
#include "MessagePane.h"

#include <QAccessible>
#include <QClipboard>
#include <QGuiApplication>

#include <algorithm>
#include <climits>
#include <tuple>
#include <utility>

int TMessagePane::CursorPosition() const {
    return OffsetOf(Clamped(FCursor));
}

int TMessagePane::AnchorPosition() const {
    return OffsetOf(Clamped(FAnchor));
}

void TMessagePane::SetSelection(int anchor, int cursor) {
    Select(PlaceOf(anchor), PlaceOf(cursor));
    ScrollToLine(FCursor.Line);
}

QString TMessagePane::SelectedText() const {
    const TPlace anchor = Clamped(FAnchor);
    const TPlace cursor = Clamped(FCursor);
    return Text(std::min(anchor, cursor), std::max(anchor, cursor));
}

void TMessagePane::SelectAll() {
    if (ShownCount() == 0) {
        return;
    }
    Select(PlaceOf(0), PlaceOf(INT_MAX));
}

void TMessagePane::Copy() const {
    if (FAnchor != FCursor) {
        QGuiApplication::clipboard()->setText(SelectedText());
    }
}

void TMessagePane::Select(TPlace anchor, TPlace cursor) {
    anchor = Clamped(anchor);
    cursor = Clamped(cursor);
    if (anchor == FAnchor && cursor == FCursor) {
        return;
    }
    FAnchor = anchor;
    FCursor = cursor;
    viewport()->update();
    NotifySelection();
}

void TMessagePane::NotifySelection() {
    if (!QAccessible::isActive()) {
        return;
    }
    const int anchor = AnchorPosition();
    const int cursor = CursorPosition();
    QAccessibleTextSelectionEvent event(this, std::min(anchor, cursor), std::max(anchor, cursor));
    event.setCursorPosition(cursor);
    QAccessible::updateAccessibility(&event);
}

void TMessagePane::ExtendTo(TPlace place) {
    if (ShownCount() == 0) {
        return;
    }
    place = Clamped(place);
    if (FUnit == TUnit::Character) {
        Select(FAnchor, place);
        return;
    }
    // By words or lines: the unit first selected stays selected, and the selection reaches
    // to the far end of the unit under the pointer.
    TPlace start{place.Line, 0};
    TPlace end{place.Line, int(FLines.At(place.Line).size())};
    if (FUnit == TUnit::Word) {
        std::tie(start, end) = WordAt(place);
    } else if (place.Line + 1 < FShownEnd) {
        end = {place.Line + 1, 0};
    }
    if (start < FUnitStart) {
        Select(FUnitEnd, start);
    } else {
        Select(FUnitStart, std::max(end, FUnitEnd));
    }
}

// The run of letters, digits and underscores at or just before a place; none elsewhere.
std::pair<TMessagePane::TPlace, TMessagePane::TPlace> TMessagePane::WordAt(TPlace place) const {
    const QStringView line = FLines.At(place.Line);
    const auto inWord = [&](int i) {
        return i >= 0 && i < int(line.size()) &&
               (line[i].isLetterOrNumber() || line[i] == QLatin1Char('_'));
    };
    int at = place.Column;
    if (!inWord(at)) {
        if (!inWord(at - 1)) {
            return {place, place};
        }
        --at;
    }
    int start = at;
    int end = at + 1;
    while (inWord(start - 1)) {
        --start;
    }
    while (inWord(end)) {
        ++end;
    }
    return {{place.Line, start}, {place.Line, end}};
}

void TMessagePane::SetClipboardSelection() const {
    QClipboard *clipboard = QGuiApplication::clipboard();
    if (FAnchor != FCursor && clipboard->supportsSelection()) {
        clipboard->setText(SelectedText(), QClipboard::Selection);
    }
}
