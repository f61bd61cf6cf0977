/*
 * Builds, links and frees the record tree that the parser fills. Node and attribute records are
 * reference-counted and live on a heap taken from a source record, or on the process heap when
 * there is none; their names and values are NUL-terminated copies on that same heap. Siblings form
 * circular doubly linked rings entered through the parent's firstChild, and attributes form rings
 * entered through the owner's firstAttribute, so the last member is first->previous and a lone
 * member links to itself. When a count drops to zero, the record's routines table runs its
 * clean-up: nodes unlink and release their children, attributes and texts, while attributes unlink
 * and free their texts. Walks over a subtree run without recursion, and parsePairs reads
 * name="value" text into attribute records for both tags and processing instructions.
 */
#include "xml/xml_record.h"

#include <cwchar>

#include "xml/xml_text.h"

namespace zorv::xml {
namespace {

// Document and node records: out of the parent's ring, children and attributes
// released, texts freed.
std::intptr_t destroyNodeContent(XmlCounted* counted) {
    auto* record = static_cast<XmlNodeRecord*>(counted);
    // Unlinking first stops the parent's ring and firstChild from pointing at a record that is
    // about to be freed; recordRelease ignores the 0 returned.
    detachNode(record);
    removeChildren(record);
    removeAttributes(record);
    heapFreeText(record->name, record->heap);
    heapFreeText(record->value, record->heap);
    return 0;
}

// Attribute records unlink themselves from their ring; the owner's first-attribute
// link is moved by whoever removes a single attribute.
std::intptr_t destroyAttrContent(XmlCounted* counted) {
    auto* attribute = static_cast<XmlAttrRecord*>(counted);
    // Unlinks the attribute from whatever ring holds it; on a ring of one these writes change
    // nothing.
    attribute->previous->next = attribute->next;
    attribute->next->previous = attribute->previous;
    attribute->previous = attribute->next = attribute;
    heapFreeText(attribute->name, attribute->heap);
    heapFreeText(attribute->value, attribute->heap);
    return 0;
}

// Documents and every node kind share kNodeRoutines and attributes use kAttrRoutines, so
// recordRelease finds the right clean-up through the record itself.
constexpr XmlRecordRoutines kNodeRoutines = countedRoutines(&destroyNodeContent);
constexpr XmlRecordRoutines kAttrRoutines = countedRoutines(&destroyAttrContent);

// A null source means the process heap, so records can be made without any document.
HANDLE heapOf(const XmlCounted* source) { return source != nullptr ? source->heap : ::GetProcessHeap(); }

XmlNodeRecord* newNodeRecord(HANDLE heap, XmlNodeType type) {
    auto* record = newCountedRecord<XmlNodeRecord>(heap, kNodeRoutines);
    if (record == nullptr) return nullptr;
    record->type = type;
    // A fresh node is a ring of one, which linkIntoRing and detachNode rely on.
    record->next = record->previous = record;
    return record;
}

// A node of the kind whose value (or name) is a copy of the run; null when the run's
// length is negative or a copy cannot be made.
XmlNodeRecord* newNodeWithText(const XmlCounted* heapSource, XmlNodeType type, XmlRun run, wchar_t* XmlNodeRecord::*text) {
    if (run.length < 0) return nullptr;
    XmlNodeRecord* record = newNodeRecord(heapOf(heapSource), type);
    if (record == nullptr) return nullptr;
    // The member pointer selects name or value. An absent run leaves it null, while a present run
    // of length 0 becomes an empty copy. If the copy fails, the unlinked record is released.
    if (run.present() && !replaceText(record->*text, run, record->heap)) {
        recordRelease(record);
        return nullptr;
    }
    return record;
}

// Links `item` between `before` and `after` in a ring of T.
template <typename T>
void linkBetween(T* before, T* item, T* after) {
    // The caller reads before->next or after->previous before the call, so these four writes may
    // come in any order.
    before->next = item;
    after->previous = item;
    item->previous = before;
    item->next = after;
}

// Walks once around the ring from its first member; a null ring holds nothing.
template <typename T>
bool ringHolds(T* first, const T* item) {
    if (first == nullptr) return false;
    T* current = first;
    do {
        if (current == item) return true;
        current = current->next;
    } while (current != first);
    return false;
}

template <typename T>
std::int32_t ringSize(const T* first) {
    if (first == nullptr) return 0;
    std::int32_t count = 0;
    const T* current = first;
    do {
        ++count;
        current = current->next;
    } while (current != first);
    return count;
}

enum RingSide { kBefore, kAfter };

// Links `item` into the ring entered at `first`: before `reference` (the first when
// none, and then it becomes the first) or after it (the last when none).
template <typename T>
void linkIntoRing(T*& first, T* item, T* reference, RingSide side) {
    // The item's own links are not set here, so it must already be a ring of one.
    if (first == nullptr) {
        first = item;
    } else if (side == kBefore) {
        T* after = reference != nullptr ? reference : first;
        linkBetween(after->previous, item, after);
        // Inserting before the first member must move the entry point, or the new item would read
        // as the last.
        if (after == first) first = item;
    } else {
        T* before = reference != nullptr ? reference : first->previous;
        linkBetween(before, item, before->next);
    }
}

// A reference from another tree is refused: linking against it would splice the two
// trees' rings together.
bool linkChild(XmlNodeRecord* parent, XmlNodeRecord* child, XmlNodeRecord* reference, RingSide side) {
    if (parent == nullptr || child == nullptr || child == reference || !takesChildren(parent)) return false;
    // A child carries its parent, so a single check is enough here; attributes have no owner link,
    // so linkAttribute walks the ring instead.
    if (reference != nullptr && reference->parent != parent) return false;
    child->parent = parent;
    linkIntoRing(parent->firstChild, child, reference, side);
    return true;
}

bool linkAttribute(XmlNodeRecord* owner, XmlAttrRecord* attribute, XmlAttrRecord* reference, RingSide side) {
    if (owner == nullptr || attribute == nullptr || attribute == reference || !takesAttributes(owner)) return false;
    // Membership costs one pass over the owner's attributes.
    if (reference != nullptr && !ringHolds(owner->firstAttribute, reference)) return false;
    linkIntoRing(owner->firstAttribute, attribute, reference, side);
    return true;
}

}  // namespace

// These are the routines-table entries: queryRecord answers 1 for any record, and the other two
// forward to the counting functions.
std::intptr_t queryRecord(XmlCounted*) { return 1; }
std::intptr_t addRefRecord(XmlCounted* record) { return recordAddRef(record); }
std::intptr_t releaseRecord(XmlCounted* record) { return recordRelease(record); }

// Answers the new count, or 0 for null; the interlocked update lets several threads change a
// count.
LONG recordAddRef(XmlCounted* record) { return record != nullptr ? ::InterlockedIncrement(&record->refCount) : 0; }

LONG recordRelease(XmlCounted* record) {
    if (record == nullptr) return 0;
    // At zero the content clean-up runs first, and then the record is freed on the heap it named,
    // which was read while the record was still whole. Callers see 0 exactly when the record is
    // gone.
    const LONG count = ::InterlockedDecrement(&record->refCount);
    if (count == 0) {
        HANDLE heap = record->heap;
        record->routines->destroyContent(record);
        ::HeapFree(heap, 0, record);
    }
    return count;
}

XmlNodeRecord* newDocumentRecord(HANDLE heap) {
    return newNodeRecord(heap != nullptr ? heap : ::GetProcessHeap(), kXmlDocument);
}

XmlNodeRecord* newElementRecord(const XmlCounted* heapSource, XmlRun name, XmlRun text) {
    // A negative text length is refused before the element exists, so nothing is built only to be
    // thrown away.
    if (text.present() && text.length < 0) return nullptr;
    XmlNodeRecord* element = newNodeWithText(heapSource, kXmlElement, name, &XmlNodeRecord::name);
    if (element == nullptr || !text.present()) return element;
    // Passing the element as heap source puts the text child on its heap. Releasing a null child
    // is harmless, since recordRelease answers 0 for null.
    XmlNodeRecord* child = newTextRecord(element, text);
    if (child == nullptr || !appendChildRecord(element, child)) {
        recordRelease(child);
        recordRelease(element);
        return nullptr;
    }
    return element;
}

XmlNodeRecord* newTextRecord(const XmlCounted* heapSource, XmlRun text) {
    return newNodeWithText(heapSource, kXmlText, text, &XmlNodeRecord::value);
}

XmlNodeRecord* newCdataRecord(const XmlCounted* heapSource, XmlRun text) {
    return newNodeWithText(heapSource, kXmlCdata, text, &XmlNodeRecord::value);
}

XmlNodeRecord* newCommentRecord(const XmlCounted* heapSource, XmlRun text) {
    return newNodeWithText(heapSource, kXmlComment, text, &XmlNodeRecord::value);
}

XmlNodeRecord* newPiRecord(const XmlCounted* heapSource, XmlRun target, XmlRun value) {
    if (target.length < 0) return nullptr;
    XmlRun trimmed = target;
    // An absent target stays absent, and the PI then has no name.
    if (target.present()) {
        const std::wstring_view name = trimSpaces(std::wstring_view(target.data, static_cast<std::size_t>(target.length)));
        trimmed = XmlRun::of(name);
    }
    XmlNodeRecord* pi = newNodeWithText(heapSource, kXmlPi, trimmed, &XmlNodeRecord::name);
    if (pi == nullptr) return nullptr;
    // A present but empty value parses nothing. Any nonzero result, such as -9 when an attribute
    // record cannot be made, releases the PI together with the attributes already added.
    if (value.present() && value.length > 0 && parsePiAttributes(pi, value) != 0) {
        recordRelease(pi);
        return nullptr;
    }
    return pi;
}

XmlNodeRecord* newFreeRecord(const XmlCounted* heapSource, XmlNodeType type) {
    switch (type) {
        // Every free record is made from absent runs and so has no name, value or children;
        // documents and unknown types give null.
        case kXmlElement: return newElementRecord(heapSource, {});
        case kXmlCdata: return newCdataRecord(heapSource, {});
        case kXmlComment: return newCommentRecord(heapSource, {});
        case kXmlPi: return newPiRecord(heapSource, {});
        case kXmlText: return newTextRecord(heapSource, {});
        default: return nullptr;
    }
}

XmlAttrRecord* newAttrRecord(const XmlCounted* owner, XmlRun name, XmlRun value) {
    // A name must be present and non-empty. An absent value leaves value null, but a negative
    // value length is refused.
    if (!name.present() || name.length <= 0 || value.length < 0) return nullptr;
    auto* attribute = newCountedRecord<XmlAttrRecord>(heapOf(owner), kAttrRoutines);
    if (attribute == nullptr) return nullptr;
    attribute->next = attribute->previous = attribute;
    // On failure the release frees whichever text was already copied.
    if (!replaceText(attribute->name, name, attribute->heap) ||
        (value.present() && !replaceText(attribute->value, value, attribute->heap))) {
        recordRelease(attribute);
        return nullptr;
    }
    return attribute;
}

wchar_t* heapCopyRun(XmlRun run, HANDLE heap) {
    // Absent runs and negative lengths give null, which replaceText treats as a failure only for
    // present runs.
    if (!run.present() || run.length < 0) return nullptr;
    if (heap == nullptr) heap = ::GetProcessHeap();
    // The extra unit stays zero and ends the string. A run of 3 units gets a block of 4, and a run
    // of 0 units still gets a one-unit empty string rather than null.
    const std::size_t units = static_cast<std::size_t>(run.length) + 1;
    auto* copy = static_cast<wchar_t*>(::HeapAlloc(heap, HEAP_ZERO_MEMORY, units * sizeof(wchar_t)));
    if (copy != nullptr) std::wmemcpy(copy, run.data, static_cast<std::size_t>(run.length));
    return copy;
}

// Nulls the caller's pointer, so a second call frees nothing.
void heapFreeText(wchar_t*& text, HANDLE heap) {
    if (text != nullptr) ::HeapFree(heap, 0, text);
    text = nullptr;
}

bool replaceText(wchar_t*& text, XmlRun run, HANDLE heap) {
    wchar_t* copy = nullptr;
    // The copy is made before the old text is freed, so a failed copy keeps the old text and
    // answers false. An absent run clears the text and succeeds.
    if (run.present() && (copy = heapCopyRun(run, heap)) == nullptr) return false;
    heapFreeText(text, heap);
    text = copy;
    return true;
}

bool takesChildren(const XmlNodeRecord* record) {
    return record != nullptr && (record->type == kXmlDocument || record->type == kXmlElement);
}

bool takesAttributes(const XmlNodeRecord* record) {
    return record != nullptr && (record->type == kXmlElement || record->type == kXmlPi);
}

bool appendChildRecord(XmlNodeRecord* parent, XmlNodeRecord* child) {
    // A null reference with kAfter puts the child last.
    return insertAfterRecord(parent, child, nullptr);
}

bool appendAttrRecord(XmlNodeRecord* owner, XmlAttrRecord* attribute) {
    return insertAttrAfter(owner, attribute, nullptr);
}

bool insertBeforeRecord(XmlNodeRecord* parent, XmlNodeRecord* child, XmlNodeRecord* reference) {
    return linkChild(parent, child, reference, kBefore);
}

bool insertAfterRecord(XmlNodeRecord* parent, XmlNodeRecord* child, XmlNodeRecord* reference) {
    return linkChild(parent, child, reference, kAfter);
}

bool insertAttrBefore(XmlNodeRecord* owner, XmlAttrRecord* attribute, XmlAttrRecord* reference) {
    return linkAttribute(owner, attribute, reference, kBefore);
}

bool insertAttrAfter(XmlNodeRecord* owner, XmlAttrRecord* attribute, XmlAttrRecord* reference) {
    return linkAttribute(owner, attribute, reference, kAfter);
}

// A record with no parent is its own ring of one, so unlinking it changes nothing. When it was the
// parent's only child, firstChild becomes null.
bool detachNode(XmlNodeRecord* record) {
    if (record == nullptr) return false;
    XmlNodeRecord* parent = record->parent;
    if (parent != nullptr && parent->firstChild == record) {
        parent->firstChild = record->next != record ? record->next : nullptr;
    }
    record->previous->next = record->next;
    record->next->previous = record->previous;
    record->parent = nullptr;
    record->next = record->previous = record;
    return true;
}

void removeChildren(XmlNodeRecord* record) {
    if (record == nullptr) return;
    // Deepest last child first: every record released here has no children left, so
    // its own clean-up never walks further and no depth of tree can exhaust the stack.
    XmlNodeRecord* current = record;
    // For R with children A and B, where B holds C, the walk goes R, B, C. C is released, B, now
    // childless, follows, then A, and the loop ends when R has no children. Each record is
    // detached before its release, so one kept alive by another reference survives as a free ring
    // of one.
    while (true) {
        if (current->firstChild != nullptr) {
            current = current->firstChild->previous;
            continue;
        }
        if (current == record) return;
        XmlNodeRecord* parent = current->parent;
        detachNode(current);
        recordRelease(current);
        current = parent;
    }
}

void removeAttributes(XmlNodeRecord* record) {
    if (record == nullptr) return;
    while (XmlAttrRecord* first = record->firstAttribute) removeAttribute(record, first->previous);
}

void removeAttribute(XmlNodeRecord* owner, XmlAttrRecord* attribute) {
    if (owner == nullptr || attribute == nullptr) return;
    // The attribute's own clean-up unlinks it from the ring but cannot reach the owner, so the
    // first link moves here before the release; the attribute must belong to owner.
    if (owner->firstAttribute == attribute) {
        owner->firstAttribute = attribute->next != attribute ? attribute->next : nullptr;
    }
    recordRelease(attribute);
}

XmlNodeRecord* topAncestor(XmlNodeRecord* record) {
    if (record == nullptr) return nullptr;
    while (record->parent != nullptr) record = record->parent;
    return record;
}

XmlNodeRecord* documentElementOf(XmlNodeRecord* record) {
    // Skips PIs, comments and text under the topmost record; null when no element child exists.
    XmlNodeRecord* top = topAncestor(record);
    if (top == nullptr || top->firstChild == nullptr) return nullptr;
    XmlNodeRecord* child = top->firstChild;
    do {
        if (child->type == kXmlElement) return child;
        child = child->next;
    } while (child != top->firstChild);
    return nullptr;
}

std::int32_t childCountOf(const XmlNodeRecord* record) {
    return record != nullptr ? ringSize(record->firstChild) : 0;
}

std::int32_t attributeCountOf(const XmlNodeRecord* record) {
    return record != nullptr ? ringSize(record->firstAttribute) : 0;
}

XmlAttrRecord* attributeAt(const XmlNodeRecord* record, std::int32_t position) {
    if (record == nullptr || record->firstAttribute == nullptr || position < 0) return nullptr;
    XmlAttrRecord* attribute = record->firstAttribute;
    // Positions are zero-based. With 2 attributes, position 2 walks back to the first and gives
    // null.
    for (std::int32_t i = 0; i < position; ++i) {
        attribute = attribute->next;
        if (attribute == record->firstAttribute) return nullptr;
    }
    return attribute;
}

XmlAttrRecord* findAttribute(const XmlNodeRecord* record, std::wstring_view name, bool ignoreCase) {
    if (record == nullptr || record->firstAttribute == nullptr) return nullptr;
    XmlAttrRecord* attribute = record->firstAttribute;
    do {
        // The first match in ring order wins, so with duplicate names the earliest one is
        // returned.
        if (ignoreCase ? sameTextNoCase(attribute->name, name) : sameText(attribute->name, name)) return attribute;
        attribute = attribute->next;
    } while (attribute != record->firstAttribute);
    return nullptr;
}

XmlNodeRecord* nextInSubtree(const XmlNodeRecord* top, XmlNodeRecord* record) {
    if (record == nullptr) return nullptr;
    // Visits in document order: a node's first child comes before its next sibling. Repeated calls
    // starting from top reach each record beneath it and end with null.
    if (record->firstChild != nullptr) return record->firstChild;
    return nextAfterSubtree(top, record);
}

XmlNodeRecord* nextAfterSubtree(const XmlNodeRecord* top, XmlNodeRecord* record) {
    if (record == nullptr) return nullptr;
    // Climbs until some record has a later sibling; a next link that wraps to firstChild marks the
    // last child. Stopping at top keeps the walk inside the subtree.
    while (record != top && record->parent != nullptr) {
        XmlNodeRecord* parent = record->parent;
        if (record->next != parent->firstChild) return record->next;
        record = parent;
    }
    return nullptr;
}

bool isSelfOrAncestor(const XmlNodeRecord* ancestor, const XmlNodeRecord* record) {
    // A record counts as its own ancestor.
    for (; record != nullptr; record = record->parent) {
        if (record == ancestor) return true;
    }
    return false;
}

namespace {

// Where the two readings of name="value" pairs differ.
struct PairReading {
    // The position taken as the last closing quote before any quote closed: a blank
    // right after it ends no name.
    std::int32_t firstClosingQuote;
    // Whether a name starts after every "=", or only after a blank or a closing quote.
    bool nameStartsAfterEquals;
};

// With position 0 taken as a closed quote, a one-unit name at the very start that a blank ends
// makes no attribute in the PI reading.
constexpr PairReading kPiTextReading{0, false};
constexpr PairReading kTagReading{-1, true};

std::int32_t parsePairs(XmlNodeRecord* owner, XmlRun text, const PairReading& reading) {
    // A null owner or an absent or empty text adds nothing and answers 0.
    if (owner == nullptr || !text.present() || text.length <= 0) return 0;
    const wchar_t* units = text.data;
    const std::int32_t length = text.length;
    std::int32_t tokenStart = 0;
    std::int32_t lastClosingQuote = reading.firstClosingQuote;
    std::int32_t openQuoteAt = -1;
    wchar_t openQuote = 0;
    bool afterEquals = false;
    XmlAttrRecord* current = nullptr;

    // An attribute named by the token up to `end` becomes the current one; an empty
    // token makes none (attribute names are never empty) and leaves no current attribute.
    auto startAttribute = [&](std::int32_t end) -> bool {
        current = nullptr;
        if (end <= tokenStart) return true;
        XmlAttrRecord* attribute = newAttrRecord(owner, XmlRun(units + tokenStart, end - tokenStart));
        if (attribute == nullptr || !appendAttrRecord(owner, attribute)) {
            recordRelease(attribute);
            return false;
        }
        current = attribute;
        return true;
    };

    for (std::int32_t at = 0; at < length; ++at) {
        const wchar_t unit = units[at];
        if (isBlank(unit) && !afterEquals) {
            // A blank at the start has no unit before it to end a name.
            if (at > 0 && units[at - 1] > 32 && at - 1 != lastClosingQuote && !startAttribute(at)) return -9;
            tokenStart = at + 1;
        } else if (unit == L'=') {
            afterEquals = true;
            // An '=' names the token before it unless a blank has already made the current
            // attribute; in a = "x" the blank makes a and the '=' keeps it.
            if (current == nullptr && !startAttribute(at)) return -9;
            // In the tag reading the token restarts after each '='; in the PI reading it stays
            // where the last blank or closing quote left it.
            if (reading.nameStartsAfterEquals) tokenStart = at + 1;
        } else if (unit == L'"' || unit == L'\'') {
            // Only a quote of the opening kind closes a value, so t='say "hi"' keeps the inner
            // quotes in its value.
            if (openQuote == 0) {
                openQuote = unit;
                openQuoteAt = at;
            } else if (unit == openQuote && current != nullptr) {
                // The value is the units strictly between the quotes; "" gives an empty copy
                // rather than null.
                if (!replaceText(current->value, XmlRun(units + openQuoteAt + 1, at - openQuoteAt - 1), current->heap)) {
                    return -9;
                }
                decodeEntities(current->value);
                current = nullptr;
                openQuote = 0;
                afterEquals = false;
                // After a value the state resets: the next name starts after the quote, and a
                // blank right after it ends no name.
                lastClosingQuote = at;
                tokenStart = at + 1;
            }
        }
    }
    // A bare name at the end, with no blank or '=' after it, makes no attribute; -9 matches
    // kXmlNoRecord.
    return 0;
}

}  // namespace

// The PI reading and the tag reading differ only in their PairReading.
std::int32_t parsePiAttributes(XmlNodeRecord* owner, XmlRun text) { return parsePairs(owner, text, kPiTextReading); }

std::int32_t parseTagAttributes(XmlNodeRecord* owner, XmlRun text) { return parsePairs(owner, text, kTagReading); }

}  // namespace zorv::xml
