// The reader of the resource pack ("app.arae", layout in pack_format.h) that holds the
// pages' files: it checks the pack's end, loads its JSON index once, and reads single
// files by name, deciphering those whose index entry does not mark them plain. In
// folder (debug) mode it serves the same names from a plain folder instead.
//
// Entry names are relative paths with "/" or "\" ("/js/main.min.js", "lang/x.json",
// ".\index.html"), in code page 936. Reads report nothing: what is missing or damaged
// reads as no bytes. One reader serves one thread at a time.
#pragma once

#include <windows.h>

#include <cstdint>
#include <string>
#include <string_view>

#include "foundation/json/json_document.h"
#include "foundation/system/unique_handle.h"
#include "foundation/text/conversions.h"

namespace zorv {

class PackReader {
public:
    static constexpr std::int64_t kDefaultChunkSize = 52428800;

    PackReader() = default;
    // The reader owns its file; a copy would close it twice.
    PackReader(const PackReader&) = delete;
    PackReader& operator=(const PackReader&) = delete;
    ~PackReader() { close(); }

    // Opens the pack for reading (a pack in a read-only folder opens). With `debug` it
    // opens nothing and serves the folder named like the pack without its extension
    // (folderForPack), existing or not. False, changing nothing, when the reader is
    // already open; false, with the reader closed, when the file is missing, shorter
    // than 100 bytes, lacks the trailer or the marker, names an index offset outside
    // it, holds an index that is not JSON or an entry (wherever it sits in the index,
    // also inside another entry) that lies outside the file. A refused index is not
    // kept.
    bool open(std::string_view path, std::string_view key = {}, bool debug = false);
    // Closes the file and forgets path, key and mode; the index keeps its tree until
    // the next open.
    void close();

    // True while a pack or a folder is open.
    bool isOpen() const { return !path_.empty(); }
    bool folderMode() const { return folderMode_; }
    // The pack's path, or in folder mode the folder's ending with "\"; "" when closed.
    const std::string& path() const { return path_; }
    // The open pack file; null when none.
    HANDLE fileHandle() const { return file_ ? file_.get() : nullptr; }

    // The named file's bytes, from the pack or, in folder mode, from the folder (where
    // names with a ".." part or a ":" are refused: they would leave it).
    Bytes readFile(std::string_view name) const;
    // The bytes of every file of the comma-separated list, one after the other; empty
    // names are skipped.
    Bytes readFiles(std::string_view names) const;
    // The bytes of the entry at the index path (see indexPath), deciphered unless the
    // entry's "int" is odd; empty for a path the index does not hold.
    Bytes readEntry(std::string_view indexPath) const;

    // Chunked reading of one large entry, as stored (never deciphered), chunks of
    // `chunkSize` bytes numbered from 1:
    //   readChunk()                      forgets the read under way; 1
    //   readChunk(name)                  starts one; the number of chunks of what the
    //                                    file holds of the entry, or -1 for a name
    //                                    without index path
    //   readChunk("", &out, k)           chunk k into out; its length, 0 past the last
    //                                    chunk, -1 for k below 1 or a failed read
    // Both answer -1 for a chunk size below 1 or above 2^31 - 1.
    // One chunked read at a time in the whole process.
    std::int32_t readChunk();
    std::int32_t readChunk(std::string_view name, Bytes* output = nullptr, std::int32_t chunkNumber = 0,
                           std::int64_t chunkSize = kDefaultChunkSize);

    // The index (or the part at a JSON path) as JSON text.
    std::string indexJson(std::string_view path = {}, bool pretty = false) const;

    // "D:\Apps\app.arae" -> "D:\Apps\app\"; a path without a dot, or whose last dot is
    // its first character, comes back unchanged.
    static std::string folderForPack(std::string_view path);
    // The JSON path of an entry's index object: "/lang/zh-CN.min.json" ->
    // "files.lang.zh-CN\.min\.json"; "" for an empty name or "\".
    static std::string indexPath(std::string_view name);

private:
    bool openPack(std::string_view path);
    bool entriesInsideFile() const;
    // How many bytes the file holds now from `offset` on, at most `size`; 0 without a file.
    std::int64_t heldAt(std::int64_t offset, std::int64_t size) const;
    bool readAt(std::int64_t offset, std::uint8_t* buffer, std::size_t count, std::size_t& read) const;
    Bytes readFolderFile(std::string_view name) const;
    Bytes readNamed(std::string_view name) const;

    bool folderMode_ = false;
    std::string path_;
    Bytes key_;
    UniqueFileHandle file_;
    std::int64_t fileSize_ = 0;
    JsonDocument index_;
};

}  // namespace zorv
