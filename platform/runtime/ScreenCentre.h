// SPDX-FileCopyrightText: 2026 Varnholt developers
// SPDX-License-Identifier: MIT

#pragma once

class QWidget;

// Places a window centred on its screen, frame included. A window manager adds the frame
// only when the window is first mapped, so the window is centred by its client size now and
// centred once more by its frame as soon as the frame is known, unless the user has moved the
// window in between.
void CentreOnScreen(QWidget *window);
