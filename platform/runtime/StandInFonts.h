// SPDX-FileCopyrightText: 2026 Varnholt developers
// SPDX-License-Identifier: MIT

#pragma once

// The stored form asks for "MS Sans Serif", which few systems other than Windows have. Without
// a hint the font system picks a wide stand-in; the fonts of its own size class read best.
// Called before the form is built.
void UseStandInFonts();
