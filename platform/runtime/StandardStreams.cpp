// SPDX-FileCopyrightText: 2026 Varnholt developers
// SPDX-License-Identifier: MIT

#include "StandardStreams.h"

#include <QChar>

#include <cstddef>
#include <cstdio>

#if defined(__unix__) || defined(__APPLE__)
#include <cerrno>
#include <fcntl.h>
#include <unistd.h>
#endif

// Fills closed standard descriptors with /dev/null, silences standard error for a scope, and
// writes text to it through a fixed stack buffer instead of building a string. The filling has to
// come before other files are opened, since a file opened earlier would take the free low number
// itself. The silencing object swaps descriptor 2 and its destructor swaps it back. Both writers
// turn control characters into spaces, so a text cannot break its line.
void OpenClosedStandardStreams() {
#if defined(__unix__) || defined(__APPLE__)
    for (int descriptor = STDIN_FILENO; descriptor <= STDERR_FILENO; ++descriptor) {
        if (fcntl(descriptor, F_GETFD) != -1 || errno != EBADF) {
            continue;
        }
        // The lowest free number is this one: the descriptors below it are open by now. It stays
        // open across exec, as a standard descriptor does.
        const int mode = descriptor == STDIN_FILENO ? O_WRONLY : O_RDONLY;
        // The mode is the reverse of the stream's use, so a read from descriptor 0 or a write to 1
        // or 2 still fails with EBADF, as on a closed descriptor, instead of seeming to work.
        const int opened = open("/dev/null", mode);
        if (opened != -1 && opened != descriptor) {
            close(opened);
        }
    }
#endif
}

TQuietStandardError::TQuietStandardError() {
#if defined(__unix__) || defined(__APPLE__)
    std::fflush(stderr);
    FSaved = dup(STDERR_FILENO);
    const int null = open("/dev/null", O_WRONLY);
    // Without a saved copy there would be no way back, so dup2 is tried only once both descriptors
    // exist; on failure FSaved becomes -1 and the destructor does nothing.
    if (FSaved == -1 || null == -1 || dup2(null, STDERR_FILENO) == -1) {
        if (FSaved != -1) {
            close(FSaved);
        }
        FSaved = -1;
    }
    if (null != -1) {
        close(null);
    }
#endif
}

TQuietStandardError::~TQuietStandardError() {
#if defined(__unix__) || defined(__APPLE__)
    if (FSaved != -1) {
        // Text still buffered belongs to the silenced stretch, so it is flushed before the old
        // descriptor returns.
        std::fflush(stderr);
        dup2(FSaved, STDERR_FILENO);
        close(FSaved);
    }
#endif
}

namespace {

// Bytes gathered on the stack and written a buffer at a time (standard error has no buffer of
// its own).
class TErrorWriter {
public:
    TErrorWriter() = default;
    TErrorWriter(const TErrorWriter &) = delete;
    TErrorWriter &operator=(const TErrorWriter &) = delete;
    ~TErrorWriter() { Flush(); }

    void Put(char byte) {
        if (FUsed == sizeof FBuffer) {
            Flush();
        }
        FBuffer[FUsed++] = byte;
    }

    void PutCode(char32_t code) {
        if (code < 0x20 || code == 0x7F) {
            Put(' ');
        } else if (code < 0x80) {
            Put(static_cast<char>(code));
        } else if (code < 0x800) {
            Put(static_cast<char>(0xC0 | (code >> 6)));
            Put(static_cast<char>(0x80 | (code & 0x3F)));
        } else if (code < 0x10000) {
            // Three bytes of UTF-8: U+20AC gives E2, 82, AC.
            Put(static_cast<char>(0xE0 | (code >> 12)));
            Put(static_cast<char>(0x80 | ((code >> 6) & 0x3F)));
            Put(static_cast<char>(0x80 | (code & 0x3F)));
        } else {
            Put(static_cast<char>(0xF0 | (code >> 18)));
            Put(static_cast<char>(0x80 | ((code >> 12) & 0x3F)));
            Put(static_cast<char>(0x80 | ((code >> 6) & 0x3F)));
            Put(static_cast<char>(0x80 | (code & 0x3F)));
        }
    }

private:
    void Flush() {
        if (FUsed > 0) {
            std::fwrite(FBuffer, 1, FUsed, stderr);
            FUsed = 0;
        }
    }

    char FBuffer[256] = {};
    std::size_t FUsed = 0;
};

} // namespace

void WriteToStandardError(QStringView text) {
    TErrorWriter writer;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar unit = text[i];
        // A surrogate pair makes one code point and uses up two units; a lone half, also one at
        // the very end, becomes U+FFFD, because UTF-8 cannot encode surrogates.
        if (unit.isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate()) {
            writer.PutCode(QChar::surrogateToUcs4(unit, text[i + 1]));
            ++i;
        } else if (unit.isSurrogate()) {
            writer.PutCode(QChar::ReplacementCharacter);
        } else {
            writer.PutCode(unit.unicode());
        }
    }
}

void WriteToStandardError(const char *utf8) {
    TErrorWriter writer;
    for (const char *at = utf8; *at != '\0'; ++at) {
        const auto byte = static_cast<unsigned char>(*at);
        // The bytes of a longer sequence pass as they are; only the controls become spaces.
        if (byte < 0x20 || byte == 0x7F) {
            writer.Put(' ');
        } else {
            writer.Put(*at);
        }
    }
}
