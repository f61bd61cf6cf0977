// A private heap for XML tests: a document made on it keeps its whole tree there, so a
// test can see what freeing leaves behind.
#pragma once

#include <windows.h>

#include "tests/support/heap_blocks.h"
#include "xml/xml_record.h"

namespace zorv::testing_support {

class PrivateHeap {
public:
    PrivateHeap() : heap_(::HeapCreate(0, 0, 0)) {}
    PrivateHeap(const PrivateHeap&) = delete;
    PrivateHeap& operator=(const PrivateHeap&) = delete;
    ~PrivateHeap() { ::HeapDestroy(heap_); }

    HANDLE get() const { return heap_; }

    // The number of blocks in use.
    int liveBlocks() const { return liveHeapBlocks(heap_); }

    // A new document record on this heap.
    xml::XmlNodeRecord* newDocument() const { return xml::newDocumentRecord(heap_); }

private:
    HANDLE heap_;
};

}  // namespace zorv::testing_support
