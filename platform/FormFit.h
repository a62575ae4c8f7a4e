// SPDX-FileCopyrightText: 2026 Varnholt developers
// SPDX-License-Identifier: MIT

#pragma once

class QWidget;

// Where Qt and the stored form part ways.

// The stored form asks for "MS Sans Serif", which few systems other than Windows have. Without
// a hint the font system picks a wide stand-in; the fonts of its own size class read best.
// Called before the form is built.
void UseStandInFonts();

// The stored sizes of labels and check boxes fit their texts in the stored font. A stand-in
// font may run wider; then each label and check box in the panel grows to the right so that
// its text is not cut off.
void WidenToText(QWidget *panel);

// Qt lays out a window's controls only when it is shown. Sends the resize events that showing
// would send, top down, so that a window not yet on the screen has its final geometry.
void LayOutNow(QWidget *widget);
