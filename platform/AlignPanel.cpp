#include "AlignPanel.h"

#include <QChildEvent>
#include <QDynamicPropertyChangeEvent>
#include <QEvent>
#include <QResizeEvent>
#include <QVariant>

#include <algorithm>
#include <array>
#include <utility>

namespace {

constexpr const char *AlignProperty = "align";

constexpr std::array<std::pair<TAlign, const char *>, 4> AlignNames{
    {{TAlign::alNone, "alNone"},
     {TAlign::alTop, "alTop"},
     {TAlign::alBottom, "alBottom"},
     {TAlign::alClient, "alClient"}}};

// A control hidden on purpose gives up its room; one that is only not yet shown keeps it.
bool TakesRoom(const QWidget *control) {
    return !control->isWindow() &&
           !(control->isHidden() && control->testAttribute(Qt::WA_WState_ExplicitShowHide));
}

} // namespace

TAlignPanel::TAlignPanel(QWidget *parent) : QFrame(parent) {}

TAlign TAlignPanel::GetAlign(const QWidget *control) {
    const QString name = control->property(AlignProperty).toString();
    for (const auto &[align, text] : AlignNames) {
        if (name == QLatin1String(text)) {
            return align;
        }
    }
    return TAlign::alNone;
}

void TAlignPanel::SetAlign(QWidget *control, TAlign align) {
    for (const auto &[value, text] : AlignNames) {
        if (value == align) {
            // The panel hears of the change and places the control.
            control->setProperty(AlignProperty, QString::fromLatin1(text));
        }
    }
}

void TAlignPanel::Realign() {
    // Placing a control resizes it, which would ask for this again.
    if (FRealigning) {
        return;
    }
    FRealigning = true;
    const QRect room = contentsRect();
    int top = room.top();
    int bottom = room.top() + room.height();
    auto place = [](QWidget *control, const QRect &where) {
        if (control->geometry() != where) {
            control->setGeometry(where);
        }
    };
    // Top and bottom first, so that the client area is what both leave.
    for (const TAlign pass : {TAlign::alTop, TAlign::alBottom, TAlign::alClient}) {
        for (QObject *child : FCreationOrder) {
            auto *control = static_cast<QWidget *>(child);
            if (GetAlign(control) != pass || !TakesRoom(control)) {
                continue;
            }
            const int height = control->height();
            switch (pass) {
            case TAlign::alTop:
                place(control, QRect(room.left(), top, room.width(), height));
                top += height;
                break;
            case TAlign::alBottom:
                bottom -= height;
                place(control, QRect(room.left(), bottom, room.width(), height));
                break;
            default:
                place(control, QRect(room.left(), top, room.width(), std::max(0, bottom - top)));
                break;
            }
        }
    }
    FRealigning = false;
}

bool TAlignPanel::event(QEvent *event) {
    switch (event->type()) {
    case QEvent::ChildAdded: {
        // Sent while the child is still being built: it is watched from now on, and placed
        // once it has an alignment.
        QObject *child = static_cast<QChildEvent *>(event)->child();
        if (child->isWidgetType() && !FCreationOrder.contains(child)) {
            FCreationOrder.append(child);
            child->installEventFilter(this);
        }
        break;
    }
    case QEvent::ChildRemoved: {
        QObject *child = static_cast<QChildEvent *>(event)->child();
        if (FCreationOrder.removeOne(child)) {
            child->removeEventFilter(this);
            Realign();
        }
        break;
    }
    default:
        break;
    }
    return QFrame::event(event);
}

bool TAlignPanel::eventFilter(QObject *watched, QEvent *event) {
    switch (event->type()) {
    case QEvent::DynamicPropertyChange:
        if (static_cast<QDynamicPropertyChangeEvent *>(event)->propertyName() == AlignProperty) {
            Realign();
        }
        break;
    case QEvent::ShowToParent:
    case QEvent::HideToParent:
        Realign();
        break;
    case QEvent::Resize:
        // A control that changed its own height moves the ones after it.
        if (!FRealigning && GetAlign(static_cast<QWidget *>(watched)) != TAlign::alNone) {
            Realign();
        }
        break;
    default:
        break;
    }
    return QFrame::eventFilter(watched, event);
}

void TAlignPanel::resizeEvent(QResizeEvent *event) {
    QFrame::resizeEvent(event);
    Realign();
}
