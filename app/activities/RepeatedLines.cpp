/*
 * Finds or makes the document's store of faint lines, which empties itself when the document's
 * items, fit or mode change.
 */
#include "app/activities/RepeatedLines.h"

#include "document/Document.h"

TRepeatedLines& TRepeatedLines::Of(TDocument& Document) {
    if (auto* lines = Document.findChild<TRepeatedLines*>(QString(), Qt::FindDirectChildrenOnly))
        return *lines;
    return *new TRepeatedLines(Document);
}

TRepeatedLines::TRepeatedLines(TDocument& Document) : QObject(&Document) {
    for (auto change : {&TDocument::ItemsChanged, &TDocument::FitChanged, &TDocument::ModeChanged})
        connect(&Document, change, this, &TRepeatedLines::Clear);
}

void TRepeatedLines::SetLines(std::vector<TFaintLine> Lines) {
    Stored = std::move(Lines);
    emit Changed();
}

void TRepeatedLines::Clear() {
    // Without stored lines nothing changes on the chart, so no Changed is sent and no repaint
    // follows.
    if (Stored.empty())
        return;
    Stored.clear();
    emit Changed();
}
