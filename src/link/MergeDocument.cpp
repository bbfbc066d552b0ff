/*
 * Keeps the one installed document as a bare pointer, without owning it.
 */
#include "link/MergeDocument.h"

namespace {
MergeDocument* g_document = nullptr;
}  // namespace

MergeDocument* MergeDocument::Installed() { return g_document; }

void MergeDocument::Install(MergeDocument* document) { g_document = document; }
