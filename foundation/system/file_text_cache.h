// A file's text kept converted to UTF-16 between the calls that hand it out again and
// again (the item data the page loads, say): the file is read and converted once more
// only when its stamp (size and last-write time) is no longer the kept text's. The
// bytes and the text keep their storage from one read to the next, so a changed file
// fills memory that is already there instead of a fresh block touched page by page.
// Used by one thread.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "foundation/system/whole_file.h"
#include "foundation/text/conversions.h"

namespace zorv {

// The file calls of the cache, which a test must see; the system's are the default.
class FileTextCalls {
public:
    virtual ~FileTextCalls() = default;
    // The file's stamp as its folder lists it; nothing when there is no such file.
    virtual std::optional<FileStamp> stamp(const std::wstring& path) const = 0;
    // The whole file into `into` and the stamp of what was read; false when it cannot be read.
    virtual bool read(const std::wstring& path, Bytes& into, FileStamp& stamp) const = 0;
};

// The system's calls (fileStamp and readWholeFileInto).
const FileTextCalls& systemFileTextCalls();

class FileTextCache {
public:
    explicit FileTextCache(unsigned codePage = kGbkCodePage, const FileTextCalls& calls = systemFileTextCalls());

    // The whole file at the path as text of the code page, converted to UTF-16 (as
    // textToWide gives it); an empty text when the file is missing or cannot be read.
    // The kept text when the path and the file's stamp are those it was read with.
    std::shared_ptr<const std::wstring> text(const std::wstring& path);
    // The next text() reads the file again: after a write of our own, which a file
    // system that keeps coarse times (two seconds on FAT) may leave with the old stamp.
    void forget();

private:
    // Where the next text goes: the kept text's storage unless a caller still holds it.
    std::shared_ptr<std::wstring> storage();

    unsigned codePage_;
    const FileTextCalls* calls_;
    std::wstring path_;
    std::optional<FileStamp> stamp_;  // the stamp the kept text was read with; nothing: none kept
    Bytes bytes_;
    std::shared_ptr<std::wstring> text_;
};

}  // namespace zorv
