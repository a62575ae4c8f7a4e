// SPDX-FileCopyrightText: 2026 Varnholt developers
// SPDX-License-Identifier: MIT

#include "CommandLine.h"

#include "Version.h"

#include <QByteArray>
#include <QCommandLineOption>
#include <QCommandLineParser>
#include <QFileInfo>
#include <QList>
#include <QStringList>
#include <QtGlobal>

#include <cerrno>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>

namespace {

constexpr const char *UsageText =
    "Usage: varnholt [Qt options]\n"
    "Watch a backtracking search solve the N-queens puzzle: pick a board size from 1 to 16\n"
    "and press Play. The window needs a desktop with a notification area.\n"
    "\n"
    "Keys in the window:\n"
    "  X, media Play key        Play: start the search, or continue it after a pause\n"
    "  C, P, media Pause key    Pause\n"
    "  V, media Stop key        Stop\n"
    "\n"
    "Options:\n"
    "  -h, --help               print this help and exit\n"
    "  -v, --version            print the version and exit\n"
    "Qt's own options (-platform, -display, -style, ...) are read by Qt.\n"
    "\n"
    "The manual: man varnholt\n";

// Qt's own options, which QApplication takes out of the command line when it starts. They are
// known here so that the program can answer --help and refuse what is nobody's before there is
// an application object, which needs a display. Plain words: nothing is allocated before main()
// runs, where running out of memory could not be told.
constexpr const char *QtValueOptions[] = {"platform",        "platformpluginpath",
                                          "platformtheme",   "plugin",
                                          "qwindowgeometry", "qwindowicon",
                                          "qwindowtitle",    "session",
                                          "display",         "geometry",
                                          "title",           "name",
                                          "visual",          "style",
                                          "stylesheet",      "qmljsdebugger"};
constexpr const char *QtFlagOptions[] = {"reverse", "widgetcount", "nograb", "dograb",
                                         "testability"};

enum class TCommand : std::uint8_t { Start, Help, Version, Refuse };

struct TCommandLine {
    TCommand Command = TCommand::Start;
    QString Error;
    // A display or a platform named on the command line.
    bool NamesDisplay = false;
    QString Platform;
    QString Display;
    QString PlatformPluginPath;
};

TCommandLine ReadCommandLine(int argc, char **argv) {
    QStringList arguments;
    for (int i = 0; i < argc; ++i) {
        arguments << QString::fromLocal8Bit(argv[i]);
    }
    QCommandLineParser parser;
    // Qt's options are words after a single dash (-platform xcb); so are ours, in both forms.
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    const QCommandLineOption help(QStringList{"h", "help"});
    const QCommandLineOption version(QStringList{"v", "version"});
    parser.addOption(help);
    parser.addOption(version);
    for (const char *name : QtValueOptions) {
        QCommandLineOption option(QString::fromLatin1(name), QString(), QStringLiteral("value"));
        option.setFlags(QCommandLineOption::HiddenFromHelp);
        parser.addOption(option);
    }
    for (const char *name : QtFlagOptions) {
        QCommandLineOption option(QString::fromLatin1(name));
        option.setFlags(QCommandLineOption::HiddenFromHelp);
        parser.addOption(option);
    }

    TCommandLine line;
    const bool parsed = parser.parse(arguments);
    if (parsed && parser.isSet(help)) {
        line.Command = TCommand::Help;
    } else if (parsed && parser.isSet(version)) {
        line.Command = TCommand::Version;
    } else if (!parsed) {
        line.Command = TCommand::Refuse;
        line.Error = parser.errorText();
        // Named as it was typed, dashes and all.
        if (!parser.unknownOptionNames().isEmpty()) {
            const QString name = parser.unknownOptionNames().constFirst();
            for (int i = 1; i < argc; ++i) {
                const QString word = arguments[i].section(QLatin1Char('='), 0, 0);
                if (word == QLatin1Char('-') + name || word == QStringLiteral("--") + name) {
                    const QByteArrayView typed(argv[i]);
                    const qsizetype equals = typed.indexOf('=');
                    line.Error = QStringLiteral("Unknown option %1.")
                                     .arg(Quoted(equals < 0 ? typed : typed.first(equals)));
                    break;
                }
            }
        }
    } else if (!parser.positionalArguments().isEmpty()) {
        line.Command = TCommand::Refuse;
        const QString stray = parser.positionalArguments().constFirst();
        const qsizetype at = arguments.indexOf(stray, 1);
        line.Error = QStringLiteral("Unexpected argument %1.")
                         .arg(Quoted(at > 0 ? QByteArrayView(argv[at]) : stray.toUtf8()));
    }
    line.NamesDisplay = parsed && (parser.isSet(QStringLiteral("platform")) ||
                                   parser.isSet(QStringLiteral("display")));
    if (parsed) {
        line.Platform = parser.value(QStringLiteral("platform"));
        line.Display = parser.value(QStringLiteral("display"));
        line.PlatformPluginPath = parser.value(QStringLiteral("platformpluginpath"));
    }
    return line;
}

QString ProgramName(char **argv) {
    return QFileInfo(QString::fromLocal8Bit(argv[0])).fileName();
}

// Qt would find no window system to start and abort; without one, say so and end.
bool HasDisplay(const TCommandLine &line) {
    return line.NamesDisplay || !qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") ||
           !qEnvironmentVariableIsEmpty("DISPLAY") ||
           !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY");
}

// Writes an answer to standard output and closes it. An answer that did not get there (standard
// output closed, a full disk) is a failure, and standard error says so.
int Answer(const char *text, char **argv) {
    errno = 0;
    const bool written = std::fputs(text, stdout) >= 0 && std::fflush(stdout) == 0;
    int error = errno;
    const bool closed = std::fclose(stdout) == 0;
    if (written && closed) {
        return 0;
    }
    if (written) {
        error = errno;
    }
    WriteErrorLine(QStringLiteral("%1: cannot write to standard output: %2.")
                       .arg(ProgramName(argv), error != 0
                                                   ? QString::fromLocal8Bit(std::strerror(error))
                                                   : QStringLiteral("the write failed")));
    return 1;
}

// The line for a display that was named but could not be opened: what named it, and how.
QString NoDisplayAnswersLine(const TCommandLine &line, char **argv) {
    QStringList named;
    if (!line.Platform.isEmpty()) {
        named << QStringLiteral("-platform ") + Quoted(line.Platform.toLocal8Bit());
    } else if (!qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        named << QStringLiteral("QT_QPA_PLATFORM ") + Quoted(qgetenv("QT_QPA_PLATFORM"));
    }
    if (!line.Display.isEmpty()) {
        named << QStringLiteral("-display ") + Quoted(line.Display.toLocal8Bit());
    } else if (!qEnvironmentVariableIsEmpty("DISPLAY")) {
        named << QStringLiteral("DISPLAY ") + Quoted(qgetenv("DISPLAY"));
    }
    if (!qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY")) {
        named << QStringLiteral("WAYLAND_DISPLAY ") + Quoted(qgetenv("WAYLAND_DISPLAY"));
    }
    return QStringLiteral("%1: no display to show the window on: cannot open %2.")
        .arg(ProgramName(argv), named.join(QStringLiteral(" or ")));
}

// The platforms Qt is to start, as -platform or QT_QPA_PLATFORM name them (a list, each name
// with its arguments after a colon), or else those of the displays the environment names.
QStringList PlatformsToStart(const TCommandLine &line) {
    QString names = line.Platform;
    if (names.isEmpty()) {
        names = qEnvironmentVariable("QT_QPA_PLATFORM");
    }
    QStringList platforms;
    if (names.isEmpty()) {
        if (!qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY")) {
            platforms << QStringLiteral("wayland");
        }
        if (!line.Display.isEmpty() || !qEnvironmentVariableIsEmpty("DISPLAY")) {
            platforms << QStringLiteral("xcb");
        }
        return platforms;
    }
    for (const QString &entry : names.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
        platforms << entry.section(QLatin1Char(':'), 0, 0);
    }
    return platforms;
}

} // namespace

QString Quoted(QByteArrayView bytes) {
    QString shown(QLatin1Char('\''));
    for (qsizetype i = 0; i < bytes.size();) {
        const auto byte = static_cast<unsigned char>(bytes[i]);
        // The length of the UTF-8 sequence that this byte would begin.
        const qsizetype length = byte < 0x80              ? 1
                                 : (byte & 0xE0U) == 0xC0 ? 2
                                 : (byte & 0xF0U) == 0xE0 ? 3
                                 : (byte & 0xF8U) == 0xF0 ? 4
                                                          : 0;
        if (length > 0 && i + length <= bytes.size()) {
            const QString character = QString::fromUtf8(bytes.sliced(i, length));
            const QList<uint> codes = character.toUcs4();
            // The decoder's replacement character stands for a sequence it refused.
            if (codes.size() == 1 && codes[0] != 0xFFFD && QChar::isPrint(char32_t{codes[0]})) {
                if (codes[0] == '\'' || codes[0] == '\\') {
                    shown += QLatin1Char('\\');
                }
                shown += character;
                i += length;
                continue;
            }
        }
        shown += QStringLiteral("\\x%1").arg(byte, 2, 16, QLatin1Char('0'));
        ++i;
    }
    return shown + QLatin1Char('\'');
}

void WriteErrorLine(const QString &line) {
    std::fprintf(stderr, "%s\n", line.toLocal8Bit().constData());
    std::fflush(stderr);
}

std::optional<int> AnswerCommandLine(int argc, char **argv, TStart &start) {
    const TCommandLine line = ReadCommandLine(argc, argv);
    switch (line.Command) {
    case TCommand::Help:
        return Answer(UsageText, argv);
    case TCommand::Version:
        return Answer("varnholt " VARNHOLT_VERSION "\n", argv);
    case TCommand::Refuse:
        WriteErrorLine(
            QStringLiteral("%1: %2 See 'varnholt --help'.").arg(ProgramName(argv), line.Error));
        return 2;
    case TCommand::Start:
        break;
    }
    if (!HasDisplay(line)) {
        WriteErrorLine(QStringLiteral("%1: no display to show the window on: neither DISPLAY "
                                      "nor WAYLAND_DISPLAY is set.")
                           .arg(ProgramName(argv)));
        return 1;
    }
    start.NoDisplayAnswers = NoDisplayAnswersLine(line, argv);
    start.Platforms = PlatformsToStart(line);
    start.PlatformPluginPath = line.PlatformPluginPath.isEmpty()
                                   ? qEnvironmentVariable("QT_QPA_PLATFORM_PLUGIN_PATH")
                                   : line.PlatformPluginPath;
    return std::nullopt;
}

void LeaveOutScaleFactorOfNoSize(char **argv) {
    const QByteArray setting = qgetenv("QT_SCALE_FACTOR");
    bool isNumber = false;
    const double factor = setting.toDouble(&isNumber);
    if (!isNumber || (factor > 0 && std::isfinite(factor))) {
        return;
    }
    WriteErrorLine(QStringLiteral("%1: QT_SCALE_FACTOR %2 is not a scale factor (a finite number "
                                  "above 0); it is left out.")
                       .arg(ProgramName(argv), Quoted(setting)));
    qunsetenv("QT_SCALE_FACTOR");
}
