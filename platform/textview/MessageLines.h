// SPDX-FileCopyrightText: 2026 Varnholt developers
// SPDX-License-Identifier: MIT

#pragma once

#include <QStringView>

#include <cstddef>
#include <cstdint>
#include <deque>
#include <vector>

// The lines of a message pane, oldest first, numbered from the last clear on: the line that
// was added n-th since then is line n for as long as it is held, so that a place in the text
// stays the same place while older lines go. Their characters lie back to back in blocks of
// BlockLines lines, so a line costs its characters and four bytes, and dropping the oldest
// line frees whole blocks.
class TMessageLines {
public:
    static constexpr std::size_t BlockLines = 1024;

    // Each returns the line's length in characters.
    qsizetype Append(QStringView line);
    // Text in UTF-8.
    qsizetype Append(const char *line);
    void DropOldest();
    void Clear();

    std::size_t First() const { return FFirst; }
    std::size_t End() const { return FEnd; }
    // Line `number`, First() <= number < End().
    QStringView At(std::size_t number) const;
    // Characters from the start of line `from` to the start of line `to` (from <= to), each
    // line ended by one line break.
    std::size_t Distance(std::size_t from, std::size_t to) const;
    // The line in which the character `offset` characters after the start of line `from`
    // lies (its line break counts as its own); End() - 1 past the end.
    std::size_t LineAt(std::size_t from, std::size_t offset) const;

private:
    struct TBlock {
        std::vector<char16_t> Text;
        std::vector<std::uint32_t> Ends; // where each line's characters end in Text
        std::uint64_t Before;            // characters of the lines of all earlier blocks
    };
    std::uint64_t Start(std::size_t number) const; // characters before line `number`
    const TBlock &BlockOf(std::size_t number) const;
    TBlock &Last();

    std::deque<TBlock> FBlocks;
    std::uint64_t FTotal = 0; // characters of all lines appended since the clear
    std::size_t FBase = 0;    // the number of the first block's first line
    std::size_t FFirst = 0;
    std::size_t FEnd = 0;
};
