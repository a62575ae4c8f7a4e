// SPDX-FileCopyrightText: 2026 Varnholt developers
// SPDX-License-Identifier: MIT

#include "FailedStart.h"

#include "CommandLine.h"
#include "StandardStreams.h"

#include <QCoreApplication>
#include <QDir>
#include <QJsonArray>
#include <QJsonObject>
#include <QJsonValue>
#include <QLibrary>
#include <QPluginLoader>

#include <utility>

namespace {

TStart Start;

// The file of the platform plugin that Qt takes for a name, looked for where Qt looks: in the
// folder -platformpluginpath or QT_QPA_PLATFORM_PLUGIN_PATH names, then in the platforms folder
// of each library path. Without one, why a library there could not be read, if one could not
// (no address space left to map it in): it may have been the one.
struct TPluginFound {
    QString File;
    QString Unreadable;
};

TPluginFound PlatformPlugin(const QString &name) {
    QStringList folders;
    if (!Start.PlatformPluginPath.isEmpty()) {
        folders << Start.PlatformPluginPath;
    }
    for (const QString &path : QCoreApplication::libraryPaths()) {
        folders << path + QStringLiteral("/platforms");
    }
    TPluginFound found;
    for (const QString &folder : std::as_const(folders)) {
        const QDir dir(folder);
        for (const QString &entry : dir.entryList(QDir::Files)) {
            const QString file = dir.filePath(entry);
            // Read from the file, without loading it.
            QPluginLoader plugin(file);
            const QJsonObject metaData = plugin.metaData();
            // Qt names a platform's plugin after it (libqxcb.so): a file so named tells best.
            if (metaData.isEmpty() && QLibrary::isLibrary(file) &&
                (found.Unreadable.isEmpty() || entry.contains(name, Qt::CaseInsensitive))) {
                found.Unreadable = plugin.errorString();
            }
            const QJsonArray keys = metaData.value(QStringLiteral("MetaData"))
                                        .toObject()
                                        .value(QStringLiteral("Keys"))
                                        .toArray();
            for (const auto &key : keys) {
                if (key.toString().compare(name, Qt::CaseInsensitive) == 0) {
                    found.File = file;
                    return found;
                }
            }
        }
    }
    return found;
}

QString WithFullStop(const QString &text) {
    return text.endsWith(QLatin1Char('.')) ? text : text + QLatin1Char('.');
}

QString FailedStartLine() {
    const QString program = QString::fromLocal8Bit(Start.ProgramName);
    QStringList missing;
    bool loaded = false;
    for (const QString &name : std::as_const(Start.Platforms)) {
        const TPluginFound found = PlatformPlugin(name);
        QString failure = found.Unreadable;
        if (!found.File.isEmpty()) {
            // As a library: Qt marks a plugin that failed to load as none, and a plugin loader
            // would not try again.
            QLibrary plugin(found.File);
            if (plugin.load()) {
                loaded = true;
                continue;
            }
            failure = plugin.errorString();
        }
        if (!failure.isEmpty()) {
            return QStringLiteral("%1: cannot load Qt's platform plugin %2: %3")
                .arg(program, Quoted(name.toLocal8Bit()), WithFullStop(failure));
        }
        missing << Quoted(name.toLocal8Bit());
    }
    if (loaded || missing.isEmpty()) {
        return Start.NoDisplayAnswers;
    }
    return QStringLiteral("%1: Qt has no platform plugin %2.")
        .arg(program, missing.join(QStringLiteral(" or ")));
}

} // namespace

void SetStartToExplain(const TStart &start) {
    Start = start;
}

void SayWhyTheStartFailed() {
    QString line;
    try {
        // Qt's warnings while the plugins are looked at (a file that cannot be mapped) would
        // reach standard error directly: inside Qt's message handler, where this runs, Qt hands
        // no message to a handler.
        const TQuietStandardError quiet;
        line = FailedStartLine();
    } catch (...) {
        // Out of memory, most likely: the line the command line gave is all there is.
        line = Start.NoDisplayAnswers;
    }
    WriteErrorLine(line);
}
