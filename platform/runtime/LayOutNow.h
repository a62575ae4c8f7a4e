// SPDX-FileCopyrightText: 2026 Varnholt developers
// SPDX-License-Identifier: MIT

#pragma once

class QWidget;

// Qt lays out a window's controls only when it is shown. Sends the resize events that showing
// would send, top down, so that a window not yet on the screen has its final geometry.
void LayOutNow(QWidget *widget);
