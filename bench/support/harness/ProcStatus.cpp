// SPDX-FileCopyrightText: 2026 Varnholt developers
// SPDX-License-Identifier: MIT

#include "ProcStatus.h"

#include <QByteArray>
#include <QFile>
#include <QList>
#include <QString>

namespace bench {

long ProcKilobytes(const char *file, const char *field) {
    QFile status(QString::fromLatin1(file));
    if (!status.open(QIODevice::ReadOnly | QIODevice::Text)) {
        return 0;
    }
    const QByteArray prefix = QByteArray(field) + ':';
    // Files under /proc have no size, so they are read whole rather than to their end.
    const QList<QByteArray> lines = status.readAll().split('\n');
    for (const QByteArray &line : lines) {
        if (line.startsWith(prefix)) {
            return line.mid(prefix.size()).trimmed().split(' ').value(0).toLong();
        }
    }
    return 0;
}

} // namespace bench
