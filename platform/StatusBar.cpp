#include "StatusBar.h"

#include "Exception.h"

#include <QLabel>
#include <QLayout>
#include <QPainter>
#include <QResizeEvent>

namespace {
// A status-bar panel. It draws its text with the trailing blanks counted, so that a
// right-aligned text keeps its distance from the right edge. It paints every pixel of its own,
// so that a new text repaints the panel alone and not the bar behind it.
class TStatusPanel : public QLabel {
public:
    explicit TStatusPanel(QWidget *parent) : QLabel(parent) {
        setTextFormat(Qt::PlainText);
        setFrameStyle(QFrame::Panel | QFrame::Sunken);
        setLineWidth(1);
        setIndent(0);
        setMargin(0);
        setAttribute(Qt::WA_OpaquePaintEvent);
    }

protected:
    void paintEvent(QPaintEvent *) override {
        QPainter painter(this);
        painter.fillRect(rect(), palette().window());
        drawFrame(&painter);
        painter.setPen(palette().color(foregroundRole()));
        painter.drawText(contentsRect().adjusted(1, 0, -1, 0),
                         static_cast<int>(alignment()) | Qt::TextSingleLine |
                             Qt::TextIncludeTrailingSpaces,
                         text());
    }
};

Qt::Alignment ParseAlignment(const QString &name) {
    const QString key = name.trimmed().toLower();
    if (key == QLatin1String("center"))
        return Qt::AlignHCenter | Qt::AlignVCenter;
    if (key == QLatin1String("right"))
        return Qt::AlignRight | Qt::AlignVCenter;
    return Qt::AlignLeft | Qt::AlignVCenter;
}

// The layout, root or one nested in it, that holds the widget as an item of its own.
QLayout *HoldingLayout(QLayout *root, QWidget *widget) {
    if (root->indexOf(widget) >= 0)
        return root;
    for (int i = 0; i < root->count(); ++i) {
        if (QLayout *inner = root->itemAt(i)->layout()) {
            if (QLayout *found = HoldingLayout(inner, widget))
                return found;
        }
    }
    return nullptr;
}

QString AlignmentName(Qt::Alignment alignment) {
    if (alignment & Qt::AlignHCenter)
        return QStringLiteral("center");
    if (alignment & Qt::AlignRight)
        return QStringLiteral("right");
    return QStringLiteral("left");
}
} // namespace

TStatusBar::TStatusBar(QWidget *parent) : QStatusBar(parent) {
    setSizeGripEnabled(true);
}

// Each entry is "text|width|alignment"; the text may itself hold '|', so the two fields
// are taken from the right.
void TStatusBar::SetPanels(const QStringList &panels) {
    for (QLabel *panel : FPanels) {
        removeWidget(panel);
        delete panel;
    }
    FPanels.clear();
    for (qsizetype i = 0; i < panels.size(); ++i) {
        QString entry = panels[i];
        QString alignment;
        int width = 50;
        const qsizetype lastBar = entry.lastIndexOf(QLatin1Char('|'));
        if (lastBar >= 0) {
            const qsizetype widthBar = entry.lastIndexOf(QLatin1Char('|'), lastBar - 1);
            if (widthBar >= 0) {
                width = entry.mid(widthBar + 1, lastBar - widthBar - 1).trimmed().toInt();
                alignment = entry.mid(lastBar + 1);
                entry.truncate(widthBar);
            } else {
                width = entry.mid(lastBar + 1).trimmed().toInt();
                entry.truncate(lastBar);
            }
        }
        auto *panel = new TStatusPanel(this);
        panel->setText(entry);
        panel->setAlignment(ParseAlignment(alignment));
        const bool last = i == panels.size() - 1;
        if (last) {
            // The last panel reaches to the right end of the bar.
            panel->setMinimumWidth(width);
            addWidget(panel, 1);
        } else {
            panel->setFixedWidth(width);
            addWidget(panel, 0);
        }
        FPanels.append(panel);
    }
    FixPanelHeights();
}

QStringList TStatusBar::Panels() const {
    QStringList panels;
    for (qsizetype i = 0; i < FPanels.size(); ++i) {
        const QLabel *panel = FPanels[i];
        const int width = panel->minimumWidth();
        panels.append(QStringLiteral("%1|%2|%3")
                          .arg(panel->text())
                          .arg(width)
                          .arg(AlignmentName(panel->alignment())));
    }
    return panels;
}

void TStatusBar::SetPanelText(int index, const QString &text) {
    QLabel *panel = Panel(index);
    if (!panel)
        throw Exception("Status bar panel index out of range");
    panel->setText(text);
}

void TStatusBar::resizeEvent(QResizeEvent *event) {
    // The bar's layout has placed the panels by now.
    QStatusBar::resizeEvent(event);
    FixPanelHeights();
}

void TStatusBar::FixPanelHeights() {
    if (layout() == nullptr)
        return;
    for (QLabel *panel : FPanels) {
        const QLayout *row = HoldingLayout(layout(), panel);
        const int height = row != nullptr ? row->contentsRect().height() : 0;
        if (height > 0 && (panel->minimumHeight() != height || panel->maximumHeight() != height))
            panel->setFixedHeight(height);
    }
}

QString TStatusBar::PanelText(int index) const {
    QLabel *panel = Panel(index);
    if (!panel)
        throw Exception("Status bar panel index out of range");
    return panel->text();
}

QLabel *TStatusBar::Panel(int index) const {
    return index >= 0 && index < FPanels.size() ? FPanels[index] : nullptr;
}
