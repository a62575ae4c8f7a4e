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
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonObject>
#include <QJsonValue>
#include <QLibrary>
#include <QList>
#include <QPluginLoader>
#include <QString>
#include <QStringList>
#include <QtGlobal>

#include <cerrno>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <new>
#include <optional>
#include <system_error>
#include <thread>
#include <utility>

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

// What the start needs to say why it failed, read from the command line before Qt takes it.
struct TStart {
    // The program file's name, from argv[0] as it is.
    const char *ProgramName = "";
    QString NoDisplayAnswers;
    QStringList Platforms;
    QString PlatformPluginPath;
};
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

// The line for a start that Qt gave up: a platform plugin that cannot be loaded, or read, says
// why (a library it needs is missing, or there is no address space left to map it in); a
// platform that Qt has no plugin for says so; when every plugin loads, its display did not
// answer.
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

// Qt ends the program (abort, exit code 134, with advice to reinstall it) when the application
// object cannot start the window system it was given: a display where no server runs, a
// platform plugin that cannot be loaded. While the application object starts, what Qt says is
// held back. Its fatal message becomes the program's own line, which says what failed, and
// exit code 1, as for no display at all; only debug output, which is off unless asked for
// (QT_DEBUG_PLUGINS, QT_LOGGING_RULES), is written before it. When the start succeeds, Qt's
// messages are written as Qt would have written them. Messages of Qt's other threads pass at once.
struct THeldMessage {
    QtMsgType Type;
    QByteArray File;
    int Line;
    QByteArray Function;
    QByteArray Category;
    QString Text;
};
QList<THeldMessage> HeldMessages;
std::thread::id StartingThread;
QtMessageHandler QtMessages = nullptr;

const char *OrNull(const QByteArray &bytes) {
    return bytes.isNull() ? nullptr : bytes.constData();
}

void PassOn(const THeldMessage &held) {
    if (QtMessages != nullptr) {
        const QMessageLogContext context(OrNull(held.File), held.Line, OrNull(held.Function),
                                         OrNull(held.Category));
        QtMessages(held.Type, context, held.Text);
    }
}

void HoldWhileStarting(QtMsgType type, const QMessageLogContext &context, const QString &message) {
    if (type != QtFatalMsg) {
        if (std::this_thread::get_id() != StartingThread) {
            if (QtMessages != nullptr) {
                QtMessages(type, context, message);
            }
            return;
        }
        try {
            HeldMessages.append({type, QByteArray(context.file), context.line,
                                 QByteArray(context.function), QByteArray(context.category),
                                 message});
        } catch (const std::bad_alloc &) {
            // No memory to keep it in: it goes, as Qt's own writing of it would have failed.
            return;
        }
        return;
    }
    for (const THeldMessage &held : std::as_const(HeldMessages)) {
        if (held.Type == QtDebugMsg) {
            PassOn(held);
        }
    }
    QString line;
    try {
        // Qt's warnings while the plugins are looked at (a file that cannot be mapped) would
        // reach standard error directly: inside this handler, Qt hands no message to a handler.
        const TQuietStandardError quiet;
        line = FailedStartLine();
    } catch (...) {
        // Out of memory, most likely: the line the command line gave is all there is.
        line = Start.NoDisplayAnswers;
    }
    WriteErrorLine(line);
    std::_Exit(1);
}

// An exception out of the start that nothing catches (out of memory, as under a limit of the
// address space, while the command line is read, the application object starts or the window
// is made) would end the program in std::terminate, with an abort. It is the program's line, as an
// error box writes it, written without a byte of memory taken, and exit code 1, or the error box's
// code for memory that ran out.
std::terminate_handler Terminate = nullptr;

[[noreturn]] void EndWhenTheStartThrows() {
    const std::exception_ptr escaped = std::current_exception();
    const char *what = "";
    int exitCode = 1;
    try {
        if (escaped) {
            std::rethrow_exception(escaped);
        }
    } catch (const std::bad_alloc &error) {
        what = error.what();
        exitCode = TApplication::OutOfMemoryExitCode;
    } catch (const std::exception &error) {
        what = error.what();
    } catch (...) {
        // Not one of the standard exceptions: it has no text to show.
        what = "";
    }
    WriteToStandardError(Start.ProgramName);
    WriteToStandardError(":");
    if (*what != '\0') {
        WriteToStandardError(" ");
        WriteToStandardError(what);
        if (what[std::strlen(what) - 1] != '.') {
            WriteToStandardError(".");
        }
    }
    std::fputc('\n', stderr);
    std::fflush(stderr);
    std::_Exit(exitCode);
}

void HoldQtWhileStarting() {
    StartingThread = std::this_thread::get_id();
    QtMessages = qInstallMessageHandler(HoldWhileStarting);
}

// Once the application object has started, Qt's messages go out again, those held first. The
// terminate handler stays until the window is made.
void LetQtSpeak() {
    qInstallMessageHandler(QtMessages);
    for (const THeldMessage &held : std::as_const(HeldMessages)) {
        PassOn(held);
    }
    HeldMessages.clear();
}

// Qt scales by QT_SCALE_FACTOR what it reads there as a number, also 0, a factor below it or an
// infinite one: then no window can be shown, and the program would wait for a close that can
// never come. Such a factor is left out, and the program says so.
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
    Start.NoDisplayAnswers = NoDisplayAnswersLine(line, argv);
    Start.Platforms = PlatformsToStart(line);
    Start.PlatformPluginPath = line.PlatformPluginPath.isEmpty()
                                   ? qEnvironmentVariable("QT_QPA_PLATFORM_PLUGIN_PATH")
                                   : line.PlatformPluginPath;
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
    if (argc > 0 && argv[0] != nullptr) {
        const char *slash = std::strrchr(argv[0], '/');
        Start.ProgramName = slash != nullptr ? slash + 1 : argv[0];
    }
    Terminate = std::set_terminate(EndWhenTheStartThrows);
    if (const std::optional<int> exitCode = AnswerCommandLine(argc, argv)) {
        return *exitCode;
    }
    LeaveOutScaleFactorOfNoSize(argv);
    ReserveLittleAddressSpace();
    // The font configuration (fontconfig's XML files and its caches of the installed fonts) is
    // read on a thread of its own while Qt connects to the display and loads its plugins: the
    // first text the window lays out needs it, and on the one thread reading it came on top of
    // all that (bench/startup/README.md). Qt's own FcInit() then finds it read. The reader is
    // joined before any text is laid out, so the configuration is never read twice. Where no
    // thread can be started (the address space used up), it is read here, as Qt would.
    std::optional<std::thread> fontConfigReader;
    try {
        fontConfigReader.emplace([] { FcInit(); });
    } catch (const std::system_error &) {
        FcInit();
    }
    HoldQtWhileStarting();
    // Qt takes the options meant for it out of the command line.
    TApplication application(argc, argv);
    if (fontConfigReader) {
        fontConfigReader->join();
    }
    LetQtSpeak();
    // The desktop entry's name (packaging/): Wayland compositors know the window by it, and
    // desktops find the entry's icon and name through it.
    QGuiApplication::setDesktopFileName(QStringLiteral("io.github.varnholt.varnholt"));
    // A program that could not even make its window has failed; every other end is a success.
    // The window's own failures are caught here; any other exception (out of memory, under a
    // limit of the address space) meets EndWhenTheStartThrows where it is thrown: unwound, a
    // window half made crashes in the destructors of its widgets inside Qt.
    int exitCode = 0;
    bool started = false;
    try {
        Application->Initialize();
        Application->CreateForm(frmVOvevazMain);
        started = true;
    } catch (const TNoNotificationArea &error) {
        Application->ShowException(&error, TNoNotificationArea::Advice());
        exitCode = 1;
    } catch (const Exception &error) {
        Application->ShowException(&error);
        exitCode = 1;
    }
    std::set_terminate(Terminate);
    try {
        if (started) {
            Application->Run();
        }
    } catch (const std::exception &error) {
        Application->ShowException(&error);
    } catch (...) {
        const Exception unknown("");
        Application->ShowException(&unknown);
    }
    // The loop has ended, so no search is on the stack any more: the window and its board can
    // go now.
    try {
        Application->DestroyForms();
    } catch (...) {
        // Nothing is left to show it in, and the exit code stays as it is.
        frmVOvevazMain = nullptr;
        return exitCode;
    }
    frmVOvevazMain = nullptr;
    return exitCode;
}
