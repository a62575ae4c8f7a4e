// SPDX-FileCopyrightText: 2026 Varnholt developers
// SPDX-License-Identifier: MIT

#pragma once

class QWidget;

// Controls that take no focus from the keyboard as the window was designed (the run buttons,
// the board, the splitter bar) are still to be reached by someone who cannot see them. They
// become Tab stops while an assistive technology is active, and only then: Qt knows that its
// accessibility bridge is on (a screen reader such as Orca has switched the desktop's
// accessibility on, or QT_LINUX_ACCESSIBILITY_ALWAYS_ON is set), and tells when that changes.
// Without one, their focus policy is Qt::NoFocus, and focus and Tab order are as designed.
//
// Each such control is named here once, from its constructor; it keeps its place in the
// window's focus chain, the order in which the window made its controls.
void TabStopWhileAssisted(QWidget *widget);
