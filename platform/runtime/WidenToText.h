// SPDX-FileCopyrightText: 2026 Varnholt developers
// SPDX-License-Identifier: MIT

#pragma once

class QWidget;

// The stored sizes of labels and check boxes fit their texts in the stored font. A stand-in
// font (StandInFonts.h) may run wider; then each label and check box in the panel grows to the
// right so that its text is not cut off.
void WidenToText(QWidget *panel);
