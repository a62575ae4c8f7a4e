// SPDX-FileCopyrightText: 2026 Varnholt developers
// SPDX-License-Identifier: MIT

#pragma once

#include <QStringView>

#include <cstddef>
#include <cstdint>
#include <cstring>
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
    // The block the next line goes into; NewBlock() when the last one is full.
    TBlock &Last();
    TBlock &NewBlock();
    // Append's way for text that is not ASCII alone: `line`, of `size` bytes.
    qsizetype AppendUtf8(const char *line, std::size_t size);

    std::deque<TBlock> FBlocks;
    std::uint64_t FTotal = 0; // characters of all lines appended since the clear
    std::size_t FBase = 0;    // the number of the first block's first line
    std::size_t FFirst = 0;
    std::size_t FEnd = 0;
};

// Appending and dropping are on the path of every line a run writes, and are defined here so
// that they are compiled into the pane's Add.
inline TMessageLines::TBlock &TMessageLines::Last() {
    if (FBlocks.empty() || FBlocks.back().Ends.size() == BlockLines) {
        return NewBlock();
    }
    return FBlocks.back();
}

inline qsizetype TMessageLines::Append(QStringView line) {
    TBlock &block = Last();
    block.Text.insert(block.Text.end(), line.utf16(), line.utf16() + line.size());
    block.Ends.push_back(std::uint32_t(block.Text.size()));
    FTotal += std::uint64_t(line.size()) + 1;
    ++FEnd;
    return line.size();
}

inline qsizetype TMessageLines::Append(const char *line) {
    const std::size_t size = std::strlen(line);
    TBlock &block = Last();
    const std::size_t at = block.Text.size();
    block.Text.resize(at + size);
    char16_t *out = block.Text.data() + at;
    for (std::size_t i = 0; i < size; ++i) {
        const auto c = static_cast<unsigned char>(line[i]);
        if (c >= 0x80) {
            block.Text.resize(at);
            return AppendUtf8(line, size);
        }
        out[i] = char16_t(c);
    }
    block.Ends.push_back(std::uint32_t(block.Text.size()));
    FTotal += size + 1;
    ++FEnd;
    return qsizetype(size);
}

inline void TMessageLines::DropOldest() {
    if (FFirst == FEnd) {
        return;
    }
    ++FFirst;
    if (FFirst - FBase == BlockLines) {
        FBlocks.pop_front();
        FBase += BlockLines;
    }
}
