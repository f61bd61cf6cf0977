/*
 * Serves a file's converted text from a cache keyed by path and stamp, reading the file again only
 * when either changes. The last text's storage is reused when no caller still holds it.
 */
#include "foundation/system/file_text_cache.h"

#include <string_view>

namespace zorv {
namespace {

class SystemFileTextCalls final : public FileTextCalls {
public:
    std::optional<FileStamp> stamp(const std::wstring& path) const override { return fileStamp(path); }
    bool read(const std::wstring& path, Bytes& into, FileStamp& stamp) const override {
        return readWholeFileInto(path, into, stamp);
    }
};

}  // namespace

const FileTextCalls& systemFileTextCalls() {
    static const SystemFileTextCalls calls;
    return calls;
}

FileTextCache::FileTextCache(unsigned codePage, const FileTextCalls& calls) : codePage_(codePage), calls_(&calls) {}

std::shared_ptr<const std::wstring> FileTextCache::text(const std::wstring& path) {
    const std::optional<FileStamp> now = calls_->stamp(path);
    // A missing file has no stamp and never hits the cache, so it comes back as an empty text each
    // time.
    if (now && stamp_ && *now == *stamp_ && path == path_) return text_;
    stamp_.reset();
    path_ = path;
    std::shared_ptr<std::wstring> text = storage();
    FileStamp read;
    if (now && calls_->read(path, bytes_, read)) {
        textToWideInto(std::string_view(reinterpret_cast<const char*>(bytes_.data()), bytes_.size()), *text,
                       codePage_);
        // The kept stamp is the read's own, so a change between the listing and the read cannot
        // pass for the kept text.
        stamp_ = read;
    } else {
        text->clear();
    }
    bytes_.clear();  // the storage stays for the next read
    text_ = std::move(text);
    return text_;
}

void FileTextCache::forget() { stamp_.reset(); }

std::shared_ptr<std::wstring> FileTextCache::storage() {
    // A use count of 1 means only the cache holds the text, so it may be overwritten; a caller's
    // copy forces a fresh string.
    if (text_ != nullptr && text_.use_count() == 1) return text_;
    return std::make_shared<std::wstring>();
}

}  // namespace zorv
