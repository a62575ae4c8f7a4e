// SPDX-FileCopyrightText: 2026 Varnholt developers
// SPDX-License-Identifier: MIT

#include "Image.h"

TImage::TImage(QWidget *parent) : QLabel(parent) {
    setAlignment(Qt::AlignLeft | Qt::AlignTop);
    setScaledContents(false);
}

void TImage::SetPicture(const QPixmap &picture) {
    // Assigning keeps the address of FPicture, which borrowers hold on to.
    FPicture = picture;
    setPixmap(FPicture);
}
