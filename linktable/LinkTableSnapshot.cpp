// Snapshots of the engine's state, which undo and redo put back.
#include "linktable/LinkTableEngine.h"

#include "linktable/HandTable.h"

namespace rowquill {

// Holds a copy of every engine member that undo and redo put back; the hand table sits behind its
// own pointer, so each snapshot owns a separate copy of it.
struct LinkTableEngine::Snapshot {
    DocumentText document;
    StringTable tableGrid{7, 0};
    TokenTable tagGrid;
    StringTable trGrid{2, 2};
    StringTable linkGrid{3, 2};
    int tableIndex = -1;
    Encoding encoding = Encoding::ShiftJis;
    std::string markFound;
    std::string markLink;
    std::vector<int> candidates;
    SplitState split;
    ReadState read;
    std::vector<HandCandidate> handCandidates;
    std::unique_ptr<hand::HandTable> hand;
    int handFirstLine = -1;
    int handLineCount = 0;
};

// Copies each member into a new shared snapshot once waitForLines returns; the hand table is
// copy-constructed into a new HandTable, so later edits to the engine's hand table leave the
// snapshot as taken.
std::shared_ptr<const LinkTableEngine::Snapshot> LinkTableEngine::TakeSnapshot() const {
    waitForLines();
    auto s = std::make_shared<Snapshot>();
    s->document = document_;
    s->tableGrid = tableGrid_;
    s->tagGrid = tagGrid_;
    s->trGrid = trGrid_;
    s->linkGrid = linkGrid_;
    s->tableIndex = tableIndex_;
    s->encoding = encoding_;
    s->markFound = markFound_;
    s->markLink = markLink_;
    s->candidates = candidates_;
    s->split = split_;
    s->read = read_;
    s->handCandidates = handCandidates_;
    if (hand_)
        s->hand = std::make_unique<hand::HandTable>(*hand_);
    s->handFirstLine = handFirstLine_;
    s->handLineCount = handLineCount_;
    return s;
}

void LinkTableEngine::RestoreSnapshot(const Snapshot& s) {
    waitForLines();
    document_ = s.document;
    tableGrid_.restoreFrom(s.tableGrid);
    tagGrid_.restoreFrom(s.tagGrid);
    trGrid_.restoreFrom(s.trGrid);
    tableIndex_ = s.tableIndex;
    encoding_ = s.encoding;
    markFound_ = s.markFound;
    markLink_ = s.markLink;
    candidates_ = s.candidates;
    // split_ is copied whole first; the two revision marks in it are then adjusted to the restored
    // tag grid's revision.
    split_ = s.split;
    // The tokens took a newer revision than the snapshot's: tokens that were as split then are
    // as split now.
    if (s.split.tokensRevision != 0 && s.split.tokensRevision == s.tagGrid.revision())
        split_.tokensRevision = tagGrid_.revision();
    // Likewise tokens patched in place then; any other record of a patch is stale.
    split_.patchRevision =
        s.split.patchRevision != 0 && s.split.patchRevision == s.tagGrid.revision()
            ? tagGrid_.revision()
            : 0;
    read_ = s.read;
    handCandidates_ = s.handCandidates;
    // A fresh copy again, so the same snapshot can be restored more than once even after the
    // engine's hand table changes.
    hand_ = s.hand ? std::make_unique<hand::HandTable>(*s.hand) : nullptr;
    handFirstLine_ = s.handFirstLine;
    handLineCount_ = s.handLineCount;
    // The headings belong to the views.
    std::string headings[3];
    // Row 0 is saved before restoreFrom replaces it, then put back cell by cell, writing only the
    // headings that differ from the snapshot's.
    for (int c = 0; c < 3; ++c)
        headings[c] = linkGrid_.cell(c, 0);
    linkGrid_.restoreFrom(s.linkGrid);
    for (int c = 0; c < 3; ++c)
        if (linkGrid_.view(c, 0) != headings[c])
            linkGrid_.setCell(c, 0, headings[c]);
}

// An estimate with fixed weights per line, token and cell. For example, 200 lines, 1000 tokens and
// a link grid of 3 columns by 50 rows add 1600, 16000 and 1200 bytes.
std::size_t LinkTableEngine::SnapshotBytes(const Snapshot& s) {
    const auto rows = [](const auto& table) {
        return static_cast<std::size_t>(table.rowCount()) *
               static_cast<std::size_t>(table.colCount());
    };
    std::size_t bytes = sizeof(Snapshot);
    bytes += static_cast<std::size_t>(s.document.lineCount()) * 8;
    bytes += static_cast<std::size_t>(s.tagGrid.rowCount()) * 16;
    bytes += (rows(s.tableGrid) + rows(s.trGrid) + rows(s.linkGrid)) * 8;
    // The flag vectors are counted at one byte per eight flags, as std::vector<bool> packs its
    // values into bits.
    bytes += s.read.tokensHoldCells.size() / 8 + s.read.typed.size() / 8;
    bytes += s.read.typedFrom.size() * 3 * sizeof(std::string);
    bytes += s.split.lines.size() * 4;
    if (s.hand)
        bytes += s.hand->recordBytes();
    return bytes;
}

} // namespace rowquill
