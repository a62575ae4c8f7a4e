// SPDX-FileCopyrightText: 2026 Varnholt developers
// SPDX-License-Identifier: MIT

#include "MessageLines.h"

#include <QString>

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

namespace {

// The lines' store against a plain list of the same lines: every line, every distance from
// a line to another, and the line of every character, across blocks, after the oldest went.
TEST(MessageLines, FindsEveryLineAndCharacterAcrossBlocks) {
    TMessageLines lines;
    std::vector<QString> want;
    const std::size_t total = 3 * TMessageLines::BlockLines + 5;
    for (std::size_t i = 0; i < total; ++i) {
        // Empty lines, lines of one character, and now and then one that is not ASCII.
        QString line(qsizetype(i % 7), QLatin1Char('a' + char(i % 26)));
        if (i % 11 == 0) {
            line += QStringLiteral("\u00e9");
            lines.Append(line.toUtf8().constData());
        } else if (i % 5 == 0) {
            lines.Append(QStringView(line));
        } else {
            lines.Append(line.toLatin1().constData());
        }
        want.push_back(line);
    }
    const std::size_t dropped = TMessageLines::BlockLines + 3;
    for (std::size_t i = 0; i < dropped; ++i)
        lines.DropOldest();
    ASSERT_EQ(lines.First(), dropped);
    ASSERT_EQ(lines.End(), total);
    for (std::size_t number = lines.First(); number < lines.End(); ++number)
        ASSERT_EQ(lines.At(number).toString(), want[number]) << "line " << number;
    for (const std::size_t from : {dropped, dropped + 1, 2 * TMessageLines::BlockLines - 1,
                                   2 * TMessageLines::BlockLines, total - 1}) {
        std::size_t offset = 0;
        for (std::size_t number = from; number < total; ++number) {
            ASSERT_EQ(lines.Distance(from, number), offset) << from << " to " << number;
            // Each of its characters and its line break.
            for (qsizetype c = 0; c <= want[number].size(); ++c)
                ASSERT_EQ(lines.LineAt(from, offset + std::size_t(c)), number)
                    << "character " << offset + std::size_t(c) << " after line " << from;
            offset += std::size_t(want[number].size()) + 1;
        }
        EXPECT_EQ(lines.Distance(from, total), offset);
        EXPECT_EQ(lines.LineAt(from, offset + 100), total - 1) << "past the end";
    }
}

// What Append says a line's length is, in characters (the pane measures its longest line by
// it), for each way a line comes in; UTF-8 with more bytes than characters among them.
struct TAppendCase {
    const char *Name;
    const char *Utf8;
    bool AsView;
};

void PrintTo(const TAppendCase &c, std::ostream *out) {
    *out << c.Name;
}

class MessageLinesAppend : public testing::TestWithParam<TAppendCase> {};

TEST_P(MessageLinesAppend, SaysTheLengthOfTheLineItHolds) {
    const TAppendCase &c = GetParam();
    TMessageLines lines;
    lines.Append("before");
    const QString text = QString::fromUtf8(c.Utf8);
    const qsizetype told = c.AsView ? lines.Append(QStringView(text)) : lines.Append(c.Utf8);
    ASSERT_EQ(lines.End(), 2u);
    EXPECT_EQ(lines.At(1).toString(), text);
    EXPECT_EQ(told, text.size());
    EXPECT_EQ(lines.Distance(1, 2), std::size_t(text.size()) + 1);
}

INSTANTIATE_TEST_SUITE_P(
    Lines, MessageLinesAppend,
    testing::Values(TAppendCase{"Empty", "", false},
                    TAppendCase{"Ascii", "Accepted at 3,1.", false},
                    TAppendCase{"Utf8", "K\xc3\xb6nigsdame \xe2\x99\x9b", false},
                    TAppendCase{"NotAsciiLast", "Dame \xe2\x99\x9b", false},
                    TAppendCase{"View", "Dame \xe2\x99\x9b", true},
                    TAppendCase{"EmptyView", "", true}),
    [](const testing::TestParamInfo<TAppendCase> &test) { return std::string(test.param.Name); });

// A clear starts the numbering afresh, also after lines went and whole blocks with them.
TEST(MessageLines, ClearStartsAfresh) {
    TMessageLines lines;
    for (std::size_t i = 0; i < 2 * TMessageLines::BlockLines + 1; ++i)
        lines.Append("old");
    for (std::size_t i = 0; i < TMessageLines::BlockLines + 1; ++i)
        lines.DropOldest();
    lines.Clear();
    EXPECT_EQ(lines.First(), 0u);
    EXPECT_EQ(lines.End(), 0u);
    lines.DropOldest();
    EXPECT_EQ(lines.First(), 0u) << "nothing to drop";
    lines.Append("new");
    lines.Append("newer");
    ASSERT_EQ(lines.End(), 2u);
    EXPECT_EQ(lines.At(0).toString(), QStringLiteral("new"));
    EXPECT_EQ(lines.At(1).toString(), QStringLiteral("newer"));
    EXPECT_EQ(lines.Distance(0, 2), 10u);
    EXPECT_EQ(lines.LineAt(0, 4), 1u);
}

} // namespace
