// The records of an XML tree: one node record kind for the document and every node,
// one attribute record kind, both counted and kept on a Win32 heap. Children and
// attributes are linked in circular rings: the first child's `previous` is the last
// child, the last child's `next` the first, and a record in no ring points at itself.
// A parent owns its children and attributes (one reference each); only the document
// record is given further references, by the documents that hold it.
#pragma once

#include <windows.h>

#include <cstdint>
#include <new>
#include <string_view>
#include <type_traits>

namespace zorv::xml {

enum XmlNodeType : std::int32_t {
    kXmlNone = -1,  // what a handle without record answers
    kXmlDocument = 0,
    kXmlElement = 1,
    kXmlCdata = 2,
    kXmlComment = 3,
    kXmlPi = 4,
    kXmlText = 5,
};

struct XmlCounted;

// Every entry of a record's routine table has this one signature.
using XmlRecordRoutine = std::intptr_t (*)(XmlCounted* record);

// The routines every record carries, shaped like the start of a COM interface so that
// generic holders can count references; nothing in the library queries. One constant
// table per record kind.
struct XmlRecordRoutines {
    XmlRecordRoutine query;           // changes nothing, answers 1
    XmlRecordRoutine addRef;          // answers the new count
    XmlRecordRoutine release;         // answers the new count; at 0 destroys the record
    XmlRecordRoutine destroyContent;  // the kind's own clean-up, run before the record is freed
};

// The head that every counted record of the library starts with.
struct XmlCounted {
    const XmlRecordRoutines* routines;
    volatile LONG refCount;  // 1 at creation; changed only by interlocked operations
    HANDLE heap;             // holds the record and its texts
};

struct XmlAttrRecord;

struct XmlNodeRecord : XmlCounted {
    wchar_t* name;    // elements and processing instructions; null for the other kinds
    wchar_t* value;   // text, CDATA and comment content; null when not set
    XmlNodeRecord* parent;
    XmlNodeRecord* next;
    XmlNodeRecord* previous;
    XmlNodeRecord* firstChild;
    XmlAttrRecord* firstAttribute;
    std::int32_t type;      // XmlNodeType
    std::int32_t codePage;  // document record only: the code page of the document's text
};

struct XmlAttrRecord : XmlCounted {
    wchar_t* name;   // never empty
    wchar_t* value;  // null when the attribute has no value
    XmlAttrRecord* previous;
    XmlAttrRecord* next;
};

// Pointer-sized words wherever an address is held: 48 and 28 bytes on i686.
static_assert(sizeof(XmlNodeRecord) == 10 * sizeof(void*) + 8);
static_assert(sizeof(XmlAttrRecord) == 7 * sizeof(void*));

// A run of UTF-16 units that need not be NUL-terminated; a null `data` is an absent run,
// which differs from an empty one where an operation says so.
struct XmlRun {
    const wchar_t* data = nullptr;
    std::int32_t length = 0;

    XmlRun() = default;
    XmlRun(const wchar_t* runData, std::int32_t runLength) : data(runData), length(runLength) {}
    // The view's units; an empty view still counts as present.
    static XmlRun of(std::wstring_view text) {
        return {text.data() != nullptr ? text.data() : L"", static_cast<std::int32_t>(text.size())};
    }
    bool present() const { return data != nullptr; }
};

// --- Counting ---------------------------------------------------------------------

// Interlocked increment; the new count (0 for null).
LONG recordAddRef(XmlCounted* record);
// Interlocked decrement; at 0 runs the kind's destroyContent, then frees the record.
// The new count (0 for null).
LONG recordRelease(XmlCounted* record);

// The shared entries of every kind's table, and a table made of them and the kind's
// own clean-up.
std::intptr_t queryRecord(XmlCounted* record);
std::intptr_t addRefRecord(XmlCounted* record);
std::intptr_t releaseRecord(XmlCounted* record);
constexpr XmlRecordRoutines countedRoutines(XmlRecordRoutine destroyContent) {
    return {&queryRecord, &addRefRecord, &releaseRecord, destroyContent};
}

// A zero-filled record of kind T on the heap with count 1 and the kind's routines;
// null when the heap is null or gives no block.
template <typename T>
T* newCountedRecord(HANDLE heap, const XmlRecordRoutines& routines) {
    static_assert(std::is_base_of_v<XmlCounted, T> && std::is_trivially_destructible_v<T>);
    void* block = heap != nullptr ? ::HeapAlloc(heap, HEAP_ZERO_MEMORY, sizeof(T)) : nullptr;
    if (block == nullptr) return nullptr;
    T* record = ::new (block) T{};
    record->routines = &routines;
    record->refCount = 1;
    record->heap = heap;
    return record;
}

// --- Making records ---------------------------------------------------------------

// A new document record (count 1, type 0, code page 0, ring to itself) on `heap`, the
// process heap when null; null when no block can be had.
XmlNodeRecord* newDocumentRecord(HANDLE heap = nullptr);
// An element named by a copy of `name` (no name for an absent run); when `text` is
// present (length 0 or more) a text child holding it. Null for a negative length.
XmlNodeRecord* newElementRecord(const XmlCounted* heapSource, XmlRun name, XmlRun text = {});
// A text, CDATA or comment record whose value is a copy of the run (none when absent).
XmlNodeRecord* newTextRecord(const XmlCounted* heapSource, XmlRun text);
XmlNodeRecord* newCdataRecord(const XmlCounted* heapSource, XmlRun text);
XmlNodeRecord* newCommentRecord(const XmlCounted* heapSource, XmlRun text);
// A processing instruction named by the target trimmed of spaces; a value of length
// above 0 becomes its pseudo-attributes. Null for a negative length or a failed attribute.
XmlNodeRecord* newPiRecord(const XmlCounted* heapSource, XmlRun target, XmlRun value = {});
// A new free record of the kind (element, CDATA, comment, processing instruction or
// text) without name or value; null for any other kind.
XmlNodeRecord* newFreeRecord(const XmlCounted* heapSource, XmlNodeType type);
// An attribute with copies of name and value; null unless the name is present and not
// empty and the value length is 0 or more.
XmlAttrRecord* newAttrRecord(const XmlCounted* owner, XmlRun name, XmlRun value = {});

// A zero-filled copy of the run with a terminating NUL on `heap` (the process heap when
// null); null for an absent run or when no block can be had.
wchar_t* heapCopyRun(XmlRun run, HANDLE heap);
// Frees *text on the heap and sets it to null.
void heapFreeText(wchar_t*& text, HANDLE heap);
// Replaces *text by a copy of the run (null for an absent run); false, keeping the old
// text, when the copy cannot be made.
bool replaceText(wchar_t*& text, XmlRun run, HANDLE heap);

// --- Linking ----------------------------------------------------------------------

// True when the kind takes children (document and element), attributes (element and
// processing instruction).
bool takesChildren(const XmlNodeRecord* record);
bool takesAttributes(const XmlNodeRecord* record);

// Appends the child at the end of the parent's ring and sets its parent. False when
// either is null or the parent takes no children. The child must be free.
bool appendChildRecord(XmlNodeRecord* parent, XmlNodeRecord* child);
// Appends the attribute at the end of the owner's ring; false when either is null or
// the owner takes no attributes.
bool appendAttrRecord(XmlNodeRecord* owner, XmlAttrRecord* attribute);
// Links the free child into the parent's ring before (after) `reference`, or first
// (last) without one. False when parent or child is null, the child is the reference,
// the parent takes no children, or the reference is not a child of this parent.
bool insertBeforeRecord(XmlNodeRecord* parent, XmlNodeRecord* child, XmlNodeRecord* reference);
bool insertAfterRecord(XmlNodeRecord* parent, XmlNodeRecord* child, XmlNodeRecord* reference);
// The same for an attribute not yet in a ring; the reference must be in the owner's ring.
bool insertAttrBefore(XmlNodeRecord* owner, XmlAttrRecord* attribute, XmlAttrRecord* reference);
bool insertAttrAfter(XmlNodeRecord* owner, XmlAttrRecord* attribute, XmlAttrRecord* reference);
// Takes the record out of its parent's ring; it is left free and pointing at itself.
// True (also for a record that has no parent); false for null.
bool detachNode(XmlNodeRecord* record);
// Releases every child and so every descendant, without recursion however deep.
void removeChildren(XmlNodeRecord* record);
// Releases every attribute; the record is left without attributes.
void removeAttributes(XmlNodeRecord* record);
// Releases one attribute of the owner's ring, moving `firstAttribute` on first.
void removeAttribute(XmlNodeRecord* owner, XmlAttrRecord* attribute);

// --- Walking ----------------------------------------------------------------------

// The record without parent above `record` (the record itself when it has none).
XmlNodeRecord* topAncestor(XmlNodeRecord* record);
// The first element child of the top ancestor; null when it has none.
XmlNodeRecord* documentElementOf(XmlNodeRecord* record);
// The number of children of every kind, and of attributes.
std::int32_t childCountOf(const XmlNodeRecord* record);
std::int32_t attributeCountOf(const XmlNodeRecord* record);
// The attribute at the 0-based position in ring order; null when out of range.
XmlAttrRecord* attributeAt(const XmlNodeRecord* record, std::int32_t position);
// The first attribute in ring order with the name, exactly or without regard to case.
XmlAttrRecord* findAttribute(const XmlNodeRecord* record, std::wstring_view name, bool ignoreCase);
// The next record after `record` in document order that lies below `top`, or null:
// each record before its children. Walks without recursion.
XmlNodeRecord* nextInSubtree(const XmlNodeRecord* top, XmlNodeRecord* record);
// The same, passing over everything below `record`: its next sibling, or the next
// sibling of its nearest ancestor below `top` that has one.
XmlNodeRecord* nextAfterSubtree(const XmlNodeRecord* top, XmlNodeRecord* record);
// True when `ancestor` is `record` or one of its ancestors.
bool isSelfOrAncestor(const XmlNodeRecord* ancestor, const XmlNodeRecord* record);

// --- Processing-instruction text --------------------------------------------------

// Turns the text of a processing instruction (name="value" pairs, either quote) into
// attributes of the owner; values are entity-decoded. 0, or -9 when an attribute
// cannot be made. In this reading the start counts as a closing quote, so a word of one
// unit at the very start followed by a blank names nothing; and "=" does not start the
// next name, so after an "=" with no name before it the next name runs from where that
// token began.
std::int32_t parsePiAttributes(XmlNodeRecord* owner, XmlRun text);
// The same for what follows the name of a start tag or of a processing instruction in
// a document: a word before a blank always names an attribute (it takes a later value
// when no "=" followed it), and a name starts after every "=".
std::int32_t parseTagAttributes(XmlNodeRecord* owner, XmlRun text);

}  // namespace zorv::xml
