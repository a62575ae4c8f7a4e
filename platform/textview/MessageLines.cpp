// SPDX-FileCopyrightText: 2026 Varnholt developers
// SPDX-License-Identifier: MIT

#include "MessageLines.h"

#include <QString>

#include <algorithm>
#include <utility>

// Stores lines in a queue of blocks and finds them by number or by character offset. FBase turns a
// line number into a block and an index within it; a block's Before and Ends turn that index into
// a running character count with one line break per line. Both need every block but the last to
// hold exactly BlockLines lines, which is why a new block is begun only when the last is full or
// none is left.
TMessageLines::TBlock &TMessageLines::NewBlock() {
    TBlock block;
    block.Before = FTotal;
    if (FBlocks.empty()) {
        FBase = FEnd;
    } else {
        TBlock &full = FBlocks.back();
        full.Text.shrink_to_fit();
        // Lines of a run are much alike: the next block will hold about as much.
        block.Text.reserve(full.Text.size() + full.Text.size() / 16);
    }
    block.Ends.reserve(BlockLines);
    FBlocks.push_back(std::move(block));
    return FBlocks.back();
}

qsizetype TMessageLines::AppendUtf8(const char *line, std::size_t size) {
    return Append(QString::fromUtf8(line, qsizetype(size)));
}

void TMessageLines::Clear() {
    FBlocks.clear();
    FTotal = 0;
    FBase = FFirst = FEnd = 0;
}

const TMessageLines::TBlock &TMessageLines::BlockOf(std::size_t number) const {
    return FBlocks[(number - FBase) / BlockLines];
}

QStringView TMessageLines::At(std::size_t number) const {
    const TBlock &block = BlockOf(number);
    const std::size_t i = (number - FBase) % BlockLines;
    const std::uint32_t start = i == 0 ? 0 : block.Ends[i - 1];
    return {block.Text.data() + start, qsizetype(block.Ends[i] - start)};
}

std::uint64_t TMessageLines::Start(std::size_t number) const {
    if (number == FEnd) {
        return FTotal;
    }
    const TBlock &block = BlockOf(number);
    const std::size_t i = (number - FBase) % BlockLines;
    return block.Before + (i == 0 ? 0 : block.Ends[i - 1]) + i;
}

std::size_t TMessageLines::Distance(std::size_t from, std::size_t to) const {
    return from == to ? 0 : std::size_t(Start(to) - Start(from));
}

std::size_t TMessageLines::LineAt(std::size_t from, std::size_t offset) const {
    if (FFirst == FEnd) {
        return FEnd;
    }
    const std::uint64_t target = Start(from) + offset;
    // The last block that begins at or before the character.
    auto block = std::upper_bound(FBlocks.begin(), FBlocks.end(), target,
                                  [](std::uint64_t t, const TBlock &b) { return t < b.Before; });
    // upper_bound finds the first block that begins after the target, so the one wanted is just
    // before it.
    if (block != FBlocks.begin()) {
        --block;
    }
    const std::uint64_t within = target - block->Before;
    // Line i of the block ends with its line break at Ends[i] + i.
    std::size_t i = 0;
    std::size_t count = block->Ends.size();
    while (count > 0) {
        const std::size_t half = count / 2;
        if (block->Ends[i + half] + (i + half) < within) {
            i += half + 1;
            count -= half + 1;
        } else {
            count = half;
        }
    }
    const std::size_t number =
        FBase + std::size_t(block - FBlocks.begin()) * BlockLines + std::min(i, BlockLines - 1);
    // An offset past the end gives the last line. `from` must be below FEnd, or the bounds of the
    // clamp would cross.
    return std::clamp(number, std::max(from, FFirst), FEnd - 1);
}
