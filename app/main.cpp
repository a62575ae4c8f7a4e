// SPDX-FileCopyrightText: 2026 Varnholt developers
// SPDX-License-Identifier: MIT

// Varnholt: watch a backtracking search solve the N-queens puzzle.
#include "Application.h"
#include "Exception.h"
#include "StandardStreams.h"
#include "TrayIcon.h"
#include "VOvevazMain.h"
#include "Version.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QCommandLineOption>
#include <QCommandLineParser>
#include <QFileInfo>
#include <QList>
#include <QString>
#include <QStringList>

#include <cerrno>
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <optional>
#include <thread>

#include <fontconfig/fontconfig.h>

#ifdef __GLIBC__
#include <malloc.h>
#include <pthread.h>
#endif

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
// an application object, which needs a display.
const QStringList QtValueOptions{"platform",        "platformpluginpath",
                                 "platformtheme",   "plugin",
                                 "qwindowgeometry", "qwindowicon",
                                 "qwindowtitle",    "session",
                                 "display",         "geometry",
                                 "title",           "name",
                                 "visual",          "style",
                                 "stylesheet",      "qmljsdebugger"};
const QStringList QtFlagOptions{"reverse", "widgetcount", "nograb", "dograb", "testability"};

enum class TCommand { Start, Help, Version, Refuse };

struct TCommandLine {
    TCommand Command = TCommand::Start;
    QString Error;
    // A display or a platform named on the command line.
    bool NamesDisplay = false;
    QString Platform;
    QString Display;
};

// A word of the command line or of the environment as an error line shows it: in quotes, with
// every byte that is not part of a printable character written as \xHH (and the quote and the
// backslash escaped), so that no terminal control sequence reaches the terminal through it.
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
    for (const QString &name : QtValueOptions) {
        QCommandLineOption option(name, QString(), QStringLiteral("value"));
        option.setFlags(QCommandLineOption::HiddenFromHelp);
        parser.addOption(option);
    }
    for (const QString &name : QtFlagOptions) {
        QCommandLineOption option(name);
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
    }
    return line;
}

QString ProgramName(char **argv) {
    return QFileInfo(QString::fromLocal8Bit(argv[0])).fileName();
}

void WriteErrorLine(const QString &line) {
    std::fprintf(stderr, "%s\n", line.toLocal8Bit().constData());
    std::fflush(stderr);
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

// Qt ends the program (abort, exit code 134, with advice to reinstall it) when the application
// object cannot open the window system it was given, a display where no server runs among
// them. While the application object starts, its fatal message becomes the program's own line
// and exit code 1, as for no display at all; Qt's warnings before it, which tell what failed,
// are written as Qt writes them.
QString NoDisplayAnswers;
QtMessageHandler QtMessages = nullptr;

void EndWhenNoDisplayAnswers(QtMsgType type, const QMessageLogContext &context,
                             const QString &message) {
    if (type != QtFatalMsg) {
        if (QtMessages != nullptr) {
            QtMessages(type, context, message);
        }
        return;
    }
    WriteErrorLine(NoDisplayAnswers);
    std::_Exit(1);
}

// What the command line asks for before a window can be made; an exit code when it is all.
std::optional<int> AnswerCommandLine(int argc, char **argv) {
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
    NoDisplayAnswers = NoDisplayAnswersLine(line, argv);
    return std::nullopt;
}

// The stack of a thread the program does not start itself (the X connection's reader, D-Bus,
// the painting helpers): they run shallow loops, and 8 MB of address space each is too much.
constexpr std::size_t ThreadStackBytes = std::size_t{1024} * 1024;

// Before Qt starts its threads. The program lives in little memory but reserved a lot of address
// space: glibc gives every thread that allocates an arena of its own, 64 MB reserved each, and
// every thread the default stack of 8 MB. Under a limit of the address space (ulimit -v) Qt then
// could not start a thread while painting. The threads share the one arena (none of them
// allocates much or often) and get a stack of ThreadStackBytes.
void ReserveLittleAddressSpace() {
#ifdef __GLIBC__
    mallopt(M_ARENA_MAX, 1);
    pthread_attr_t attributes;
    if (pthread_attr_init(&attributes) == 0) {
        if (pthread_attr_setstacksize(&attributes, ThreadStackBytes) == 0) {
            pthread_setattr_default_np(&attributes);
        }
        pthread_attr_destroy(&attributes);
    }
#endif
}

} // namespace

int main(int argc, char **argv) {
    OpenClosedStandardStreams();
    if (const std::optional<int> exitCode = AnswerCommandLine(argc, argv)) {
        return *exitCode;
    }
    ReserveLittleAddressSpace();
    // The font configuration (fontconfig's XML files and its caches of the installed fonts) is
    // read on a thread of its own while Qt connects to the display and loads its plugins: the
    // first text the window lays out needs it, and on the one thread reading it came on top of
    // all that (bench/startup/README.md). Qt's own FcInit() then finds it read. The reader is
    // joined before any text is laid out, so the configuration is never read twice.
    std::thread fontConfigReader([] { FcInit(); });
    // Qt takes the options meant for it out of the command line.
    QtMessages = qInstallMessageHandler(EndWhenNoDisplayAnswers);
    TApplication application(argc, argv);
    fontConfigReader.join();
    qInstallMessageHandler(QtMessages);
    // The desktop entry's name (packaging/): Wayland compositors know the window by it, and
    // desktops find the entry's icon and name through it.
    QGuiApplication::setDesktopFileName(QStringLiteral("io.github.varnholt.varnholt"));
    // A program that could not even make its window has failed; every other end is a success.
    int exitCode = 0;
    bool started = false;
    try {
        Application->Initialize();
        Application->CreateForm(frmVOvevazMain);
        started = true;
        Application->Run();
    } catch (const TNoNotificationArea &error) {
        Application->ShowException(&error, TNoNotificationArea::Advice());
        exitCode = started ? 0 : 1;
    } catch (const std::exception &error) {
        Application->ShowException(&error);
        exitCode = started ? 0 : 1;
    } catch (...) {
        const Exception unknown("");
        Application->ShowException(&unknown);
        exitCode = started ? 0 : 1;
    }
    // The loop has ended, so no search is on the stack any more: the window and its board can
    // go now.
    try {
        Application->DestroyForms();
    } catch (...) {
        // Nothing is left to show it in, and the exit code stays as it is.
    }
    frmVOvevazMain = nullptr;
    return exitCode;
}
